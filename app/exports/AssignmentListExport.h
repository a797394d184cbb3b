#pragma once
#include "core/ExportProgress.h"

namespace orv {

class JetDb;

// "导出到Excel" of the assignment editor: writes every row of `rkqk`, in
// stored order, into the sheet "输入方法二" of the exchange workbook and saves
// it in place. Row 1 gets the heads "教师名", "班级名", "课程名", "课时数";
// row k + 1 the k-th assignment's teacher, class, course and lesson count (a
// number). Every old row below the new list is blanked in A to D (the
// import reads to the last filled row); notes right of D stay. A missing workbook or sheet, a file
// that cannot be written and a database error are reported and the window's
// hint, status line and bar are put back; the workbook then stays as it was.
// Returns true when the workbook was saved.
bool ExportAssignmentList(JetDb& db, const QString& workbookPath, const ExportProgress& view);

// The message after an assignment export, naming where it went:
// "任课信息导出成功！已写入/…/zkb.xlsx中的“输入方法二”表。"
QString AssignmentsExportedText(const QString& workbookPath, const QString& sheet);

} // namespace orv
