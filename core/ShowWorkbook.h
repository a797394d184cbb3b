#pragma once
#include <QString>

namespace orv {

class Workbook;

// Hands a workbook to the user: its full path is always said, and it is
// opened with the desktop's spreadsheet program when there is one. A missing
// program is no failure: the file is there, and the message says both.
namespace ShowWorkbook {
// Saves a copy into the export folder (never over an earlier copy) and hands
// it over. The program folder's own workbooks stay unchanged. Returns the
// copy's path. Throws WorkbookError (File) when the copy cannot be saved.
QString show(const Workbook& book, const QString& baseName);
// Opens a saved workbook and tells its path; true when a program opened it.
bool handOver(const QString& path);
// The message of a hand-over.
QString handedOverText(const QString& path, bool opened);
// The export folder: "orvane导出" under the user's documents, unless set (tests).
QString exportFolder();
void setExportFolder(const QString& folder);
} // namespace ShowWorkbook

} // namespace orv
