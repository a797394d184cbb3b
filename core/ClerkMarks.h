#pragma once
#include "platform/JetDb.h"
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace orv {

// What a clerk sets by hand and the program cannot derive again, read from a
// database into a value, and the one wording each such mark is named in.
// Every write keeps the marks it does not drop by its meaning, or names the
// ones it will drop in its question before it writes; the names below are
// the words of those questions. Values compare with their type: a NULL is not
// '' and not 0, and texts compare as the database compares them (letter case
// aside), so a name respelled so keeps its marks.
class ClerkMarks {
public:
    enum class Kind {
        LessonLock,      // a locked lesson (bjkb zt=1), a class's empty lesson included
        FreeCellLock,    // a locked free class cell: a reserved period
        BlockedPeriod,   // a teacher's 空课: a jskb row whose class is ''
        EmptyLesson,     // a class's empty lesson (the blank teacher)
        ClassOrder,      // the order of bjgl
        CourseOrder,     // the order of a grade's courses in kcgl
        AssignmentOrder, // the order of rkqk
        CourseCount,     // a grade's weekly count of a course (kcgl)
        HeadTeacher,     // bjgl.bzr
        Rule,            // a row of xztj, xztjjs or xztjhc
        WeekSplit,       // xxxx: days and the morning, afternoon and evening periods
        UnwrittenCell,   // a NULL where a timetable names a class, teacher or course
        CombinedClass,   // a teacher's lessons of several classes at one slot (合班)
    };

    // One mark as the clerk reads it. `owner` is the class, teacher or grade
    // it belongs to (a time ban's class; empty for the week and the other
    // rules); `day` and `period` are 0 where it has no slot (a time ban's 0
    // stands for every day or the whole day).
    struct Mark {
        Kind kind;
        QString owner;
        int day = 0;
        int period = 0;
        QString name;
        bool operator==(const Mark&) const = default;
    };

    // One mark the two readings do not share: `lost` when only the earlier
    // reading holds it, else only the later one does. An order differs as a
    // whole: its name shows where the two first part.
    struct Difference {
        Kind kind;
        bool lost;
        QString name;
        // "不再有：…" or "新有：…".
        QString text() const;
        bool operator==(const Difference&) const = default;
    };

    // Reads every mark the file holds; a table the file lacks holds none.
    static ClerkMarks read(JetDb& db);

    // Every mark of one kind but the orders, in the order of its table.
    QList<Mark> marks(Kind kind) const;
    // The marks the timetables hold (lesson locks, reserved periods, blocked
    // periods, empty lessons, combined classes), none of which a new timetable keeps.
    QList<Mark> timetableMarks() const;
    // Lines telling the clerk that a new timetable will not keep them: `lead`
    // and "下边N项不再保留：", then each mark's name; none when there are none.
    QStringList newTimetableDrops(const QString& lead) const;

    // What `later` holds differently: the lost marks first, then the new
    // ones, each part by kind and name. An order compares only the items both
    // readings hold (a class added at the end or deleted leaves the order of
    // the others as it was).
    QList<Difference> changesTo(const ClerkMarks& later) const;

private:
    void add(Kind kind, const QString& key, Mark mark);
    struct Order {
        Kind kind;
        QString scope; // the grade of its courses; empty for the classes and assignments
        QStringList keys;
        QStringList names;
    };
    void addOrder(Kind kind, const QVariant& scope, const QString& key, const QString& name);

    QMap<QString, Mark> m_marks; // by kind and values
    QMap<QString, Order> m_orders;
};

// Marks as a question lists them: `count` marks named on `lines`.
struct MarkLines {
    int count = 0;
    QStringList lines;
    bool isEmpty() const { return count == 0; }
};
// The timetables' marks `marks` one a line, then the time bans `bans` one a
// line for each class and day: the ban's name where it is alone there, else
// "一(1)班星期二的不排课条件3项", so a school's thousands of bans stay a
// question a clerk can read.
MarkLines MarkLinesOf(const QList<ClerkMarks::Mark>& marks, const QList<ClerkMarks::Mark>& bans);

// The names of marks, one wording wherever a mark is told.
// "初一(14)班星期三第8节锁定的空节"
QString FreeCellLockName(const QString& cls, int day, int period);
// "周雪梅老师星期五第1节的空课"
QString BlockedPeriodName(const QString& teacher, int day, int period);
// "初一(12)班星期一第2节锁定的周雪梅的语文"; a class's empty lesson (the blank
// teacher) "初一(12)班星期一第2节锁定的空课".
QString LessonLockName(const QString& cls, int day, int period, const QString& teacher, const QString& course);
// "初一(12)班星期二第7节的空课", or "…的空课“自习”" where the clerk named it.
QString EmptyLessonName(const QString& cls, int day, int period, const QString& name);
// "一年级的دين课时5节"
QString CourseCountName(const QString& grade, const QString& course, const QVariant& count);
// "初一(3)班的班主任王五"
QString HeadTeacherName(const QString& cls, const QVariant& teacher);
// A combined class: one teacher's lessons of several classes at one slot.
struct CombinedLesson {
    QString teacher;
    int day = 0;
    int period = 0;
    QStringList courses; // one, as a combined class is taught; more where an import kept a clash so
    QStringList classes; // in the class order, then by name
};
// The combined classes the class timetable holds, by teacher and slot; with
// a teacher, day and period, only the one there (none where he teaches one class).
QList<CombinedLesson> CombinedLessons(JetDb& db, const QString& teacher = {}, int day = 0, int period = 0);
// The combined classes `cls` is one of, read at once (for a whole week of the class).
QList<CombinedLesson> CombinedLessonsOfClass(JetDb& db, const QString& cls);
// The combined class the teacher's lesson of `cls` at the slot belongs to;
// none where he teaches the class alone there (or the slot holds no lesson).
std::optional<CombinedLesson> CombinedLessonOf(JetDb& db, const QString& cls, const QString& teacher, int day, int period);
// "初一(1)班、初一(2)班的合班课"
QString CombinedClassesText(const QStringList& classes);
// "张三老师星期四第8节的数学是初一(1)班、初一(2)班的合班课"
QString CombinedClassName(const CombinedLesson& lesson);
// "初一(1)班张三的语文": one teaching assignment; "初一(1)班的语文" without a teacher.
QString AssignmentName(const QString& cls, const QString& teacher, const QString& course);
// "每周5天，上午4节、下午3节、晚上1节"
QString WeekSplitName(int days, int morning, int afternoon, int evening);

} // namespace orv
