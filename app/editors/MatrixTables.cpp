#include "app/editors/MatrixTables.h"
#include "core/AssignmentLessons.h"
#include "core/TextRoutines.h"
#include "platform/NameOrder.h"

namespace orv {
namespace {

// The distinct values of a column in the order of their first row; the
// spelling shown is that first row's.
QStringList firstSeen(JetDb& db, const QString& column, const QString& table) {
    QStringList out;
    Recordset rs = db.query(QStringLiteral("select %1 from %2 group by %1 order by min(rowid)").arg(column, table));
    for (; !rs.eof(); rs.moveNext())
        out << rs.value(0).toString();
    return out;
}

} // namespace

namespace CourseHoursMatrix {

QString totalsHead() { return QStringLiteral("合计"); }

HeaderMatrix load(JetDb& db) {
    const QStringList grades = firstSeen(db, QStringLiteral("njm"), QStringLiteral("kcgl"));
    if (grades.isEmpty())
        return {};
    HeaderMatrix m(firstSeen(db, QStringLiteral("kcm"), QStringLiteral("kcgl")), grades);
    Recordset rs = db.query(QStringLiteral("select kcm,njm,kss from kcgl order by rowid"));
    for (; !rs.eof(); rs.moveNext())
        m.place(rs.text(QStringLiteral("kcm")), rs.text(QStringLiteral("njm")), rs.text(QStringLiteral("kss")));
    m.appendRow(totalsHead());
    writeTotals(m, gradeTotals(db));
    return m;
}

QList<GradeTotal> gradeTotals(JetDb& db) {
    QList<GradeTotal> out;
    Recordset rs = db.query(QStringLiteral("select sum(kss) as ks,njm from kcgl group by njm"));
    for (; !rs.eof(); rs.moveNext())
        out.append({rs.text(QStringLiteral("njm")), rs.value(QStringLiteral("ks"))});
    return out;
}

void writeTotals(HeaderMatrix& m, const QList<GradeTotal>& totals) {
    const int row = m.rows() - 1;
    // A grade whose rows are all gone has no total left to show.
    for (int c = 1; c < m.cols(); ++c)
        m.setCell(row, c, QString());
    for (const GradeTotal& t : totals)
        if (const int c = m.findColumn(t.grade))
            m.setCell(row, c, t.total.toString());
}

void store(JetDb& db, const QString& grade, const QString& course, int count, bool update) {
    if (update)
        db.exec(QStringLiteral("update kcgl set kss=? where njm=? and kcm=?"), {count, grade, course});
    else
        db.exec(QStringLiteral("insert into kcgl (njm,kcm,kss) values (?,?,?)"), {grade, course, count});
}

} // namespace CourseHoursMatrix

namespace AssignmentMatrix {

HeaderMatrix load(JetDb& db) {
    // The classes in the school's order, as every list of them reads.
    const QStringList classes = sortedByName(firstSeen(db, QStringLiteral("bjm"), QStringLiteral("rkqk")));
    if (classes.isEmpty())
        return {};
    HeaderMatrix m(classes, firstSeen(db, QStringLiteral("kcm"), QStringLiteral("rkqk")));
    m.setNamesApart(true);
    Recordset rs = db.query(QStringLiteral("select bjm,kcm,jsm,kss from rkqk order by rowid"));
    for (; !rs.eof(); rs.moveNext())
        m.place(rs.text(QStringLiteral("bjm")), rs.text(QStringLiteral("kcm")), rs.text(QStringLiteral("jsm")),
                rs.number(QStringLiteral("kss")));
    return m;
}

int GradeCourseHours(JetDb& db, const QString& className, const QString& course) {
    // A class without a grade looks for the empty grade name (never for a missing one).
    const QString grade = GradeOfClass(className);
    const QVariant kss = db.scalar(QStringLiteral("select kss from kcgl where njm=? and kcm=? order by rowid"),
                                   {grade.isNull() ? QStringLiteral("") : grade, course});
    return kss.isNull() ? -1 : kss.toInt();
}

void add(JetDb& db, const QString& className, const QString& course, const QString& teacher, int lessons) {
    // Its lessons wait to be placed, so the next run places them.
    Transaction t(db);
    db.exec(QStringLiteral("insert into rkqk (kcm,bjm,jsm,kss) values (?,?,?,?)"), {course, className, teacher, lessons});
    AssignmentLessons::settleWaiting(db, {teacher, className, course});
    t.commit();
}

} // namespace AssignmentMatrix
} // namespace orv
