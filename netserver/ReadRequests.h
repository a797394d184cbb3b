#pragma once
#include "netserver/protocol/Payloads.h"
#include "platform/JetDb.h"

namespace orv {

struct SchoolShape;

// Payloads of the requests that only read. Each reads the database afresh and
// binds its values; lists of names come in name order, as the program lists them.
namespace ReadRequests {

// The school's shape; throws DbError when `xxxx` has no row.
SchoolShape shapeOf(JetDb& db);

// Periods per day, then days per week.
QString schoolShape(JetDb& db);
// Every class with a teaching assignment.
QString allClasses(JetDb& db);
QString teachersOfClass(JetDb& db, const QString& cls);
QString classesOfTeacher(JetDb& db, const QString& teacher);
// Course and count of every `rktmp` row of the teacher in the class whose count is not 0.
QString remainingLessons(JetDb& db, const QString& teacher, const QString& cls);

// A week as the wire shows it: one cell per period and day of the school's
// shape. A free row (other side 'null') shows neither course nor other side;
// several rows of one slot join, the later first; a slot without a row has
// no lock flag; a row without a lock value shows "0". Rows outside the week
// or without a day or period are passed over.
QList<net::TimetableCell> classWeek(JetDb& db, const QString& cls);
QList<net::TimetableCell> teacherWeek(JetDb& db, const QString& teacher);

} // namespace ReadRequests

} // namespace orv
