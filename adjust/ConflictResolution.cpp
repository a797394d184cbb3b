/*
 * Finds and writes blocking shifts. When a teacher's lesson in another class blocks a move, that
 * lesson is swapped inside its own class with another teacher's lesson, at a slot where both
 * teachers are free. ResolveConflict maps a reason code to one or two blocking slots and finds a
 * shift for each through shiftTeacherAt and ShiftBlockingLesson, inside a transaction it never
 * commits. The caller later applies the returned shifts with WriteShifts. WriteShift makes six
 * updates, each matching its row as it was read, then settles the freed teacher slots and carries
 * the class locks over.
 */
#include "adjust/ConflictResolution.h"
#include "core/TextRoutines.h"
#include "core/ClerkMarks.h"
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"
#include "core/SlotLocks.h"
#include "scheduling/SlotQueries.h"
#include "timetable/TimetableWrites.h"

namespace orv {

using TimetableWrites::updateFirstRow;

namespace {

const QString kUnlocked = QStringLiteral(ORV_UNLOCKED_SQL);
const QString kFreeTeacher = QStringLiteral(ORV_FREED_TEACHER_ROW_SQL);

// Shifts the teacher's lesson at the slot away (the blocking lesson is the
// teacher's `jskb` row there); none when the teacher is free there or the
// shift finds no slot.
std::optional<BlockingShift> shiftTeacherAt(JetDb& db, const QString& teacher, int period, int day) {
    // The blocking class is the bjm of the teacher's first jskb row at the slot; a free-marker row
    // means nothing to shift and gives none, which ResolveConflict reports as state 0.
    const Recordset blocking = db.query(
        QStringLiteral("select bjm, kcm from jskb where jsm=? and xq=? and jc=? order by rowid limit 1"),
        {teacher, day, period});
    if (blocking.isEmpty() || blocking.row(0).value(0).toString() == SlotMarkers::kFree)
        return std::nullopt;
    return ShiftBlockingLesson(db, blocking.row(0).value(0).toString(), teacher, blocking.row(0).value(1).toString(),
                               period, day);
}

} // namespace

bool WriteShift(JetDb& db, const BlockingShift& s) {
    // No class already has T2 at S, nor T at S'.
    if (TeacherTeachesAt(db, s.T2, s.day, s.period) || TeacherTeachesAt(db, s.T, s.d2, s.p2))
        return false;
    Transaction tx(db);
    // ifnull(kcm,'') lets an empty course match K or K2 passed as '', as ShiftBlockingLesson reads
    // them; only unlocked class rows match.
    const QString classRow = QStringLiteral("bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=? and ") + kUnlocked;
    // Order: X's two class rows swap, T's free row at S' and T2's free row at S take the lessons,
    // then T2's row at S' and T's row at S are freed. && stops at the first update that finds no
    // row, and the uncommitted transaction discards the earlier ones.
    const bool done =
        updateFirstRow(db, "bjkb", "jsm=?, kcm=?", classRow, {s.T, s.K, s.X, s.d2, s.p2, s.T2, s.K2})
        && updateFirstRow(db, "bjkb", "jsm=?, kcm=?", classRow, {s.T2, s.K2, s.X, s.day, s.period, s.T, s.K})
        && updateFirstRow(db, "jskb", "bjm=?, kcm=?", "jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL, {s.X, s.K, s.T, s.d2, s.p2})
        && updateFirstRow(db, "jskb", "bjm=?, kcm=?", "jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL,
                          {s.X, s.K2, s.T2, s.day, s.period})
        && updateFirstRow(db, "jskb", kFreeTeacher, "jsm=? and xq=? and jc=? and bjm=? and ifnull(kcm,'')=?",
                          {s.T2, s.d2, s.p2, s.X, s.K2})
        && updateFirstRow(db, "jskb", kFreeTeacher, "jsm=? and xq=? and jc=? and bjm=? and ifnull(kcm,'')=?",
                          {s.T, s.day, s.period, s.X, s.K});
    if (!done)
        return false;
    // Each teacher's freed row is settled only after all six writes have succeeded.
    SettleTeacherSlot(db, s.T2, s.d2, s.p2);
    SettleTeacherSlot(db, s.T, s.day, s.period);
    // The lock stays with the class's slot rows; the lessons' teacher rows follow them.
    LessonTakesClassLock(db, s.X, s.T2, s.day, s.period);
    LessonTakesClassLock(db, s.X, s.T, s.d2, s.p2);
    tx.commit();
    return true;
}

bool WriteShifts(JetDb& db, const std::vector<BlockingShift>& shifts) {
    // WriteShift's own transactions run inside this one; a false return leaves it uncommitted, so
    // shifts already written are discarded too.
    Transaction tx(db);
    for (const BlockingShift& s : shifts)
        if (!WriteShift(db, s))
            return false;
    tx.commit();
    return true;
}

std::optional<BlockingShift> ShiftBlockingLesson(JetDb& db, const QString& X, const QString& T, const QString& K,
                                                 int period, int day) {
    // An invalid scalar means X has no row with T and K at the slot, so there is nothing to shift.
    const QVariant blockingLock = db.scalar(
        QStringLiteral("select ifnull(zt,0) from bjkb where bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=?"
                       " order by rowid limit 1"),
        {X, day, period, T, K});
    if (!blockingLock.isValid() || blockingLock.toInt() == SlotMarkers::kLocked
        || !CombinedLessons(db, T, day, period).isEmpty())
        return std::nullopt;
    // Ordered by day, then period, so for free slots (2,3) and (1,5), (1,5) is tried first.
    const Recordset freeSlots = db.query(
        QStringLiteral("select xq, jc from jskb where jsm=? and bjm=" ORV_FREE_SLOT_SQL " order by xq, jc, rowid"), {T});
    for (int i = 0; i < freeSlots.recordCount(); ++i) {
        const int d2 = freeSlots.row(i).value(0).toInt();
        const int p2 = freeSlots.row(i).value(1).toInt();
        const Recordset candidate = db.query(
            QStringLiteral("select jsm, ifnull(kcm,''), ifnull(zt,0) from bjkb where bjm=? and xq=? and jc=?"
                           " order by rowid limit 1"),
            {X, d2, p2});
        if (candidate.isEmpty() || candidate.row(0).value(2).toInt() == SlotMarkers::kLocked)
            continue;
        const QString T2 = candidate.row(0).value(0).toString();
        const QString K2 = candidate.row(0).value(1).toString();
        // Rejects a free cell, an empty lesson, a lesson of T itself, or a combined class at S'.
        if (T2 == SlotMarkers::kFree || T2 == SlotMarkers::kEmptyLessonTeacher || T2 == T
            || !CombinedLessons(db, T2, d2, p2).isEmpty())
            continue;
        // A lock on a teacher's free row is nobody's: the row is free.
        if (!TeacherFreeAt(db, T2, day, period))
            continue;
        const BlockingShift shift{X, T, K, T2, K2, period, day, p2, d2};
        // WriteShift can still refuse, e.g. when T2 teaches another class at S; the loop then
        // moves on to T's next free slot.
        if (WriteShift(db, shift))
            return shift;
    }
    return std::nullopt;
}

Resolution ResolveConflict(JetDb& db, int reasonCode, const ConflictSlots& s) {
    struct Block {
        QString teacher;
        int period, day;
    };
    std::vector<Block> blocks;
    // Codes 30 and 40 both report 30; 10 and 20 keep their own code. So code 40 searches two
    // blocks and reports state 30.
    int state = 30;
    switch (reasonCode) {
    case 10:
    case 20:
        blocks = {{s.pickedTeacher, s.targetPeriod, s.targetDay}};
        state = reasonCode;
        break;
    case 30: blocks = {{s.targetTeacher, s.pickedPeriod, s.pickedDay}}; break;
    case 40:
        blocks = {{s.pickedTeacher, s.targetPeriod, s.targetDay}, {s.targetTeacher, s.pickedPeriod, s.pickedDay}};
        break;
    // Any other code asks for nothing, and the default Resolution carries state -1.
    default: return {};
    }
    // The shifts are made only to be found: whatever follows the question
    // (a No, a window or network request meanwhile) meets the school unchanged.
    Transaction tx(db);
    Resolution r{state, {}};
    for (const Block& b : blocks) {
        // The second block is searched after the first shift is already written in the open
        // transaction, so it sees the changed timetable. A failure on either block gives state 0
        // and discards both.
        const std::optional<BlockingShift> shift = shiftTeacherAt(db, b.teacher, b.period, b.day);
        if (!shift)
            return {0, {}};
        r.shifts.push_back(*shift);
    }
    return r;
}

QString ShiftsText(const std::vector<BlockingShift>& shifts) {
    if (shifts.empty())
        return {};
    QString text = QStringLiteral("\r\n这一步同时调动其他班的课：");
    for (const BlockingShift& s : shifts)
        text += QStringLiteral("\r\n") + s.X + SlotName(s.day, s.period) + s.T + QStringLiteral("的") + s.K
                + QStringLiteral("课调到") + SlotName(s.d2, s.p2) + QStringLiteral("，") + SlotName(s.d2, s.p2) + s.T2
                + QStringLiteral("的") + s.K2 + QStringLiteral("课调到") + SlotName(s.day, s.period) + QStringLiteral("。");
    return text;
}

} // namespace orv
