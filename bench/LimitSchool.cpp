/*
 * Writes a school at the limit of size straight into its timetable tables, without running the
 * scheduler. It has 1000 classes of three courses, each course taught by a teacher of that class
 * alone. limitClassWeek decides each class's 40 slots. makeLimitSchool then writes the school
 * record, courses, classes, teachers, teaching rows and both timetables in one transaction.
 */
#include "bench/LimitSchool.h"
#include "core/Schema.h"
#include "core/SlotMarkers.h"
#include <QStringList>
#include <array>
#include <vector>

namespace orv::bench {
namespace {

constexpr int kLimitClasses = 1000, kLimitTeachers = 3, kLimitDays = 5, kLimitPeriods = 8;

// The teacher (0 to 2) of each slot of class c in day and period order, -1 where it is free.
std::vector<int> limitClassWeek(int c, const LimitSchoolPlan& plan) {
    // In a plain week, the first 37 slots cycle through teachers 0, 1 and 2 (13, 12 and 12
    // lessons), and the last three stay free.
    std::vector<int> week(kLimitDays * kLimitPeriods, -1);
    if (!plan.doubledDays) {
        for (int s = 0; s < 37; ++s)
            week[size_t(s)] = s % kLimitTeachers;
        return week;
    }
    // Course k leaves out day (c + k) mod 5 and takes three lessons on the two
    // days after it, two on the other two: 10 a course, at most 8 a day.
    for (int d = 0; d < kLimitDays; ++d) {
        // Each day fills from period 1, course by course, leaving the end of the day free; a day
        // holds 4 to 8 lessons.
        int p = 0;
        for (int k = 0; k < kLimitTeachers; ++k) {
            // Kept non-negative, since % of a negative number is negative in C++. With c = 0, d =
            // 0: course 0 has after 0 (its day off), course 1 after 4 and course 2 after 3, so the
            // day holds 1, 1, 2, 2 and four free slots.
            const int after = ((d - c - k) % kLimitDays + kLimitDays) % kLimitDays;
            const int lessons = after == 0 ? 0 : after <= 2 ? 3 : 2;
            for (int n = 0; n < lessons; ++n)
                week[size_t(d * kLimitPeriods + p++)] = k;
        }
    }
    return week;
}

} // namespace

void makeLimitSchool(JetDb& db, const LimitSchoolPlan& plan) {
    const QStringList courses{"语文", "数学", "英语"};
    Schema::createMissing(db, false);
    Transaction tx(db);
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('极限学校',?,4,4,0)", {kLimitDays});
    // Teacher numbers k × 1000 + c + 1 run from 1 to 3000, one teacher per class and course.
    const auto teacher = [](int c, int k) { return QStringLiteral("教师%1").arg(k * kLimitClasses + c + 1); };
    for (int c = 0; c < kLimitClasses; ++c) {
        const QString cls = QStringLiteral("七年级(%1)班").arg(c + 1);
        const std::vector<int> week = limitClassWeek(c, plan);
        std::array<int, kLimitTeachers> lessons{};
        for (const int k : week)
            if (k >= 0)
                ++lessons[size_t(k)];
        // Every class has the same count per course (13, 12, 12, or 10 each), so the first class's
        // counts stand for the grade.
        if (c == 0)
            for (int k = 0; k < kLimitTeachers; ++k)
                db.exec("insert into kcgl (njm,kcm,kss) values ('七年级',?,?)", {courses[k], lessons[size_t(k)]});
        db.exec("insert into bjgl (bjm,bzr,riqi) values (?,'','')", {cls});
        for (int k = 0; k < kLimitTeachers; ++k) {
            db.exec("insert into jsgl (jsm,xb,riqi) values (?,'女','')", {teacher(c, k)});
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {teacher(c, k), cls, courses[k], lessons[size_t(k)]});
            db.exec("insert into rktmp (jsm,bjm,kcm,kss) values (?,?,?,0)", {teacher(c, k), cls, courses[k]});
        }
        for (int s = 0; s < kLimitDays * kLimitPeriods; ++s) {
            // rom is numbered from class and slot, wrapping at 30000.
            const int xq = s / kLimitPeriods + 1, jc = s % kLimitPeriods + 1, k = week[size_t(s)], rom = (c * 40 + s) % 30000;
            db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) values (?,?,?,?,?,?,0)",
                    {k >= 0 ? teacher(c, k) : QStringLiteral(ORV_FREE_SLOT), cls,
                     k >= 0 ? courses[k] : QStringLiteral(ORV_BLANK_COURSE), xq, jc, rom});
            // Each of the class's three teachers gets a row for every slot, with the free marker
            // where another teaches: 120,000 teacher rows against 40,000 class rows.
            for (int t = 0; t < kLimitTeachers; ++t) {
                const bool teaches = t == k;
                db.exec("insert into jskb (jsm,bjm,kcm,xq,jc,rom,zt) values (?,?,?,?,?,?,0)",
                        {teacher(c, t), teaches ? cls : QStringLiteral(ORV_FREE_SLOT),
                         teaches ? courses[k] : QStringLiteral(ORV_BLANK_COURSE), xq, jc, rom});
            }
        }
    }
    tx.commit();
}

} // namespace orv::bench
