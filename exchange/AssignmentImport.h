#pragma once
#include "core/ExportProgress.h"
#include "exchange/AssignmentSheets.h"

namespace orv {

class JetDb;

enum class AssignmentLayout { List, Matrix };

// Replaces `rkqk` with the assignments and rebuilds `jsgl`, `bjgl` and `kcgl`
// from them (RebuildMasterLists), all in one transaction: a failure leaves
// every table as it was. Sets the progress bar but does not yield.
void writeAssignments(JetDb& db, const ImportRows& rows, const ExportProgress& view);

// `jsgl` and `bjgl`: the distinct teachers and classes, each list in the
// order it held them, a new name placed in the school's name order; a
// teacher or class that stays keeps what no sheet carries (sex, head teacher,
// change stamp). `kcgl`: per grade (DistinctGrades over the classes in that
// order), the courses and counts of the grade's first class. Runs inside the
// caller's transaction.
void RebuildMasterLists(JetDb& db, const ImportRows& rows, const ExportProgress& view);
// `jsgl` and `bjgl` alone, holding these teachers and classes as
// RebuildMasterLists keeps them. Returns the classes in the order written.
QStringList rebuildTeachersAndClasses(JetDb& db, const QStringList& teachers, const QStringList& classes,
                                      const ExportProgress& view);
// The distinct texts of one field in the order they first appear, names
// compared as the database compares them.
QStringList distinctInOrder(const ImportRows& rows, QString ImportRow::*field);

// The whole import of one layout from the exchange workbook: read, parse,
// check, then write. A missing or unreadable workbook or sheet, no data, a bad
// cell or a database failure is shown and leaves every table as it was; on
// success "排课信息导入成功！" is shown with what was read (classes,
// assignments, lessons). Returns true when the tables were replaced.
bool ImportAssignments(JetDb& db, const QString& workbookPath, AssignmentLayout layout, const ExportProgress& view);

} // namespace orv
