/*
 * Lists the table.column pairs that hold class, teacher or course names, and counts the rows of
 * each that carry one given name, optionally narrowed to a grade.
 */
#include "tests/support/NameUses.h"

namespace orv::test {

QStringList classColumns() {
    return {"bjgl.bjm", "bjkb.bjm",   "jskb.bjm",   "rkqk.bjm", "rktmp.bjm", "kktmp.bjm",
            "xztj.bjm", "xztjjs.bjm", "xztjhc.bjm", "cxjg.bjm", "cdxz.bjm"};
}

QStringList teacherColumns() {
    return {"jsgl.jsm",   "jskb.jsm", "bjkb.jsm", "rkqk.jsm", "rktmp.jsm",
            "xztj.jsm",   "xztjjs.jsm", "cxjg.jsm", "cdxz.jsm", "bjgl.bzr"};
}

QStringList courseColumns() {
    return {"kcgl.kcm", "rkqk.kcm",   "rktmp.kcm",   "bjkb.kcm", "jskb.kcm",
            "xztj.kcm", "xztjhc.kcm", "xztjhc.kcm1", "cxjg.kcm", "cdxz.kcm"};
}

QStringList nameUses(JetDb& db, const QStringList& columns, const QString& name, const QString& grade) {
    QStringList out;
    for (const QString& tc : columns) {
        // section splits at the first dot, so "xztjhc.kcm1" gives table xztjhc and column kcm1.
        const QString table = tc.section('.', 0, 0), column = tc.section('.', 1);
        if (!db.tableExists(table) || !db.columns(table).contains(column, Qt::CaseInsensitive))
            continue;
        QString sql = QString("select count(*) from %1 where %2=?").arg(table, column);
        QVariantList params{name};
        const QStringList columns = db.columns(table);
        // A grade narrows by njm where the table has that column. Otherwise it narrows by a bjm
        // starting with the grade and "(", so grade G matches bjm "G(3)". A table with neither
        // column is counted whole.
        if (!grade.isEmpty() && columns.contains("njm", Qt::CaseInsensitive)) {
            sql += " and njm=?";
            params << grade;
        } else if (!grade.isEmpty() && columns.contains("bjm", Qt::CaseInsensitive)) {
            sql += " and bjm like ?";
            params << grade + "(%";
        }
        // Zero counts are left out, so an empty result means the name appears in none of the
        // columns.
        if (const int n = db.scalar(sql, params).toInt(); n > 0)
            out << QString("%1 %2").arg(tc).arg(n);
    }
    return out;
}

} // namespace orv::test
