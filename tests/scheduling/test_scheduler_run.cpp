#include "tests/support/TestPrelude.h"
#include "scheduling/DemoTimetable.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/ClassReset.h"
#include "scheduling/run/RuleOptimiser.h"
#include "tests/scheduling/SchedulingFixture.h"
#include "tools/makedb/DatabaseFiles.h"
#include <QTemporaryDir>
#include <QTest>
#include <utility>

using namespace orv;
using test::SchedulingFixture;
using test::uncountedAssignments;
using test::TestFolder;

namespace {
const QString C = "初一(1)班";

struct LockedLesson { QString bjm, jsm, kcm; int xq, jc; };

// Pre-places and locks one lesson of each of the first assignments, as a
// clerk does by hand before the run.
std::vector<LockedLesson> lockSome(JetDb& db, int count) {
    std::vector<LockedLesson> locked;
    const Recordset rows = db.query("select bjm, jsm, kcm from rktmp where kss>0 order by Id");
    for (int r = 0; r < rows.recordCount() && int(locked.size()) < count; r += 3) {
        const QString bjm = rows.at(r, "bjm").toString(), jsm = rows.at(r, "jsm").toString(),
                      kcm = rows.at(r, "kcm").toString();
        const Recordset cell = db.query("select b.xq, b.jc from bjkb b join jskb t on t.xq=b.xq and t.jc=b.jc"
                                        " where b.bjm=? and b.jsm='null' and t.jsm=? and t.bjm='null'"
                                        " order by b.xq desc, b.jc desc limit 1", {bjm, jsm});
        if (cell.isEmpty())
            continue;
        const int xq = cell.at(0, "xq").toInt(), jc = cell.at(0, "jc").toInt();
        db.exec("update bjkb set jsm=?, kcm=?, zt=1 where bjm=? and xq=? and jc=?", {jsm, kcm, bjm, xq, jc});
        db.exec("update jskb set bjm=?, kcm=?, zt=1 where jsm=? and xq=? and jc=?", {bjm, kcm, jsm, xq, jc});
        db.exec("update rktmp set kss=kss-1 where Id=(select Id from rktmp where bjm=? and jsm=? and kcm=? and kss>0 limit 1)",
                {bjm, jsm, kcm});
        locked.push_back({bjm, jsm, kcm, xq, jc});
    }
    return locked;
}

// A timetable of C to which class B was added afterwards: B's week and the
// week of its new teacher 赵 were made blank, with no lock value (as earlier
// builds made them), and B was scheduled into them. Then the rules changed: B's 英语 is banned where it
// stands, while three of B's cells are free, 赵 is free there and no rule
// refuses 英语 there.
void addedClassBreakingNewBans(SchedulingFixture& f) {
    const QString B = "初一(2)班";
    f.assign("王", C, "语文", 2);
    f.assign("李", C, "数学", 2);
    f.prepare();
    RunProgress quiet;
    QCOMPARE(SchedulerRun(f.db, quiet).dnpk().kind, RunOutcome::Complete);
    f.assign("赵", B, "英语", 2);
    f.assign("王", B, "语文", 1);
    ClassReset::ResetClassForRescheduling(f.db, B, ClassReset::CopyForm::CountsOnly);
    QVERIFY(ClassReset::CreateMissingGrids(f.db).isEmpty());
    f.db.exec("update bjkb set zt=null where bjm=?", {B});
    f.db.exec("update jskb set zt=null where jsm='赵'");
    QCOMPARE(SchedulerRun(f.db, quiet).dnpk().kind, RunOutcome::Complete);
    QCOMPARE(f.db.scalar("select count(*) from bjkb where bjm=? and zt is null", {B}).toInt(), 6);
    f.db.exec("insert into xztj (bjm,xq,jc,kcm) select bjm, xq, jc, kcm from bjkb where bjm=? and kcm='英语'", {B});
    QCOMPARE(int(lessonsBreakingRules(f.db).size()), 2);
}

QString timetable(const QString& path) {
    JetDb db(path);
    QString out;
    const Recordset rs = db.query("select bjm, xq, jc, jsm, kcm from bjkb order by bjm, xq, jc");
    for (const QVariantList& row : rs.rows())
        for (const QVariant& v : row)
            out += v.toString() + '|';
    return out;
}
} // namespace

class TestSchedulerRun : public QObject {
    Q_OBJECT
private slots:
    void runsKeepTheInvariants_data() {
        QTest::addColumn<bool>("byTeacher");
        QTest::addColumn<int>("algorithm");
        for (bool byTeacher : {true, false})
            for (Algorithm a : {Algorithm::One, Algorithm::Two, Algorithm::Three})
                QTest::addRow("%s, stride %d", byTeacher ? "by teacher" : "by class", int(a)) << byTeacher << int(a);
    }
    void runsKeepTheInvariants() {
        QFETCH(bool, byTeacher);
        QFETCH(int, algorithm);
        TestFolder folder;
        JetDb db = folder.demo(); // the demonstration school, with its rules
        RunProgress quiet;
        SchedulerRun run(db, quiet, {byTeacher, Algorithm(algorithm)});
        QCOMPARE(run.prepare(99), SlotTables::PrepareResult::Prepared);
        const std::vector<LockedLesson> locked = lockSome(db, 12);
        QCOMPARE(int(locked.size()), 12);
        const RunOutcome outcome = run.dnpk();

        const TimetableAudit a = TimetableAudit::of(db);
        QCOMPARE(uncountedAssignments(db), 0);
        QCOMPARE(a.lessonsPlaced + a.lessonsLeft, a.lessonsAssigned);
        QCOMPARE(a.teacherClashes, 0);
        QCOMPARE(a.mirrorMismatches, 0);
        QCOMPARE(outcome.lessonsLeft(), outcome.kind == RunOutcome::LessonsLeft ? a.lessonsLeft : 0);
        for (const LockedLesson& l : locked) {
            QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and xq=? and jc=? and jsm=? and kcm=? and zt=1",
                               {l.bjm, l.xq, l.jc, l.jsm, l.kcm}).toInt(), 1);
            QCOMPARE(db.scalar("select count(*) from jskb where jsm=? and xq=? and jc=? and bjm=? and kcm=? and zt=1",
                               {l.jsm, l.xq, l.jc, l.bjm, l.kcm}).toInt(), 1);
        }
        QCOMPARE(db.scalar("select count(*) from bjkb where zt=1").toInt(), 12);
    }

    void placementPassesHonourTheRules() {
        // Rules everywhere, room enough: phases 2 and 3 place everything and
        // every lesson stands where the rule check allows it.
        SchedulingFixture f(5, 7);
        for (int c = 1; c <= 4; ++c) {
            const QString cls = QString("初一(%1)班").arg(c);
            f.assign("语文" + QString::number((c + 1) / 2), cls, "语文", 5);
            f.assign("数学" + QString::number((c + 1) / 2), cls, "数学", 5);
            f.assign("英语" + QString::number((c + 1) / 2), cls, "英语", 4);
            f.assign("体育1", cls, "体育", 2);
            f.assign("历史1", cls, "历史", 2);
            f.assign("地理1", cls, "地理", 2);
        }
        f.prepare(5);
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'体育')");
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,7,'数学')");
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('初一(2)班',3,0,'语文')");
        f.db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','历史','地理')");
        f.db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','班级不限',3)");
        f.db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','同一个班',2)");
        for (bool byTeacher : {true, false}) {
            RunProgress quiet;
            SchedulerRun run(f.db, quiet, {byTeacher, Algorithm::One});
            run.prepare(5);
            Scheduler s(f.db, quiet, {byTeacher, Algorithm::One});
            s.RunPhase2();
            QCOMPARE(TimetableAudit::of(f.db).ruleViolations, 0);
            QCOMPARE(run.dnpk().kind, RunOutcome::Complete);
            const TimetableAudit a = TimetableAudit::of(f.db);
            QCOMPARE(a.lessonsLeft, 0);
            QCOMPARE(a.ruleViolations, 0);
        }
    }

    void aStrideStepPastTheEndLeavesTheRestToPhase3() {
        // One day: after its first lesson the teacher's others fail the
        // same-day test. Stride 2 over 7 cells steps past the end (0, no
        // fallback); over 8 cells it comes to rest there and the fallback places them.
        for (int cells : {7, 8}) {
            SchedulingFixture f(1, cells);
            f.assign("张", C, "数学", 3);
            f.prepare();
            RunProgress quiet;
            Scheduler s(f.db, quiet, {true, Algorithm::One});
            const Recordset r = f.db.query("select rowid from rktmp");
            QCOMPARE(s.PlaceAssignment({r.at(0, "rowid").toLongLong(), C, "张", "数学", 3}), 0);
            QCOMPARE(f.left(C, "张", "数学"), cells == 7 ? 2 : 0);
        }
    }

    void aRunShowsEachPhaseAndItsProgress() {
        // One day of three periods. 张's two lessons wait for phase 3 (phase 2
        // by teacher takes only counts above 2); there the stride steps past
        // the end after one lesson, so the last-resort pass places the second.
        SchedulingFixture f(1, 3);
        const QString C2 = "初一(2)班";
        f.assign("张", C, "数学", 2);
        f.assign("李", C2, "语文", 1);
        f.prepare();
        struct Recorder : RunProgress {
            QStringList log;
            void status(const QString& t) override { log << t; }
            void outer(int v, int m) override { log << QString("outer %1/%2").arg(v).arg(m); }
            void inner(int v, int m) override { log << QString("inner %1/%2").arg(v).arg(m); }
            void showInner(bool v) override { log << (v ? "show inner" : "hide inner"); }
        } progress;
        QCOMPARE(SchedulerRun(f.db, progress).dnpk().kind, RunOutcome::Complete);
        const QStringList expected = {
            // phase 2, teacher by teacher (by name); the inner bar holds a class's week + 1
            "outer 0/2",
            "outer 1/2", "show inner", "第二阶段：正在给张排课，请稍候……", "inner 0/4",
            "outer 2/2", "show inner", "第二阶段：正在给李排课，请稍候……", "inner 0/4",
            "hide inner",
            // phase 3, class by class
            "outer 0/2",
            "outer 1/2", "show inner", "第三阶段：忽略一些条件，对初一(1)班未成功的课进行安排……", "inner 0/4", "inner 1/4",
            "outer 2/2", "show inner", "第三阶段：忽略一些条件，对初一(2)班未成功的课进行安排……", "inner 0/4", "inner 1/4",
            "hide inner",
            // the last-resort pass names the row's class and leaves the bars alone
            "第三阶段：忽略一些条件，对初一(1)班未成功的课进行安排……",
            // phase 5: one step per class, the inner bar over the class's rows
            "第五阶段：正在检查排课结果，请稍候……", "outer 0/3",
            "outer 1/3", "show inner", "inner 0/4", "inner 1/4", "inner 2/4", "inner 3/4",
            "outer 2/3", "show inner", "inner 0/4", "inner 1/4", "inner 2/4", "inner 3/4",
        };
        QCOMPARE(progress.log, expected);
        QCOMPARE(f.classCell(C, 1, 1, "kcm"), QString("数学"));
        QCOMPARE(f.classCell(C, 1, 3, "kcm"), QString("数学")); // the last resort ignores the same-day test
    }

    void aCellTakenMeanwhileIsLeftAlone() {
        // While the pass yields, another window puts 李's lesson into the cell
        // about to be visited; the placement finds it taken at write time and
        // goes on to the next cell, writing nothing half.
        SchedulingFixture f(1, 3);
        f.assign("张", C, "数学", 1);
        f.assign("李", C, "语文", 1);
        f.prepare();
        struct OtherWindow : RunProgress {
            SchedulingFixture* f = nullptr;
            bool done = false;
            bool yieldDue() override { return true; }
            void yieldNow() override {
                if (!std::exchange(done, true))
                    f->put(C, "李", "语文", 1, 1);
            }
        } progress;
        progress.f = &f;
        Scheduler s(f.db, progress, {true, Algorithm::Two});
        const Recordset r = f.db.query("select rowid from rktmp where jsm='张'");
        QCOMPARE(s.PlaceAssignment({r.at(0, "rowid").toLongLong(), C, "张", "数学", 1}), 0);
        QCOMPARE(f.classCell(C, 1, 1), QString("李"));
        QCOMPARE(f.teacherCell("张", 1, 1), QString("null"));
        QCOMPARE(f.classCell(C, 1, 2), QString("张"));
        QCOMPARE(f.teacherCell("张", 1, 2), C);
        QCOMPARE(f.left(C, "张", "数学"), 0);
        QCOMPARE(uncountedAssignments(f.db), 0);
    }

    // A run says how many lessons it moved after what happened and before
    // what the clerk can do about it, and names them at the end when few;
    // the lessons left are listed apart by "，", each with why it fits
    // nowhere where it does, and a run stopped at such a lesson lists them
    // rather than advising a new run; every lesson against a rule is named.
    void closingMessagesSayWhatHappenedBeforeWhatToDo() {
        RunOutcome o;
        o.givenMoved = 18;
        QCOMPARE(o.completeMessage(), QString("排课成功，数据完全正确！另有18节原已排好的课被移动。"));
        QCOMPARE(o.stoppedMessage(), QString("排课不成功，另有18节原已排好的课被移动。"
                                             "请重新点击菜单自动排课，系统将自动执行下一套排课方案。"));
        o.unplaced.push_back({C, "张", "数学", 1});
        QCOMPARE(o.unplacedMessage(),
                 QString(" 初一(1)班张数学1节：以上课没有排成功！另有18节原已排好的课被移动。请调整一下上边老师的课务！"));
        o.ruleBreaks.push_back({C, "张", "数学", 2, 3, RuleKind::TimeBan});
        // However many lines follow, the moved lessons are counted first.
        QCOMPARE(o.completeMessage(), QString("排课完成，另有18节原已排好的课被移动。有1节课不符合排课条件：\n"
                                              "初一(1)班 星期二 第3节 数学（尽量不排）\n"
                                              "请用“课程优化”自动调整，或修改排课条件后重新排课。"));
        o.givenMoved = 0;
        QCOMPARE(o.completeMessage(), QString("排课完成，但有1节课不符合排课条件：\n"
                                              "初一(1)班 星期二 第3节 数学（尽量不排）\n"
                                              "请用“课程优化”自动调整，或修改排课条件后重新排课。"));
        // Stopped where the search ran out: what is left is counted and named before the advice.
        QCOMPARE(o.stoppedMessage(), "排课不成功，还有1节课没有排：初一(1)班张数学1节。" + kRunStoppedAdvice
                                         + "\n有1节课不符合排课条件：\n初一(1)班 星期二 第3节 数学（尽量不排）");
        // A few rows at most are named.
        RunOutcome stopped;
        stopped.unplaced = {{C, "张", "数学", 1}, {C, "李", "语文", 2}};
        stopped.givenMoved = 1;
        QCOMPARE(stopped.stoppedMessage(), "排课不成功，还有3节课没有排：初一(1)班张数学1节，初一(1)班李语文2节。"
                                           "另有1节原已排好的课被移动。" + kRunStoppedAdvice);
        for (int i = 0; i < 10; ++i)
            stopped.unplaced.push_back({C, "王", QString("课%1").arg(i), 1});
        QVERIFY(stopped.stoppedMessage().startsWith("排课不成功，还有13节课没有排：初一(1)班张数学1节，"));
        QCOMPARE(stopped.stoppedMessage().section("，", -2), "初一(1)班王课7 1节等12项。另有1节原已排好的课被移动。" + kRunStoppedAdvice);
        o.unplaced.push_back({C, "李", "语文", 2});
        o.unplacedWhy = {kClassFullText, kTeacherBusyText};
        o.givenMoved = 1;
        o.moved.push_back({C, "王", "英语", 1, 2});
        const QString listed = "初一(1)班张数学1节（本班已没有空节），初一(1)班李语文2节（老师在本班每个空节都有课）"
                               "：以上课没有排成功！另有1节原已排好的课被移动。请调整一下上边老师的课务！"
                               "\n被移动的课：\n初一(1)班星期一第2节王的英语"
                               "\n有1节课不符合排课条件：\n初一(1)班 星期二 第3节 数学（尽量不排）";
        QCOMPARE(o.unplacedMessage(), " " + listed);
        QCOMPARE(o.stoppedMessage(), "排课不成功，" + listed);
    }

    void outcomes() {
        RunProgress quiet;
        {   // more lessons than cells: listed as left
            SchedulingFixture f(1, 1);
            f.assign("张", C, "数学", 2);
            f.prepare();
            const RunOutcome o = SchedulerRun(f.db, quiet).dnpk();
            QCOMPARE(o.kind, RunOutcome::LessonsLeft);
            QCOMPARE(o.lessonsLeft(), 1);
            QCOMPARE(o.unplacedMessage(),
                     QString(" 初一(1)班张数学1节（本班已没有空节）：以上课没有排成功！请调整一下上边老师的课务！"));
        }
        {   // the fallback cannot place a banned lesson: phase 3 stops there, and
            // the repair search cannot either, its teacher's week being held by locked lessons
            SchedulingFixture f(1, 2);
            f.assign("王", C, "语文", 1);
            f.assign("赵", C, "体育", 1);
            f.assign("赵", "初一(2)班", "体育", 2);
            f.prepare();
            f.put(C, "王", "语文", 1, 1);
            f.put("初一(2)班", "赵", "体育", 1, 1, true);
            f.put("初一(2)班", "赵", "体育", 1, 2, true);
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,0,'体育')");
            const RunOutcome o = SchedulerRun(f.db, quiet, {true, Algorithm::Two}).dnpk();
            QCOMPARE(o.kind, RunOutcome::Stopped);
            QCOMPARE(o.phase3Answer, 1);
        }
        {   // complete: the teacher timetable reconciled
            SchedulingFixture f(5, 4);
            f.assign("张", C, "数学", 5);
            f.assign("李", C, "语文", 5);
            f.prepare();
            SchedulerRun run(f.db, quiet);
            const RunOutcome o = run.dnpk();
            QCOMPARE(o.kind, RunOutcome::Complete);
            QCOMPARE(TimetableAudit::of(f.db).lessonsPlaced, 10);
            QCOMPARE(o.completeMessage(), QString("排课成功，数据完全正确！"));
        }
        {   // complete, but the last resort placed where the rules refuse: the clerk is told which
            SchedulingFixture f(1, 3);
            f.assign("张", C, "数学", 1);
            f.assign("李", C, "语文", 2);
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,0,'数学')");
            f.db.exec("insert into xztjjs (jsm,bjm,kss) values ('李','班级不限',1)");
            f.prepare();
            const RunOutcome o = SchedulerRun(f.db, quiet).dnpk();
            QCOMPARE(o.kind, RunOutcome::Complete);
            QCOMPARE(o.completeMessage(), QString("排课完成，但有3节课不符合排课条件：\n"
                                                  "初一(1)班 星期一 第1节 语文（节数限制）\n"
                                                  "初一(1)班 星期一 第2节 语文（节数限制）\n"
                                                  "初一(1)班 星期一 第3节 数学（尽量不排）\n"
                                                  "请用“课程优化”自动调整，或修改排课条件后重新排课。"));
        }
    }

    // Whatever went before, a run ends with no rule broken that moving the
    // lesson into a free cell of its class mends; cells without a lock value
    // move like unlocked ones.
    void theRunMendsWhatOneMoveMends_data() {
        QTest::addColumn<bool>("resetC");
        QTest::addRow("continued with nothing left") << false;
        QTest::addRow("another class reset first") << true;
    }
    void theRunMendsWhatOneMoveMends() {
        QFETCH(bool, resetC);
        SchedulingFixture f(2, 3);
        addedClassBreakingNewBans(f);
        if (resetC) {
            ClassReset::ResetClassForRescheduling(f.db, C, ClassReset::CopyForm::WholeRows);
            QVERIFY(ClassReset::CreateMissingGrids(f.db).isEmpty());
        }
        RunProgress quiet;
        const RunOutcome o = SchedulerRun(f.db, quiet).dnpk();
        QCOMPARE(o.kind, RunOutcome::Complete);
        // The mending moves are said, whichever mode the run was in.
        QCOMPARE(o.givenMoved, 2);
        QVERIFY(o.completeMessage().startsWith(kRunCompleteText + kGivenMovedText.arg(2) + "\n被移动的课：\n"));
        const TimetableAudit a = TimetableAudit::of(f.db);
        QCOMPARE(a.ruleViolations, 0);
        QCOMPARE(a.lessonsPlaced, a.lessonsAssigned);
        QCOMPARE(a.teacherClashes, 0);
        QCOMPARE(a.mirrorMismatches, 0);
        QCOMPARE(uncountedAssignments(f.db), 0);
    }

    // The search runs again on what is broken once the teacher timetable is
    // reconciled: D's banned lesson, which 王's own week did not show, can
    // move only then. Before, lessons crossed between A and B were left, which
    // only the search places.
    void theSearchRunsOnWhatIsBrokenAfterTheReconciliation() {
        SchedulingFixture f(1, 2);
        f.assign("X", "A", "语文", 1);
        f.assign("Y", "A", "数学", 1);
        f.assign("Y", "B", "数学", 1);
        f.assign("X", "B", "语文", 1);
        f.assign("王", "D", "语文", 1);
        f.prepare();
        f.put("A", "X", "语文", 1, 1);
        f.put("B", "Y", "数学", 1, 2);
        f.put("D", "王", "语文", 1, 1);
        f.db.exec("update jskb set bjm='null', kcm=' ' where jsm='王'");
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('D',1,1,'语文')");
        RunProgress quiet;
        const RunOutcome o = SchedulerRun(f.db, quiet).dnpk();
        QCOMPARE(o.kind, RunOutcome::Complete);
        QCOMPARE(o.completeMessage(), kRunCompleteText + kGivenMovedText.arg(2)
                                          + "\n被移动的课：\nB星期一第2节Y的数学\nD星期一第1节王的语文");
        QCOMPARE(f.classCell("D", 1, 2), QString("王"));
        const TimetableAudit a = TimetableAudit::of(f.db);
        QCOMPARE(a.lessonsPlaced, a.lessonsAssigned);
        QCOMPARE(a.mirrorMismatches, 0);
    }

    void aRunCannotStartWhileOneYields() {
        SchedulingFixture f(5, 4);
        f.assign("张", C, "数学", 5);
        f.prepare();
        struct Reentrant : RunProgress {
            JetDb* db = nullptr;
            int refused = 0;
            bool yieldDue() override { return true; }
            void yieldNow() override {
                if (refused)
                    return;
                RunProgress quiet;
                try { SchedulerRun(*db, quiet).dnpk(); } catch (const SchedulerBusy&) { ++refused; }
                try { SchedulerRun(*db, quiet).prepare(1); } catch (const SchedulerBusy&) { ++refused; }
            }
        } progress;
        progress.db = &f.db;
        QVERIFY(!SchedulerRun::running());
        QCOMPARE(SchedulerRun(f.db, progress).dnpk().kind, RunOutcome::Complete);
        QCOMPARE(progress.refused, 2);
        QVERIFY(!SchedulerRun::running());
    }

    void yieldsHappenOutsideTransactions() {
        // Whatever runs during a yield (another window, a network request)
        // must find no transaction of the run open: it would join it. A yield
        // due at every other call also shows the steps between yields are
        // committed together and the timetable is the same as with none.
        struct Watcher : RunProgress {
            JetDb* db = nullptr;
            int yields = 0, insideTransaction = 0;
            int calls = 0;
            bool yieldDue() override { return ++calls % 2 == 0; }
            void yieldNow() override {
                ++yields;
                insideTransaction += db->transactionDepth() > 0;
            }
        };
        QString timetables[2];
        for (int pass = 0; pass < 2; ++pass) {
            TestFolder folder;
            JetDb db = folder.demo();
            Watcher watcher;
            watcher.db = &db;
            RunProgress quiet;
            RunProgress& progress = pass == 0 ? static_cast<RunProgress&>(watcher) : quiet;
            SchedulerRun run(db, progress);
            QCOMPARE(run.prepare(7), SlotTables::PrepareResult::Prepared);
            QCOMPARE(run.dnpk().kind, RunOutcome::Complete);
            QCOMPARE(db.transactionDepth(), 0);
            int days = 5, periods = 8;
            CommittedSteps steps(db, progress);
            RuleOptimiser(db, steps, days, periods).zdyhtjxz();
            if (pass == 0) {
                QVERIFY(watcher.yields > 100);
                QCOMPARE(watcher.insideTransaction, 0);
            }
            timetables[pass] = timetable(db.filePath());
        }
        QCOMPARE(timetables[0], timetables[1]);
    }

    void theDemonstrationSchoolShipsComplete() {
        TestFolder folder;
        JetDb db = folder.demo();
        const TimetableAudit a = TimetableAudit::of(db);
        QVERIFY(a.lessonsAssigned > 500);
        QCOMPARE(a.lessonsPlaced, a.lessonsAssigned);
        QCOMPARE(a.lessonsLeft, 0);
        QCOMPARE(a.teacherClashes, 0);
        QCOMPARE(a.mirrorMismatches, 0);
        // The same timetable on every build.
        QTemporaryDir dir;
        DatabaseFiles::createDemoDatabase(dir.filePath("a.mdb"));
        DatabaseFiles::createDemoDatabase(dir.filePath("b.mdb"));
        QCOMPARE(timetable(dir.filePath("a.mdb")), timetable(dir.filePath("b.mdb")));
        QCOMPARE(timetable(dir.filePath("a.mdb")), timetable(folder.file("orvane.mdb")));
    }
};

QTEST_GUILESS_MAIN(TestSchedulerRun)
#include "test_scheduler_run.moc"
