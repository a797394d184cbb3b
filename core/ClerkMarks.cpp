/*
 * Reads the marks a clerk sets by hand (locks, blocked and empty periods, combined classes, course
 * counts, head teachers, rules, the week's split and the order of three list tables) from a JetDb
 * into a ClerkMarks value, each with a Chinese wording. read() queries each table and turns each
 * row that qualifies into a Mark, stored under a key made of its kind and its typed values, or
 * into an item of an Order. changesTo() then sets two readings side by side: a key held by only
 * one reading is lost or gained, and an order is compared only over the items both readings hold.
 * The free functions build each mark's wording. MarkLinesOf folds a class's time bans for one day
 * into one line.
 */
#include "core/ClerkMarks.h"
#include "core/NameForms.h"
#include "core/SlotMarkers.h"
#include "platform/NameBreaks.h"
#include "platform/TextCompare.h"
#include "core/TextRoutines.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace orv {

namespace {

// A value in a key: its type decides as much as its text, so a NULL, '' and
// 0 are three values. A text keys as the database compares it: a write that
// respells a name in other letter case keeps the marks naming it.
QString keyPart(const QVariant& v) {
    // NULL gets a part with neither the "n" nor the "t" prefix, so it can never match a number or
    // a text.
    if (v.isNull())
        return QStringLiteral("\x01");
    // Only the listed integer and double types key as numbers; any other type, bool included, keys
    // as text. Int 0 gives "n0" while the text "0" gets the "t" prefix, so the two stay apart.
    const int type = v.metaType().id();
    const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
                        || type == QMetaType::Short || type == QMetaType::UInt || type == QMetaType::ULongLong;
    return number ? QStringLiteral("n") + v.toString() : QStringLiteral("t") + textKey(v.toString());
}

// Parts are joined with a NUL character, so ("ab","c") and ("a","bc") give different keys.
QString keyOf(std::initializer_list<QVariant> values) {
    QStringList parts;
    for (const QVariant& v : values)
        parts << keyPart(v);
    return parts.join(QChar(0));
}

// A value as a name shows it; a NULL says so.
QString shown(const QVariant& v) { return v.isNull() ? QStringLiteral("（空值）") : v.toString(); }

// A name in a mark's wording keeps its own direction: an Arabic teacher
// takes neither the day nor the next name into its run.
QString named(const QString& name) { return nameInItsDirection(name); }

// The owner's name, kept in its own direction, followed by SlotName's wording of the day and
// period.
QString slotName(const QString& owner, int day, int period) { return named(owner) + SlotName(day, period); }

// The table's rows in entry order; with `where`, only those it keeps.
Recordset rowsOf(JetDb& db, const QString& table, const QString& columns, const QString& where = {}) {
    // A table the file lacks yields an empty Recordset, so read() takes it as holding no marks.
    if (!db.tableExists(table))
        return {};
    // Ordering by rowid keeps entry order. That order is what an Order records, and it decides
    // which of two equal rows add() numbers "#2".
    return db.query(QStringLiteral("select ") + columns + QStringLiteral(" from ") + table
                    + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where) + QStringLiteral(" order by rowid"));
}

// The row's columns are, in order, class, day, period, course and teacher, as read() selects them
// from xztj.
QString banName(const QVariantList& r) { // bjm, xq, jc, kcm, jsm
    const int day = r[1].toInt(), period = r[2].toInt();
    // A NULL day is shown as "星期（空值）" rather than passed to DayName, because toInt() would turn it
    // into 0.
    const QString dayName = r[1].isNull() ? QStringLiteral("星期") + shown(r[1]) : DayName(day);
    // Day 0 reads "每天" and period 0 reads "全天", but only when the value is not NULL. For example
    // ("初一(1)班", 0, 3, "语文", NULL) gives "初一(1)班每天第3节不排语文".
    const QString when = (r[1].isNull() || day != 0 ? dayName : QStringLiteral("每天"))
                         + (r[2].isNull() || period != 0 ? QStringLiteral("第") + shown(r[2]) + QStringLiteral("节")
                                                         : QStringLiteral("全天"));
    QString name = shown(r[0]) + when + QStringLiteral("不排") + shown(r[3]);
    // The teacher is added in brackets only when it is neither NULL nor empty.
    if (!r[4].isNull() && !r[4].toString().isEmpty())
        name += QStringLiteral("（") + r[4].toString() + QStringLiteral("）");
    return name;
}

// The label changesTo() puts before a position in an order. Only the course order names its grade.
QString orderName(ClerkMarks::Kind kind, const QString& scope) {
    switch (kind) {
    case ClerkMarks::Kind::ClassOrder:
        return QStringLiteral("班级的顺序");
    case ClerkMarks::Kind::CourseOrder:
        return scope + QStringLiteral("课程的顺序");
    default:
        return QStringLiteral("任课的顺序");
    }
}

} // namespace

QString FreeCellLockName(const QString& cls, int day, int period) {
    return slotName(cls, day, period) + QStringLiteral("锁定的空节");
}

QString BlockedPeriodName(const QString& teacher, int day, int period) {
    return named(teacher) + QStringLiteral("老师") + SlotName(day, period) + QStringLiteral("的空课");
}

QString LessonLockName(const QString& cls, int day, int period, const QString& teacher, const QString& course) {
    // A lesson whose teacher is the empty-lesson marker is named by the empty-lesson course alone,
    // with no teacher and course.
    if (teacher == SlotMarkers::kEmptyLessonTeacher)
        return slotName(cls, day, period) + QStringLiteral("锁定的") + SlotMarkers::kEmptyLessonCourse;
    return slotName(cls, day, period) + QStringLiteral("锁定的%1的%2").arg(named(teacher), named(course));
}

QString EmptyLessonName(const QString& cls, int day, int period, const QString& name) {
    QString text = slotName(cls, day, period) + QStringLiteral("的") + SlotMarkers::kEmptyLessonCourse;
    // The clerk's own name for the empty lesson is added in quotes only when it differs from the
    // default course text.
    if (name != SlotMarkers::kEmptyLessonCourse)
        text += QStringLiteral("“") + named(name) + QStringLiteral("”");
    return text;
}

QString CourseCountName(const QString& grade, const QString& course, const QVariant& count) {
    return QStringLiteral("%1的%2课时%3节").arg(named(grade), named(course), shown(count));
}

QString HeadTeacherName(const QString& cls, const QVariant& teacher) {
    // A NULL teacher shows as "（空值）".
    return QStringLiteral("%1的班主任%2").arg(named(cls), named(shown(teacher)));
}

namespace {
// The combined classes whose grouped rows pass `where` (added to the grouping's
// condition, with its values in `params`).
QList<CombinedLesson> combinedLessonsWhere(JetDb& db, const QString& where, const QVariantList& params) {
    if (!db.tableExists(QStringLiteral("bjkb")))
        return {};
    // A lesson: a teacher who is neither the free marker nor an empty lesson's blank.
    QString grouped = QStringLiteral("select jsm, xq, jc from bjkb where " ORV_TEACHER_LESSON_SQL("jsm") " and jsm<>''");
    // `where` is appended after the lesson condition, so it must begin with " and".
    grouped += where;
    // Only teacher-slot groups spanning more than one distinct class count as combined.
    grouped += QStringLiteral(" group by jsm, xq, jc having count(distinct bjm) > 1");
    // The grouped slots are joined back to bjkb to fetch each row's course and class.
    QString sql = QStringLiteral("select b.jsm, b.xq, b.jc, b.kcm, b.bjm from (") + grouped
                  + QStringLiteral(") c join bjkb b on b.jsm=c.jsm and " ORV_TEACHER_LESSON_SQL("b.jsm")
                                   " and b.xq=c.xq and b.jc=c.jc");
    const bool listed = db.tableExists(QStringLiteral("bjgl"));
    // Classes are ordered by their first bjgl rowid. A class missing from bjgl has an "is null" of
    // 1, which sorts it after the listed ones; ties then fall to the name. Without bjgl the order
    // is by name alone.
    sql += listed ? QStringLiteral(" order by b.jsm, b.xq, b.jc, (select min(g.rowid) from bjgl g where g.bjm=b.bjm) is null,"
                                   " (select min(g.rowid) from bjgl g where g.bjm=b.bjm), b.bjm")
                  : QStringLiteral(" order by b.jsm, b.xq, b.jc, b.bjm");
    // The rows of one lesson come together; its teacher and classes are told
    // apart as the grouping tells them, without letter case.
    QList<CombinedLesson> out;
    const Recordset rows = db.query(sql, params);
    for (const QVariantList& r : rows.rows()) {
        const int d = r[1].toInt(), p = r[2].toInt();
        // A new lesson starts whenever the teacher, day or period changes from the last row. This
        // relies on the ORDER BY keeping one lesson's rows together.
        if (out.isEmpty() || !sameText(out.last().teacher, r[0].toString()) || out.last().day != d || out.last().period != p)
            out << CombinedLesson{r[0].toString(), d, p, {}, {}};
        CombinedLesson& l = out.last();
        // Courses and classes are each listed once. A NULL course is listed as "（空值）".
        if (indexOfText(l.courses, shown(r[3])) < 0)
            l.courses << shown(r[3]);
        if (indexOfText(l.classes, r[4].toString()) < 0)
            l.classes << r[4].toString();
    }
    return out;
}
} // namespace

QList<CombinedLesson> CombinedLessons(JetDb& db, const QString& teacher, int day, int period) {
    // With no teacher, day and period are ignored and every combined class is read.
    if (teacher.isEmpty())
        return combinedLessonsWhere(db, {}, {});
    return combinedLessonsWhere(db, QStringLiteral(" and jsm=? and xq=? and jc=?"), {teacher, day, period});
}

QList<CombinedLesson> CombinedLessonsOfClass(JetDb& db, const QString& cls) {
    // `cls` is bound twice, once per placeholder. The condition keeps teachers of the class and
    // only the slots where the class itself has that teacher's row; bjkb.jsm there refers to the
    // grouping query's table.
    return combinedLessonsWhere(db,
                                QStringLiteral(" and jsm in (select jsm from bjkb where bjm=?) and exists (select 1"
                                               " from bjkb k where k.bjm=? and k.jsm=bjkb.jsm and k.xq=bjkb.xq"
                                               " and k.jc=bjkb.jc)"),
                                {cls, cls});
}

std::optional<CombinedLesson> CombinedLessonOf(JetDb& db, const QString& cls, const QString& teacher, int day,
                                              int period) {
    // No teacher would read every combined class of the school.
    if (teacher.trimmed().isEmpty())
        return std::nullopt;
    // Reads the combined classes at the teacher's slot, then returns the first one whose classes
    // include `cls`.
    for (const CombinedLesson& l : CombinedLessons(db, teacher, day, period))
        if (indexOfText(l.classes, cls) >= 0)
            return l;
    return std::nullopt;
}

QString CombinedClassesText(const QStringList& classes) {
    return classes.join(QStringLiteral("、")) + QStringLiteral("的合班课");
}

QString CombinedClassName(const CombinedLesson& l) {
    // The teacher's name gets "老师" before the slot wording, then the courses and classes are each
    // joined with "、".
    return slotName(l.teacher + QStringLiteral("老师"), l.day, l.period) + QStringLiteral("的")
           + l.courses.join(QStringLiteral("、")) + QStringLiteral("是") + CombinedClassesText(l.classes);
}

QString AssignmentName(const QString& cls, const QString& teacher, const QString& course) {
    // Plain concatenation: an empty teacher gives "初一(1)班的语文".
    return QStringLiteral("%1%2的%3").arg(cls, teacher, course);
}

QString WeekSplitName(int days, int morning, int afternoon, int evening) {
    return QStringLiteral("每周%1天，上午%2节、下午%3节、晚上%4节")
        .arg(QString::number(days), QString::number(morning), QString::number(afternoon), QString::number(evening));
}

QString ClerkMarks::Difference::text() const {
    return (lost ? QStringLiteral("不再有：") : QStringLiteral("新有：")) + name;
}

void ClerkMarks::add(Kind kind, const QString& key, Mark mark) {
    mark.kind = kind;
    // The kind's number and a NUL lead the key, so equal values under different kinds never
    // collide.
    const QString base = QString::number(int(kind)) + QChar(0) + key;
    QString full = base;
    // A repeat of a key becomes "key#2", then "key#3" and so on. Two readings with the same number
    // of repeats keep matching keys, and deleting one of them shows as the highest "#n" being
    // lost.
    for (int n = 2; m_marks.contains(full); ++n) // the same mark twice stays two marks
        full = base + QStringLiteral("#") + QString::number(n);
    m_marks.insert(full, mark);
}

void ClerkMarks::addOrder(Kind kind, const QVariant& scope, const QString& key, const QString& name) {
    // One Order per kind and typed scope, so each grade gets its own course order. operator[]
    // creates the Order on first use.
    Order& o = m_orders[QString::number(int(kind)) + QChar(0) + keyPart(scope)];
    o.kind = kind;
    o.scope = shown(scope);
    QString full = key;
    // Repeated keys are numbered as in add(), which keeps the keys of one Order distinct.
    for (int n = 2; o.keys.contains(full); ++n)
        full = key + QStringLiteral("#") + QString::number(n);
    // `keys` and `names` stay parallel: index i of one belongs to index i of the other.
    o.keys << full;
    o.names << name;
}

ClerkMarks ClerkMarks::read(JetDb& db) {
    ClerkMarks m;
    const QString free = SlotMarkers::kFree;
    // Of the timetables only the rows that may hold a mark are read (a NULL,
    // an empty lesson, a lock of any value, a blocked period): a whole school's
    // rows made into values cost more than the rest of the reading.
    const Recordset bjkb = rowsOf(db, QStringLiteral("bjkb"), QStringLiteral("bjm,xq,jc,jsm,kcm,zt"),
                                  QStringLiteral("jsm is null or kcm is null or jsm='" ORV_EMPTY_LESSON_TEACHER "' or ifnull(zt,0)<>0"));
    for (const QVariantList& r : bjkb.rows()) {
        const QString cls = r[0].toString();
        const int day = r[1].toInt(), period = r[2].toInt();
        // Only zt equal to kLocked makes a lock. Other nonzero values pass the query but make no
        // lock mark.
        const bool locked = r[5].toInt() == SlotMarkers::kLocked;
        // Columns 3 (teacher) and 4 (course) each give their own UnwrittenCell when NULL. The
        // table name in the key keeps these apart from jskb's.
        for (int c : {3, 4})
            if (r[c].isNull())
                m.add(Kind::UnwrittenCell, keyOf({QStringLiteral("bjkb"), r[0], r[1], r[2], c}),
                      {Kind::UnwrittenCell, cls, day, period,
                       slotName(cls, day, period) + (c == 3 ? QStringLiteral("的教师") : QStringLiteral("的课程"))
                           + QStringLiteral("是空值")});
        // A row with a NULL teacher can be nothing else, but a NULL course with a teacher goes on
        // to the lock and empty-lesson checks.
        if (r[3].isNull())
            continue;
        const QString teacher = r[3].toString();
        // A free cell is a mark only when locked, and it skips the lesson checks below.
        if (teacher == free) {
            if (locked)
                m.add(Kind::FreeCellLock, keyOf({r[0], r[1], r[2]}),
                      {Kind::FreeCellLock, cls, day, period, FreeCellLockName(cls, day, period)});
            continue;
        }
        // The key carries the teacher and course, so respelling the locked lesson's teacher or
        // course loses one mark and gains another.
        if (locked)
            m.add(Kind::LessonLock, keyOf({r[0], r[1], r[2], r[3], r[4]}),
                  {Kind::LessonLock, cls, day, period, LessonLockName(cls, day, period, teacher, shown(r[4]))});
        // An empty lesson that is also locked yields both a LessonLock and an EmptyLesson.
        if (teacher == SlotMarkers::kEmptyLessonTeacher)
            m.add(Kind::EmptyLesson, keyOf({r[0], r[1], r[2], r[4]}),
                  {Kind::EmptyLesson, cls, day, period, EmptyLessonName(cls, day, period, shown(r[4]))});
    }
    const Recordset jskb = rowsOf(db, QStringLiteral("jskb"), QStringLiteral("jsm,xq,jc,bjm,kcm"),
                                  QStringLiteral("bjm is null or bjm=''"));
    for (const QVariantList& r : jskb.rows()) {
        const QString teacher = r[0].toString();
        const int day = r[1].toInt(), period = r[2].toInt();
        // In jskb a NULL class is an unwritten cell, while '' is a blocked period keyed with its
        // course.
        if (r[3].isNull())
            m.add(Kind::UnwrittenCell, keyOf({QStringLiteral("jskb"), r[0], r[1], r[2]}),
                  {Kind::UnwrittenCell, teacher, day, period,
                   slotName(teacher + QStringLiteral("老师"), day, period) + QStringLiteral("的班级是空值")});
        else if (r[3].toString().isEmpty())
            m.add(Kind::BlockedPeriod, keyOf({r[0], r[1], r[2], r[4]}),
                  {Kind::BlockedPeriod, teacher, day, period, BlockedPeriodName(teacher, day, period)});
    }
    // The key holds the joined courses and classes, so adding a class to a combined lesson loses
    // the old mark and gains a new one.
    for (const CombinedLesson& l : CombinedLessons(db))
        m.add(Kind::CombinedClass, keyOf({l.teacher, l.day, l.period, l.courses.join(QChar(0)), l.classes.join(QChar(0))}),
              {Kind::CombinedClass, l.teacher, l.day, l.period, CombinedClassName(l)});
    const Recordset kcgl = rowsOf(db, QStringLiteral("kcgl"), QStringLiteral("njm,kcm,kss"));
    for (const QVariantList& r : kcgl.rows()) {
        const QString grade = shown(r[0]), course = shown(r[1]);
        m.add(Kind::CourseCount, keyOf({r[0], r[1], r[2]}),
              {Kind::CourseCount, grade, 0, 0, CourseCountName(grade, course, r[2])});
        // Each kcgl row also adds its course to its grade's course order, keyed by the course's
        // typed value.
        m.addOrder(Kind::CourseOrder, r[0], keyPart(r[1]), course);
    }
    const Recordset bjgl = rowsOf(db, QStringLiteral("bjgl"), QStringLiteral("bjm,bzr"));
    for (const QVariantList& r : bjgl.rows()) {
        const QString cls = shown(r[0]);
        // A NULL scope gives every class one shared class order.
        m.addOrder(Kind::ClassOrder, {}, keyPart(r[0]), cls);
        // "未填" (or nothing) names no head teacher: no mark to keep or lose.
        if (!NameForms::unfilled(r[1].toString()))
            m.add(Kind::HeadTeacher, keyOf({r[0], r[1]}), {Kind::HeadTeacher, cls, 0, 0, HeadTeacherName(cls, r[1])});
    }
    // rkqk rows give only an order item, keyed by teacher, class and course together.
    const Recordset rkqk = rowsOf(db, QStringLiteral("rkqk"), QStringLiteral("jsm,bjm,kcm"));
    for (const QVariantList& r : rkqk.rows())
        m.addOrder(Kind::AssignmentOrder, {}, keyOf({r[0], r[1], r[2]}),
                   QStringLiteral("%1教%2%3").arg(shown(r[0]), shown(r[1]), shown(r[2])));
    const Recordset xztj = rowsOf(db, QStringLiteral("xztj"), QStringLiteral("bjm,xq,jc,kcm,jsm"));
    for (const QVariantList& r : xztj.rows())
        m.add(Kind::Rule, keyOf({QStringLiteral("xztj"), r[0], r[1], r[2], r[3], r[4]}),
              {Kind::Rule, shown(r[0]), r[1].toInt(), r[2].toInt(), banName(r)});
    const Recordset xztjjs = rowsOf(db, QStringLiteral("xztjjs"), QStringLiteral("jsm,bjm,kss"));
    for (const QVariantList& r : xztjjs.rows())
        m.add(Kind::Rule, keyOf({QStringLiteral("xztjjs"), r[0], r[1], r[2]}),
              {Kind::Rule, {}, 0, 0,
               QStringLiteral("%1每天最多%2节（%3）").arg(shown(r[0]), shown(r[2]), shown(r[1]))});
    const Recordset xztjhc = rowsOf(db, QStringLiteral("xztjhc"), QStringLiteral("bjm,kcm,kcm1"));
    for (const QVariantList& r : xztjhc.rows())
        m.add(Kind::Rule, keyOf({QStringLiteral("xztjhc"), r[0], r[1], r[2]}),
              {Kind::Rule, {}, 0, 0,
               QStringLiteral("%1的%2和%3不排在同一天").arg(shown(r[0]), shown(r[1]), shown(r[2]))});
    const Recordset week = rowsOf(db, QStringLiteral("xxxx"), QStringLiteral("zskts,swkss,xwkss,wskss"));
    // Only the first row of xxxx is read.
    if (!week.isEmpty()) {
        const QVariantList& r = week.row(0);
        m.add(Kind::WeekSplit, keyOf({r[0], r[1], r[2], r[3]}),
              {Kind::WeekSplit, {}, 0, 0, WeekSplitName(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt())});
    }
    return m;
}

QList<ClerkMarks::Mark> ClerkMarks::marks(Kind kind) const {
    QList<Mark> out;
    // Scans every mark, so the result follows the QMap's key order within the kind.
    for (const Mark& mark : m_marks)
        if (mark.kind == kind)
            out << mark;
    return out;
}

QList<ClerkMarks::Mark> ClerkMarks::timetableMarks() const {
    QList<Mark> out;
    // The result is grouped by kind in this listed order.
    for (Kind kind : {Kind::LessonLock, Kind::FreeCellLock, Kind::BlockedPeriod, Kind::EmptyLesson, Kind::CombinedClass})
        out << marks(kind);
    return out;
}

QStringList ClerkMarks::newTimetableDrops(const QString& lead) const {
    const QList<Mark> dropped = timetableMarks();
    if (dropped.isEmpty())
        return {};
    // With 3 marks this gives `lead` + "下边3项不再保留：", followed by the 3 names.
    QStringList lines{lead + QStringLiteral("下边%1项不再保留：").arg(dropped.size())};
    for (const Mark& m : dropped)
        lines << m.name;
    return lines;
}

QList<ClerkMarks::Difference> ClerkMarks::changesTo(const ClerkMarks& later) const {
    QList<Difference> lost, gained;
    // Marks are compared by key alone, so a changed name under the same key is no difference.
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it)
        if (!later.m_marks.contains(it.key()))
            lost << Difference{it->kind, true, it->name};
    for (auto it = later.m_marks.cbegin(); it != later.m_marks.cend(); ++it)
        if (!m_marks.contains(it.key()))
            gained << Difference{it->kind, false, it->name};
    for (auto it = m_orders.cbegin(); it != m_orders.cend(); ++it) {
        const auto other = later.m_orders.constFind(it.key());
        // An order held by only one reading, such as a grade's courses, adds nothing here.
        if (other == later.m_orders.cend())
            continue;
        // Each reading's items that the other holds too, in its own order.
        const auto common = [](const Order& a, const Order& b) {
            const QSet<QString> held(b.keys.cbegin(), b.keys.cend());
            QList<int> at;
            for (int i = 0; i < a.keys.size(); ++i)
                if (held.contains(a.keys[i]))
                    at << i;
            return at;
        };
        // Keys are distinct within an Order, so both lists hold the same number of common items.
        const QList<int> mine = common(*it, *other), theirs = common(*other, *it);
        for (int i = 0; i < mine.size(); ++i)
            if (it->keys[mine[i]] != other->keys[theirs[i]]) {
                const QString what = orderName(it->kind, it->scope) + QStringLiteral("：第%1个是").arg(i + 1);
                lost << Difference{it->kind, true, what + it->names[mine[i]]};
                gained << Difference{it->kind, false, what + other->names[theirs[i]]};
                break;
            }
    }
    const auto order = [](const Difference& a, const Difference& b) {
        // Sorted by kind, then by name as QString compares it.
        return a.kind != b.kind ? a.kind < b.kind : a.name < b.name;
    };
    std::sort(lost.begin(), lost.end(), order);
    std::sort(gained.begin(), gained.end(), order);
    return lost + gained;
}

MarkLines MarkLinesOf(const QList<ClerkMarks::Mark>& marks, const QList<ClerkMarks::Mark>& bans) {
    // `count` includes every mark and ban, even those folded into a summary line.
    MarkLines out{int(marks.size() + bans.size()), {}};
    for (const ClerkMarks::Mark& m : marks)
        out.lines << m.name;
    QList<std::pair<QString, int>> order;
    // Bans are grouped by owner and day, and `order` keeps the order in which each group first
    // appears. The pointers point into `bans`, which outlives this call.
    QHash<std::pair<QString, int>, QList<const ClerkMarks::Mark*>> byClassAndDay;
    for (const ClerkMarks::Mark& ban : bans) {
        const std::pair<QString, int> key{ban.owner, ban.day};
        auto& group = byClassAndDay[key];
        if (group.isEmpty())
            order << key;
        group << &ban;
    }
    for (const auto& key : order) {
        const auto& group = byClassAndDay[key];
        // A lone ban keeps its name. For example, 3 bans of 初一(1)班 on day 2 become "初一(1)班" +
        // DayName(2) + "的不排课条件3项", and day 0 reads "每天".
        if (group.size() == 1)
            out.lines << group.first()->name;
        else
            out.lines << QStringLiteral("%1%2的不排课条件%3项")
                             .arg(key.first, key.second == 0 ? QStringLiteral("每天") : DayName(key.second))
                             .arg(group.size());
    }
    return out;
}

} // namespace orv
