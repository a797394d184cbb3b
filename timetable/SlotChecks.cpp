/*
 * Reads single values from the bjkb and rkqk tables to answer two questions about a class's slot
 * before a swap.
 */
#include "timetable/SlotChecks.h"
#include "core/SlotMarkers.h"

namespace orv {

bool IsSlotLocked(JetDb& db, const QString& cls, int day, int period) {
    const QVariant zt = db.scalar(
        QStringLiteral("select zt from bjkb where bjm=? and xq=? and jc=? order by rowid limit 1"), {cls, day, period});
    return !zt.isNull() && zt.toInt() == SlotMarkers::kLocked;
}

bool CheckTargetAssignment(JetDb& db, const QString& cls, const QString& targetTeacher) {
    if (targetTeacher == SlotMarkers::kFree)
        return false;
    // An invalid result means no rkqk row matched, so a teacher without an assignment in the class
    // is refused.
    return !db.scalar(QStringLiteral("select 1 from rkqk where jsm=? and bjm=? limit 1"), {targetTeacher, cls}).isValid();
}

} // namespace orv
