#include "tests/support/TestPrelude.h"
#include "scheduling/SlotTables.h"
#include "scheduling/run/RuleOptimiser.h"
#include "tests/support/TestFolder.h"
#include <QTest>

using namespace orv;
using test::TestFolder;

namespace {
const QString kClass = "一(1)班";

// A school of 2 days x 5 periods whose free timetable the set-up made for
// the teachers named; lessons are then put in by hand.
void freeTimetable(JetDb& db, const QStringList& teachers, const QStringList& classes = {kClass}) {
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('s',2,5,0,0)");
    // Listed, as every class and teacher a run may place is.
    for (const QString& c : classes)
        db.exec("insert into bjgl (bjm) values (?)", {c});
    for (const QString& t : teachers)
        db.exec("insert into jsgl (jsm) values (?)", {t});
    for (const QString& c : classes)
        for (const QString& t : teachers)
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,'x',1)", {t, c});
    RunProgress quiet;
    QCOMPARE(SlotTables::PrepareSlots(db, quiet, 7), SlotTables::PrepareResult::Prepared);
}

void place(JetDb& db, const QString& jsm, const QString& kcm, int xq, int jc, int zt = 0, const QString& bjm = kClass) {
    db.exec("update bjkb set jsm=?, kcm=?, zt=? where bjm=? and xq=? and jc=?", {jsm, kcm, zt, bjm, xq, jc});
    db.exec("update jskb set bjm=?, kcm=?, zt=? where jsm=? and xq=? and jc=?", {bjm, kcm, zt, jsm, xq, jc});
}

QString courseAt(JetDb& db, int xq, int jc, const QString& bjm = kClass) {
    return db.scalar("select kcm from bjkb where bjm=? and xq=? and jc=?", {bjm, xq, jc}).toString();
}

struct Run {
    RunProgress progress;
    int days = 2, periods = 5;
};
} // namespace

class TestRuleOptimiser : public QObject {
    Q_OBJECT
private slots:
    void aRefusedLessonSwapsWithTheFirstQualifyingPartner() {
        TestFolder folder;
        JetDb db = folder.school();
        freeTimetable(db, {"张", "李", "王"});
        place(db, "张", "语文", 1, 3);
        place(db, "李", "数学", 2, 3); // same period as the refused slot: never a candidate
        place(db, "王", "英语", 1, 5);
        db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,3,'语文')", {kClass});
        Run r;
        RuleOptimiser(db, r.progress, r.days, r.periods).zdyhtjxz();
        QCOMPARE(courseAt(db, 1, 5), QString("语文"));
        QCOMPARE(courseAt(db, 1, 3), QString("英语"));
        QCOMPARE(courseAt(db, 2, 3), QString("数学"));
        // The teacher cells follow; the freed ones carry the free cell's course.
        Recordset zhang = db.query("select bjm,kcm from jskb where jsm='张' and xq=1 and jc=3");
        QCOMPARE(zhang.text("bjm"), QString("null"));
        QCOMPARE(zhang.text("kcm"), QString(" "));
        QCOMPARE(db.scalar("select bjm from jskb where jsm='王' and xq=1 and jc=3").toString(), kClass);
        QCOMPARE(db.scalar("select kcm from jskb where jsm='张' and xq=1 and jc=5").toString(), QString("语文"));
    }

    // Rows without a lock value (a class or teacher added beside a finished
    // timetable) are unlocked here as everywhere: only 1 locks.
    // Teachers' free rows left locked (an older file): each lesson takes its class row's lock, and the
    // rows it leaves are freed unlocked.
    void lessonsMovedThroughLockedTeacherFreeRowsKeepOneLock() {
        TestFolder folder;
        JetDb db = folder.school();
        freeTimetable(db, {"张", "李", "王"});
        place(db, "张", "语文", 1, 3);
        place(db, "王", "英语", 1, 5);
        db.exec("update jskb set zt=1 where bjm='null'");
        db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,3,'语文')", {kClass});
        Run r;
        RuleOptimiser(db, r.progress, r.days, r.periods).zdyhtjxz();
        QCOMPARE(courseAt(db, 1, 5), QString("语文"));
        QCOMPARE(courseAt(db, 1, 3), QString("英语"));
        const QString lessons = "select jsm||' '||xq||jc||' '||ifnull(zt,0) from jskb where bjm<>'null' order by jc";
        QCOMPARE(db.query(lessons).columnTexts(), (QStringList{"王 13 0", "张 15 0"}));
        const QString freed = "select jsm||' '||xq||jc||' '||ifnull(zt,0)||'|'||kcm||'|' from jskb"
                              " where xq=1 and jc in (3,5) and bjm='null' and jsm in ('张','王') order by jc";
        QCOMPARE(db.query(freed).columnTexts(), (QStringList{"张 13 0| |", "王 15 0| |"}));
    }

    void aLessonWithoutALockValueIsMovedAndExchanged() {
        TestFolder folder;
        JetDb db = folder.school();
        freeTimetable(db, {"张", "王"});
        place(db, "张", "语文", 1, 3);
        place(db, "王", "英语", 1, 5);
        db.exec("update bjkb set zt=null");
        db.exec("update jskb set zt=null");
        db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,3,'语文')", {kClass});
        Run r;
        RuleOptimiser(db, r.progress, r.days, r.periods).zdyhtjxz();
        QCOMPARE(courseAt(db, 1, 5), QString("语文"));
        QCOMPARE(courseAt(db, 1, 3), QString("英语"));
    }

    void lessonsWithoutAPartnerLockedOrAcceptedStay() {
        TestFolder folder;
        JetDb db = folder.school();
        freeTimetable(db, {"张", "李", "王"}, {kClass, "一(2)班"});
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,3,'语文')");
        place(db, "张", "语文", 1, 3);
        place(db, "李", "数学", 2, 3);             // only partner stands in the same period
        place(db, "王", "英语", 1, 4, 1);          // locked: no partner
        place(db, "王", "美术", 1, 3, 0, "一(2)班"); // busy at the refused slot elsewhere
        place(db, "王", "英语", 2, 5);             // 王 cannot come to (1,3)
        place(db, "张", "语文", 2, 2, 1);          // locked but accepted: never visited
        Run r;
        RuleOptimiser(db, r.progress, r.days, r.periods).zdyhtjxz();
        QCOMPARE(courseAt(db, 1, 3), QString("语文"));
        QCOMPARE(courseAt(db, 2, 3), QString("数学"));
        QCOMPARE(courseAt(db, 1, 4), QString("英语"));
        QCOMPARE(courseAt(db, 2, 5), QString("英语"));
    }

    void moveLessonStartsNoSwapFromASlotThatLostItsLesson() {
        TestFolder folder;
        JetDb db = folder.school();
        freeTimetable(db, {"张", "王"});
        place(db, "王", "英语", 1, 3);
        place(db, "张", "数学", 1, 5);
        Run r;
        RuleOptimiser opt(db, r.progress, r.days, r.periods);
        QVERIFY(!opt.MoveLesson("张", kClass, "语文", 1, 3)); // (1,3) holds 英语, not 语文
        QCOMPARE(courseAt(db, 1, 3), QString("英语"));
        QCOMPARE(courseAt(db, 1, 5), QString("数学"));
    }

    void exclusionOptimisationMovesTheFirstCourseOffTheDay() {
        TestFolder folder;
        JetDb db = folder.school();
        freeTimetable(db, {"张", "李", "王"});
        db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','历史','地理')");
        place(db, "张", "历史", 1, 1);
        place(db, "李", "地理", 1, 2);
        place(db, "王", "数学", 2, 1);    // the lesson's own period: never a candidate
        place(db, "王", "数学", 2, 2, 1); // locked: not a partner
        place(db, "王", "数学", 2, 3);
        Run r;
        r.days = 9; r.periods = 9; // replaced by what bjkb holds
        RuleOptimiser(db, r.progress, r.days, r.periods).zdyhjs();
        QCOMPARE(r.days, 2);
        QCOMPARE(r.periods, 5);
        QCOMPARE(courseAt(db, 2, 3), QString("历史"));
        QCOMPARE(courseAt(db, 1, 1), QString("数学"));
        QCOMPARE(courseAt(db, 2, 1), QString("数学"));
        QCOMPARE(courseAt(db, 1, 2), QString("地理"));
    }

    void exclusionOptimisationWithNoRulesOnlyTakesTheCounts() {
        TestFolder folder;
        JetDb db = folder.school();
        Run r;
        RuleOptimiser(db, r.progress, r.days, r.periods).zdyhjs();
        QCOMPARE(r.days, 0); // an empty bjkb: nothing to walk
        QCOMPARE(r.periods, 0);
    }
};

QTEST_MAIN(TestRuleOptimiser)
#include "test_rule_optimiser.moc"
