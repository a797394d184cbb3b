#pragma once
#include "platform/JetDb.h"
#include <QString>
#include <QVariant>

// Deleting a row of a list the whole file names (a class, a teacher, a
// grade's course, an assignment) together with what names it, so that no
// lesson, assignment, rule or head teacher refers to what is gone.
namespace orv::ListDeletes {

// The row `id` of `table` (bjgl, jsgl, kcgl or rkqk) as a delete would take
// it: the question naming what goes with it (its lessons in the timetable,
// its assignments, its rules, its head-teacher role), or empty when nothing
// else uses it (another row of the list with the same name keeps it in use).
QString question(JetDb& db, const QString& table, const QVariant& id);

// In one transaction: the lessons it holds freed on both timetables (a
// deleted class's own rows go), its assignments and their lessons left to
// place, its rules and its head-teacher role removed, then the row itself.
// The number of list rows deleted (0: another window deleted it meanwhile).
int remove(JetDb& db, const QString& table, const QVariant& id);

// What names a class (teacher) removed, as `remove` removes it, its list row
// aside; inside the caller's transaction.
void removeClassUses(JetDb& db, const QString& cls);
void removeTeacherUses(JetDb& db, const QString& teacher);

// Frees `surplus` lessons of a teacher, class and course (`triple`: jsm, bjm,
// kcm), unlocked ones first, then the latest in the week; not queued.
int freeSurplus(JetDb& db, const QVariantList& triple, int surplus);

// Every assignment of a class's course (the assignment matrix's emptied
// cell): the question of their lessons, or empty; and the delete.
QString pairQuestion(JetDb& db, const QString& cls, const QString& course);
int removePair(JetDb& db, const QString& cls, const QString& course);

// Every row of a grade's course (the course-hours matrix's cell set to 0):
// the question of its lessons, assignments and rules, or empty; and the delete.
QString gradeCourseQuestion(JetDb& db, const QString& grade, const QString& course);
int removeGradeCourse(JetDb& db, const QString& grade, const QString& course);

// Frees the class lessons (rows of `bjkb` holding a teacher's lesson) that
// `where` selects, with their teacher rows; each slot keeps one free row or
// only lessons. The lessons are not queued: the caller says where they go.
// `where` is fixed SQL over bjkb's columns, its values bound in `params`.
int freeLessons(JetDb& db, const QString& where, const QVariantList& params);

} // namespace orv::ListDeletes
