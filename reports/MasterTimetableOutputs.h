#pragma once
#include <QStringList>

class QProgressBar;

namespace orv {

// 打印 of the master timetable: fills "sheet4" of a fresh template copy and
// shows its print preview. `pr` (may be nullptr) counts the classes while the
// sheet fills and is hidden at the end, also after a failure.
bool PreviewMasterTimetable(const QStringList& grades, QProgressBar* pr);

// 导出到Excel: fills "总课表" of the exchange workbook itself (its used range
// emptied of values, borders and merges first; the other sheets kept as they
// are), keeps the file as it was beside it as zkb.old.xlsx, saves, and opens
// the workbook in the desktop's spreadsheet program, where the user edits it
// for the master-timetable import; the message names the file either way. A
// failure is shown and leaves the file as it was. True when the workbook was saved.
bool ExportMasterTimetable(const QStringList& grades, QProgressBar* pr);

} // namespace orv
