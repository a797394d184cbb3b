#pragma once
// What the random clerk checks around a run, read from the database by its
// own queries (never by the program's rule check or run figures): the
// lessons, what waits, and which lessons break a rule; the run's closing
// message parsed for the counts it states.
#include "platform/JetDb.h"
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace orv::test {

struct ClerkLesson {
    QString cls, teacher, course;
    int day = 0, period = 0;
    QString cell() const { return cls + '|' + QString::number(day) + '|' + QString::number(period); }
    QString teacherCell() const { return teacher + '|' + QString::number(day) + '|' + QString::number(period); }
    QString assignment() const { return cls + '|' + teacher + '|' + course; }
    QString whole() const { return cell() + '|' + teacher + '|' + course; }
    QString text() const {
        return QString("%1 星期%2第%3节 %4的%5").arg(cls).arg(day).arg(period).arg(teacher, course);
    }
};

// One reading of the timetable: its lessons (an empty lesson is none), what
// waits, and the lessons that break a rule.
struct TimetableReading {
    QList<ClerkLesson> lessons;
    QMap<QString, int> waiting; // by class|teacher|course
    int waitingTotal = 0;
    QList<ClerkLesson> breaking;
    QList<ClerkLesson> atBlocked; // lessons at a blocked period (空课) of their teacher

    QSet<QString> wholes() const {
        QSet<QString> out;
        for (const ClerkLesson& l : lessons)
            out.insert(l.whole());
        return out;
    }

    static TimetableReading read(JetDb& db) {
        TimetableReading r;
        const Recordset rs = db.query("select bjm,jsm,kcm,xq,jc from bjkb where jsm is not null and jsm not in ('null',' ')"
                                      " and bjm is not null order by bjm,xq,jc");
        for (const QVariantList& l : rs.rows())
            r.lessons.append({l[0].toString(), l[1].toString(), l[2].toString(), l[3].toInt(), l[4].toInt()});
        const Recordset waits = db.query("select bjm,jsm,kcm,kss from rktmp where kss<>0");
        for (const QVariantList& w : waits.rows()) {
            r.waiting[w[0].toString() + '|' + w[1].toString() + '|' + w[2].toString()] += w[3].toInt();
            r.waitingTotal += w[3].toInt();
        }
        r.breaking = breakingRules(db, r.lessons);
        const Recordset blocked = db.query(
            "select b.bjm,b.jsm,b.kcm,b.xq,b.jc from bjkb b where b.jsm is not null and b.jsm not in ('null',' ') and exists"
            " (select 1 from jskb j where j.jsm=b.jsm and j.xq=b.xq and j.jc=b.jc and j.bjm='') order by b.bjm,b.xq,b.jc");
        for (const QVariantList& l : blocked.rows())
            r.atBlocked.append({l[0].toString(), l[1].toString(), l[2].toString(), l[3].toInt(), l[4].toInt()});
        return r;
    }

    // Time bans (class or 所有班; day or 0; period or 0), same-day exclusions
    // (class or 所有班) and daily limits (the teacher's or 所有: 班级不限 counts
    // his lessons that day in every class and his blocked periods (空课) too,
    // as every cell of his that is not free; 同一个班 or a class's name those
    // in the lesson's class).
    static QList<ClerkLesson> breakingRules(JetDb& db, const QList<ClerkLesson>& lessons) {
        QSet<QString> bans;
        const Recordset banRows = db.query("select bjm,xq,jc,kcm from xztj");
        for (const QVariantList& b : banRows.rows())
            bans.insert(QStringList{b[0].toString(), QString::number(b[1].toInt()), QString::number(b[2].toInt()),
                                    b[3].toString()}.join('|'));
        QMultiMap<QString, QString> excludes; // class|course -> other course
        const Recordset excludeRows = db.query("select bjm,kcm,kcm1 from xztjhc");
        for (const QVariantList& x : excludeRows.rows()) {
            excludes.insert(x[0].toString() + '|' + x[1].toString(), x[2].toString());
            excludes.insert(x[0].toString() + '|' + x[2].toString(), x[1].toString());
        }
        QMultiMap<QString, QPair<QString, int>> limits; // teacher -> (class word, lessons)
        const Recordset limitRows = db.query("select jsm,bjm,kss from xztjjs where kss is not null");
        for (const QVariantList& j : limitRows.rows())
            limits.insert(j[0].toString(), {j[1].toString(), j[2].toInt()});
        // A teacher's lessons of a day are the periods he teaches: a combined
        // class (several classes at one period) is one of them.
        QMap<QString, QSet<int>> teacherDay, teacherClassDay;
        QSet<QString> classDayCourse;
        for (const ClerkLesson& l : lessons) {
            teacherDay[l.teacher + '|' + QString::number(l.day)].insert(l.period);
            teacherClassDay[l.teacher + '|' + l.cls + '|' + QString::number(l.day)].insert(l.period);
        }
        const Recordset blocked = db.query("select jsm,xq,jc from jskb where bjm=''");
        for (const QVariantList& b : blocked.rows())
            teacherDay[b[0].toString() + '|' + QString::number(b[1].toInt())].insert(b[2].toInt());
        const Recordset dayCourses = db.query("select bjm,xq,kcm from bjkb where jsm is not null and jsm<>'null'");
        for (const QVariantList& c : dayCourses.rows())
            classDayCourse.insert(c[0].toString() + '|' + c[1].toString() + '|' + c[2].toString());
        QList<ClerkLesson> out;
        for (const ClerkLesson& l : lessons) {
            bool breaks = false;
            for (const QString& cls : {l.cls, QString("所有班")})
                for (int d : {l.day, 0})
                    for (int p : {l.period, 0})
                        breaks = breaks
                                 || bans.contains(QStringList{cls, QString::number(d), QString::number(p), l.course}.join('|'));
            for (const QString& cls : {l.cls, QString("所有班")})
                for (const QString& other : excludes.values(cls + '|' + l.course))
                    breaks = breaks || classDayCourse.contains(l.cls + '|' + QString::number(l.day) + '|' + other);
            for (const QString& who : {l.teacher, QString("所有")})
                for (const auto& [word, most] : limits.values(who)) {
                    if (word == "班级不限")
                        breaks = breaks || teacherDay[l.teacher + '|' + QString::number(l.day)].size() > most;
                    else if (word == "同一个班" || word == l.cls)
                        breaks = breaks || teacherClassDay[l.teacher + '|' + l.cls + '|' + QString::number(l.day)].size() > most;
                }
            if (breaks)
                out << l;
        }
        return out;
    }
};

// Whether a text names the lesson on one line: its class, course, day and period.
inline bool namesLesson(const QString& text, const ClerkLesson& l) {
    static const QStringList days{"一", "二", "三", "四", "五", "六", "日"};
    const QString day = l.day >= 1 && l.day <= 7 ? days[l.day - 1] : QString::number(l.day);
    for (const QString& line : text.split('\n'))
        if (line.contains(l.cls) && line.contains(l.course) && line.contains("第" + QString::number(l.period) + "节")
            && (line.contains("星期" + day) || line.contains("星期" + QString::number(l.day))))
            return true;
    return false;
}

// The counts a run's closing message states; -1 where it states none.
struct StatedCounts {
    int left = -1, moved = -1, placed = -1;

    static StatedCounts parse(QString text) {
        static const QRegularExpression marks("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]");
        text.remove(marks);
        StatedCounts c;
        if (const qsizetype at = text.indexOf("以上课没有排成功"); at >= 0) {
            c.left = 0;
            // Each row: "…3节", maybe why it fits nowhere "（本班已没有空节）", then "，" or "：".
            static const QRegularExpression each("(\\d+)节(?:（[^）]*）)?[，：]");
            for (auto m = each.globalMatch(text.left(at)); m.hasNext();)
                c.left += m.next().captured(1).toInt();
        } else if (const auto m = QRegularExpression("(?:还有|剩下|剩余|留下)(\\d+)节").match(text); m.hasMatch()) {
            c.left = m.captured(1).toInt();
        } else if (const auto m = QRegularExpression("(\\d+)节课?(?:没有|没|未)排").match(text); m.hasMatch()) {
            c.left = m.captured(1).toInt();
        } else if (text.contains("排课成功") || text.startsWith("排课完成")) {
            c.left = 0;
        }
        // The count next to 移动, not a row's count before it ("…1节（…）：…！另有3节…被移动").
        // The tools that move placed lessons (课时平衡, 课程优化) say 调整.
        if (const auto m = QRegularExpression("(\\d+)节[^，。！：节\\n]*移动").match(text); m.hasMatch())
            c.moved = m.captured(1).toInt();
        else if (const auto m = QRegularExpression("(?:移动|调整)了?(\\d+)节").match(text); m.hasMatch())
            c.moved = m.captured(1).toInt();
        else if (const auto m = QRegularExpression("(\\d+)节课已调整").match(text); m.hasMatch())
            c.moved = m.captured(1).toInt();
        else if (text.contains("没有需要调整的课")) // 课时平衡 that found nothing to move
            c.moved = 0;
        if (const auto m = QRegularExpression("(?:排好|排上|排成|排进|安排)了?(\\d+)节").match(text); m.hasMatch())
            c.placed = m.captured(1).toInt();
        return c;
    }
};

// As many moved lessons as a closing message names one by one.
inline constexpr qsizetype kFewMoved = 10;

// A run the clerk watches: the reading before it and what it was asked to free.
struct WatchedRun {
    bool active = false;
    bool newTimetable = false; // a whole new run: free to place anywhere
    bool countsStated = true;  // its message states the lessons placed, left and moved
    bool movesAsked = false;   // a tool asked to move placed lessons (课时平衡, 课程优化), not to place waiting ones
    QStringList freedClasses;
    TimetableReading before;
    qsizetype shownBefore = 0; // prompts shown before the run began
};

// The faults of a watched run: its closing message `message` (empty: none
// came) against the two readings.
inline QStringList runFaults(const WatchedRun& run, const TimetableReading& after, const QString& message) {
    QStringList faults;
    const bool unchanged = run.before.wholes() == after.wholes() && run.before.waiting == after.waiting;
    if (message.isEmpty())
        return unchanged ? QStringList() : QStringList("the run said nothing"); // unchanged: the clerk's 否 stopped it
    // A run refused before it began (the week no longer fits the timetable,
    // nothing scheduled yet, a name the timetables read as a marker or no list holds, a
    // template not finished or a target with nothing left) says why and
    // changes nothing: no counts to check.
    if ((message.startsWith("学校的天数或节数已经改变") || message.startsWith("还没有排好的课表")
         || message.startsWith("下边的名称是课表中的标记") || message.startsWith("下边的名称不在名单中") || message.endsWith("请先手动预排一个班，然后再选中作为模版！")
         || message.endsWith("的课表已全部排好！"))
        && unchanged)
        return {};
    const StatedCounts stated = StatedCounts::parse(message);
    const QSet<QString> freed(run.freedClasses.begin(), run.freedClasses.end());
    const QSet<QString> nowStanding = after.wholes();
    // What the run was given and moved: lessons that stood outside the freed classes and stand there no more.
    QList<ClerkLesson> moved;
    int freedStanding = 0;
    for (const ClerkLesson& l : run.before.lessons) {
        if (freed.contains(l.cls))
            ++freedStanding;
        else if (!nowStanding.contains(l.whole()))
            moved << l;
    }
    if (!run.countsStated)
        ; // a tool that mends or balances: its message names the rules broken, no counts
    else if (stated.left < 0)
        faults << "the message does not say how many lessons are left";
    else if (stated.left != after.waitingTotal)
        faults << QString("the message says %1 lessons left, %2 wait").arg(stated.left).arg(after.waitingTotal);
    // Every run counts the given lessons it moved (a new timetable was given
    // none); a tool asked to move them says how many, even none. A few are
    // named one by one.
    if (run.movesAsked && stated.moved < 0)
        faults << QString("the message does not say how many lessons moved, %1 did").arg(moved.size());
    else if (std::max(0, stated.moved) != moved.size())
        faults << QString("the message says %1 given lessons moved, %2 did").arg(std::max(0, stated.moved)).arg(moved.size());
    if (moved.size() <= kFewMoved)
        for (const ClerkLesson& l : moved)
            if (!namesLesson(message, l))
                faults << "a moved lesson the message does not name: " + l.text();
    const int placed = run.before.waitingTotal + freedStanding - after.waitingTotal;
    if (run.countsStated && stated.placed >= 0 && stated.placed != placed)
        faults << QString("the message says %1 lessons placed, %2 were").arg(stated.placed).arg(placed);
    for (const ClerkLesson& l : after.breaking)
        if (!namesLesson(message, l))
            faults << "a lesson against a rule the message does not name: " + l.text();
    // A run that did not finish keeps what it was given, but for a move that
    // placed a freed lesson (or made room for one, in a chain) or mended a rule.
    if (after.waitingTotal > 0 && !run.newTimetable && !run.movesAsked && !moved.isEmpty()) {
        QSet<QString> beforeWholes = run.before.wholes(), brokeBefore, room;
        for (const ClerkLesson& l : run.before.breaking)
            brokeBefore.insert(l.whole());
        QMap<QString, QList<ClerkLesson>> nowByAssignment;
        for (const ClerkLesson& l : after.lessons) {
            const bool freedLesson = freed.contains(l.cls) || run.before.waiting.value(l.assignment()) > 0;
            if (freedLesson && !beforeWholes.contains(l.whole()))
                room << l.cell() << l.teacherCell();
            nowByAssignment[l.assignment()] << l;
        }
        QList<ClerkLesson> unexplained = moved;
        for (bool grew = true; grew;) {
            grew = false;
            for (qsizetype i = unexplained.size() - 1; i >= 0; --i) {
                const ClerkLesson& l = unexplained[i];
                if (!room.contains(l.cell()) && !room.contains(l.teacherCell()) && !brokeBefore.contains(l.whole()))
                    continue;
                for (const ClerkLesson& n : nowByAssignment.value(l.assignment()))
                    if (!beforeWholes.contains(n.whole()))
                        room << n.cell() << n.teacherCell();
                unexplained.removeAt(i);
                grew = true;
            }
        }
        for (const ClerkLesson& l : unexplained)
            faults << "an unfinished run moved a lesson it was not asked to free, placing nothing freed: " + l.text();
    }
    if (!faults.isEmpty())
        faults << "(the run's message: " + QString(message).replace('\n', ' ') + ")";
    return faults;
}

// The lessons of `after` not in `before`, not named in `shown`, each as `fault`
// and the lesson.
inline QStringList newAndUnnamed(const QList<ClerkLesson>& before, const QList<ClerkLesson>& after, const QString& shown,
                                 const QString& fault) {
    QSet<QString> old;
    for (const ClerkLesson& l : before)
        old.insert(l.whole());
    QStringList out;
    for (const ClerkLesson& l : after)
        if (!old.contains(l.whole()) && !namesLesson(shown, l))
            out << fault + l.text();
    return out;
}

// Lessons that break a rule after a step and did not before, not named in
// anything the step showed.
inline QStringList newBreaksUnnamed(const TimetableReading& before, const TimetableReading& after, const QString& shown) {
    return newAndUnnamed(before.breaking, after.breaking, shown, "a lesson newly against a rule, named nowhere: ");
}

// Lessons standing at a blocked period of their teacher after a step and not
// before, not named in anything the step showed: a step keeps a teacher's
// 空课 free, or says which lesson it put there.
inline QStringList newBlockedUnnamed(const TimetableReading& before, const TimetableReading& after, const QString& shown) {
    return newAndUnnamed(before.atBlocked, after.atBlocked, shown,
                         "a lesson newly at its teacher's blocked period, named nowhere: ");
}

} // namespace orv::test
