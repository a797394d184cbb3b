#include "tests/support/TestPrelude.h"
#include "scheduling/RepairModel.h"
#include "scheduling/Scheduler.h"
#include "scheduling/SchedulerRun.h"
#include "tests/scheduling/SchedulingFixture.h"
#include <QTest>

using namespace orv;
using test::SchedulingFixture;

namespace {
const QString C = "初一(1)班", C2 = "初一(2)班";

Assignment row(JetDb& db, const QString& bjm, const QString& jsm, const QString& kcm) {
    const Recordset rs = db.query("select rowid, kss from rktmp where bjm=? and jsm=? and kcm=?", {bjm, jsm, kcm});
    return {rs.at(0, "rowid").toLongLong(), bjm, jsm, kcm, rs.at(0, "kss").toInt()};
}

// One class, one day of two periods. 语文 (王) stands in period 1; PE (赵) is
// banned in period 2, the only free cell, so it comes in only by moving 语文 there.
struct SwapInSchool : SchedulingFixture {
    SwapInSchool() : SchedulingFixture(1, 2) {
        assign("王", C, "语文", 1);
        assign("赵", C, "体育", 1);
        prepare();
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,2,'体育')");
    }
};

// Two classes, one day of two periods. 张 teaches 数学 in C and 物理 in C2;
// 刘 teaches 化学 in C2; 孙 fills C's period 2. C's only free cell is period 1,
// where 张 teaches C2; C2's other lesson (刘, period 2) lies where 张 is free.
struct ThreeWaySchool : SchedulingFixture {
    ThreeWaySchool(bool lockC2 = false, bool lockTarget = false) : SchedulingFixture(1, 2) {
        assign("张", C, "数学", 1);
        assign("孙", C, "音乐", 1);
        assign("张", C2, "物理", 1);
        assign("刘", C2, "化学", 1);
        prepare();
        put(C, "孙", "音乐", 1, 2);
        put(C2, "张", "物理", 1, 1, lockTarget);
        put(C2, "刘", "化学", 1, 2, lockC2);
    }
};
} // namespace

class TestExchanges : public QObject {
    Q_OBJECT
private slots:
    void swapInMovesAnotherLessonAndRefills() {
        SwapInSchool f;
        f.put(C, "王", "语文", 1, 1);
        RunProgress quiet;
        Scheduler s(f.db, quiet);
        QCOMPARE(s.SwapIn(1, 2, row(f.db, C, "赵", "体育"), 1), 0);
        QCOMPARE(f.classCell(C, 1, 2), QString("王"));
        QCOMPARE(f.teacherCell("王", 1, 2), C);
        QCOMPARE(f.classCell(C, 1, 1), QString("赵"));
        QCOMPARE(f.teacherCell("赵", 1, 1, "kcm"), QString("体育"));
        QCOMPARE(f.teacherCell("王", 1, 1), QString("null"));
        QCOMPARE(f.teacherCell("王", 1, 1, "kcm"), QString(" ")); // freed with the one free marker
        QCOMPARE(f.left(C, "赵", "体育"), 0);
    }

    void swapInRefillsLatestPeriodFirstWithoutRules() {
        // Three periods; 体育 banned in periods 2 and 3. The swap-in at period 3
        // moves 语文 there; the refill then takes period 2 (banned) before the
        // freed period 1, and places both lessons.
        SchedulingFixture f(1, 3);
        f.assign("王", C, "语文", 1);
        f.assign("赵", C, "体育", 2);
        f.prepare();
        f.put(C, "王", "语文", 1, 1);
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,2,'体育')");
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,3,'体育')");
        RunProgress quiet;
        Scheduler s(f.db, quiet);
        QCOMPARE(s.SwapIn(1, 3, row(f.db, C, "赵", "体育"), 2), 0);
        QCOMPARE(f.classCell(C, 1, 3), QString("王"));
        QCOMPARE(f.classCell(C, 1, 2), QString("赵"));
        QCOMPARE(f.classCell(C, 1, 1), QString("赵"));
        QCOMPARE(f.teacherCell("赵", 1, 2, "kcm"), QString("体育"));
        QCOMPARE(f.left(C, "赵", "体育"), 0);
    }

    void swapInThroughARun() {
        SwapInSchool f;
        f.put(C, "王", "语文", 1, 1);
        RunProgress quiet;
        // Stride 1: the pass reaches the end and the fallback tries the swap-in.
        SchedulerRun run(f.db, quiet, {true, Algorithm::Two});
        QCOMPARE(run.dnpk().kind, RunOutcome::Complete);
        QCOMPARE(f.classCell(C, 1, 1, "kcm"), QString("体育"));
        QCOMPARE(f.classCell(C, 1, 2, "kcm"), QString("语文"));
    }

    void swapInAnswers() {
        RunProgress quiet;
        {   // every candidate refused: the count unchanged, nothing written
            SwapInSchool f;
            f.put(C, "王", "语文", 1, 1);
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,2,'语文')");
            const QString before = f.snapshot();
            Scheduler s(f.db, quiet);
            QCOMPARE(s.SwapIn(1, 2, row(f.db, C, "赵", "体育"), 1), 1);
            QCOMPARE(f.snapshot(), before);
        }
        {   // the only candidate is locked: none examined, so 0 with the lesson still left
            SwapInSchool f;
            f.put(C, "王", "语文", 1, 1, true);
            const QString before = f.snapshot();
            Scheduler s(f.db, quiet);
            QCOMPARE(s.SwapIn(1, 2, row(f.db, C, "赵", "体育"), 1), 0);
            QCOMPARE(f.snapshot(), before);
            QCOMPARE(f.left(C, "赵", "体育"), 1);
        }
    }

    void threeWaySwapFreesTheTeacher() {
        ThreeWaySchool f;
        RunProgress quiet;
        Scheduler s(f.db, quiet);
        QVERIFY(s.ThreeWaySwap("张", C, "数学", 1, 1));
        QCOMPARE(f.classCell(C, 1, 1), QString("张"));
        QCOMPARE(f.classCell(C2, 1, 1), QString("刘"));
        QCOMPARE(f.classCell(C2, 1, 1, "kcm"), QString("化学"));
        QCOMPARE(f.classCell(C2, 1, 2), QString("张"));
        QCOMPARE(f.classCell(C2, 1, 2, "kcm"), QString("物理"));
        QCOMPARE(f.teacherCell("张", 1, 1), C);
        QCOMPARE(f.teacherCell("张", 1, 2), C2);
        QCOMPARE(f.teacherCell("刘", 1, 1), C2);
        QCOMPARE(f.teacherCell("刘", 1, 2), QString("null"));
        QCOMPARE(f.teacherCell("刘", 1, 2, "kcm"), QString(" "));
        QCOMPARE(f.left(C, "张", "数学"), 1); // the caller counts the lesson
    }

    // A free cell the clerk locked reserves the period: the run places around it, and no exchange
    // moves a lesson into it.
    void aRunLeavesAFreeCellTheClerkLockedFree() {
        SchedulingFixture f(1, 2);
        f.assign("王", C, "语文", 1);
        f.prepare();
        f.db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=1", {C});
        RunProgress quiet;
        SchedulerRun run(f.db, quiet, {true, Algorithm::Two});
        QCOMPARE(run.dnpk().kind, RunOutcome::Complete);
        QCOMPARE(f.classCell(C, 1, 1) + "|" + f.classCell(C, 1, 1, "zt"), QString("null|1"));
        QCOMPARE(f.classCell(C, 1, 2) + "|" + f.classCell(C, 1, 2, "zt"), QString("王|0"));
        QCOMPARE(f.teacherCell("王", 1, 2, "zt"), QString("0"));
    }

    // Teachers' free rows left locked (an older file): a lesson an exchange writes into one takes the
    // lock of its class row, so no lesson's two rows disagree.
    void exchangesThroughLockedTeacherFreeRowsKeepEachLessonOneLock() {
        RunProgress quiet;
        const QString disagreeing = "select count(*) from bjkb b join jskb j on j.jsm=b.jsm and j.bjm=b.bjm"
                                    " and j.xq=b.xq and j.jc=b.jc where ifnull(b.zt,0)<>ifnull(j.zt,0)";
        {
            SwapInSchool f;
            f.put(C, "王", "语文", 1, 1);
            f.db.exec("update jskb set zt=1 where bjm='null'");
            Scheduler s(f.db, quiet);
            QCOMPARE(s.SwapIn(1, 2, row(f.db, C, "赵", "体育"), 1), 0);
            QCOMPARE(f.teacherCell("王", 1, 2), C);
            QCOMPARE(f.teacherCell("王", 1, 2, "zt"), QString("0"));
            QCOMPARE(f.db.scalar(disagreeing).toInt(), 0);
        }
        {
            ThreeWaySchool f;
            f.db.exec("update jskb set zt=1 where bjm='null'");
            Scheduler s(f.db, quiet);
            QVERIFY(s.ThreeWaySwap("张", C, "数学", 1, 1));
            QCOMPARE(f.teacherCell("张", 1, 2), C2);
            QCOMPARE(f.teacherCell("刘", 1, 1), C2);
            QCOMPARE(f.db.scalar("select count(*) from jskb where bjm<>'null' and zt=1").toInt(), 0);
            QCOMPARE(f.db.scalar(disagreeing).toInt(), 0);
        }
    }

    void threeWaySwapThroughARun() {
        ThreeWaySchool f;
        RunProgress quiet;
        SchedulerRun run(f.db, quiet, {true, Algorithm::Two});
        QCOMPARE(run.dnpk().kind, RunOutcome::Complete);
        QCOMPARE(f.classCell(C, 1, 1, "kcm"), QString("数学"));
        QCOMPARE(f.left(C, "张", "数学"), 0);
    }

    void threeWaySwapPassesOver_data() {
        QTest::addColumn<bool>("lockC2");
        QTest::addColumn<bool>("lockTarget");
        QTest::addColumn<bool>("teacherFreeAtTarget");
        QTest::addColumn<bool>("targetGiven");
        QTest::newRow("second class's lesson locked") << true << false << false << false;
        QTest::newRow("teacher's lesson at the target locked") << false << true << false << false;
        QTest::newRow("teacher free at the target") << false << false << true << false;
        QTest::newRow("teacher's lesson at the target given, his row spelling its course in another letter case")
            << false << false << false << true;
    }
    void threeWaySwapPassesOver() {
        QFETCH(bool, lockC2);
        QFETCH(bool, lockTarget);
        QFETCH(bool, teacherFreeAtTarget);
        QFETCH(bool, targetGiven);
        ThreeWaySchool f(lockC2, lockTarget);
        if (teacherFreeAtTarget) { // 张's C2 lesson taken out again
            f.db.exec("update bjkb set jsm='null', kcm=' ' where bjm=? and xq=1 and jc=1", {C2});
            f.db.exec("update jskb set bjm='null', kcm=' ' where jsm='张' and xq=1 and jc=1");
        }
        // A run that builds on the timetable holds what stood before it:
        // 张's lesson, here before 刘's was placed.
        QSet<QString> given;
        if (targetGiven) {
            f.db.exec("update bjkb set kcm='Physics' where bjm=? and xq=1 and jc=1", {C2});
            f.db.exec("update jskb set kcm='physics' where jsm='张' and xq=1 and jc=1");
            f.db.exec("update bjkb set jsm='null' where bjm=? and xq=1 and jc=2", {C2});
            given = RepairModel::heldLessons(f.db);
            f.db.exec("update bjkb set jsm='刘' where bjm=? and xq=1 and jc=2", {C2});
        }
        const QString before = f.snapshot();
        RunProgress quiet;
        Scheduler s(f.db, quiet);
        if (targetGiven)
            s.hold(&given);
        QVERIFY(!s.ThreeWaySwap("张", C, "数学", 1, 1));
        QCOMPARE(f.snapshot(), before);
    }

    void lookupsAnswerFixedBlanks() {
        ThreeWaySchool f(true);
        f.db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and xq=1 and jc=1", {C});
        RunProgress quiet;
        Scheduler s(f.db, quiet);
        QCOMPARE(s.ClassCellTeacher(C, 1, 1), QString(6, ' '));   // the class's empty lesson
        QCOMPARE(s.ClassCellTeacher(C2, 1, 2), QString(12, ' '));  // locked
        QCOMPARE(s.ClassCellTeacher(C, 1, 2), QString("孙"));
        QCOMPARE(s.ClassCellCourse(C2, 1, 2), QString("化学"));     // locked or not
        QCOMPARE(s.TeacherCellClass("刘", 1, 2), QString(8, ' '));   // locked
        QCOMPARE(s.TeacherCellClass("刘", 1, 1), QString("null"));
        QCOMPARE(s.TeacherCellCourse("刘", 1, 2), QString("化学"));
        QVERIFY(s.CourseFreeOnDay("化学", C2, 1, 1)); // the same day twice: no look
        QVERIFY(!s.CourseFreeOnDay("化学", C2, 1, 2));
        QVERIFY(s.CourseFreeOnDay("语文", C2, 1, 2));
        QVERIFY(!s.TeacherFreeOfClassOnDay("刘", C2, 1));
        QVERIFY(s.TeacherFreeOfClassOnDay("刘", C, 1));
        // Rows without a lock value (blank weeks added later) are unlocked, as everywhere: only 1 locks.
        f.db.exec("update bjkb set zt=null where bjm=? and xq=1 and jc=2", {C});
        f.db.exec("update jskb set zt=null where jsm='孙' and xq=1 and jc=2");
        QCOMPARE(s.ClassCellTeacher(C, 1, 2), QString("孙"));
        QCOMPARE(s.TeacherCellClass("孙", 1, 2), C);
    }
};

QTEST_GUILESS_MAIN(TestExchanges)
#include "test_exchanges.moc"
