#pragma once
#include "platform/JetDb.h"
#include <QString>

namespace orv {

// Adding and deleting one lesson of a class after scheduling. Each change
// writes `bjkb`, `jskb` and the assignment's count in `rkqk` together in one
// transaction (lessons still to place, `rktmp`, stay as they are) and stamps
// teacher and class after the commit.

// A refusal or failure the window shows; an empty text when the change was made.
// Both refuse, writing nothing, while a name is read as a marker
// (MarkerNamesRefusal's words).
struct EditOutcome {
    QString text;
    QString title = QStringLiteral("orvane");
    bool keepFrame = false; // nothing was tried: the add frame stays for another try
    bool done() const { return text.isEmpty(); }
};

// Gives the class a free row at the slot unless it has one (the row a
// lesson added on an occupied cell is written into).
void EnsureFreeClassRow(JetDb& db, const QString& cls, int day, int period);

// Where the clerk agreed to add: into the class's free cell, or beside the
// lesson the cell holds (the class then has two lessons at the slot).
enum class AddAt { FreeCell, BesideLesson };

// What the clerk is told where he would add into a free cell he locked: the
// lock reserves the period, and no lesson goes there until he unlocks it.
QString LockedCellText(const QString& cls, int day, int period);

// Writes a lesson of `teacher` and `course` into the class's free row at the
// slot, one added for it first when the lesson goes beside another: a new
// teacher past the school's limit (SchoolRoom::teacherRefusal) or a course
// name too long is refused, the frame kept; the teacher gets a blank week first when he has no rows, a missing slot row,
// and must be free there; a free cell the clerk locked is refused
// (LockedCellText). Nothing is written before the lesson itself, so a
// refusal leaves the file as it was. The new lesson carries the lock of the
// class row it is written into, in both timetables.
EditOutcome AddLesson(JetDb& db, const QString& cls, const QString& teacher, const QString& course, int day,
                      int period, AddAt at);

// The one lesson delete (TimetableWrites::deleteLesson) with the lesson taken
// out of the assignments: frees it in both timetables, unlocked (a locked
// lesson leaves no lock behind), lowers its assignment (dropping every
// assignment left below one lesson, and its lessons left to place with it)
// and leaves the class's slot and the teacher's one free row or only the
// lessons still there.
EditOutcome DeleteLesson(JetDb& db, const QString& teacher, const QString& cls, const QString& course, int day,
                         int period);

} // namespace orv
