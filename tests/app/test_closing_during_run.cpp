// Closing the main window while long work runs: the work ends at its next
// yield, the timetable stays sound, no message follows and the program ends.
#include "tests/support/TestPrelude.h"
#include "adjust/frmzdtz.h"
#include "app/Windows.h"
#include "app/orvane.h"
#include "bench/BenchSchool.h"
#include "core/Session.h"
#include "manual/HandOver.h"
#include "manual/frmsdpk.h"
#include "platform/EventYield.h"
#include "platform/WindowRegistry.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "reports/TimetableWalls.h"
#include "scheduling/run/frmjdt.h"
#include "tests/manual/ManualSchool.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WindowSettings.h"
#include <QPushButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

// Closes the main window at a yield of the work once `when` holds, as a
// clerk would while it runs, and notes how many yields there had been then.
struct CloseDuringRun {
    CloseDuringRun(orvane& main, std::function<bool()> when) {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, &main, [this, &main, when] {
            if (!when())
                return;
            timer.stop();
            yieldsAtClose = eventLoopRuns();
            main.close();
        });
        timer.start();
    }
    QTimer timer;
    quint64 yieldsAtClose = 0;
};

// A school of 30 classes (scheduled or not) in pk.mdb, in use under the main
// window, every prompt recorded.
struct RunningSchool {
    explicit RunningSchool(bool scheduled) {
        if (scheduled)
            bench::makeScheduledSchool(db, 30);
        else
            bench::makeSchool(db, 30);
        main.show();
        Session::useSchoolDatabase();
    }
    // The other windows go before the main window, as the program's end takes them.
    ~RunningSchool() { test::closeAllWindowsQuietly(); }
    TestFolder folder;
    JetDb db = folder.school();
    ScriptedPrompt::Scope prompt;
    orvane main;
};

// The work ended in the yield in which the window closed, not one yield
// later, and left the timetable sound.
void endedSoundAtTheClose(const CloseDuringRun& closing, JetDb& db) {
    QVERIFY(closing.yieldsAtClose > 0);
    QCOMPARE(eventLoopRuns(), closing.yieldsAtClose);
    QVERIFY(programEnding());
    const TimetableAudit audit = TimetableAudit::of(db);
    QCOMPARE(audit.teacherClashes, 0);
    QCOMPARE(audit.mirrorMismatches, 0);
}

} // namespace

class TestClosingDuringRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerWindows(); }
    // The windows go as the program's end takes them, without their questions.
    void cleanup() {
        test::closeAllWindowsQuietly();
        setProgramEnding(false);
    }

    // 电脑排课, closed at its first yield in phase 2: the run yields at every
    // step, so phase 2 cannot pass unseen however fast the machine.
    void aSchedulingRunEndsAtItsNextYield() {
        RunningSchool school(false);
        test::WindowSettings<frmjdt::Settings> settings("frmjdt");
        settings->yieldEveryMs = 0;
        auto* run = WindowRegistry::get<frmjdt>("frmjdt");
        run->show();
        CloseDuringRun closing(school.main, [&] { return run->Label1->text().startsWith("第二阶段"); });
        run->zjpk();
        endedSoundAtTheClose(closing, school.db);
        QVERIFY(!run->isRunning());
        QVERIFY(!school.main.isVisible());
        QVERIFY(school.prompt->shown().isEmpty());
        const TimetableAudit audit = TimetableAudit::of(school.db);
        QVERIFY(audit.lessonsLeft > 0);
        QCOMPARE(audit.lessonsPlaced + audit.lessonsLeft, audit.lessonsAssigned);
    }

    // 课时平衡 in the adjust-by-class window: closed at its first yield,
    // which comes before its first exchange, however fast the machine.
    void dayBalancingEndsAtItsNextYield() {
        RunningSchool school(true);
        const int placed = TimetableAudit::of(school.db).lessonsPlaced;
        auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
        w->show();
        const quint64 start = eventLoopRuns();
        CloseDuringRun closing(school.main, [&] { return eventLoopRuns() >= start + 1; });
        w->Command16->click();
        endedSoundAtTheClose(closing, school.db);
        QVERIFY(!w->balancing());
        QVERIFY(school.prompt->shown().isEmpty());
        QCOMPARE(TimetableAudit::of(school.db).lessonsPlaced, placed);
    }

    // 课程优化: the scheduling window shows the optimisation's progress and
    // would ask its closing question when the optimisation is over.
    void ruleOptimisationEndsAtItsNextYieldWithoutTheClosingQuestion() {
        RunningSchool school(true);
        // Work to interrupt: every Monday lesson banned where it stands, and
        // the optimisation yielding between any two of them.
        school.db.exec("insert into xztj (bjm,xq,jc,kcm) select bjm, xq, jc, kcm from bjkb"
                       " where xq=1 and jsm<>'null' and jsm<>' '");
        test::WindowSettings<frmjdt::Settings> settings("frmjdt");
        settings->yieldEveryMs = 0;
        school.prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); }); // the rule editor first
        auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
        w->show();
        const quint64 start = eventLoopRuns();
        CloseDuringRun closing(school.main, [&] { return eventLoopRuns() >= start + 1; });
        w->Command18->click();
        endedSoundAtTheClose(closing, school.db);
        QCOMPARE(school.prompt->kinds(), QList<test::Shown::Kind>{test::Shown::Dialog});
    }

    // 电脑继续排课: manual scheduling hands the run over to the scheduling window.
    void aHandedOverRunEndsWithoutBringingManualSchedulingBack() {
        RunningSchool school(false);
        RunProgress quiet;
        SchedulerRun(school.db, quiet).prepare();
        school.prompt->answerYes(); // hand over
        school.prompt->answerNo();  // no backup
        test::WindowSettings<frmjdt::Settings> settings("frmjdt");
        settings->yieldEveryMs = 0; // the run it takes yields at every step
        auto* manual = WindowRegistry::get<frmsdpk>("frmsdpk");
        manual->show();
        CloseDuringRun closing(school.main, [] {
            const auto* run = qobject_cast<frmjdt*>(WindowRegistry::loaded("frmjdt"));
            return run && run->isRunning() && run->Label1->text().startsWith("第二阶段");
        });
        manual->Command1->click();
        QTRY_VERIFY_WITH_TIMEOUT(closing.yieldsAtClose > 0 && !HandOverBusy(), 30000);
        endedSoundAtTheClose(closing, school.db);
        QCOMPARE(school.prompt->texts().size(), 2); // the two questions before the run, nothing after
        QVERIFY(!manual->isVisible());
        QVERIFY(TimetableAudit::of(school.db).lessonsLeft > 0);
    }

    // The wall of all class timetables builds its grids yielding between them.
    void aWallBuildEndsAtItsNextYield() {
        RunningSchool school(true);
        QPointer<TimetableWall> wall = qobject_cast<TimetableWall*>(WindowRegistry::show("frmkb"));
        CloseDuringRun closing(school.main, [&] { return wall && wall->gridCount() == 3; });
        QTRY_VERIFY_WITH_TIMEOUT(wall && wall->isBuilt(), 30000);
        endedSoundAtTheClose(closing, school.db);
        QCOMPARE(wall->gridCount(), 3);
        QVERIFY(school.prompt->shown().isEmpty());
    }

    // 电脑辅助排课 in manual scheduling by class.
    void assistedPlacementEndsAtItsNextYield() {
        test::SmallSchool small; // its end checks the tables sound
        ScriptedPrompt::Scope prompt;
        orvane main;
        main.show();
        Session::useSchoolDatabase();
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;
        frmsdpk* w = test::open();
        w->Check3->setChecked(false);
        for (auto [p, d] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
            test::click(w->wzhsx, p, d);
        w->guideClick(2); // every grade
        w->guideClick(3); // every course
        prompt->answerYes();
        const quint64 start = eventLoopRuns();
        CloseDuringRun closing(main, [&] { return eventLoopRuns() >= start + 1; });
        w->guideClick(6);
        QVERIFY(closing.yieldsAtClose > 0);
        QCOMPARE(eventLoopRuns(), closing.yieldsAtClose);
        QVERIFY(!w->AssistedRunning);
        QCOMPARE(prompt->texts(), QStringList{"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？"});
    }
};

QTEST_MAIN(TestClosingDuringRun)
#include "test_closing_during_run.moc"
