/*
 * Builds the name lists the report windows offer, from the teaching assignments `rkqk` and the
 * change tables `bjgl`/`jsgl`, each ordered by the PINYIN collation. `column` picks `bjm` or `jsm`
 * by kind, and that choice goes into every select list.
 */
#include "reports/ReportNames.h"
#include "core/GradeList.h"
#include "core/LikePattern.h"

namespace orv::ReportNames {

namespace {
// The result is pasted into SQL text, so it only ever comes from these two literals: `bjm` for
// classes and `jsm` for any other kind.
QString column(NameKind kind) { return kind == NameKind::Class ? QStringLiteral("bjm") : QStringLiteral("jsm"); }
} // namespace

QStringList NavigationNames(JetDb& db, NameKind kind) {
    return db.query(QStringLiteral("select distinct %1 from rkqk order by %1 collate PINYIN").arg(column(kind))).columnTexts();
}

QStringList GradeEntries(JetDb& db) {
    QStringList entries{kAllGrades, kChangedToday};
    entries << SchoolGrades(db);
    return entries;
}

QString ChangeStampPrefix(const QDate& day) { return day.toString(QStringLiteral("yyyyMMdd")); }

QStringList FilteredNames(JetDb& db, NameKind kind, const QString& filter, const QDate& today) {
    const QString col = column(kind);
    // The eight-digit day prefix, made a LIKE prefix, matches every stamp written that day,
    // whatever follows it.
    if (filter == kChangedToday) {
        const QString table = kind == NameKind::Class ? QStringLiteral("bjgl") : QStringLiteral("jsgl");
        return db.query(
            QStringLiteral("select distinct %1 from %2 where riqi like ? escape '\\' order by %1 collate PINYIN").arg(col, table),
            {LikePrefix(ChangeStampPrefix(today))}).columnTexts();
    }
    if (filter == kAllGrades)
        return db.query(QStringLiteral("select distinct %1 from rkqk order by %1 collate PINYIN").arg(col)).columnTexts();
    // Any other entry is taken as a grade. The filter is always on `bjm`, so a teacher list gives
    // the `jsm` of the rows whose class begins with the grade.
    return db.query(
        QStringLiteral("select distinct %1 from rkqk where bjm like ? escape '\\' order by %1 collate PINYIN").arg(col),
        {LikePrefix(filter)}).columnTexts();
}

} // namespace orv::ReportNames
