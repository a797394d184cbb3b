#pragma once
#include "exchange/MasterSheets.h"

namespace orv {

class JetDb;

// The locks of the timetable an import replaces: how many lessons were
// locked, and how many of them the import keeps.
struct KeptLocks {
    int locked = 0;
    int kept = 0;
};

// A locked lesson of `bjkb` (the class row holds the lock; every lock gives
// the teacher row the same) that stands in `cells` where it stood, with the
// same teacher and course, keeps its lock: its cell gets `zt` locked, so both
// rows written from it carry it. Every other cell is unlocked, so no free row
// is locked. A class's empty lesson is a lesson of the blank teacher. Reads
// `bjkb` before the import replaces it, in the caller's transaction.
KeptLocks keepLocks(JetDb& db, LessonCells& cells);

// "原来锁定的36节课仍然锁定。", or, when some lesson moved or changed,
// "原来锁定的36节课中，30节仍然锁定，6节已移动或改动，不再锁定。";
// empty when no lesson was locked.
QString keptLocksText(const KeptLocks& locks);

} // namespace orv
