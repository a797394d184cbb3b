/*
 * Supplies the rule editor's name lists from `rktmp` and `rkqk`. Most lists go through distinct,
 * which groups one column of one table. The others filter `rktmp` by grade, course or teacher, and
 * each builds its query directly.
 */
#include "scheduling/rules/RuleChoices.h"
#include "core/LikePattern.h"

namespace orv {

// `column` and `table` come only from the fixed calls below. Classes and
// teachers in name order, courses as they were entered.
QStringList RuleChoices::distinct(const QString& column, const QString& table) {
    // Courses keep their first-entered order through min(rowid). Classes and teachers are sorted
    // with the PINYIN collation, not by first row.
    const QString order = column == QLatin1String("kcm") ? QStringLiteral("min(rowid)") : column + " collate PINYIN";
    return m_db.query(
        QStringLiteral("select %1 from %2 group by %1 order by %3").arg(column, table, order)).columnTexts();
}

QStringList RuleChoices::scheduledClasses() { return distinct(QStringLiteral("bjm"), QStringLiteral("rktmp")); }
QStringList RuleChoices::scheduledCourses() { return distinct(QStringLiteral("kcm"), QStringLiteral("rktmp")); }
QStringList RuleChoices::scheduledTeachers() { return distinct(QStringLiteral("jsm"), QStringLiteral("rktmp")); }
QStringList RuleChoices::assignedClasses() { return distinct(QStringLiteral("bjm"), QStringLiteral("rkqk")); }
QStringList RuleChoices::assignedTeachers() { return distinct(QStringLiteral("jsm"), QStringLiteral("rkqk")); }
QStringList RuleChoices::assignedCourses() { return distinct(QStringLiteral("kcm"), QStringLiteral("rkqk")); }

QStringList RuleChoices::scheduledClassesOfGrade(const QString& grade) {
    // Matched with `like` using backslash as the escape character; the pattern comes from
    // LikePrefix.
    return m_db.query(
        QStringLiteral("select distinct bjm from rktmp where bjm like ? escape '\\' order by bjm collate PINYIN"),
        {LikePrefix(grade)}).columnTexts();
}

QStringList RuleChoices::scheduledTeachersOfCourse(const QString& kcm) {
    return m_db.query(QStringLiteral("select distinct jsm from rktmp where kcm=? order by jsm collate PINYIN"), {kcm})
        .columnTexts();
}

QList<QPair<QString, QString>> RuleChoices::coursesAndClassesOfTeacher(const QString& jsm) {
    QList<QPair<QString, QString>> out;
    // Grouping by course and class gives each pair once, ordered by its first row in `rktmp`. Rows
    // with no lessons left are not filtered out.
    Recordset rs = m_db.query(
        QStringLiteral("select kcm,bjm from rktmp where jsm=? group by kcm,bjm order by min(rowid)"), {jsm});
    for (const QVariantList& row : rs.rows())
        out.append({row.value(0).toString(), row.value(1).toString()});
    return out;
}

} // namespace orv
