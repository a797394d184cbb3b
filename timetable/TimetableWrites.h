#pragma once
#include "platform/JetDb.h"
#include "scheduling/LessonPlacement.h"

namespace orv {

// A cell as it was read: slot, teacher, course (an absent course as empty
// text) and lock (10 locked, 0 free).
struct CellValues {
    int p = 0; // period
    int d = 0; // day
    QString teacher, course;
    int lock = 0;
};

// A move or exchange inside one class: the picked lesson goes to the target.
// `state` is the target's judgement: 10 a move into a free cell, 20 an
// exchange of two teachers' lessons, 30 an exchange of the picked teacher's
// two lessons (written in the exchange form, which is also right for two
// teachers).
struct SwapMove {
    QString cls;
    CellValues picked, target;
    int state = 0;
};

// The single-lesson writes shared by manual scheduling, adjustment,
// management and the network server. Each is one transaction of statements
// that name their row by slot and by what was read (teacher, course, lock;
// free rows by their marker, never by a course text), the first by rowid
// among duplicates; each must change that one row, else everything is rolled
// back and the answer is false: the timetable changed since it was read.
// A freed cell has the one free marker of SlotMarkers.h (course one blank,
// no lock) on every path, and a teacher's slot ends with one free row or only his
// lessons (TeacherSlots.h). Locks stay with the class's slot rows; a
// lesson's teacher row carries the lock of its class row (SlotLocks.h).
namespace TimetableWrites {

// Changes the first row (by rowid) that the condition names; true when there
// was one. The writes below are made of these.
bool updateFirstRow(JetDb& db, const char* table, const QString& set, const QString& where, QVariantList params);

// The swap's rows must end mirrored at both slots (the class's lessons there
// in the teachers' rows and back) with neither teacher in two classes at
// either slot, else nothing is written. The lessons' teacher rows then take
// the lock of their class rows.
bool swap(JetDb& db, const SwapMove& move);

// A combined lesson moves whole: the teacher's lessons of every class of
// `classes` at (fromP, fromD) go into each class's free, unlocked cell at
// (toP, toD), each class keeping its course. His free row at the target takes
// the first class's lesson, his other rows follow it, and one free row stays
// at the slot he left. Locks stay with the class rows. False, and nothing
// written, where a row is not as read: a lesson gone, a target cell taken or
// locked, the teacher busy at the target.
bool moveCombined(JetDb& db, const QStringList& classes, const QString& teacher, int fromP, int fromD, int toP,
                  int toD);

// Where a deleted lesson goes: back to the lessons still to place (its
// first `rktmp` row gains one: manual scheduling, adjustment, the network),
// or out of the assignments (its first `rkqk` row loses one and every
// assignment left below one lesson goes: 排后管理's 删除; its lessons left to
// place then settle to what the assignment still gives, AssignmentLessons).
enum class DeletedLesson { BackToPlace, Unassigned };

// Frees the lesson of class `cls` in the cell (its first row by rowid of that
// teacher and course, whatever its lock) and counts it as `count` says. Both
// freed rows are unlocked: the grids draw no lock on a free cell, so a kept
// lock would silently lock the next lesson placed there. Where the teacher
// keeps another lesson at the slot (a combined class) his freed row goes,
// and where the class keeps another lesson there (one added beside it) its
// freed row goes: each keeps one row or only lessons.
bool deleteLesson(JetDb& db, const QString& cls, const CellValues& cell,
                  DeletedLesson count = DeletedLesson::BackToPlace);

// Locks (or unlocks) the class's row of the cell and, where the cell holds a
// teacher's lesson, that teacher's row.
bool lock(JetDb& db, const QString& cls, const CellValues& cell, bool locked);

// A placement with the rules tested again inside its transaction (the
// network server, whose clients are not trusted); manual placements ask the
// rules first and call placeLesson.
enum class PlaceOutcome { Placed, RulesRefuse, CellTaken };
PlaceOutcome placeChecked(JetDb& db, const Assignment& a, int xq, int jc, bool locked);

} // namespace TimetableWrites

// The combined class a delete of the class's lesson at the slot parts, as the
// line its question opens with ("张老师星期一第5节的英语是一(1)班、一(2)班的合班课，
// 删除后不再合班。"); empty where the teacher teaches the class alone there.
QString DeletePartsCombined(JetDb& db, const QString& cls, const QString& teacher, int day, int period);

// The text shown where a write found the timetable changed since it was read.
QString timetableChangedText();

} // namespace orv
