#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

namespace orv {

// A font's ToUnicode map in a PDF (a CMap): the text each character code of
// the font stands for when a reader copies or searches it.
namespace ToUnicodeMap {
// Code to text, from the map's bfchar and bfrange entries.
QMap<uint, QString> read(const QByteArray& cmap);
// The map holding `texts` in place of its entries, for two-byte codes (those
// of an Identity-H font); what stands around the entries is kept.
QByteArray rewritten(const QByteArray& cmap, const QMap<uint, QString>& texts);
} // namespace ToUnicodeMap

} // namespace orv
