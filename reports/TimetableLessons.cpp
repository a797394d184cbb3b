#include "reports/TimetableLessons.h"
#include "core/SlotMarkers.h"

namespace orv {

QList<LessonRow> ReadLessons(JetDb& db, NameKind kind, const QString& name) {
    const QString sql = kind == NameKind::Class
        ? QStringLiteral("select kcm,xq,jc,jsm from bjkb where bjm=? order by jc,xq,rowid")
        : QStringLiteral("select kcm,xq,jc,bjm from jskb where jsm=? order by jc,xq,rowid");
    const Recordset rs = db.query(sql, {name});
    QList<LessonRow> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList& r : rs.rows()) {
        const QString partner = r.value(3).toString();
        const bool free = partner == SlotMarkers::kFree;
        rows.append({r.value(0).toString(), r.value(1).toInt(), r.value(2).toInt(), free ? QString() : partner, free});
    }
    return rows;
}

bool InShape(const LessonRow& row, const SchoolShape& shape) {
    return row.day >= 1 && row.day <= shape.days() && row.period >= 1 && row.period <= shape.periodsPerDay();
}

QString JoinLessonText(const QString& text, const QString& present) {
    // Only blanks are trimmed, as the cells were always joined.
    QString s = QLatin1Char(' ') + text + present;
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace orv
