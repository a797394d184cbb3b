#include "scheduling/LessonPlacement.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
#include "scheduling/SlotQueries.h"

namespace orv {

bool countPlaced(JetDb& db, const Assignment& a) {
    if (db.exec(QStringLiteral("update rktmp set kss=kss-1 where rowid=? and kss>0"), {a.id}) > 0)
        return true;
    return db.exec(QStringLiteral("update rktmp set kss=kss-1 where rowid=(select rowid from rktmp"
                                  " where bjm=? and jsm=? and kcm=? and kss>0 order by rowid limit 1)"),
                   {a.bjm, a.jsm, a.kcm}) > 0;
}

namespace {

// The rows of the free cells, as the caller named them or the first free row
// of each by rowid; none when a cell is taken.
std::optional<FreeRows> freeRowsOf(JetDb& db, const Assignment& a, int xq, int jc) {
    const QVariant teacherRow = db.scalar(
        QStringLiteral("select rowid from jskb where jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL " order by rowid limit 1"),
        {a.jsm, xq, jc});
    const QVariant classRow = db.scalar(
        QStringLiteral("select rowid from bjkb where bjm=? and xq=? and jc=? and jsm=" ORV_FREE_SLOT_SQL " and " ORV_UNLOCKED_SQL
                       " order by rowid limit 1"),
        {a.bjm, xq, jc});
    if (!teacherRow.isValid() || !classRow.isValid())
        return std::nullopt;
    return FreeRows{teacherRow.toLongLong(), classRow.toLongLong()};
}

// The class's free row takes the lesson, locked with `locked`; a free cell
// the clerk locked takes none (it reserves the period). The teacher's free row
// takes the lesson, then the lock of the class row (SlotLocks.h).
const QString kTeacherWrite = QStringLiteral(
    "update jskb set bjm=?, kcm=? where rowid=? and jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL);
const QString kClassWrite = QStringLiteral(
    "update bjkb set jsm=?, kcm=?, zt=case when ? then 1 else zt end"
    " where rowid=? and bjm=? and xq=? and jc=? and jsm=" ORV_FREE_SLOT_SQL " and " ORV_UNLOCKED_SQL);

} // namespace

bool placeLesson(JetDb& db, const Assignment& a, int xq, int jc, bool locked, std::optional<FreeRows> rows) {
    Transaction tx(db);
    if (!rows)
        rows = freeRowsOf(db, a, xq, jc);
    // A teacher row freed on its own does not free the teacher while a class still has his lesson there.
    if (!rows || TeacherTeachesAt(db, a.jsm, xq, jc))
        return false;
    if (db.exec(kTeacherWrite, {a.bjm, a.kcm, rows->teacherRow, a.jsm, xq, jc}) == 0)
        return false;
    if (db.exec(kClassWrite, {a.jsm, a.kcm, int(locked), rows->classRow, a.bjm, xq, jc}) == 0)
        return false;
    LessonTakesClassLock(db, a.bjm, a.jsm, xq, jc);
    if (!countPlaced(db, a))
        return false;
    tx.commit();
    return true;
}

} // namespace orv
