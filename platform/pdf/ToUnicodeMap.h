#pragma once
#include <QByteArray>
#include <QMap>
#include <QSet>

namespace orv {

// A font's ToUnicode map in a PDF (a CMap): what text each character code of
// the font stands for when a reader copies or searches it.
namespace ToUnicodeMap {
// The codes the map gives a text to.
QSet<uint> mappedCodes(const QByteArray& cmap);
// The map with these two-byte codes (those of an Identity-H font) added, each
// standing for its character.
QByteArray withCharacters(const QByteArray& cmap, const QMap<uint, char32_t>& added);
} // namespace ToUnicodeMap

} // namespace orv
