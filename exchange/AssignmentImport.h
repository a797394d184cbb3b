#pragma once
#include "core/ExportProgress.h"
#include "exchange/AssignmentSheets.h"
#include <QSet>

namespace orv {

class JetDb;

enum class AssignmentLayout { List, Matrix };

// The order an import writes `rkqk` in. `Sheet`: the rows' own order (the
// list sheet carries one), numbered afresh. `Held`: an assignment the school
// held (the same class, teacher and course) keeps its Id, and so its place
// in every list; the others follow in their order, numbered after every Id
// the table held (the matrix sheet has one course order for the whole school,
// and a timetable none).
enum class AssignmentOrder { Sheet, Held };

// Replaces `rkqk` with the assignments (in `order`) and rebuilds `jsgl`,
// `bjgl` and `kcgl` from them (RebuildMasterLists), bringing the timetable
// and the lessons left to place along (ImportedTimetable), all in one
// transaction: a failure leaves every table as it was. Sets the progress bar
// but does not yield.
void writeAssignments(JetDb& db, const ImportRows& rows, AssignmentOrder order, const ExportProgress& view);
// `rkqk` alone, recreated holding the rows in `order`; runs inside the
// caller's transaction.
void writeAssignmentTable(JetDb& db, const ImportRows& rows, AssignmentOrder order, const ExportProgress& view);

// `jsgl` and `bjgl`: the distinct teachers and classes, each list in the
// order it held them, a new name placed in the school's name order; a
// teacher or class that stays keeps what no sheet carries (sex, head teacher,
// change stamp). `kcgl` as writeGradeCourses keeps it when `before` (the
// assignments replaced) gives way to `rows`, new courses from each grade's
// first class. Runs inside the caller's transaction.
void RebuildMasterLists(JetDb& db, const ImportRows& before, const ImportRows& rows, const ExportProgress& view);
// The teachers an import of `rows` in place of `before` lists: those of the
// rows, then each listed teacher `before` gave nothing to teach (the sheet
// cannot show him, so he stays).
QStringList teachersKept(JetDb& db, const ImportRows& before, const ImportRows& rows);
// `jsgl` and `bjgl` alone, holding these teachers and classes as
// RebuildMasterLists keeps them. Returns the classes in the order written.
QStringList rebuildTeachersAndClasses(JetDb& db, const QStringList& teachers, const QStringList& classes,
                                      const ExportProgress& view);
// The distinct texts of one field in the order they first appear, names
// compared as the database compares them.
QStringList distinctInOrder(const ImportRows& rows, QString ImportRow::*field);

// The classes and courses (heldKey of class and course) that several
// assignments share in `after` exactly as in `before`: the same teachers with
// the same lessons. An import that leaves such a pair as the school held it
// has nothing new to ask about it.
QSet<QString> sharedPairsAsHeld(const ImportRows& before, const ImportRows& after);

// The whole import of one layout from the exchange workbook: read, parse,
// check, ask about the classes the sheet no longer holds and the lessons and
// marks the change takes from the timetable (否 changes nothing), then write. A missing or unreadable workbook or sheet,
// no data, a bad cell or a database failure is shown and leaves every table
// as it was; on success "排课信息导入成功！" is shown with what was read
// (classes, assignments, lessons) and the lessons waiting. Returns true when
// the tables were replaced.
bool ImportAssignments(JetDb& db, const QString& workbookPath, AssignmentLayout layout, const ExportProgress& view);

} // namespace orv
