#include "adjust/ConflictResolution.h"
#include "core/SlotMarkers.h"
#include "timetable/TimetableWrites.h"

namespace orv {

using TimetableWrites::updateFirstRow;

namespace {

const QString kUnlocked = QStringLiteral("ifnull(zt,0)<>1");

// Shifts the teacher's lesson at the slot away (the blocking lesson is the
// teacher's `jskb` row there); false when the teacher is free there or the
// shift finds no slot.
bool shiftTeacherAt(JetDb& db, const QString& teacher, int period, int day) {
    const Recordset blocking = db.query(
        QStringLiteral("select bjm, kcm from jskb where jsm=? and xq=? and jc=? order by rowid limit 1"),
        {teacher, day, period});
    if (blocking.isEmpty() || blocking.row(0).value(0).toString() == SlotMarkers::kFree)
        return false;
    return ShiftBlockingLesson(db, blocking.row(0).value(0).toString(), teacher, blocking.row(0).value(1).toString(), period,
                               day);
}

int resolve(JetDb& db, int state, const QString& teacher, int period, int day) {
    Transaction tx(db);
    if (!shiftTeacherAt(db, teacher, period, day))
        return 0;
    tx.commit();
    return state;
}

} // namespace

bool ShiftBlockingLesson(JetDb& db, const QString& X, const QString& T, const QString& K, int period, int day) {
    const QVariant blockingLock = db.scalar(
        QStringLiteral("select ifnull(zt,0) from bjkb where bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=?"
                       " order by rowid limit 1"),
        {X, day, period, T, K});
    if (!blockingLock.isValid() || blockingLock.toInt() == SlotMarkers::kLocked)
        return false;
    const Recordset freeSlots = db.query(
        QStringLiteral("select xq, jc from jskb where jsm=? and bjm='null' order by xq, jc, rowid"), {T});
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
        if (T2 == SlotMarkers::kFree || T2 == SlotMarkers::kEmptyLessonTeacher || T2 == T)
            continue;
        const QVariant t2Free = db.scalar(
            QStringLiteral("select count(*) from jskb where jsm=? and xq=? and jc=? and bjm='null' and ifnull(zt,0)<>1"),
            {T2, day, period});
        if (t2Free.toInt() == 0)
            continue;
        Transaction tx(db);
        const bool done =
            updateFirstRow(db, "bjkb", "jsm=?, kcm=?", "bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=? and " + kUnlocked,
                           {T, K, X, d2, p2, T2, K2})
            && updateFirstRow(db, "bjkb", "jsm=?, kcm=?", "bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=? and " + kUnlocked,
                              {T2, K2, X, day, period, T, K})
            && updateFirstRow(db, "jskb", "bjm=?, kcm=?", "jsm=? and xq=? and jc=? and bjm='null'", {X, K, T, d2, p2})
            && updateFirstRow(db, "jskb", "bjm=?, kcm=?", "jsm=? and xq=? and jc=? and bjm='null' and " + kUnlocked,
                              {X, K2, T2, day, period})
            && updateFirstRow(db, "jskb", "bjm='null', kcm=''", "jsm=? and xq=? and jc=? and bjm=? and ifnull(kcm,'')=?",
                              {T2, d2, p2, X, K2})
            && updateFirstRow(db, "jskb", "bjm='null', kcm=''", "jsm=? and xq=? and jc=? and bjm=? and ifnull(kcm,'')=?",
                              {T, day, period, X, K});
        if (done) {
            tx.commit();
            return true;
        }
    }
    return false;
}

int ResolveReason10(JetDb& db, const ConflictSlots& s) {
    return resolve(db, 10, s.pickedTeacher, s.targetPeriod, s.targetDay);
}

int ResolveReason20(JetDb& db, const ConflictSlots& s) {
    return resolve(db, 20, s.pickedTeacher, s.targetPeriod, s.targetDay);
}

int ResolveReason30(JetDb& db, const ConflictSlots& s) {
    return resolve(db, 30, s.targetTeacher, s.pickedPeriod, s.pickedDay);
}

int ResolveReason40(JetDb& db, const ConflictSlots& s) {
    // Both shifts or neither: a half-made resolution would leave a class changed for nothing.
    Transaction tx(db);
    if (!shiftTeacherAt(db, s.pickedTeacher, s.targetPeriod, s.targetDay)
        || !shiftTeacherAt(db, s.targetTeacher, s.pickedPeriod, s.pickedDay))
        return 0;
    tx.commit();
    return 30;
}

int ResolveConflict(JetDb& db, int reasonCode, const ConflictSlots& conflict) {
    switch (reasonCode) {
    case 10: return ResolveReason10(db, conflict);
    case 20: return ResolveReason20(db, conflict);
    case 30: return ResolveReason30(db, conflict);
    case 40: return ResolveReason40(db, conflict);
    default: return -1;
    }
}

} // namespace orv
