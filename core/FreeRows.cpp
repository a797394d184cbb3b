#include "core/FreeRows.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include <tuple>

namespace orv {

namespace {

// The free rows of a slot table that must go: beside another row of their
// owner's slot that is not free, or after the first free one there. `owner`
// names the row's owner, `other` the column that holds the free marker; both
// come from the fixed callers below.
QString surplusFreeRows(const char* table, const char* owner, const char* other) {
    return QStringLiteral("delete from %1 where %3=" ORV_FREE_SLOT_SQL
                          " and (exists (select 1 from %1 o where o.%2=%1.%2 and o.xq=%1.xq and o.jc=%1.jc"
                          " and o.%3<>" ORV_FREE_SLOT_SQL ")"
                          " or rowid<>(select min(f.rowid) from %1 f where f.%2=%1.%2 and f.xq=%1.xq and f.jc=%1.jc"
                          " and f.%3=" ORV_FREE_SLOT_SQL "))")
        .arg(QLatin1String(table), QLatin1String(owner), QLatin1String(other));
}

const QString& teacherRows() {
    static const QString sql = surplusFreeRows("jskb", "jsm", "bjm");
    return sql;
}

QString slotText(const QVariantList& r) {
    return r.value(0).toString() + QLatin1Char(' ') + SlotName(r.value(1).toInt(), r.value(2).toInt());
}

} // namespace

void SettleTeacherSlot(JetDb& db, const QString& teacher, int day, int period) {
    db.exec(teacherRows() + QStringLiteral(" and jsm=? and xq=? and jc=?"), {teacher, day, period});
}

void SettleTeacherSlots(JetDb& db) { db.exec(teacherRows()); }

void SettleClassSlot(JetDb& db, const QString& cls, int day, int period) {
    static const QString sql = surplusFreeRows("bjkb", "bjm", "jsm") + QStringLiteral(" and bjm=? and xq=? and jc=?");
    db.exec(sql, {cls, day, period});
}

QStringList FreeRowFaults(JetDb& db) {
    QStringList faults;
    const Recordset mixed = db.query(QStringLiteral(
        "select jsm, xq, jc, sum(bjm=" ORV_FREE_SLOT_SQL "), count(*) from jskb group by jsm, xq, jc"
        " having sum(bjm=" ORV_FREE_SLOT_SQL ") > 0 and count(*) > 1 order by jsm, xq, jc"));
    for (const QVariantList& r : mixed.rows())
        faults << QStringLiteral("jskb %1: %2 free rows among %3").arg(slotText(r)).arg(r.value(3).toInt()).arg(r.value(4).toInt());
    for (const auto& [table, owner, other] : {std::tuple{"bjkb", "bjm", "jsm"}, std::tuple{"jskb", "jsm", "bjm"}}) {
        // Exactly the one blank: a compare that ignored case or trailing blanks would let other forms pass.
        const Recordset off = db.query(
            QStringLiteral("select %2, xq, jc, ifnull(quote(kcm),'NULL') from %1 where %3=" ORV_FREE_SLOT_SQL
                           " and (kcm is null or kcm<>" ORV_BLANK_COURSE_SQL " collate binary) order by rowid")
                .arg(QLatin1String(table), QLatin1String(owner), QLatin1String(other)));
        for (const QVariantList& r : off.rows())
            faults << QStringLiteral("%1 %2: free row with course %3").arg(QLatin1String(table), slotText(r), r.value(3).toString());
    }
    return faults;
}

} // namespace orv
