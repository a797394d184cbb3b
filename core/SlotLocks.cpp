/*
 * Keeps the lock on a lesson's teacher row in step with its class row, clears locks found on
 * teachers' free rows, and tests whether a free class cell is reserved. LessonsTakeClassLocks
 * collects each teacher the class holds at the slot and passes each one to LessonTakesClassLock.
 * Every test here counts only zt equal to 1 as a lock.
 */
#include "core/SlotLocks.h"
#include "core/DayNames.h"
#include "core/SlotMarkers.h"

namespace orv {

void LessonTakesClassLock(JetDb& db, const QString& cls, const QString& teacher, int day, int period) {
    // Named by teacher first, so the teacher table's cell index finds the row.
    static const QString classRow = QStringLiteral(
        "from bjkb b where b.bjm=jskb.bjm and b.xq=jskb.xq and b.jc=jskb.jc and b.jsm=jskb.jsm");
    // Only 1 locks: a class row without a lock value gives 0.
    db.exec(QStringLiteral("update jskb set zt=(select ifnull(b.zt,0)=1 ") + classRow
                + QStringLiteral(" order by b.rowid limit 1) where jsm=? and xq=? and jc=? and bjm=?"
                                 " and exists (select 1 ")
                + classRow + QStringLiteral(" and (ifnull(b.zt,0)=1)<>(ifnull(jskb.zt,0)=1))"),
            {teacher, day, period, cls});
}

void LessonsTakeClassLocks(JetDb& db, const QString& cls, int day, int period) {
    const Recordset teachers = db.query(
        QStringLiteral("select distinct jsm from bjkb where bjm=? and xq=? and jc=? and " ORV_TEACHER_LESSON_SQL("jsm")),
        {cls, day, period});
    for (const QString& teacher : teachers.columnTexts())
        LessonTakesClassLock(db, cls, teacher, day, period);
}

int ClearTeacherFreeRowLocks(JetDb& db, QStringList* cleared) {
    const QString locked = QStringLiteral("bjm=" ORV_FREE_SLOT_SQL " and ifnull(zt,0)<>0");
    // This probe returns before the update, so no write is attempted when nothing needs clearing.
    if (!db.tableExists(QStringLiteral("jskb"))
        || !db.scalar(QStringLiteral("select 1 from jskb where ") + locked + QStringLiteral(" limit 1")).isValid())
        return 0;
    if (cleared) {
        const Recordset lockedRows =
            db.query(QStringLiteral("select jsm,xq,jc from jskb where ") + locked + QStringLiteral(" order by rowid"));
        for (const QVariantList& s : lockedRows.rows())
            *cleared << s[0].toString() + SlotName(s[1].toInt(), s[2].toInt());
    }
    return db.exec(QStringLiteral("update jskb set zt=0 where ") + locked);
}

bool ClassCellLocked(JetDb& db, const QString& cls, int day, int period) {
    return db.scalar(QStringLiteral("select 1 from bjkb where bjm=? and xq=? and jc=? and jsm=" ORV_FREE_SLOT_SQL
                                    " and ifnull(zt,0)=1 limit 1"),
                     {cls, day, period})
        .isValid();
}

} // namespace orv
