#include "tests/support/TestPrelude.h"
#include "bench/BenchSchool.h"
#include "bench/TightSchool.h"
#include "scheduling/RepairModel.h"
#include "scheduling/RepairSearch.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/RuleOptimiser.h"
#include "tests/scheduling/SchedulingFixture.h"
#include <QFile>
#include <QTest>
#include <limits>

using namespace orv;
using test::SchedulingFixture;
using test::uncountedAssignments;
using test::TestFolder;

namespace {

void checkSound(JetDb& db) {
    const TimetableAudit a = TimetableAudit::of(db);
    QCOMPARE(a.teacherClashes, 0);
    QCOMPARE(a.mirrorMismatches, 0);
    QCOMPARE(uncountedAssignments(db), 0);
    QCOMPARE(db.scalar("select count(*) from (select bjm, xq, jc from bjkb group by bjm, xq, jc having count(*)>1)").toInt(), 0);
}

// Classes A and B, one day of two periods, each with 语文 of X and 数学 of Y:
// A holds X first and B holds Y second, so each lesson left needs at its
// class's free cell the teacher the other class holds there.
void crossedPair(SchedulingFixture& f, bool locked) {
    f.assign("X", "A", "语文", 1);
    f.assign("Y", "A", "数学", 1);
    f.assign("Y", "B", "数学", 1);
    f.assign("X", "B", "语文", 1);
    f.prepare();
    f.put("A", "X", "语文", 1, 1, locked);
    f.put("B", "Y", "数学", 1, 2, locked);
}

// The school in the database run by the phases and the search.
RunOutcome scheduled(JetDb& db, std::uint32_t seed) {
    RunProgress quiet;
    SchedulerRun run(db, quiet);
    run.prepare(seed);
    return run.dnpk();
}

// A tight school (bench/TightSchool) in pk.mdb, scheduled.
RunOutcome runTight(JetDb& db, int classes, bool rules, std::uint32_t seed = 3) {
    bench::makeTightSchool(db, classes, rules);
    return scheduled(db, seed);
}

} // namespace

class TestRepairSearch : public QObject {
    Q_OBJECT
private slots:
    // Schools with no room to spare that have a timetable: the run with its
    // search places every lesson and keeps every rule, soundly.
    void theRunFinishesTightSchools_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<uint>("seed");
        QTest::addRow("4 classes, bans of the free cells") << 4 << false << 3u;
        QTest::addRow("4 classes, every kind of rule") << 4 << true << 3u;
        QTest::addRow("6 classes, every kind of rule, another seed") << 6 << true << 11u;
    }
    void theRunFinishesTightSchools() {
        QFETCH(int, classes);
        QFETCH(bool, rules);
        QFETCH(uint, seed);
        TestFolder folder;
        JetDb db = folder.school();
        const RunOutcome outcome = runTight(db, classes, rules, seed);
        // The phases alone leave it unfinished.
        QVERIFY(outcome.repair && outcome.repair->ran);
        QVERIFY(outcome.repair->leftBefore + outcome.repair->penaltyBefore > 0);
        QCOMPARE(outcome.kind, RunOutcome::Complete);
        QCOMPARE(int(outcome.ruleBreaks.size()), 0);
        QCOMPARE(outcome.completeMessage(), kRunCompleteText);
        const TimetableAudit a = TimetableAudit::of(db);
        QCOMPARE(a.lessonsLeft, 0);
        QCOMPARE(a.lessonsPlaced, a.lessonsAssigned);
        QCOMPARE(a.ruleViolations, 0);
        checkSound(db);
    }

    // A rule no timetable keeps (one lesson a day for every teacher): the
    // search keeps moving lessons but finds nothing better, and gives up
    // after so many steps without a better timetable, not at its step bound
    // (the time bound, which would end it first on a slow machine, is off).
    void aSearchThatFindsNothingBetterGivesUp() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeTightSchool(db, 4, false);
        db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','班级不限',1)");
        RepairBounds bounds;
        bounds.milliseconds = std::numeric_limits<int>::max();
        RunProgress quiet;
        SchedulerRun run(db, quiet, {}, bounds);
        run.prepare(3);
        const RunOutcome outcome = run.dnpk();
        QVERIFY(outcome.repair && outcome.repair->ran);
        QVERIFY(outcome.repair->penaltyAfter > 0);
        const long long lessons = db.scalar("select sum(kss) from rkqk").toLongLong();
        QVERIFY2(outcome.repair->steps < 400 * std::max(lessons, 100LL),
                 qPrintable(QString::number(outcome.repair->steps)));
        checkSound(db);
    }

    // A lesson left whose teacher is busy at the class's only free cell: the
    // Kempe chain of the two slots frees him there.
    void aLeftLessonIsPlacedThroughAChain() {
        SchedulingFixture f(1, 2);
        crossedPair(f, false);
        RunProgress quiet;
        const RepairOutcome o = RepairSearch(f.db, quiet).run();
        QVERIFY(o.ran);
        QCOMPARE(o.leftBefore, 2);
        QCOMPARE(o.leftAfter, 0);
        QCOMPARE(f.classCell("A", 1, 2), QString("Y"));
        QCOMPARE(f.classCell("B", 1, 1), QString("Y"));
        QCOMPARE(f.classCell("B", 1, 2), QString("X"));
        checkSound(f.db);
    }

    // A class lesson naming X where X's own row is free keeps X busy there:
    // A's lesson of X, whose only cell that is free is that one, stays left.
    void aTeacherNamedOnlyByTheClassTableStaysBusy() {
        SchedulingFixture f(1, 2);
        f.assign("X", "A", "语文", 1);
        f.assign("Y", "A", "数学", 1);
        f.assign("X", "B", "语文", 1);
        f.prepare();
        f.put("A", "Y", "数学", 1, 2, true);
        f.put("B", "X", "语文", 1, 1);
        f.db.exec("update jskb set bjm='null', kcm=' ' where jsm='X' and xq=1 and jc=1");
        const QString before = f.snapshot();
        RunProgress quiet;
        const RepairOutcome o = RepairSearch(f.db, quiet).run();
        QCOMPARE(o.leftAfter, 1);
        QCOMPARE(f.classCell("A", 1, 1), QString("null"));
        QCOMPARE(f.snapshot(), before);

        // The same when a class comes to name X between the reading and the writing.
        SchedulingFixture g(1, 2);
        g.assign("X", "A", "语文", 1);
        g.assign("Y", "B", "数学", 1);
        g.prepare();
        RepairModel m(g.db);
        const auto left = std::find_if(m.lessons().begin(), m.lessons().end(),
                                       [](const RepairModel::Lesson& l) { return l.slot < 0 && l.cls == 0; });
        QVERIFY(left != m.lessons().end());
        const std::vector<int> from = m.placement();
        m.put(int(left - m.lessons().begin()), 0);
        g.db.exec("update bjkb set jsm='X', kcm='语文' where bjm='B' and xq=1 and jc=1");
        const QString meanwhile = g.snapshot();
        QVERIFY(!m.write(g.db, from, m.placement()));
        QCOMPARE(g.snapshot(), meanwhile);
    }

    // Locked lessons never move, even where moving one is the only way to
    // finish; what can be done without them is done.
    void lockedLessonsStay() {
        SchedulingFixture f(1, 2);
        crossedPair(f, true);
        const QString before = f.snapshot();
        RunProgress quiet;
        const RepairOutcome o = RepairSearch(f.db, quiet).run();
        QCOMPARE(o.leftAfter, 2);
        QCOMPARE(f.snapshot(), before);

        // A time ban that only an exchange with a locked lesson would mend stays broken.
        SchedulingFixture g(1, 2);
        g.assign("X", "A", "语文", 1);
        g.assign("Y", "A", "数学", 1);
        g.prepare();
        g.put("A", "X", "语文", 1, 1, true);
        g.put("A", "Y", "数学", 1, 2);
        g.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('A',1,2,'数学')");
        const QString banned = g.snapshot();
        RepairSearch(g.db, quiet).run();
        QCOMPARE(g.snapshot(), banned);
    }

    // Broken rules of each kind are mended by moving lessons within the week
    // (two days of two periods, one class).
    void brokenRulesAreMended_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("lessons"); // teacher course day period, ...
        const QString twoOnDay1 = "X 语文 1 1,X 语文 1 2,Y 英语 2 1,Z 数学 2 2";
        QTest::addRow("time ban") << "insert into xztj (bjm,xq,jc,kcm) values ('A',1,1,'语文')" << twoOnDay1;
        QTest::addRow("daily limit over all classes") << "insert into xztjjs (jsm,bjm,kss) values ('X','班级不限',1)" << twoOnDay1;
        QTest::addRow("daily limit in one class") << "insert into xztjjs (jsm,bjm,kss) values ('X','A',1)" << twoOnDay1;
        QTest::addRow("same-day exclusion") << "insert into xztjhc (bjm,kcm,kcm1) values ('所有班','语文','英语')"
                                            << "X 语文 1 1,Y 英语 1 2,X 语文 2 1,Z 数学 2 2";
    }
    void brokenRulesAreMended() {
        QFETCH(QString, rule);
        QFETCH(QString, lessons);
        SchedulingFixture f(2, 2);
        f.assign("X", "A", "语文", 2);
        f.assign("Y", "A", "英语", 1);
        f.assign("Z", "A", "数学", 1);
        f.prepare();
        for (const QString& l : lessons.split(',')) {
            const QStringList p = l.split(' ');
            f.put("A", p[0], p[1], p[2].toInt(), p[3].toInt());
        }
        f.db.exec(rule);
        QVERIFY(!lessonsBreakingRules(f.db).empty());
        RunProgress quiet;
        const RepairOutcome o = RepairSearch(f.db, quiet).run();
        QVERIFY(o.ran);
        QCOMPARE(o.penaltyAfter, 0);
        QCOMPARE(int(lessonsBreakingRules(f.db).size()), 0);
        checkSound(f.db);
    }

    // A search cut short by its bound still ends with no broken rule that a
    // move of the lesson into a free cell of its class mends.
    void aSearchCutShortStillMendsWhatOneMoveMends() {
        SchedulingFixture f(2, 4);
        f.assign("X", "A", "语文", 3);
        f.assign("Y", "A", "数学", 1);
        f.prepare();
        for (int p = 1; p <= 3; ++p)
            f.put("A", "X", "语文", 1, p);
        f.put("A", "Y", "数学", 2, 1);
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('A',1,0,'语文')");
        RunProgress quiet;
        RepairBounds oneStep;
        oneStep.steps = 1;
        const RepairOutcome o = RepairSearch(f.db, quiet, oneStep).run();
        QCOMPARE(o.penaltyBefore, 3);
        QCOMPARE(o.penaltyAfter, 0);
        QCOMPARE(int(lessonsBreakingRules(f.db).size()), 0);
        QCOMPARE(f.classCell("A", 2, 1), QString("Y"));
        checkSound(f.db);
    }

    // The same timetable and seed give the same result; another seed may differ.
    void theSameSeedGivesTheSameTimetable() {
        QString first;
        for (int round = 0; round < 2; ++round) {
            TestFolder folder;
            JetDb db = folder.school();
            runTight(db, 6, true, 5);
            if (round == 0)
                first = test::timetableRows(db);
            else
                QCOMPARE(test::timetableRows(db), first);
        }
    }

    // A school the phases finish: the search does not start, nothing changes.
    void aFinishedTimetableIsLeftAlone() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeSchool(db, bench::SchoolPlan{6, 5, bench::Rules::None});
        QCOMPARE(scheduled(db, 9).kind, RunOutcome::Complete);
        const QString before = test::timetableRows(db);
        RunProgress quiet;
        const RepairOutcome o = RepairSearch(db, quiet).run();
        QVERIFY(!o.ran);
        QCOMPARE(test::timetableRows(db), before);
    }

    // The search judges rules as the rule check does: on a school with every
    // kind of rule, it never ends with more lessons refused than it began,
    // and when it counts none broken, the rule check finds none either.
    void itJudgesAsTheRuleCheck() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeSchool(db, bench::SchoolPlan{8, 6, bench::Rules::Many});
        scheduled(db, 4242);
        const int before = int(lessonsBreakingRules(db).size());
        RunProgress quiet;
        const RepairOutcome o = RepairSearch(db, quiet).run();
        const int after = int(lessonsBreakingRules(db).size());
        QVERIFY(after <= before);
        QCOMPARE(o.penaltyAfter == 0, after == 0);
        checkSound(db);
    }

    // Between yields the best timetable found is committed; a cell that
    // another window takes during a yield is never overwritten; a stop asked
    // for ends the search at its next yield with what it has.
    void yieldsCommitAndRespectOtherWriters() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeTightSchool(db, 6, true);
        RunProgress quiet;
        SlotTables::PrepareSlots(db, quiet, 3);
        {   // phase 2 alone leaves lessons
            CommittedSteps steps(db, quiet);
            Scheduler(db, steps).RunPhase2();
        }
        class Meddler : public RunProgress {
        public:
            explicit Meddler(JetDb& db) : m_db(db) {}
            bool yieldDue() override { return true; }
            void yieldNow() override {
                QVERIFY(!JetDb::transactionOpenOnThisThread());
                if (++yields == 1) // another window fills a free cell of a class
                    m_db.exec("update bjkb set jsm=' ', kcm='空课', zt=1 where rowid=(select rowid from bjkb"
                              " where jsm='null' order by rowid limit 1)");
            }
            bool stopRequested() override { return yields >= 40; }
            int yields = 0;

        private:
            JetDb& m_db;
        } meddler(db);
        const RepairOutcome o = RepairSearch(db, meddler).run();
        QVERIFY(meddler.yields >= 1);
        QCOMPARE(db.scalar("select count(*) from bjkb where kcm='空课'").toInt(), 1);
        QVERIFY(o.leftAfter <= o.leftBefore);
        checkSound(db);
        QCOMPARE(db.scalar("select count(*) from bjkb b where jsm<>'null' and jsm<>' '").toInt()
                     + db.scalar("select sum(kss) from rktmp").toInt(),
                 db.scalar("select sum(kss) from rkqk").toInt());
    }

    // 课程优化 goes on with the search where its own pass leaves rules broken.
    void theRuleOptimisationEndsWithTheSearch() {
        TestFolder folder;
        JetDb db = folder.school();
        runTight(db, 4, false);
        // Bans added afterwards of the lessons that stand first on Monday.
        db.exec("insert into xztj (bjm,xq,jc,kcm) select bjm, xq, jc, kcm from bjkb where xq=1 and jc=1 and jsm<>'null'");
        QVERIFY(!lessonsBreakingRules(db).empty());
        RunProgress quiet;
        int days = 6, periods = 8;
        RuleOptimiser(db, quiet, days, periods).mendRuleBreaks();
        QCOMPARE(int(lessonsBreakingRules(db).size()), 0);
        checkSound(db);
    }
};

QTEST_GUILESS_MAIN(TestRepairSearch)
#include "test_repair_search.moc"
