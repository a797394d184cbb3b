#pragma once
#include <QString>
#include <QStringList>

namespace orv::WorkbookFiles {
// The sheets of the exchange workbook (zkb.xlsx), in their order.
QStringList exchangeSheets();
// The sheets of the template workbook (bjkb.xlsx), in their order.
QStringList templateSheets();
// Write the two workbooks laid out for the program. Each fails (throws
// WorkbookError) when the file exists already: the user's workbook is never overwritten.
void createExchangeWorkbook(const QString& path);
void createTemplateWorkbook(const QString& path);
// Makes the workbooks the folder lacks; returns the names of the files made.
QStringList createMissing(const QString& folder);
} // namespace orv::WorkbookFiles
