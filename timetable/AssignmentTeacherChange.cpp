#include "timetable/AssignmentTeacherChange.h"
#include "core/AssignmentLessons.h"
#include "core/ClerkMarks.h"
#include "core/ListDeletes.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/TextCompare.h"
#include "timetable/TeacherHandover.h"
#include <algorithm>

namespace orv::AssignmentTeacherChange {

namespace {

const QString kLessonOf = QStringLiteral("jsm=? and bjm=? and kcm=? and " ORV_TEACHER_LESSON_SQL("jsm"));

// A lesson of the course standing under one of its teachers.
struct Standing {
    QString teacher;
    int day = 0, period = 0;
    QString busyWith; // what the new teacher holds there, empty when he is free
    bool locked = false;
};

// The teachers giving the course: those of its assignments but the new one.
QStringList giving(JetDb& db, const QString& cls, const QString& course, const QString& teacher) {
    QStringList out;
    for (const QString& t : db.query(QStringLiteral("select jsm from rkqk where bjm=? and kcm=? and jsm is not null"
                                                    " group by jsm order by min(Id)"), {cls, course}).columnTexts())
        if (t != teacher)
            out << t;
    return out;
}

// What the new teacher holds at a slot but the lessons of `classes` (a
// combined class he takes whole, some of whose classes he holds already).
QString busyBeside(JetDb& db, const QString& teacher, int day, int period, const QStringList& classes) {
    const Recordset own = db.query(QStringLiteral("select bjm,kcm from jskb where jsm=? and xq=? and jc=?"
                                                  " and bjm<>" ORV_FREE_SLOT_SQL " order by rowid"),
                                   {teacher, day, period});
    for (const QVariantList& r : own.rows())
        if (indexOfText(classes, r[0].toString()) < 0)
            return TeacherSlotLesson(r[0].toString(), r[1].toString());
    return {};
}

QList<Standing> standing(JetDb& db, const QString& cls, const QString& course, const QString& teacher,
                         const QStringList& givers, const WholeCombined& whole) {
    QList<Standing> out;
    for (const QString& t : givers) {
        const Recordset rs = db.query(QStringLiteral("select xq,jc,zt from bjkb where ") + kLessonOf + QStringLiteral(" order by xq,jc"),
                                      {t, cls, course});
        for (const QVariantList& slot : rs.rows()) {
            const int day = slot[0].toInt(), period = slot[1].toInt();
            const auto together = whole.constFind(TeacherSlotKey(t, day, period));
            const QString busy = together == whole.cend() ? busyWith(db, teacher, day, period)
                                                          : busyBeside(db, teacher, day, period, *together);
            out << Standing{t, day, period, busy, slot[2].toInt() == SlotMarkers::kLocked};
        }
    }
    return out;
}

} // namespace

WholeCombined wholeCombined(JetDb& db, const QList<PairChange>& changes) {
    WholeCombined out;
    if (changes.isEmpty())
        return out;
    for (const CombinedLesson& l : CombinedLessons(db)) {
        QString taker;
        bool whole = true;
        for (const QString& k : l.classes) {
            const QString course = db.scalar(QStringLiteral("select kcm from bjkb where bjm=? and jsm=? and xq=? and jc=?"
                                                            " order by rowid limit 1"),
                                             {k, l.teacher, l.day, l.period})
                                       .toString();
            // The timetable may spell the class, course or teacher in another
            // letter case than the assignments the changes come from.
            const auto change = std::find_if(changes.cbegin(), changes.cend(), [&](const PairChange& c) {
                return sameText(c.cls, k) && sameText(c.course, course) && indexOfText(c.givers, l.teacher) >= 0;
            });
            if (change == changes.cend() || (!taker.isEmpty() && change->teacher != taker)) {
                whole = false;
                break;
            }
            taker = change->teacher;
        }
        if (whole)
            out.insert(TeacherSlotKey(l.teacher, l.day, l.period), l.classes);
    }
    return out;
}

QString busyWith(JetDb& db, const QString& teacher, int day, int period) {
    const Recordset own = db.query(QStringLiteral("select bjm,kcm from jskb where jsm=? and xq=? and jc=?"
                                                  " and bjm<>" ORV_FREE_SLOT_SQL " order by rowid"),
                                   {teacher, day, period});
    return own.isEmpty() ? QString() : TeacherSlotLesson(own.text(QStringLiteral("bjm")), own.text(QStringLiteral("kcm")));
}

QStringList note(JetDb& db, const QString& cls, const QString& course, const QString& teacher) {
    return note(db, cls, course, teacher, giving(db, cls, course, teacher));
}

QStringList note(JetDb& db, const QString& cls, const QString& course, const QString& teacher, const QStringList& givers,
                 const WholeCombined& whole) {
    QStringList lines;
    int handed = 0;
    for (const Standing& s : standing(db, cls, course, teacher, givers, whole)) {
        if (s.busyWith.isEmpty()) {
            ++handed;
            continue;
        }
        // A lesson taken off loses its lock: the clerk hears which before it goes.
        const QString lock = s.locked ? QStringLiteral("，") + LessonLockName(cls, s.day, s.period, s.teacher, course)
                                            + QStringLiteral("不再保留")
                                      : QString();
        lines << QStringLiteral("%1老师%2%3，%4%5的这节课从课表中取下，等待重新安排%6。")
                     .arg(teacher, SlotName(s.day, s.period), s.busyWith, cls, course, lock);
    }
    if (handed > 0)
        lines.prepend(QStringLiteral("课表中已排的%1节%2%3课交给%4老师上。").arg(QString::number(handed), cls, course, teacher));
    for (const QString& giver : givers)
        for (const QString& line : HandoverPartsCombined(db, {giver, cls, course, teacher}, whole))
            lines << line;
    return lines;
}

Outcome apply(JetDb& db, const QString& cls, const QString& course, const QString& teacher) {
    Transaction tx(db);
    const QVariant ownRow = AssignmentLessons::firstRow(db, {teacher, cls, course});
    Outcome out = handOver(db, cls, course, teacher, giving(db, cls, course, teacher), {});
    if (out.refusal)
        return out;
    // Rows of the pair without a teacher take the new one too, as the matrix shows them.
    db.exec(QStringLiteral("update rkqk set jsm=? where kcm=? and bjm=?"), {teacher, course, cls});
    // Every giver's rows are now the new teacher's: one assignment of the pair.
    AssignmentLessons::keepOneRow(db, {teacher, cls, course}, ownRow);
    tx.commit();
    return out;
}

Outcome handOver(JetDb& db, const QString& cls, const QString& course, const QString& teacher, const QStringList& givers,
                 const WholeCombined& whole) {
    Outcome out;
    Transaction tx(db);
    const QList<Standing> lessons = standing(db, cls, course, teacher, givers, whole);
    for (const QString& t : givers) {
        const QVariantList assignment{t, cls, course};
        // A lesson the new teacher cannot take goes back to the lessons to place.
        int waiting = 0;
        for (const Standing& s : lessons)
            if (s.teacher == t && !s.busyWith.isEmpty())
                waiting += ListDeletes::freeLessons(db, QStringLiteral("jsm=? and bjm=? and kcm=? and xq=? and jc=?"),
                                                    assignment + QVariantList{s.day, s.period});
        AssignmentLessons::giveBack(db, assignment, waiting);
        const bool stands = db.scalar(QStringLiteral("select 1 from jskb where jsm=? and bjm=? and kcm=?"), assignment).isValid()
                            || db.scalar(QStringLiteral("select 1 from bjkb where ") + kLessonOf, assignment).isValid();
        if (!stands) {
            for (const char* table : {"rkqk", "rktmp"})
                db.exec(QStringLiteral("update %1 set jsm=? where jsm=? and bjm=? and kcm=?").arg(QLatin1String(table)),
                        QVariantList{teacher} + assignment);
            continue;
        }
        // A combined class he takes whole joins the classes of it he holds
        // already; every other lesson that meets one of his was taken off above.
        const bool joins = std::any_of(lessons.cbegin(), lessons.cend(), [&](const Standing& s) {
            return s.teacher == t && whole.contains(TeacherSlotKey(t, s.day, s.period));
        });
        if (const auto refusal = RenameTeacherAssignment(db, {t, cls, course, teacher}, joins)) {
            out.refusal = refusal->text;
            return out;
        }
        out.gave << t;
    }
    tx.commit();
    return out;
}

} // namespace orv::AssignmentTeacherChange
