// Closing the main window while long work runs: the work ends at its next
// yield, the timetable stays sound, no message follows and the program ends.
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
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QPushButton>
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

} // namespace

class TestClosingDuringRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerWindows(); }
    void cleanup() {
        setProgramEnding(false);
        test::closeAllWindowsQuietly();
    }

    // 电脑排课 on a school of 30 classes.
    void aSchedulingRunEndsAtItsNextYield() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeSchool(db, 30);
        ScriptedPrompt::Scope prompt;
        orvane main;
        main.show();
        Session::useSchoolDatabase();
        auto* run = WindowRegistry::get<frmjdt>("frmjdt");
        run->show();
        // In the placement phases.
        CloseDuringRun closing(main, [&] { return run->Label1->text().startsWith("第二阶段"); });
        run->zjpk();
        QVERIFY(closing.yieldsAtClose > 0);
        QCOMPARE(eventLoopRuns(), closing.yieldsAtClose); // not one yield more
        QVERIFY(!run->isRunning());
        QVERIFY(!main.isVisible());
        QVERIFY(programEnding());
        QVERIFY(prompt->shown().isEmpty());
        const TimetableAudit audit = TimetableAudit::of(db);
        QVERIFY(audit.lessonsLeft > 0);
        QCOMPARE(audit.teacherClashes, 0);
        QCOMPARE(audit.mirrorMismatches, 0);
        QCOMPARE(audit.lessonsPlaced + audit.lessonsLeft, audit.lessonsAssigned);
    }

    // 课时平衡 in the adjust-by-class window on a scheduled school.
    void dayBalancingEndsAtItsNextYield() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeScheduledSchool(db, 30);
        const TimetableAudit before = TimetableAudit::of(db);
        ScriptedPrompt::Scope prompt;
        orvane main;
        main.show();
        Session::useSchoolDatabase();
        auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
        w->show();
        const quint64 start = eventLoopRuns();
        CloseDuringRun closing(main, [&] { return eventLoopRuns() >= start + 3; });
        w->Command16->click();
        QVERIFY(closing.yieldsAtClose > 0);
        QCOMPARE(eventLoopRuns(), closing.yieldsAtClose);
        QVERIFY(!w->balancing());
        QVERIFY(programEnding());
        QVERIFY(prompt->shown().isEmpty());
        const TimetableAudit after = TimetableAudit::of(db);
        QCOMPARE(after.lessonsPlaced, before.lessonsPlaced);
        QCOMPARE(after.teacherClashes, before.teacherClashes);
        QCOMPARE(after.mirrorMismatches, 0);
    }

    // 课程优化: the scheduling window shows the optimisation's progress and
    // would ask its closing question when the optimisation is over.
    void ruleOptimisationEndsAtItsNextYieldWithoutTheClosingQuestion() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeScheduledSchool(db, 30);
        ScriptedPrompt::Scope prompt;
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); }); // the rule editor first
        orvane main;
        main.show();
        Session::useSchoolDatabase();
        auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
        w->show();
        const quint64 start = eventLoopRuns();
        CloseDuringRun closing(main, [&] { return eventLoopRuns() >= start + 1; });
        w->Command18->click();
        QVERIFY(closing.yieldsAtClose > 0);
        QCOMPARE(eventLoopRuns(), closing.yieldsAtClose);
        QCOMPARE(prompt->kinds(), QList<test::Shown::Kind>{test::Shown::Dialog});
        const TimetableAudit audit = TimetableAudit::of(db);
        QCOMPARE(audit.teacherClashes, 0);
        QCOMPARE(audit.mirrorMismatches, 0);
    }

    // 电脑继续排课: manual scheduling hands the run over to the scheduling window.
    void aHandedOverRunEndsWithoutBringingManualSchedulingBack() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeSchool(db, 30);
        RunProgress quiet;
        SchedulerRun(db, quiet).prepare();
        ScriptedPrompt::Scope prompt;
        prompt->answerYes(); // hand over
        prompt->answerNo();  // no backup
        orvane main;
        main.show();
        Session::useSchoolDatabase();
        auto* manual = WindowRegistry::get<frmsdpk>("frmsdpk");
        manual->show();
        CloseDuringRun closing(main, [] {
            const auto* run = qobject_cast<frmjdt*>(WindowRegistry::loaded("frmjdt"));
            return run && run->isRunning() && run->Label1->text().startsWith("第二阶段");
        });
        manual->Command1->click();
        QTRY_VERIFY_WITH_TIMEOUT(closing.yieldsAtClose > 0 && !HandOverBusy(), 30000);
        QCOMPARE(eventLoopRuns(), closing.yieldsAtClose);
        QCOMPARE(prompt->texts().size(), 2); // the two questions before the run, nothing after
        QVERIFY(!manual->isVisible());
        const TimetableAudit audit = TimetableAudit::of(db);
        QVERIFY(audit.lessonsLeft > 0);
        QCOMPARE(audit.teacherClashes, 0);
        QCOMPARE(audit.mirrorMismatches, 0);
    }

    // The wall of all class timetables builds its grids yielding between them.
    void aWallBuildEndsAtItsNextYield() {
        TestFolder folder;
        JetDb db = folder.school();
        bench::makeScheduledSchool(db, 30);
        ScriptedPrompt::Scope prompt;
        orvane main;
        main.show();
        Session::useSchoolDatabase();
        QPointer<TimetableWall> wall = qobject_cast<TimetableWall*>(WindowRegistry::show("frmkb"));
        CloseDuringRun closing(main, [&] { return wall && wall->grids().size() == 3; });
        QTRY_VERIFY_WITH_TIMEOUT(wall && wall->isBuilt(), 30000);
        QCOMPARE(eventLoopRuns(), closing.yieldsAtClose);
        QCOMPARE(wall->grids().size(), 3);
        QVERIFY(prompt->shown().isEmpty());
    }
};

QTEST_MAIN(TestClosingDuringRun)
#include "test_closing_during_run.moc"
