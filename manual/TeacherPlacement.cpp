/*
 * Reads the lesson rows of rktmp to choose a class or the teachers to place. It writes one lesson
 * through the shared placement write, and turns a free jskb teacher row into an empty lesson. Each
 * function works on the database passed in and keeps no state.
 */
#include "manual/TeacherPlacement.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
#include "scheduling/LessonPlacement.h"

namespace orv {

QString FindClassForTeacherCourse(JetDb& db, const QString& teacher, const QString& course) {
    // kss desc puts the class with the most lessons left first, and rowid breaks ties. kss>0
    // leaves out rows with none.
    return db.scalar(QStringLiteral("select bjm from rktmp where jsm=? and kcm=? and kss>0 order by kss desc, rowid"),
                     {teacher, course})
        .toString();
}

QStringList TeachersWithLessonsLeft(JetDb& db, const QStringList& teachers, const QString& course,
                                    const QString& emptyCourse) {
    QStringList chosen;
    for (const QString& t : teachers) {
        // One query per teacher keeps the result in the order of the list given.
        const bool left = !db.query(QStringLiteral("select 1 from rktmp where kss>0 and jsm=? and kcm=?"), {t, course})
                               .isEmpty();
        if (left)
            chosen << t;
        if (course == emptyCourse)
            chosen << t; // the empty lesson's course chooses every teacher
    }
    return chosen;
}

bool AnyTeacherTeaches(JetDb& db, const QStringList& teachers, const QString& course) {
    // An empty list returns before the query is built, so no `in ()` is ever sent.
    if (teachers.isEmpty())
        return false;
    QVariantList params{course};
    for (const QString& t : teachers)
        params << t;
    // One placeholder per teacher, so three teachers give ?,?,?. The course goes first in params
    // to match kcm=?.
    const QString marks = QStringList(teachers.size(), QStringLiteral("?")).join(u',');
    return !db.query(QStringLiteral("select 1 from rktmp where kcm=? and jsm in (%1) limit 1").arg(marks), params).isEmpty();
}

TeacherPlacement PlaceLessonForTeacher(JetDb& db, const QString& teacher, const QString& cls,
                                       const QString& course, int d, int p, bool locked) {
    // The teacher's own row of the class and course; the one with lessons left first.
    const Recordset rs = db.query(QStringLiteral("select rowid, kss from rktmp where bjm=? and jsm=? and kcm=?"
                                                 " order by kss>0 desc, rowid"),
                                  {cls, teacher, course});
    // The ordering puts a row with lessons left first, so when the first row has none, no matching
    // row does.
    if (rs.isEmpty() || rs.row(0).value(1).toInt() <= 0)
        return TeacherPlacement::NothingLeft;
    // The lock is tested before anything is written, so a refused placement changes nothing.
    if (ClassCellLocked(db, cls, d, p))
        return TeacherPlacement::CellLocked;
    Assignment a;
    a.id = rs.row(0).value(0).toLongLong();
    a.bjm = cls;
    a.jsm = teacher;
    a.kcm = course;
    a.kss = rs.row(0).value(1).toInt();
    // A false from placeLesson is reported as Taken.
    return placeLesson(db, a, d, p, locked) ? TeacherPlacement::Placed : TeacherPlacement::Taken;
}

bool SetTeacherEmptyLesson(JetDb& db, const QString& teacher, int d, int p) {
    Transaction tx(db);
    const QVariant row = db.scalar(QStringLiteral("select rowid from jskb where jsm=? and bjm=? and xq=? and jc=?"
                                                  " order by rowid"),
                                   {teacher, SlotMarkers::kFree, d, p});
    if (!row.isValid() || row.isNull())
        return false;
    // The update tests bjm against the free marker again and needs exactly one changed row.
    // Otherwise false comes back and commit is never reached.
    if (db.exec(QStringLiteral("update jskb set bjm='', zt=1 where rowid=? and bjm=?"), {row, SlotMarkers::kFree}) != 1)
        return false;
    tx.commit();
    return true;
}

} // namespace orv
