#pragma once
#include <QString>
#include <QStringList>

namespace orv::WorkbookFiles {
// The sheets of the exchange workbook, in their order.
QStringList exchangeSheets();
// Writes the exchange workbook with its sheets (empty). Fails (throws
// DbError) when the file exists already: the user's workbook is never overwritten.
void createExchangeWorkbook(const QString& path);
// Makes the exchange workbook when the folder lacks it; returns the names of the files made.
QStringList createMissing(const QString& folder);
} // namespace orv::WorkbookFiles
