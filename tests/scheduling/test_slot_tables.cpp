/*
 * Checks SlotTables::PrepareSlots, which fills bjkb with one free cell per class, day and period
 * and jskb with one per teacher, copies the rkqk assignments into rktmp with an empty zy, and
 * reports progress. The fixture's 5 days of 8 periods give 40 cells per owner. keys reads the rom
 * keys back so seeds can be compared, and Recorder captures the progress calls.
 */
#include "tests/support/TestPrelude.h"
#include "scheduling/SlotTables.h"
#include "tests/scheduling/SchedulingFixture.h"
#include <QTest>

using namespace orv;
using test::SchedulingFixture;

namespace {
// Records the outer bar's maximum and the status texts.
struct Recorder : RunProgress {
    // yieldDue always answers true, so yields counts every point where PrepareSlots would hand
    // control back; outer keeps only the latest value and its maximum.
    int maximum = -1, last = -1, yields = 0;
    QStringList texts;
    void status(const QString& t) override { texts << t; }
    void outer(int v, int m) override { last = v; maximum = m; }
    bool yieldDue() override { return true; }
    void yieldNow() override { ++yields; }
};

// Joins the rom key of every bjkb row, then every jskb row, in insertion order, so two
// preparations compare equal only when each cell drew the same key.
QString keys(JetDb& db) {
    QString out;
    for (const char* t : {"bjkb", "jskb"}) {
        const Recordset rs = db.query(QStringLiteral("select rom from %1 order by rowid").arg(t));
        for (const QVariantList& r : rs.rows())
            out += r.value(0).toString() + ',';
    }
    return out;
}
} // namespace

class TestSlotTables : public QObject {
    Q_OBJECT
private slots:
    void buildsOneFreeRowPerCell() {
        SchedulingFixture f(5, 8);
        // Three classes, two teachers (one teaching in two classes), a class
        // of the class list without assignments.
        f.db.exec("insert into bjgl (bjm) values ('初三(9)班')");
        f.assign("张", "初一(1)班", "数学", 5);
        f.assign("张", "初一(2)班", "数学", 5);
        f.assign("李", "初一(3)班", "语文", 6);
        f.assign("李", "初一(3)班", "语文", 2); // a second row of the same assignment
        Recorder progress;
        QCOMPARE(SlotTables::PrepareSlots(f.db, progress, 7), SlotTables::PrepareResult::Prepared);
        // Only the three classes and two teachers with assignments get cells: 3 × 40 = 120 class
        // rows and 2 × 40 = 80 teacher rows, so the outer bar counts to 120 + 80 = 200.
        QCOMPARE(f.db.scalar("select count(*) from bjkb").toInt(), 120);
        QCOMPARE(f.db.scalar("select count(*) from jskb").toInt(), 80);
        QCOMPARE(progress.maximum, 200);
        QCOMPARE(progress.last, 200);
        QCOMPARE(progress.yields, 0); // one transaction: whatever a yield ran would join it
        QCOMPARE(progress.texts, QStringList{SlotTables::kPhase1Text});
        // A free cell has the text 'null' as its owner, a single-space kcm, zt 0 and a rom key
        // from 0 up to but not including 10000.
        QCOMPARE(f.db.scalar("select count(*) from bjkb where jsm='null' and kcm=' ' and zt=0 and rom>=0 and rom<10000").toInt(), 120);
        QCOMPARE(f.db.scalar("select count(*) from jskb where bjm='null' and kcm=' ' and zt=0 and rom>=0 and rom<10000").toInt(), 80);
        QCOMPARE(f.db.scalar("select count(*) from bjkb where bjm='初三(9)班'").toInt(), 0);
        QCOMPARE(f.db.scalar("select count(distinct xq*100+jc) from bjkb where bjm='初一(2)班'").toInt(), 40);
        // The last cell is day 5, period 8, so 5 × 100 + 8 = 508.
        QCOMPARE(f.db.scalar("select max(xq)*100+max(jc) from jskb").toInt(), 508);
        // rktmp: the assignments row for row, with an empty priority.
        QCOMPARE(f.db.scalar("select count(*) from rktmp r join rkqk k on r.Id=k.Id and r.jsm=k.jsm and r.bjm=k.bjm"
                             " and r.kcm=k.kcm and r.kss=k.kss where r.zy is null").toInt(), 4);
        // Both rows of 李's 语文 are kept, so rktmp holds 4 rows rather than 3.
        QCOMPARE(f.db.scalar("select count(*) from rktmp").toInt(), 4);
        // The lookups' indexes are there.
        QCOMPARE(f.db.scalar("select count(*) from sqlite_master where type='index' and tbl_name in ('bjkb','jskb','rktmp')").toInt(), 6);
    }

    void keysFollowTheSeed() {
        SchedulingFixture f(5, 8);
        f.assign("张", "初一(1)班", "数学", 5);
        f.prepare(42);
        const QString first = keys(f.db);
        // The same seed must repeat every key, while seed 43 must change them; more than 20
        // distinct keys among 40 cells show that the keys are not a constant.
        f.prepare(42);
        QCOMPARE(keys(f.db), first);
        f.prepare(43);
        QVERIFY(keys(f.db) != first);
        QVERIFY(f.db.scalar("select count(distinct rom) from bjkb").toInt() > 20);
    }

    void aSecondSetUpDiscardsPlacementsAndLocks() {
        SchedulingFixture f(5, 8);
        f.assign("张", "初一(1)班", "数学", 5);
        f.prepare();
        f.put("初一(1)班", "张", "数学", 1, 1, true);
        // Lock one placement and give every assignment a priority before preparing again.
        f.db.exec("update rktmp set zy=4");
        f.prepare();
        // The second preparation leaves every cell free and unlocked, restores kss to 5 and clears
        // zy.
        QCOMPARE(f.db.scalar("select count(*) from bjkb where jsm<>'null' or zt<>0").toInt(), 0);
        QCOMPARE(f.db.scalar("select count(*) from jskb where bjm<>'null' or zt<>0").toInt(), 0);
        QCOMPARE(f.db.scalar("select kss from rktmp").toInt(), 5);
        QVERIFY(f.db.scalar("select zy from rktmp").isNull());
    }

    void withoutSchoolSettingsTheTimetablesStayEmpty() {
        SchedulingFixture f(5, 8);
        // Removing the school settings leaves the number of days and periods unknown.
        f.db.exec("delete * from xxxx");
        f.assign("张", "初一(1)班", "数学", 5);
        RunProgress quiet;
        QCOMPARE(SlotTables::PrepareSlots(f.db, quiet, 1), SlotTables::PrepareResult::NoSchoolSettings);
        QCOMPARE(f.db.scalar("select count(*) from bjkb").toInt(), 0);
        QCOMPARE(f.db.scalar("select count(*) from jskb").toInt(), 0);
        // rktmp still holds the assignment with its 5 periods.
        QCOMPARE(f.db.scalar("select kss from rktmp").toInt(), 5);
    }
};

QTEST_GUILESS_MAIN(TestSlotTables)
#include "test_slot_tables.moc"
