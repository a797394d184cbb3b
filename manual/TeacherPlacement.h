#pragma once
#include "platform/JetDb.h"
#include <QStringList>

namespace orv {

// The placements of manual scheduling by teacher, without a window.

// The class in which the teacher has the most lessons of the course left (ties
// by the order the rows came in); empty when none is left.
QString FindClassForTeacherCourse(JetDb& db, const QString& teacher, const QString& course);

// The teachers of `teachers`, in order, who have lessons of the course left;
// every one of them for the empty lesson's course.
QStringList TeachersWithLessonsLeft(JetDb& db, const QStringList& teachers, const QString& course,
                                    const QString& emptyCourse);

// Whether any of `teachers` teaches the course at all (lessons left or not).
bool AnyTeacherTeaches(JetDb& db, const QStringList& teachers, const QString& course);

// One lesson of the course for the teacher in class `cls` at day d, period p,
// through the one placement write (both free cells and the count tested again
// inside its transaction; the teacher's own `rktmp` row loses one lesson). A
// free class cell the clerk locked is refused before anything is written.
enum class TeacherPlacement { Placed, Taken, NothingLeft, CellLocked };
TeacherPlacement PlaceLessonForTeacher(JetDb& db, const QString& teacher, const QString& cls,
                                       const QString& course, int d, int p, bool locked);

// The teacher's free `jskb` row at (d, p) becomes an empty lesson: class empty,
// locked, its course text kept. False when the teacher is not free there.
bool SetTeacherEmptyLesson(JetDb& db, const QString& teacher, int d, int p);

} // namespace orv
