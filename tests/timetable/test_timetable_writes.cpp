#include "tests/support/TestPrelude.h"
#include "scheduling/SlotQueries.h"
#include "scheduling/run/ClassReset.h"
#include "timetable/SwapJudge.h"
#include "timetable/TimetableCells.h"
#include "timetable/TimetableWrites.h"
#include "tests/support/TimetableInvariant.h"
#include "tests/timetable/TimetableFixture.h"
#include <QTest>

using namespace orv;
using namespace orv::test;

class TestTimetableWrites : public QObject {
    Q_OBJECT
private slots:
    void loadingDrawsTheWeekAndRemovesOnlyLeftoverFreeRows() {
        TimetableFixture f;
        const auto addRow = [&](int xq, int jc, const QVariant& jsm, const QVariant& kcm, const QVariant& zt) {
            f.db.exec("insert into bjkb (bjm,xq,jc,jsm,kcm,zt) values (?,?,?,?,?,?)", {C1, xq, jc, jsm, kcm, zt});
        };
        // 星期一 1: a free row behind the lesson goes. 星期二 2: a free row before
        // a lesson stays. 星期二 3: a second lesson. 星期一 3: its course is absent.
        addRow(1, 1, "null", " ", 0);
        addRow(2, 2, "王", "英语", 1);
        addRow(2, 3, "孙", "美术", QVariant());
        f.db.exec("update bjkb set kcm=null where bjm=? and xq=1 and jc=3", {C1});
        const int rows = f.db.scalar("select count(*) from bjkb where bjm=?", {C1}).toInt();
        TimetableCells cells;
        // A cell of another class's week never stays behind.
        QVERIFY(LoadClassGrid(f.db, C2, cells));
        QVERIFY(LoadClassGrid(f.db, C1, cells));
        QCOMPARE(f.db.scalar("select count(*) from bjkb where bjm=?", {C1}).toInt(), rows - 1);
        QCOMPARE(cells.periods(), 5);
        QCOMPARE(cells.days(), 2);
        struct Row { int p, d; QString text, teacher, course; int lock; };
        const Row expected[] = {
            {1, 1, "语文", "张", "语文", 0}, {4, 1, "音乐", "赵", "音乐", 10}, {3, 1, "", "李", "", 0},
            {2, 2, "英语", "王", "英语", 10}, {3, 2, "美术", "孙", "美术", 0}, {4, 2, "空课", " ", "空课", 0},
        };
        for (const Row& r : expected) {
            const TimetableCell& c = cells.at(r.p, r.d);
            const QString where = QString("cell %1,%2").arg(r.p).arg(r.d);
            QVERIFY2(c.text == r.text && c.teacher == r.teacher && c.course == r.course && c.lock == r.lock
                         && c.cls == C1 && c.swapState == 2,
                     qPrintable(where + ": " + c.text + "/" + c.teacher + "/" + c.course));
        }
        QVERIFY(LoadClassGrid(f.db, C1, cells));
        QCOMPARE(f.db.scalar("select count(*) from bjkb where bjm=?", {C1}).toInt(), rows - 1); // nothing more
        // Two lessons in a slot: the second course first, the arrays hold the second row.
        f.db.exec("update bjkb set jsm='孙', kcm='美术' where bjm=? and xq=2 and jc=2 and jsm='null'", {C1});
        QVERIFY(LoadClassGrid(f.db, C1, cells));
        QCOMPARE(cells.at(2, 2).text, QString("英语美术"));
        QCOMPARE(cells.at(2, 2).teacher, QString("王"));
        // A class without rows gives the blank week of the school.
        QVERIFY(LoadClassGrid(f.db, "无此班", cells));
        QCOMPARE(cells.periods() * cells.days(), 10);
        QVERIFY(!cells.at(1, 1).hasRow && cells.at(1, 1).teacher.isEmpty());
    }

    // Two free rows of a slot: one is left over, and where one of them is
    // locked it is the one that stays (a reserved period), drawn locked
    // whether or not the reader deletes the other.
    void twoFreeRowsOfASlotKeepTheReservedOne_data() {
        QTest::addColumn<int>("firstLock");
        QTest::addColumn<int>("secondLock");
        QTest::addColumn<int>("kept");
        QTest::newRow("neither reserved") << 0 << 0 << 0;
        QTest::newRow("the first reserved") << 1 << 0 << 1;
        QTest::newRow("the second reserved") << 0 << 1 << 1;
        QTest::newRow("both reserved") << 1 << 1 << 1;
    }
    void twoFreeRowsOfASlotKeepTheReservedOne() {
        QFETCH(int, firstLock);
        QFETCH(int, secondLock);
        QFETCH(int, kept);
        TimetableFixture f;
        f.db.exec("update bjkb set zt=? where bjm=? and xq=2 and jc=2", {firstLock, C1});
        f.db.exec("insert into bjkb (bjm,xq,jc,jsm,kcm,zt) values (?,2,2,'null',' ',?)", {C1, secondLock});
        const auto rows = [&] {
            return f.db.scalar("select group_concat(zt) from (select zt from bjkb where bjm=? and xq=2 and jc=2"
                               " order by rowid)", {C1}).toString();
        };
        TimetableCells cells;
        QVERIFY(LoadClassGrid(f.db, C1, cells, LeftoverFreeRows::Keep));
        QCOMPARE(cells.at(2, 2).lock, kept ? 10 : 0);
        QCOMPARE(rows(), QString("%1,%2").arg(firstLock).arg(secondLock));
        QVERIFY(LoadClassGrid(f.db, C1, cells));
        QCOMPARE(cells.at(2, 2).lock, kept ? 10 : 0);
        QCOMPARE(cells.at(2, 2).teacher, QString("null"));
        QCOMPARE(rows(), QString::number(kept));
    }

    void aPlacementFillsTheFirstFreeRowsAndCountsOneRow() {
        TimetableFixture f;
        f.db.exec("insert into bjkb (bjm,xq,jc,jsm,kcm,zt) values (?,2,2,'null',' ',0)", {C1}); // a duplicate free row
        f.db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('王',?,'英语',4)", {C1});       // a second assignment row
        const qint64 first = f.db.scalar("select rowid from rktmp where jsm='王' and bjm=? order by rowid", {C1}).toLongLong();
        f.db.exec("update rktmp set kss=1 where rowid=?", {first});
        const Assignment a{first, C1, "王", "英语", 1};
        QVERIFY(placeLesson(f.db, a, 2, 2, true));
        QCOMPARE(f.db.scalar("select group_concat(jsm||zt) from (select jsm, zt from bjkb where bjm=? and xq=2 and jc=2"
                             " order by rowid)", {C1}).toString(), QString("王1,null0"));
        QCOMPARE(f.teacherCell("王", 2, 2, "zt"), QString("1"));
        QCOMPARE(f.db.scalar("select group_concat(kss) from (select kss from rktmp where jsm='王' order by rowid)")
                     .toString(), QString("0,4"));
        // A taken teacher cell: nothing written.
        const QString before = f.snapshot();
        QVERIFY(!placeLesson(f.db, a, 1, 5, false)); // 王 teaches 一(1)班 there
        QCOMPARE(f.snapshot(), before);
    }

    void aDeletionFreesTheLessonAndGivesOneLessonBack() {
        TimetableFixture f;
        f.db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('李',?,'数学',7)", {C1});
        f.db.exec("update jskb set zt=1 where jsm='李' and xq=1 and jc=3");
        f.db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=3", {C1});
        QVERIFY(TimetableWrites::deleteLesson(f.db, C1, {3, 1, "李", "数学", 10}));
        // The lock goes with the lesson: a free cell is drawn unlocked.
        QCOMPARE(f.classCell(C1, 1, 3) + "|" + f.classCell(C1, 1, 3, "kcm") + "|" + f.classCell(C1, 1, 3, "zt"),
                 QString("null| |0"));
        QCOMPARE(f.teacherCell("李", 1, 3) + "|" + f.teacherCell("李", 1, 3, "kcm") + "|" + f.teacherCell("李", 1, 3, "zt"),
                 QString("null| |0"));
        QCOMPARE(f.teacherCell("李", 1, 1), C2); // the same teacher elsewhere stays
        QCOMPARE(f.db.scalar("select group_concat(kss) from (select kss from rktmp where jsm='李' and bjm=?"
                             " order by rowid)", {C1}).toString(), QString("1,7"));
        // Deleting again finds the lesson gone: nothing more changes.
        const QString before = f.snapshot();
        QVERIFY(!TimetableWrites::deleteLesson(f.db, C1, {3, 1, "李", "数学", 10}));
        QCOMPARE(f.snapshot(), before);
    }

    void checkedPlacementsTestTheRulesAndTheCell() {
        TimetableFixture f;
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',2,2,'英语')");
        using namespace TimetableWrites;
        QCOMPARE(placeChecked(f.db, {0, C1, "王", "英语", 0}, 2, 2, false), PlaceOutcome::RulesRefuse);
        QCOMPARE(placeChecked(f.db, {0, C1, "李", "数学", 0}, 1, 2, false), PlaceOutcome::CellTaken);
    }
    void movesOntoFreeRowsOfEitherBlankStayMirrored_data() {
        QTest::addColumn<QString>("classFree");
        QTest::addColumn<QString>("teacherFree");
        QTest::newRow("blank, blank") << " " << " ";
        QTest::newRow("empty, blank") << "" << " ";
        QTest::newRow("blank, empty") << " " << "";
        QTest::newRow("empty, empty") << "" << "";
    }
    void movesOntoFreeRowsOfEitherBlankStayMirrored() {
        QFETCH(QString, classFree);
        QFETCH(QString, teacherFree);
        TimetableFixture f;
        f.db.exec("update bjkb set kcm=? where bjm=? and xq=2 and jc=2", {classFree, C1});
        f.db.exec("update jskb set kcm=? where jsm='张' and xq=2 and jc=2", {teacherFree});
        TimetableInvariant invariant(f.db);
        QVERIFY(TimetableWrites::swap(
            f.db, SwapMove{C1, CellValues{1, 1, "张", "语文", 0}, CellValues{2, 2, "null", classFree, 0}, 10}));
        QCOMPARE(f.teacherCell("张", 2, 2), C1);
        QCOMPARE(f.classCell(C1, 2, 2), QString("张"));
        QCOMPARE(invariant.broken(), QString());
    }

    void aSwapThatWouldLeaveARowUnmirroredWritesNothing() {
        TimetableFixture f;
        // A stray second row of 张 at 星期二 2 names the class with a lesson it does not have.
        f.db.exec("insert into jskb (jsm,bjm,kcm,xq,jc,zt) values ('张',?,'书法',2,2,0)", {C1});
        const QString before = f.snapshot();
        QVERIFY(!TimetableWrites::swap(
            f.db, SwapMove{C1, CellValues{1, 1, "张", "语文", 0}, CellValues{2, 2, "null", " ", 0}, 10}));
        QCOMPARE(f.snapshot(), before);
    }

    // 张's own row at 星期二 3 was freed (a repair, a hand edit) while 一(2)班
    // still has his 语文 there: every judge and writer still finds him busy.
    void aTeacherRowFreedAloneKeepsTheTeacherBusyForEveryWriter() {
        TimetableFixture f;
        f.db.exec("update jskb set bjm='null', kcm=' ' where jsm='张' and xq=2 and jc=3");
        f.db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('张',?,'语文',1)", {C3});
        const QString before = f.snapshot();
        QVERIFY(!TeacherFreeAt(f.db, "张", 2, 3));
        QVERIFY(TeacherFreeAt(f.db, "张", 2, 2));

        TimetableCells cells;
        QVERIFY(JudgeClassForPick(f.db, PickedLesson{C1, "张", "语文", 1, 1}, cells));
        QCOMPARE(cells.at(3, 2).swapState, 0);
        QCOMPARE(cells.at(3, 2).reasonCode, 10);
        QCOMPARE(cells.at(3, 2).reason, BusyReason("张", 2, 3, C2, "语文"));
        QCOMPARE(cells.at(2, 2).swapState, 10);
        // 孙 (美术, 星期二 5), the target's teacher, free by his row at the pick but
        // teaching 一(3)班 there by the class table.
        f.db.exec("update bjkb set jsm='孙', kcm='美术' where bjm=? and xq=1 and jc=1", {C3});
        QVERIFY(JudgeClassForPick(f.db, PickedLesson{C1, "张", "语文", 1, 1}, cells));
        QCOMPARE(cells.at(5, 2).swapState, 0);
        QCOMPARE(cells.at(5, 2).reasonCode, 30);
        f.db.exec("update bjkb set jsm='钱', kcm='体育' where bjm=? and xq=1 and jc=1", {C3});

        using namespace TimetableWrites;
        const CellValues pick{1, 1, "张", "语文", 0};
        QVERIFY(!swap(f.db, SwapMove{C1, pick, CellValues{3, 2, "null", "", 0}, 10}));
        const qint64 id = f.db.scalar("select rowid from rktmp where jsm='张' and bjm=? and kss=1", {C3}).toLongLong();
        QVERIFY(!placeLesson(f.db, Assignment{id, C3, "张", "语文", 1}, 2, 3));
        QCOMPARE(placeChecked(f.db, Assignment{id, C3, "张", "语文", 1}, 2, 3, false), PlaceOutcome::CellTaken);
        QCOMPARE(f.snapshot(), before);
    }

    // One lesson, one lock: a placement into a free class cell the clerk
    // locked locks both rows; a lock an older version left on a teacher's
    // free row locks nothing and goes; a free class cell the clerk locked
    // takes no lesson (nothing written: expected empty).
    void aPlacementWritesOneLockToBothRows_data() {
        QTest::addColumn<QVariant>("classLock");
        QTest::addColumn<QVariant>("teacherLock");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("expected"); // class row's zt | teacher row's zt
        QTest::newRow("class cell locked") << QVariant(1) << QVariant(0) << false << "";
        QTest::newRow("class cell locked, placed locked") << QVariant(1) << QVariant(0) << true << "";
        QTest::newRow("teacher slot left locked") << QVariant(0) << QVariant(1) << false << "0|0";
        QTest::newRow("teacher slot left locked, no class lock value") << QVariant() << QVariant(1) << false << "|0";
        QTest::newRow("both free") << QVariant(0) << QVariant(0) << false << "0|0";
        QTest::newRow("blank grid rows keep no lock") << QVariant() << QVariant() << false << "|";
        QTest::newRow("placed locked") << QVariant() << QVariant(0) << true << "1|1";
    }
    void aPlacementWritesOneLockToBothRows() {
        QFETCH(QVariant, classLock);
        QFETCH(QVariant, teacherLock);
        QFETCH(bool, locked);
        QFETCH(QString, expected);
        TimetableFixture f;
        f.db.exec("update bjkb set zt=? where bjm=? and xq=2 and jc=2", {classLock, C1});
        f.db.exec("update jskb set zt=? where jsm='王' and xq=2 and jc=2", {teacherLock});
        f.db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('王',?,'英语',1)", {C1});
        const qint64 id = f.db.scalar("select max(rowid) from rktmp").toLongLong();
        const QString before = f.snapshot();
        QCOMPARE(placeLesson(f.db, Assignment{id, C1, "王", "英语", 1}, 2, 2, locked), !expected.isEmpty());
        if (expected.isEmpty())
            QCOMPARE(f.snapshot(), before);
        else
            QCOMPARE(f.classCell(C1, 2, 2, "zt") + "|" + f.teacherCell("王", 2, 2, "zt"), expected);
    }

    // Rescheduling a class frees its locked lesson (赵's 音乐, 星期一 4) and
    // its lock with it, on the class cell and on 赵's slot: whatever is
    // placed there next is unlocked in both tables.
    void lessonsPlacedWhereAPartialRescheduleFreedALockedLessonAreUnlocked() {
        TimetableFixture f;
        ClassReset::ResetClassForRescheduling(f.db, C1, ClassReset::CopyForm::WholeRows);
        QCOMPARE(f.classCell(C1, 1, 4) + f.classCell(C1, 1, 4, "zt") + f.teacherCell("赵", 1, 4, "zt"), QString("null00"));
        f.db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('赵',?,'音乐',1)", {C2});
        TimetableInvariant invariant(f.db);
        const auto place = [&](const QString& cls, const QString& teacher, const QString& course) {
            const qint64 id = f.db.scalar("select rowid from rktmp where bjm=? and jsm=? and kcm=? and kss>0",
                                          {cls, teacher, course}).toLongLong();
            return placeLesson(f.db, Assignment{id, cls, teacher, course, 1}, 1, 4);
        };
        QVERIFY(place(C1, "李", "数学")); // into the freed class cell
        QCOMPARE(f.classCell(C1, 1, 4, "zt") + f.teacherCell("李", 1, 4, "zt"), QString("00"));
        QVERIFY(place(C2, "赵", "音乐")); // into the teacher's freed slot
        QCOMPARE(f.classCell(C2, 1, 4, "zt") + f.teacherCell("赵", 1, 4, "zt"), QString("00"));
        QCOMPARE(invariant.broken(TimetableInvariant::Locks::MayChange), QString());
    }
};

QTEST_MAIN(TestTimetableWrites)
#include "test_timetable_writes.moc"
