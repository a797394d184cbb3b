#pragma once
#include <QString>

namespace orv {

class Workbook;

// Hands a filled workbook to the user: a copy is saved into the export
// folder (never over an earlier copy) and opened with the desktop's
// spreadsheet program. The program folder's own workbooks stay unchanged.
namespace ShowWorkbook {
// Returns the copy's path. Throws WorkbookError: File when the copy cannot be
// saved, NoProgram when nothing opens it (the copy stays).
QString show(const Workbook& book, const QString& baseName);
// The export folder: "orvane导出" under the user's documents, unless set (tests).
QString exportFolder();
void setExportFolder(const QString& folder);
} // namespace ShowWorkbook

} // namespace orv
