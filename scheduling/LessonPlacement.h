#pragma once
#include "platform/JetDb.h"
#include <optional>

namespace orv {

// One row of `rktmp`: an assignment whose count left is `kss`.
struct Assignment {
    qint64 id = 0; // rowid of its `rktmp` row (added rows may have no Id)
    QString bjm, jsm, kcm;
    int kss = 0;
};

// The rowids of the first free row of a teacher's cell and of a class's cell.
struct FreeRows {
    qint64 teacherRow = 0;
    qint64 classRow = 0;
};

// The one way a lesson is written into the timetable, by the scheduler, the
// manual placements and the network server: the class's free cell and the
// teacher's free cell at day xq, period jc (the first free row of each by
// rowid, found by the free marker) take the lesson, and one lesson comes off
// the assignment's count, in one transaction. The two rows end with one
// lock: locked (`zt` 1) with `locked`, else unlocked. False, with nothing
// written, when a cell was taken meanwhile, the clerk locked the free class
// cell (it reserves the period: a hand placement tells him first,
// ClassCellLocked), a class already has the teacher's lesson at the slot, or
// nothing is left to place.
// A caller that knows the two free rows names them and saves their lookup;
// the rows are still tested at write time.
bool placeLesson(JetDb& db, const Assignment& a, int xq, int jc, bool locked = false,
                 std::optional<FreeRows> rows = std::nullopt);

// Takes one lesson off the assignment's own `rktmp` row, where its count is
// above 0 (another row of the same class, teacher and course when its own
// has none left). False when no row has a lesson left.
bool countPlaced(JetDb& db, const Assignment& a);

} // namespace orv
