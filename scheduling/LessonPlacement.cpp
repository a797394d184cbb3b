#include "scheduling/LessonPlacement.h"

namespace orv {

bool countPlaced(JetDb& db, const Assignment& a) {
    if (db.exec(QStringLiteral("update rktmp set kss=kss-1 where rowid=? and kss>0"), {a.id}) > 0)
        return true;
    return db.exec(QStringLiteral("update rktmp set kss=kss-1 where rowid=(select rowid from rktmp"
                                  " where bjm=? and jsm=? and kcm=? and kss>0 order by rowid limit 1)"),
                   {a.bjm, a.jsm, a.kcm}) > 0;
}

namespace {

// The four forms of the two writes: by the rows the caller knows or by the
// first free row, writing the lock or keeping it.
struct PlacementSql {
    QString teacher, cls;
};
PlacementSql placementSql(bool byRow, bool locked) {
    const QString zt = locked ? QStringLiteral("1") : QStringLiteral("zt");
    if (byRow)
        return {QStringLiteral("update jskb set bjm=?, kcm=?, zt=%1 where rowid=? and jsm=? and xq=? and jc=?"
                               " and bjm='null'").arg(zt),
                QStringLiteral("update bjkb set jsm=?, kcm=?, zt=%1 where rowid=? and bjm=? and xq=? and jc=?"
                               " and jsm='null'").arg(zt)};
    return {QStringLiteral("update jskb set bjm=?, kcm=?, zt=%1 where rowid=(select rowid from jskb"
                           " where jsm=? and xq=? and jc=? and bjm='null' order by rowid limit 1)").arg(zt),
            QStringLiteral("update bjkb set jsm=?, kcm=?, zt=%1 where rowid=(select rowid from bjkb"
                           " where bjm=? and xq=? and jc=? and jsm='null' order by rowid limit 1)").arg(zt)};
}

} // namespace

bool placeLesson(JetDb& db, const Assignment& a, int xq, int jc, bool locked, std::optional<FreeRows> rows) {
    static const PlacementSql forms[2][2] = {{placementSql(false, false), placementSql(false, true)},
                                             {placementSql(true, false), placementSql(true, true)}};
    const PlacementSql& sql = forms[rows.has_value()][locked];
    Transaction tx(db);
    // With `locked` false the lock is written back as it stands.
    const QVariantList teacherWhere = rows ? QVariantList{rows->teacherRow, a.jsm, xq, jc} : QVariantList{a.jsm, xq, jc};
    const QVariantList classWhere = rows ? QVariantList{rows->classRow, a.bjm, xq, jc} : QVariantList{a.bjm, xq, jc};
    if (db.exec(sql.teacher, QVariantList{a.bjm, a.kcm} + teacherWhere) == 0)
        return false;
    if (db.exec(sql.cls, QVariantList{a.jsm, a.kcm} + classWhere) == 0)
        return false;
    if (!countPlaced(db, a))
        return false;
    tx.commit();
    return true;
}

} // namespace orv
