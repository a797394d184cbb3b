#pragma once
#include "exchange/MasterSheets.h"

namespace orv {

class JetDb;

// What an import keeps of the timetable it replaces beyond what the sheet
// shows: the lessons' locks, the teachers' blocked periods (the 空课 that
// 按人手动排课 sets: a `jskb` row whose class is '') and the clerk's locks on
// free class cells.
struct KeptLocks {
    int locked = 0; // locked lessons before the import
    int kept = 0;   // of them, the ones that keep their lock
    // The blocked periods kept, each as its teacher row (class '', its course
    // and lock), written in place of the teacher's free row.
    LessonCells blocked;
    int freeCellsKept = 0;
    // The blocked periods and free-cell locks a lesson of the sheets now
    // takes, one line each naming the period and the lesson.
    QStringList lost;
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
// A blocked period stays where its teacher still teaches and is still free,
// in the imported week. Those a lesson now takes are `lost`.
KeptLocks keepLocks(JetDb& db, LessonCells& cells);

// "原来锁定的36节课仍然锁定。", or, when some lesson moved or changed,
// "原来锁定的36节课中，30节仍然锁定，6节已移动或改动，不再锁定。"; then
// "教师的3节空课和1个锁定的空节仍然保留。" for what else was kept. Empty
// when nothing was locked.
QString keptLocksText(const KeptLocks& locks);

// The question asked before an import that puts lessons on blocked periods or
// locked free cells, naming each; empty when there is none.
QString lostLocksQuestion(const KeptLocks& locks);

} // namespace orv
