#pragma once
#include "platform/workbook/Worksheet.h"
#include "reports/ExcelTemplateOutput.h"
#include <QStringList>
#include <QVector>
#include <functional>

namespace orv {

// The sheet "监考表" of the template workbook, filled from a table as shown
// in a window: A1 the title, merged over row 1 across the table's columns;
// the table's cell (r, c) at row r + 3, column c + 1; every border of every
// cell of that block a thin line; each column as wide as its longest text,
// the three head rows and the first column printed on every page. Returns
// the filled area (title included).
// `progress` hears each row as it is written (row number from 1, row count).
// The cells of `countColumn` (0-based) below the three head rows are counts,
// written as numbers so the sheet can sum them.
CellRange FillInvigilationSheet(Worksheet& sheet, const QVector<QStringList>& rows, const QString& title,
                                const std::function<void(int, int)>& progress = {}, int countColumn = -1);

// Puts a table out through the template: the school title followed by the
// suffix over it; an export's copy is named `fileName` and its time. A table of fewer than three rows (nothing saved yet) gives
// a message and no sheet.
void PutOutInvigilationTable(const QVector<QStringList>& rows, const QString& titleSuffix, const QString& fileName,
                             ExcelTemplateOutput::Ending ending, const std::function<void(int, int)>& progress = {},
                             int countColumn = -1);

QString nothingToPutOutText();

} // namespace orv
