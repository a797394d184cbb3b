#pragma once
#include "platform/JetDb.h"

namespace orv {

// Shifts teacher T's lesson of course K in class X at the blocking slot S
// (period, day) to another slot S' of X: T's free slots are tried in order of
// day and period; S' is taken when X's lesson there is unlocked and has a
// teacher T2 whose row at S is free and unlocked. A slot where X has an empty
// lesson, a free cell or T2 no row at S is passed over. A locked blocking
// lesson is never shifted. The six writes are one transaction (inside the
// caller's, when one is open), each re-testing the row it read; a row that
// changed meanwhile passes that slot over. True when the shift was made.
bool ShiftBlockingLesson(JetDb& db, const QString& X, const QString& T, const QString& K, int period, int day);

// Where the picked lesson and the target stand, and their teachers.
struct ConflictSlots {
    int pickedPeriod = 0, pickedDay = 0;
    int targetPeriod = 0, targetDay = 0;
    QString pickedTeacher, targetTeacher;
};

// The target's state once its conflict is cleared (10, 20 or 30), 0 when the
// resolution failed, -1 when the reason code asks for none (a valid target,
// or a code outside 10, 20, 30, 40). Code 10 and 20 shift the picked
// teacher's lesson at the target slot, 30 the target teacher's lesson at the
// picked slot, 40 both in one transaction: a failed second shift writes
// nothing. DbError goes to the caller (nothing written).
int ResolveConflict(JetDb& db, int reasonCode, const ConflictSlots& conflict);
int ResolveReason10(JetDb& db, const ConflictSlots& conflict);
int ResolveReason20(JetDb& db, const ConflictSlots& conflict);
int ResolveReason30(JetDb& db, const ConflictSlots& conflict);
int ResolveReason40(JetDb& db, const ConflictSlots& conflict);

} // namespace orv
