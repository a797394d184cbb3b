#pragma once
#include "platform/JetDb.h"
#include <optional>
#include <vector>

namespace orv {

// A shift of a blocking lesson inside its class X: teacher T's lesson K
// leaves the blocking slot (period, day) for (p2, d2), where T2's lesson K2
// stood, and K2 takes the blocking slot.
struct BlockingShift {
    QString X, T, K, T2, K2;
    int period = 0, day = 0;
    int p2 = 0, d2 = 0;
};

// Shifts teacher T's lesson of course K in class X at the blocking slot S
// (period, day) to another slot S' of X: T's free slots are tried in order of
// day and period; S' is taken when X's lesson there is unlocked and has a
// teacher T2 whose row at S is free and unlocked (and no class has T2 at S,
// nor T at S'). A slot where X has an empty lesson, a free cell or T2 no row
// at S is passed over. A locked blocking lesson is never shifted, nor a
// lesson of a combined class on either side: moving one class's part would
// part the combined class without a word (and leave T busy at S). The shift
// is written by WriteShift (inside the caller's transaction, when one is
// open). The shift made, or none.
std::optional<BlockingShift> ShiftBlockingLesson(JetDb& db, const QString& X, const QString& T, const QString& K,
                                                 int period, int day);

// Writes a shift in one transaction, each of its six writes re-testing the
// row it changes: false, with nothing written, when a row changed since the
// shift was found or a teacher would be in two classes at once.
bool WriteShift(JetDb& db, const BlockingShift& shift);
// Writes shifts in one transaction: all of them or none.
bool WriteShifts(JetDb& db, const std::vector<BlockingShift>& shifts);

// Where the picked lesson and the target stand, and their teachers.
struct ConflictSlots {
    int pickedPeriod = 0, pickedDay = 0;
    int targetPeriod = 0, targetDay = 0;
    QString pickedTeacher, targetTeacher;
};

// How a target's conflict can be cleared: `state` is the target's state once
// the shifts are made (10, 20 or 30), 0 when no resolution was found, -1 when
// the reason code asks for none (a valid target, or a code outside 10, 20,
// 30, 40). Code 10 and 20 shift the picked teacher's lesson at the target
// slot, 30 the target teacher's lesson at the picked slot, 40 both (the
// second found after the first). The shifts are found and then rolled back:
// nothing is written until the caller writes them with the move it asks
// about. DbError goes to the caller (nothing written).
struct Resolution {
    int state = -1;
    std::vector<BlockingShift> shifts;
};
Resolution ResolveConflict(JetDb& db, int reasonCode, const ConflictSlots& conflict);
// What the shifts do to the other classes, for the question before the move:
// empty without shifts, else a heading and a line for each shift naming both
// lessons it moves.
QString ShiftsText(const std::vector<BlockingShift>& shifts);

} // namespace orv
