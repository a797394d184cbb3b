/*
 * Reads timetable rows into LessonRow values, for classes from `bjkb` or for teachers from `jskb`.
 * It reads either one name at a time, or every name at once grouped by textKey. It also holds the
 * week check and the cell-joining rule that the drawings and sheet fills share.
 */
#include "reports/TimetableLessons.h"
#include "core/SlotMarkers.h"
#include "platform/TextCompare.h"
#include <algorithm>
#include <utility>

namespace orv {

namespace {
LessonRow lessonOf(const QVariantList& r) {
    const QString partner = r.value(3).toString();
    // A partner equal to the free marker is turned into an empty partner with the flag set, so the
    // lower row of a free slot shows nothing.
    const bool free = partner == SlotMarkers::kFree;
    return {r.value(0).toString(), r.value(1).toInt(), r.value(2).toInt(), free ? QString() : partner, free};
}
} // namespace

QList<LessonRow> ReadLessons(JetDb& db, NameKind kind, const QString& name) {
    const QString sql = kind == NameKind::Class
        ? QStringLiteral("select kcm,xq,jc,jsm from bjkb where bjm=? order by jc,xq,rowid")
        : QStringLiteral("select kcm,xq,jc,bjm from jskb where jsm=? order by jc,xq,rowid");
    const Recordset rs = db.query(sql, {name});
    QList<LessonRow> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList& r : rs.rows())
        rows.append(lessonOf(r));
    return rows;
}

QHash<QString, QList<LessonRow>> ReadAllLessons(JetDb& db, NameKind kind) {
    // Read in the table's order and sorted here: the database sorts a whole
    // table by its text-typed slot columns far more slowly.
    const QString sql = kind == NameKind::Class ? QStringLiteral("select kcm,xq,jc,jsm,bjm from bjkb order by rowid")
                                                : QStringLiteral("select kcm,xq,jc,bjm,jsm from jskb order by rowid");
    QHash<QString, QList<LessonRow>> byName;
    const Recordset rs = db.query(sql);
    for (const QVariantList& r : rs.rows())
        byName[textKey(r.value(4).toString())].append(lessonOf(r));
    for (QList<LessonRow>& rows : byName)
        std::stable_sort(rows.begin(), rows.end(), [](const LessonRow& a, const LessonRow& b) {
            return std::pair(a.period, a.day) < std::pair(b.period, b.day);
        });
    return byName;
}

bool InShape(const LessonRow& row, const SchoolShape& shape) {
    return row.day >= 1 && row.day <= shape.days() && row.period >= 1 && row.period <= shape.periodsPerDay();
}

QString JoinLessonText(const QString& text, const QString& present) {
    // Only blanks are trimmed, as the cells were always joined.
    QString s = QLatin1Char(' ') + text + present;
    qsizetype b = 0;
    qsizetype e = s.size();
    // Only U+0020 is trimmed, at the ends only. An empty text over "数学" gives " 数学" and then "数学";
    // "美术 " over "音乐" gives "美术 音乐".
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace orv
