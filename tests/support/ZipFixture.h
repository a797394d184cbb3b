#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace orv::test {
// Writes a zip package of the given parts, in order (a workbook as another
// program would write it). False when it could not be written.
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts);
// A workbook of the one sheet `sheet` whose rows 1 to `rows`, columns 1 to
// `columns`, all show one shared string of `length` characters: a few
// kilobytes on disk, `rows` x `columns` x `length` characters as read.
bool writeLongStringBook(const QString& path, const QString& sheet, int rows, int columns, int length);
// The bytes of one part of a package; empty when absent.
QByteArray zipPart(const QString& path, const QString& part);
} // namespace orv::test
