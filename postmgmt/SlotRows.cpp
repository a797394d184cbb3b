#include "postmgmt/SlotRows.h"
#include "core/SlotMarkers.h"
#include <QSet>

namespace orv {

SlotTable::SlotTable(JetDb& db, const char* table, int periods, int days) : m_periods(periods), m_days(days) {
    const bool classes = qstrcmp(table, "bjkb") == 0;
    const Recordset rs =
        db.query(QStringLiteral("select rowid,jsm,bjm,kcm,rom,xq,jc,zt from %1 order by rowid").arg(QLatin1String(table)));
    m_rows.reserve(rs.recordCount());
    QSet<QString> seen;
    for (const QVariantList& v : rs.rows()) {
        SlotRow r{v[0].toLongLong(), v[1], v[2], v[3], v[4], v[5].toInt(), v[6].toInt(), v[7].toInt()};
        const QVariant& owner = classes ? r.bjm : r.jsm;
        if (!owner.isNull() && !seen.contains(owner.toString())) {
            seen.insert(owner.toString());
            m_owners << owner.toString();
        }
        const QVariant& other = classes ? r.jsm : r.bjm;
        if (!owner.isNull() && inWeek(r))
            m_slots[key(owner.toString(), r.xq, r.jc)] << int(m_rows.size());
        if (!other.isNull() && inWeek(r))
            m_naming[key(other.toString(), r.xq, r.jc)] << int(m_rows.size());
        m_rows.push_back(std::move(r));
    }
}

QString SlotTable::key(const QString& owner, int day, int period) {
    return owner + QChar(0x1f) + QString::number(day) + QChar(0x1f) + QString::number(period);
}

QList<int> SlotTable::at(const QString& owner, int day, int period) const { return m_slots.value(key(owner, day, period)); }

QList<int> SlotTable::naming(const QString& other, int day, int period) const {
    return m_naming.value(key(other, day, period));
}

bool holdsTeacherLesson(const SlotRow& r) {
    const QString t = r.teacher();
    return !r.jsm.isNull() && !t.trimmed().isEmpty() && t != SlotMarkers::kFree;
}

bool namesClass(const SlotRow& r) {
    const QString c = r.cls();
    return !r.bjm.isNull() && !c.trimmed().isEmpty() && c != SlotMarkers::kFree;
}

bool mirrorsClassLesson(const SlotTable& classes, const SlotRow& r) {
    if (!namesClass(r))
        return false;
    for (int i : classes.at(r.cls(), r.xq, r.jc))
        if (holdsTeacherLesson(classes.rows()[i]) && classes.rows()[i].teacher() == r.teacher())
            return true;
    return false;
}

bool combinedClasses(const SlotTable& classes, const SlotTable& teachers, const QString& teacher, int day, int period) {
    const QList<int> own = teachers.at(teacher, day, period);
    if (own.size() < 2)
        return false;
    QSet<QString> named;
    for (int i : own) {
        const SlotRow& r = teachers.rows()[i];
        if (!mirrorsClassLesson(classes, r) || named.contains(r.cls()))
            return false;
        named.insert(r.cls());
    }
    qsizetype lessons = 0;
    for (int i : classes.naming(teacher, day, period))
        lessons += holdsTeacherLesson(classes.rows()[i]);
    return lessons == named.size();
}

} // namespace orv
