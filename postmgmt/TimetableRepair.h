#pragma once
#include "platform/JetDb.h"

namespace orv {

// What a repair changed.
struct RepairCounts {
    int duplicatesRemoved = 0;
    int freeRowsRemoved = 0;
    int freeRowsAdded = 0;
    int total() const { return duplicatesRemoved + freeRowsRemoved + freeRowsAdded; }
};

// Mends `bjkb` and `jskb` for a week of `periods` × `days`, in one
// transaction: of rows equal in teacher, class, course, day and period
// (NULL equal to NULL) one stays, the smallest `rom` and the first entered
// among equals; an owner with more rows than the week loses its free rows;
// every slot of the week where an owner (a class or teacher with any row)
// has no row gets a free row (course two blanks, `rom` 21345, `zt` 0).
// Lessons are otherwise untouched. DbError rolls everything back.
RepairCounts RepairTimetables(JetDb& db, int periods, int days);

} // namespace orv
