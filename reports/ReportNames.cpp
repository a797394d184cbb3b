#include "reports/ReportNames.h"
#include "core/GradeList.h"
#include "core/LikePattern.h"

namespace orv::ReportNames {

namespace {
QStringList column0(const Recordset& rs) {
    QStringList out;
    for (const QVariantList& row : rs.rows())
        out << row.value(0).toString();
    return out;
}

QString column(NameKind kind) { return kind == NameKind::Class ? QStringLiteral("bjm") : QStringLiteral("jsm"); }
} // namespace

QStringList NavigationNames(JetDb& db, NameKind kind) {
    return column0(db.query(QStringLiteral("select %1 from rkqk group by %1 order by min(rowid)").arg(column(kind))));
}

QStringList GradeEntries(JetDb& db) {
    QStringList entries{kAllGrades, kChangedToday};
    entries << DistinctGrades(column0(db.query(QStringLiteral("select bjm from bjgl order by rowid"))));
    return entries;
}

QString ChangeStampPrefix(const QDate& day) { return day.toString(QStringLiteral("yyyyMMdd")); }

QStringList FilteredNames(JetDb& db, NameKind kind, const QString& filter, const QDate& today) {
    const QString col = column(kind);
    if (filter == kChangedToday) {
        const QString table = kind == NameKind::Class ? QStringLiteral("bjgl") : QStringLiteral("jsgl");
        return column0(db.query(
            QStringLiteral("select distinct %1 from %2 where riqi like ? escape '\\' order by %1").arg(col, table),
            {LikePrefix(ChangeStampPrefix(today))}));
    }
    if (filter == kAllGrades)
        return column0(db.query(QStringLiteral("select distinct %1 from rkqk order by %1").arg(col)));
    return column0(db.query(
        QStringLiteral("select distinct %1 from rkqk where bjm like ? escape '\\' order by %1").arg(col),
        {LikePrefix(filter)}));
}

} // namespace orv::ReportNames
