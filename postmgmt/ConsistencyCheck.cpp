#include "postmgmt/ConsistencyCheck.h"
#include "core/AssignmentLessons.h"
#include "platform/NameText.h"
#include "platform/TextCompare.h"
#include "postmgmt/ListedNames.h"
#include "postmgmt/MarkerNames.h"
#include "core/NameForms.h"
#include "postmgmt/SlotRows.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include <QSet>
#include <algorithm>

namespace orv {

namespace {

QString slotText(int day, int period) { return SlotText(day, period); }

// The head of a class's problem at a slot: "初一(1)班星期二第3节有问题！".
QString badCellText(const QString& cls, int day, int period) {
    return cls + SlotName(day, period) + QStringLiteral("有问题！");
}

QString lessonText(const SlotRow& r) {
    return r.teacher() + QStringLiteral("老师的") + (r.kcm.isNull() ? QStringLiteral("没有课程名的") : r.kcm.toString())
           + QStringLiteral("课");
}

// A NULL course is no text: it differs from every course but another NULL.
bool differ(const QVariant& a, const QVariant& b) {
    return a.isNull() != b.isNull() || (!a.isNull() && a.toString() != b.toString());
}

QString rowCountText(const QString& slot, qsizetype rows) {
    return rows == 0 ? slot + QStringLiteral("没有记录。") : slot + QStringLiteral("有%1条记录。").arg(rows);
}

// The class's problems at one slot.
void checkClassSlot(const QString& cls, int d, int p, const SlotTable& classes, const SlotTable& teachers,
                    const ListedNames& listed, QSet<QString>& clashesSeen, QStringList& out) {
    const QString slot = badCellText(cls, d, p);
    const QList<int> own = classes.at(cls, d, p);
    if (own.size() != 1)
        out << rowCountText(slot, own.size());

    QList<const SlotRow*> lessons;
    for (int i : own)
        if (holdsTeacherLesson(classes.rows()[i]))
            lessons << &classes.rows()[i];
    // Every teacher row naming the class at the slot, and which of them mirror a lesson.
    QList<const SlotRow*> named;
    for (int i : teachers.naming(cls, d, p))
        if (namesClass(teachers.rows()[i]) && !teachers.rows()[i].jsm.isNull())
            named << &teachers.rows()[i];
    // A lesson refers only to what the lists and the assignments hold; one
    // without a teacher is no empty lesson where its teacher's row or the
    // class's assignments show it was a teacher's.
    for (const SlotRow* lesson : lessons)
        if (const QString fault = listed.fault(*lesson); !fault.isEmpty())
            out << slot + QStringLiteral("%1，%2。").arg(lessonText(*lesson), fault);
    // An empty lesson named the free cell's marker: the next import of the sheet refuses it.
    for (int i : own)
        if (const SlotRow& r = classes.rows()[i];
            r.teacher() == SlotMarkers::kEmptyLessonTeacher && IsFreeMarker(r.kcm.toString()))
            out << slot + *NameForms::markerRefusal(QStringLiteral("空课名称"), r.kcm.toString()) + QStringLiteral("。");
    for (int i : own)
        if (const SlotRow& r = classes.rows()[i]; r.jsm.isNull() && !r.kcm.toString().trimmed().isEmpty()
                                                  && (!named.isEmpty() || listed.lessonWithoutTeacher(r)))
            out << slot + QStringLiteral("%1课没有老师。").arg(r.kcm.toString());
    QList<const SlotRow*> unmatched, matched, mirrors;
    for (const SlotRow* lesson : lessons) {
        const auto mirror = std::find_if(named.begin(), named.end(),
                                         [&](const SlotRow* r) { return sameText(r->teacher(), lesson->teacher()); });
        if (mirror == named.end()) {
            // A copy of a mirrored lesson is the doubled row reported above, not a second lesson.
            const bool copy = std::any_of(matched.begin(), matched.end(), [&](const SlotRow* m) {
                return sameText(m->teacher(), lesson->teacher()) && !differ(m->kcm, lesson->kcm);
            });
            if (!copy)
                unmatched << lesson;
            continue;
        }
        matched << lesson;
        if (differ(lesson->kcm, (*mirror)->kcm))
            out << slot + QStringLiteral("班级课表是%1，教师课表是%2。").arg(lessonText(*lesson), lessonText(**mirror));
        if (lesson->zt != (*mirror)->zt)
            out << slot + QStringLiteral("%1在班级课表%2，在教师课表%3。")
                              .arg(lessonText(*lesson), lesson->zt ? QStringLiteral("锁定") : QStringLiteral("未锁定"),
                                   (*mirror)->zt ? QStringLiteral("锁定") : QStringLiteral("未锁定"));
        mirrors << *mirror;
        named.erase(mirror);
    }
    // Likewise a copy of a teacher row that mirrors a lesson.
    named.removeIf([&](const SlotRow* r) {
        return std::any_of(mirrors.begin(), mirrors.end(),
                           [&](const SlotRow* m) { return sameText(m->teacher(), r->teacher()) && !differ(m->kcm, r->kcm); });
    });
    if (unmatched.size() == 1 && named.size() == 1) {
        out << slot + QStringLiteral("班级课表是%1，教师课表是%2。").arg(lessonText(*unmatched[0]), lessonText(*named[0]));
    } else {
        for (const SlotRow* lesson : unmatched)
            out << slot + QStringLiteral("%1在教师课表里没有。").arg(lessonText(*lesson));
        for (const SlotRow* r : named)
            out << slot + QStringLiteral("教师课表里有%1，班级课表里没有。").arg(lessonText(*r));
    }

    // A teacher of this slot's lessons teaching another class at the same time, reported once.
    for (const SlotRow* lesson : lessons) {
        QStringList where;
        for (int i : classes.naming(lesson->teacher(), d, p))
            if (!classes.rows()[i].bjm.isNull() && !where.contains(classes.rows()[i].cls()))
                where << classes.rows()[i].cls();
        const QString clash = lesson->teacher() + slotText(d, p);
        if (where.size() > 1 && !clashesSeen.contains(clash) && !combinedClasses(classes, teachers, lesson->teacher(), d, p)) {
            clashesSeen.insert(clash);
            out << slot + QStringLiteral("%1老师同时在%2上课。").arg(lesson->teacher(), where.join(QStringLiteral("和")));
        }
    }
}

// Every assignment's lessons are placed or waiting, and an assignment or a
// waiting lesson names only what the lists hold: else the next run would put
// back what a repair took off, or leave lessons nowhere.
QStringList assignmentProblems(JetDb& db, const ListedNames& listed) {
    QStringList out;
    for (const AssignmentLessons::Balance& b : AssignmentLessons::readBalances(db)) {
        // A name read as a marker is reported under its list: its lessons look free.
        if (NameForms::isMarker(TrimName(b.jsm)) || NameForms::isMarker(TrimName(b.bjm)))
            continue;
        if (const QString gone = listed.nameFault(b.bjm, b.jsm); !gone.isEmpty()) {
            if (b.assigned > 0)
                out << QStringLiteral("%1任课%2节：%3。").arg(b.name(), QString::number(b.assigned), gone);
            if (b.waiting > 0)
                out << QStringLiteral("%1待排的课%2节：%3。").arg(b.name(), QString::number(b.waiting), gone);
        } else if (!b.holds()) {
            out << QStringLiteral("%1任课%2节，课表中已排%3节，待排%4节。")
                       .arg(b.name(), QString::number(b.assigned), QString::number(b.placed), QString::number(b.waiting));
        }
    }
    return out;
}

// A combined class is one course: where the teacher's rows at a slot name
// several, what he would teach at once ("在初一(1)班上语文、在初一(2)班上数学，
// 一节上两门课。"); empty where they name one.
QString mixedCourses(const SlotTable& teachers, const QList<int>& own) {
    QStringList courses, taught;
    for (int i : own) {
        const SlotRow& r = teachers.rows()[i];
        const QString course = r.kcm.toString().trimmed();
        if (!courses.contains(course))
            courses << course;
        taught << QStringLiteral("在%1上%2").arg(r.cls(), course);
    }
    if (courses.size() < 2)
        return {};
    return taught.join(QStringLiteral("、")) + QStringLiteral("，一节上%1门课。").arg(courses.size());
}

// A class or teacher no list holds keeps a week the repair removes: its
// rows counted over the week ("班级信息中没有初一(9)班，班级课表中有它的25条记录。");
// empty when the list holds it.
QString unlistedWeek(const SlotTable& table, const QString& owner, bool listed, const QString& fault, const QString& where,
                     int periods, int days) {
    if (listed || owner.trimmed().isEmpty() || NameForms::isMarker(owner))
        return {};
    qsizetype rows = 0;
    for (int p = 1; p <= periods; ++p)
        for (int d = 1; d <= days; ++d)
            rows += table.at(owner, d, p).size();
    return QStringLiteral("%1，%2中有它的%3条记录。").arg(fault, where, QString::number(rows));
}

} // namespace

int ConsistencyFindings::count() const {
    int n = 0;
    for (const OwnerProblems& o : owners)
        n += int(o.problems.size());
    return n;
}

QStringList ConsistencyFindings::messages() const {
    QStringList out;
    for (const OwnerProblems& o : owners)
        out << QStringLiteral("%1有%2个问题：\n").arg(o.owner, QString::number(o.problems.size())) +
                   screenfulOf(o.problems).join(QLatin1Char('\n'));
    return out;
}

QString ConsistencyFindings::closingText() const {
    const int n = count();
    return n == 0 ? QStringLiteral("检查完毕，没有发现问题！")
                  : QStringLiteral("检查完毕，共发现%1个问题！").arg(n);
}

ConsistencyFindings CheckTimetableConsistency(JetDb& db, int periods, int days,
                                              const std::function<void(int, int)>& classDone) {
    const SlotTable classes(db, "bjkb", periods, days);
    const SlotTable teachers(db, "jskb", periods, days);
    ConsistencyFindings found;
    // Names read as markers first: the lessons they name look free, which explains much of the rest.
    for (const ListMarkers& m : MarkerNamesInLists(db))
        found.owners.push_back({m.list, m.lines});
    const ListedNames listed(db);
    QSet<QString> clashesSeen;
    int done = 0;
    for (const QString& cls : classes.owners()) {
        QStringList problems;
        if (const QString week = unlistedWeek(classes, cls, listed.classListed(cls), QStringLiteral("班级信息中没有") + cls,
                                              QStringLiteral("班级课表"), periods, days);
            !week.isEmpty())
            problems << week;
        for (int p = 1; p <= periods; ++p)
            for (int d = 1; d <= days; ++d)
                checkClassSlot(cls, d, p, classes, teachers, listed, clashesSeen, problems);
        if (!problems.isEmpty())
            found.owners.push_back({cls, problems});
        if (classDone)
            classDone(++done, int(classes.owners().size()));
    }
    for (const QString& teacher : teachers.owners()) {
        QStringList problems;
        if (const QString week = unlistedWeek(teachers, teacher, listed.teacherListed(teacher),
                                              QStringLiteral("教师信息中没有") + teacher, QStringLiteral("教师课表"), periods, days);
            !week.isEmpty())
            problems << week;
        for (int p = 1; p <= periods; ++p)
            for (int d = 1; d <= days; ++d) {
                const QList<int> own = teachers.at(teacher, d, p);
                const bool combined = combinedClasses(classes, teachers, teacher, d, p);
                if (own.size() != 1 && !combined)
                    problems << rowCountText(slotText(d, p), own.size());
                if (combined)
                    if (const QString mixed = mixedCourses(teachers, own); !mixed.isEmpty())
                        problems << slotText(d, p) + mixed;
                // A lock there is nobody's, and would pass to the next lesson placed into the row.
                for (int i : own)
                    if (teachers.rows()[i].cls() == SlotMarkers::kFree && teachers.rows()[i].zt == SlotMarkers::kLocked)
                        problems << slotText(d, p) + QStringLiteral("没有课，却被锁定。");
            }
        if (!problems.isEmpty())
            found.owners.push_back({teacher + QStringLiteral("老师"), problems});
    }
    if (const QStringList problems = assignmentProblems(db, listed); !problems.isEmpty())
        found.owners.push_back({QStringLiteral("任课信息"), problems});
    return found;
}

} // namespace orv
