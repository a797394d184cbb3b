/*
 * Runs the queries and the batch insert behind the class, teacher and course-hours list editors.
 * Each check reads a grouped query over one table (bjgl, jsgl or kcgl) row by row through a
 * Recordset. batchCount and gradeClassName prepare the input that addGradeClasses then writes. No
 * state is kept between calls, and each function works on the JetDb its caller passes in.
 */
#include "app/editors/ListChecks.h"
#include "core/NameForms.h"
#include "core/TextRoutines.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace orv::ListChecks {

QStringList duplicateClassNames(JetDb& db) {
    Recordset rs = db.query(QStringLiteral("select bjm,count(*) as c from bjgl group by bjm"
                                           " order by bjm collate PINYIN"));
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        if (rs.number(QStringLiteral("c")) > 1 && !NameForms::nameForm(rs.text(QStringLiteral("bjm"))).isEmpty())
            names << rs.text(QStringLiteral("bjm"));
    return names;
}

std::optional<int> batchCount(const QString& text) {
    bool ok = false;
    const double v = NumberText(text).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // nearbyint rounds in the default mode, half to even, so "2.5" gives 2 and "3.5" gives 4. The
    // clamp then turns a value such as 1e12 into INT_MAX before the int conversion.
    const double n = std::nearbyint(v);
    return int(std::clamp(n, double(INT_MIN), double(INT_MAX)));
}

QString gradeClassName(const QString& grade, int i) {
    return NameForms::classForm(grade) + QStringLiteral("(%1)班").arg(i);
}

void addGradeClasses(JetDb& db, const QString& grade, int n) {
    Transaction t(db);
    // With n of 0 or less nothing is inserted, but the empty transaction is still committed.
    for (int i = 1; i <= n; ++i)
        db.exec(QStringLiteral("insert into bjgl (bjm,bzr) values (?,?)"), {gradeClassName(grade, i), NameForms::kUnfilled});
    t.commit();
}

std::optional<NameCount> firstDuplicateTeacher(JetDb& db) {
    Recordset rs = db.query(QStringLiteral("select  count(jsm)as cs ,jsm from jsgl group by jsm"
                                           " order by jsm collate PINYIN"));
    for (; !rs.eof(); rs.moveNext())
        if (rs.number(QStringLiteral("cs")) > 1 && !NameForms::nameForm(rs.text(QStringLiteral("jsm"))).isEmpty())
            return NameCount{rs.text(QStringLiteral("jsm")), rs.number(QStringLiteral("cs"))};
    return std::nullopt;
}

QList<NameCount> gradesOverWeek(JetDb& db, int T) {
    QList<NameCount> over;
    Recordset rs = db.query(QStringLiteral("select njm,sum(kss) as numz from kcgl group by njm"
                                           " order by njm collate PINYIN"));
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.isNull(QStringLiteral("numz")))
            continue; // a grade without any lesson count has no sum
        const int numz = rs.number(QStringLiteral("numz"));
        // The test is strictly greater: with T of 30, a grade summing to 30 passes and one summing
        // to 32 is listed as {grade, 32}.
        if (numz > T)
            over.append({rs.text(QStringLiteral("njm")), numz});
    }
    return over;
}

} // namespace orv::ListChecks
