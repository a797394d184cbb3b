#pragma once
#include "platform/JetDb.h"

namespace orv {

// True when the class's `bjkb` row at the slot (the first by rowid) is locked;
// false for an unlocked, empty or missing row.
bool IsSlotLocked(JetDb& db, const QString& cls, int day, int period);

// The adjust-by-teacher window's gate before a swap is written: true (refuse)
// when the target teacher is not the free marker and has no teaching
// assignment in the class.
bool CheckTargetAssignment(JetDb& db, const QString& cls, const QString& targetTeacher);

} // namespace orv
