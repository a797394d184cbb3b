#include "scheduling/LessonPlacement.h"

namespace orv {

bool countPlaced(JetDb& db, const Assignment& a) {
    if (db.exec(QStringLiteral("update rktmp set kss=kss-1 where rowid=? and kss>0"), {a.id}) > 0)
        return true;
    return db.exec(QStringLiteral("update rktmp set kss=kss-1 where rowid=(select rowid from rktmp"
                                  " where bjm=? and jsm=? and kcm=? and kss>0 order by rowid limit 1)"),
                   {a.bjm, a.jsm, a.kcm}) > 0;
}

bool placeLesson(JetDb& db, const Assignment& a, int xq, int jc, bool locked, std::optional<FreeRows> rows) {
    // With `locked` false the lock is written back as it stands.
    const QString zt = locked ? QStringLiteral("1") : QStringLiteral("zt");
    Transaction tx(db);
    if (rows) {
        if (db.exec(QStringLiteral("update jskb set bjm=?, kcm=?, zt=%1 where rowid=? and jsm=? and xq=? and jc=?"
                                   " and bjm='null'").arg(zt),
                    {a.bjm, a.kcm, rows->teacherRow, a.jsm, xq, jc}) == 0)
            return false;
        if (db.exec(QStringLiteral("update bjkb set jsm=?, kcm=?, zt=%1 where rowid=? and bjm=? and xq=? and jc=?"
                                   " and jsm='null'").arg(zt),
                    {a.jsm, a.kcm, rows->classRow, a.bjm, xq, jc}) == 0)
            return false;
    } else {
        if (db.exec(QStringLiteral("update jskb set bjm=?, kcm=?, zt=%1 where rowid=(select rowid from jskb"
                                   " where jsm=? and xq=? and jc=? and bjm='null' order by rowid limit 1)").arg(zt),
                    {a.bjm, a.kcm, a.jsm, xq, jc}) == 0)
            return false;
        if (db.exec(QStringLiteral("update bjkb set jsm=?, kcm=?, zt=%1 where rowid=(select rowid from bjkb"
                                   " where bjm=? and xq=? and jc=? and jsm='null' order by rowid limit 1)").arg(zt),
                    {a.jsm, a.kcm, a.bjm, xq, jc}) == 0)
            return false;
    }
    if (!countPlaced(db, a))
        return false;
    tx.commit();
    return true;
}

} // namespace orv
