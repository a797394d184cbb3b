#pragma once
#include <QString>

namespace orv {

// The exchange workbook of the program folder (zkb.xlsx): the input sheets
// of the imports, the master timetable and the samples.
namespace ExchangeWorkbook {
QString fileName();
// Absolute path in the program folder.
QString path();
// The workbook as it lay on disk before the master timetable last rewrote
// it (zkb.old.xlsx): a workbook, so it opens as one and never shows among
// the database backups (*.bak).
QString previousPath();
} // namespace ExchangeWorkbook

// Hands the exchange workbook to the user (ShowWorkbook::handOver): its path,
// opened in the desktop's spreadsheet program when there is one (menu item
// 填电子表格 and the fill-in buttons of the instruction pages). False when no
// program opened it.
bool tcbg_Click();

} // namespace orv
