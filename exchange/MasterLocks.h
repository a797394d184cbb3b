#pragma once
#include "core/ClerkMarks.h"
#include "exchange/AssignmentSheets.h"
#include "exchange/MasterSheets.h"

namespace orv {

class JetDb;

// What an import keeps of the timetable it replaces beyond what the sheet
// shows: the lessons' locks, the teachers' blocked periods (the 空课 that
// 按人手动排课 sets: a `jskb` row whose class is '') and the clerk's locks on
// free class cells.
struct KeptLocks {
    int locked = 0;        // locked lessons before the import
    int kept = 0;          // of them, the ones that keep their lock
    int lockedOutside = 0; // of them, the ones at a day or period the imported week lacks
    // The blocked periods kept, each as its teacher row (class '', its course
    // and lock), written in place of the teacher's free row.
    LessonCells blocked;
    int freeCellsKept = 0;
    // The marks the import drops inside the imported week, each named as the
    // clerk reads it: the blocked periods and free-cell locks a lesson of the
    // sheets now takes (with the lesson); the rest (a locked lesson the
    // sheets move or change, a reserved cell of a class or a blocked period
    // of a teacher the sheets no longer hold).
    QStringList taken;
    QStringList dropped;
};

// Reads `bjkb` and `jskb` before the import replaces them, in the caller's
// transaction, and marks `cells`:
// - a locked lesson of `bjkb` (the class row holds the lock; every lock
//   gives the teacher row the same) that stands in `cells` where it stood,
//   with the same teacher and course, keeps its lock (a class's empty lesson
//   is a lesson of the blank teacher);
// - a locked free class cell that stays free keeps its lock;
// - every other cell is unlocked, so no lesson takes a lock unseen and no
//   teacher's free row is locked.
// A blocked period stays where its teacher still teaches (or keeps an
// assignment waiting whole, `waitingWhole`) and is still free, in the
// imported week. Every mark of the week not kept is named in `taken`
// or `dropped`; those outside it are WeekReshape::marksRemoved.
KeptLocks keepLocks(JetDb& db, LessonCells& cells, const ImportRows& waitingWhole = {});

// "原来锁定的36节课仍然锁定。", or, when some lesson went with the week or
// moved or changed, "原来锁定的36节课中，29节仍然锁定，7节在去掉的课时中，已删除，
// 1节已移动或改动，不再锁定。"; then
// "教师的3节空课和1个锁定的空节仍然保留。" for what else was kept. Empty
// when nothing was locked.
QString keptLocksText(const KeptLocks& locks);

// The lines naming the clerk's marks outside the imported week under their
// count (WeekReshape::marksRemoved); empty when there is none.
QString outsideWeekLines(const MarkLines& marks);

// The question asked before an import that drops marks, naming each: those
// a lesson takes, those the sheets move or no longer hold, those outside
// the week (`outsideWeek`, when the week's question did not name them) and
// the grades' weekly counts the sheets change (`courseCounts`, and what they
// become: `countsAfter`) and the combined classes they part (`combined`);
// over a timetable, the lessons it leaves waiting (`waiting`) and the
// assignments it adds or raises (`raised`), a screenful of each by name.
// Empty when it drops and writes none.
QString lostLocksQuestion(const KeptLocks& locks, const MarkLines& outsideWeek, const QStringList& courseCounts = {},
                          const QStringList& combined = {}, const QStringList& countsAfter = {},
                          const QStringList& waiting = {}, const QStringList& raised = {});

} // namespace orv
