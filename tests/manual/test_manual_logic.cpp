#include "tests/support/TestPrelude.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
#include "manual/AssistedPlacement.h"
#include "manual/ClassPlacement.h"
#include "timetable/EmptyLessons.h"
#include "manual/OrderTable.h"
#include "manual/StepGuide.h"
#include "manual/TemplateSearch.h"
#include "scheduling/RuleCheck.h"
#include "tests/support/TestFolder.h"
#include <QTest>

using namespace orv;
using test::TestFolder;

namespace {
// The numbers as rows of text, period by period ("." for none).
QStringList numbers(const OrderTable& t) {
    QStringList out;
    for (int p = 1; p <= t.periods(); ++p) {
        QStringList row;
        for (int d = 1; d <= t.days(); ++d)
            row << (t.at(p, d) ? QString::number(t.at(p, d)) : QStringLiteral("."));
        out << row.join(' ');
    }
    return out;
}
QList<int> sorted(const OrderTable& t) {
    QList<int> all;
    for (int p = 1; p <= t.periods(); ++p)
        for (int d = 1; d <= t.days(); ++d)
            if (t.at(p, d))
                all << t.at(p, d);
    std::sort(all.begin(), all.end());
    return all;
}
QList<int> range(int from, int to) {
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}
} // namespace

class TestManualLogic : public QObject {
    Q_OBJECT
private slots:
    void clicksNumberAndDoubleClicksCloseUp() {
        OrderTable t(2, 3);
        QCOMPARE(t.HighestOrderNumber(), 0);
        for (auto [p, d] : {std::pair{1, 1}, {2, 3}, {1, 2}, {1, 1}, {2, 1}, {2, 2}})
            t.number(p, d); // the second click on (1,1) changes nothing
        QCOMPARE(numbers(t), QStringList({"1 3 .", "4 5 2"}));
        t.takeOut(2, 3); // number 2 goes; 3, 4 and 5 move down
        QCOMPARE(numbers(t), QStringList({"1 2 .", "3 4 ."}));
        t.takeOut(1, 3); // nothing there
        t.markFull(1, 1);
        QCOMPARE(numbers(t), QStringList({". 1 .", "2 3 ."}));
        QVERIFY(t.isFull(1, 1) && !t.isFull(1, 2));
        t.number(1, 1);
        QCOMPARE(t.at(1, 1), 4);
        t.resize(3, 2); // a class grid of another shape keeps the numbers that fit
        QCOMPARE(numbers(t), QStringList({"4 1", "2 3", ". ."}));
        t.clear();
        QVERIFY(t.isEmpty() && !t.isFull(1, 1));
        t.number(3, 2);
        QCOMPARE(t.at(3, 2), 1);
    }

    void nextOrderNumber() {
        OrderTable t(1, 9);
        QCOMPARE(t.NextOrderNumber(3), 0);
        t.set(1, 1, 1);
        t.set(1, 4, 4);
        t.set(1, 7, 7);
        const int cases[][2] = {{0, 1}, {1, 4}, {2, 4}, {4, 7}, {7, 7}, {9, 7}};
        for (const auto& c : cases)
            QCOMPARE(t.NextOrderNumber(c[0]), c[1]);
    }

    void demonstrationOrders() {
        const struct { int periods, days; QList<int> expected; } cases[] = {
            {7, 5, range(1, 35)},
            {8, 5, range(1, 40)},
            {12, 5, range(1, 55)},
            {4, 6, range(1, 24)},
            {3, 6, range(1, 14) + QList<int>{16, 18, 20, 22}},
            {3, 7, range(1, 21)},
            {2, 5, range(1, 10)},
            {1, 5, {1, 3, 5, 7, 9}},
            {7, 4, {}},
        };
        for (const auto& c : cases) {
            OrderTable t(c.periods, c.days);
            t.set(1, 1, 99); // the demonstration replaces what was there
            FillDemoOrderTable(t);
            QCOMPARE(sorted(t), c.expected);
        }
        OrderTable five(7, 5);
        FillDemoOrderTable(five);
        QCOMPARE(numbers(five), QStringList({"1 9 3 7 5", "10 2 8 4 6", "11 26 12 27 13", "16 28 15 29 14",
                                             "17 31 18 30 19", "22 33 21 32 20", "23 34 24 35 25"}));
        OrderTable nine(3, 9); // days 8 and 9 stay empty
        FillDemoOrderTable(nine);
        QCOMPARE(numbers(nine).first(), QString("1 13 3 11 5 9 7 . ."));
        QCOMPARE(sorted(nine), range(1, 21));
    }

    void guideKeepZones() {
        const struct { GuideZone zone; double x, y; bool keep; } cases[] = {
            {GuideZone::Numeral, 50, 300, false},       {GuideZone::Numeral, 300, 300, true},
            {GuideZone::Numeral, 70, 600, true},        {GuideZone::Numeral, 601, 300, false},
            {GuideZone::StepText, 1000, 50, false},     {GuideZone::StepText, 1000, 200, true},
            {GuideZone::StepText, 1800, 2500, true},    {GuideZone::FirstStepText, 1000, 401, false},
            {GuideZone::FirstStepText, 100, 400, true},
        };
        for (const auto& c : cases)
            QCOMPARE(InGuideKeepZone(c.zone, c.x, c.y), c.keep);
    }

    void templateSlotOrder() {
        // Attempts made (day:period) for a lesson at (x, p) when none succeeds;
        // `taken` holds the cells that show a lesson.
        const struct { int x, p; QStringList taken; QString attempts; } cases[] = {
            // own slot, the free periods of its day from period 1, period 2 of the later free days
            // (day 3 is taken) with the same-day search again, then round from day 1
            {2, 2, {"2:2", "3:2"}, "2:2 2:1 2:3 4:2 2:1 2:3 1:2 2:1 2:3"},
            // the last day tries no other day
            {4, 3, {"4:1"}, "4:3 4:2 4:3"},
            // an attempt on the last day goes round to day 1 and stops at the first day tried
            {3, 1, {"3:1", "3:2", "3:3"}, "3:1 4:1 1:1 2:1"},
            // a day full on that period is passed over
            {1, 1, {"1:1", "1:2", "1:3", "2:1", "3:1"}, "1:1 4:1"},
        };
        for (const auto& c : cases) {
            QStringList made;
            SearchTemplateSlots(
                c.x, c.p, 4, 3,
                [&](int d, int p) {
                    made << QString("%1:%2").arg(d).arg(p);
                    return false;
                },
                [&](int d, int p) { return !c.taken.contains(QString("%1:%2").arg(d).arg(p)); });
            QCOMPARE(made.join(' '), c.attempts);
        }
        // A placement ends the search at once.
        QStringList made;
        SearchTemplateSlots(
            1, 1, 4, 3, [&](int d, int p) { made << QString("%1:%2").arg(d).arg(p); return made.size() == 2; },
            [](int, int) { return true; });
        QCOMPARE(made.join(' '), QString("1:1 1:1"));
    }

    void emptyLessonsCountTheWeekFromTheDatabase() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张','一(1)班','语文',2)");
        for (int d = 1; d <= 2; ++d)
            for (int p = 1; p <= 2; ++p)
                db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('null','一(1)班',?,?,' ',0,0)", {d, p});
        db.exec("update bjkb set jsm='张',kcm='语文' where xq=1 and jc=1");
        db.exec("drop table kktmp");
        db.exec("select sum(kss) as kkks,bjm into kktmp from rkqk group by bjm");
        const QString quoted = "班'会\"";
        QCOMPARE(SetEmptyLesson(db, "一(1)班", 1, 1, "空课", 4), EmptyLessonSet::CellTaken);
        QCOMPARE(SetEmptyLesson(db, "一(1)班", 1, 2, quoted, 4), EmptyLessonSet::Set);
        QCOMPARE(db.scalar("select kcm from bjkb where xq=1 and jc=2").toString(), quoted);
        // A window opened again rebuilds kktmp from rkqk: the count still holds the empty lesson.
        db.exec("drop table kktmp");
        db.exec("select sum(kss) as kkks,bjm into kktmp from rkqk group by bjm");
        QCOMPARE(ClassWeekUse(db, "一(1)班"), 3);
        QCOMPARE(SetEmptyLesson(db, "一(1)班", 2, 1, "空课", 3), EmptyLessonSet::WeekFull);
        QCOMPARE(SetEmptyLesson(db, "一(1)班", 2, 1, "空课", 0), EmptyLessonSet::Set); // a template run: no limit
        QCOMPARE(db.scalar("select kkks from kktmp").toInt(), 3);
        // A blank name is refused: the old name stays.
        for (const QString& blank : {QString(), QString("  ")})
            QVERIFY(!RenameEmptyLesson(db, "一(1)班", 2, 1, blank));
        QCOMPARE(db.scalar("select kcm from bjkb where xq=2 and jc=1").toString(), QString("空课"));
        QVERIFY(RenameEmptyLesson(db, "一(1)班", 2, 1, "自习"));
        QVERIFY(!RenameEmptyLesson(db, "一(1)班", 1, 1, "x")); // a lesson is no empty lesson
        QVERIFY(ClearEmptyLesson(db, "一(1)班", 2, 1));
        QVERIFY(!ClearEmptyLesson(db, "一(1)班", 2, 1));
        QCOMPARE(db.query("select jsm, kcm from bjkb where xq=2 and jc=1").row(0),
                 QVariantList({SlotMarkers::kFree, SlotMarkers::kBlankCourse}));
        QCOMPARE(db.scalar("select kkks from kktmp").toInt(), 2);
        // kktmp by teacher: the empty lesson is set and cleared, kktmp left alone.
        db.exec("drop table kktmp");
        db.exec("select sum(kss) as kkks,jsm into kktmp from rkqk group by jsm");
        QCOMPARE(SetEmptyLesson(db, "一(1)班", 2, 2, "空课", 4), EmptyLessonSet::Set);
        QVERIFY(ClearEmptyLesson(db, "一(1)班", 2, 2));
        QCOMPARE(db.scalar("select kkks from kktmp").toInt(), 2);
    }

    void fullSlotsCountTeachersNotCourses() {
        TestFolder folder;
        JetDb db = folder.school();
        const struct { const char* bjm; int xq, jc; QVariant jsm; const char* kcm; } rows[] = {
            {"A", 1, 1, "张", "语文"}, {"B", 1, 1, " ", "空课"},  // full
            {"A", 1, 2, "null", ""},  {"B", 1, 2, "李", "数学"},  // '' in a free cell is not a lesson
            {"A", 2, 1, "王", "英语"}, {"B", 2, 1, "王", "英语"}, {"C", 2, 1, "赵", "美术"}, // C is not listed
            {"A", 2, 2, QVariant(), "语文"}, {"B", 2, 2, "钱", "数学"}, // a row without a teacher holds nothing
        };
        for (const auto& r : rows)
            db.exec("insert into bjkb (bjm,xq,jc,jsm,kcm) values (?,?,?,?,?)", {r.bjm, r.xq, r.jc, r.jsm, r.kcm});
        // From the tables, and from the weeks an assisted run keeps, alike.
        for (bool weeks : {false, true}) {
            OrderTable t(2, 2);
            t.set(1, 1, 1);
            t.set(2, 1, 2);
            t.set(1, 2, 3);
            t.set(2, 2, 4);
            if (weeks) {
                RuleSnapshot snapshot(db);
                MarkFullSlots(snapshot, {"A", "B", "A"}, t);
            } else {
                MarkFullSlots(db, {"A", "B", "A"}, t);
            }
            QCOMPARE(numbers(t), QStringList({". .", "1 2"}));
            QVERIFY(t.isFull(1, 1) && t.isFull(1, 2) && !t.isFull(2, 1) && !t.isFull(2, 2));
        }
    }

    void weeksAnswerAsTheTables() {
        // What a placement asks of a class's cell and day, from the tables and
        // from the weeks the assisted run keeps in memory.
        TestFolder folder;
        JetDb db = folder.school();
        const struct { int xq, jc; QVariant jsm; const char* kcm; QVariant zt; } rows[] = {
            {1, 1, "null", "", 1},      // a free cell the clerk locked
            {1, 2, "张", "语文", 1},    // a locked lesson
            {1, 3, "null", "", 0},      {1, 4, "null", "", QVariant()},
            {2, 1, "null", "数学", 1},  // a course text left in a locked free cell
            {2, 2, QVariant(), "", 1},  // no teacher: not the free marker
        };
        for (const auto& r : rows)
            db.exec("insert into bjkb (bjm,xq,jc,jsm,kcm,zt) values ('A',?,?,?,?,?)", {r.xq, r.jc, r.jsm, r.kcm, r.zt});
        RuleSnapshot weeks(db);
        for (int d = 1; d <= 3; ++d) {
            for (int p = 1; p <= 4; ++p)
                QCOMPARE(weeks.classCellLocked("A", d, p), ClassCellLocked(db, "A", d, p));
            for (const char* course : {"语文", "数学", "英语"})
                QCOMPARE(weeks.classHasCourseOnDay("A", course, d), ClassHasCourseOnDay(db, "A", course, d));
        }
        QVERIFY(weeks.classCellLocked("A", 1, 1) && weeks.classCellLocked("A", 2, 1));
        QVERIFY(!weeks.classCellLocked("A", 1, 2) && !weeks.classCellLocked("A", 2, 2));
        QVERIFY(weeks.classHasCourseOnDay("A", "数学", 2) && !weeks.classHasCourseOnDay("A", "数学", 1));
    }

    void assistedRunFollowsTheOrder() {
        struct Host : AssistedHost {
            QStringList log;
            QMap<QString, int> left{{"语文", 2}, {"数学", 9}};
            QString course;
            int classesLeftAfter = 99;
            void markFullSlots(OrderTable&) override { log << "mark"; }
            void chooseClassesAndCourse(const QString& c) override { course = c; log << c; }
            void courseTakenUp(int entry, bool last) override { log << QString("up%1%2").arg(entry).arg(last ? "!" : ""); }
            bool courseDone() override { return left[course] == 0; }
            bool placeAt(int p, int d) override {
                log << QString("%1:%2").arg(d).arg(p);
                --left[course];
                return --classesLeftAfter > 0;
            }
            void yieldNow() override {}
        };
        TestFolder folder;
        JetDb db = folder.school();
        OrderTable t(2, 2);
        t.set(2, 1, 1);
        t.set(1, 2, 2);
        t.set(1, 1, 3);
        Host h;
        QCOMPARE(RunAssistedPlacement(db, h, t, {{"语文", true}, {"英语", false}, {"数学", true}}), AssistedEnd::Finished);
        QCOMPARE(h.log.join(' '), QString("mark 语文 up0 1:2 2:1 mark mark 数学 up2! 1:2 2:1 1:1"));
        Host gone;
        gone.classesLeftAfter = 2;
        QCOMPARE(RunAssistedPlacement(db, gone, t, {{"数学", true}}), AssistedEnd::NoClassLeft);
        QCOMPARE(gone.log.join(' '), QString("mark 数学 up0! 1:2 2:1"));
    }
};

QTEST_MAIN(TestManualLogic)
#include "test_manual_logic.moc"
