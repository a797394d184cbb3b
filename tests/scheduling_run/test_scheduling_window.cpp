#include "tests/support/TestPrelude.h"
#include "bench/BenchSchool.h"
#include "bench/TightSchool.h"
#include "core/BlankGrids.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "scheduling/RepairSearch.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/SlotTables.h"
#include "scheduling/run/frmjdt.h"
#include "tests/scheduling/SchedulingFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WindowSettings.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QTest>
#include <limits>

using namespace orv;
using test::ScriptedPrompt;
using test::Shown;
using test::TestFolder;
using test::settleDeletes;

namespace {
const QString kHandOver = "数据准备完成，是否真的进行人工预排？";
const QString kOffer = "是否显示全部课表?";

// The teachers and classes the assignments and the lessons left name, listed
// as the editors list them: a run refuses names no list holds.
void listNames(JetDb db) {
    for (const char* table : {"rkqk", "rktmp"}) {
        db.exec(QString("insert into jsgl (jsm) select distinct jsm from %1 where jsm not in (select jsm from jsgl)").arg(table));
        db.exec(QString("insert into bjgl (bjm) select distinct bjm from %1 where bjm not in (select bjm from bjgl)").arg(table));
    }
}

// A small school in pk.mdb: 2 days of 3 periods, two classes.
void smallSchool(JetDb db, int days = 2, int periods = 3) {
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('小学校',?,?,0,0)", {days, periods});
    const char* rows[][4] = {{"张", "一(1)班", "语文", "3"}, {"李", "一(1)班", "数学", "3"},
                             {"张", "一(2)班", "语文", "2"}, {"李", "一(2)班", "数学", "3"}};
    for (auto& r : rows)
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {r[0], r[1], r[2], QString(r[3]).toInt()});
    listNames(db);
}

frmjdt* openWindow() {
    auto* w = WindowRegistry::get<frmjdt>("frmjdt");
    w->show();
    return w;
}


// Stands in for a manual scheduling window: closing it unloads the
// scheduling window, as manual scheduling does.
class ManualStandIn : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override {
        WindowRegistry::unload("frmjdt");
        e->accept();
    }
};

void registerManualStandIns() {
    for (const char* name : {"frmsdpk", "Frmrsdpk"})
        WindowRegistry::registerWindow(name, [] { return new ManualStandIn; });
}

// The small school, scheduled whole by the window.
void finishedRun(TestFolder& folder, int days = 2, int periods = 3) {
    smallSchool(folder.school(), days, periods);
    Session::useSchoolDatabase();
    {
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();
        openWindow()->zjpk();
        QCOMPARE(prompt->texts(), QStringList({"排课成功，数据完全正确！", kOffer}));
    }
    settleDeletes();
}

// Two lessons of a class without timetable rows wait in rktmp of a finished run.
void finishedRunWithTwoLessonsLeft(TestFolder& folder) {
    finishedRun(folder);
    JetDb db = folder.school();
    db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('王','二(1)班','美术',1)");
    db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('赵','二(1)班','音乐',2)");
    listNames(db);
}
} // namespace

class TestSchedulingWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerSchedulingWindows(); }
    void cleanup() {
        test::closeAllWindowsQuietly(); // closing questions of windows left open
        for (const char* name : {"frmsdpk", "Frmrsdpk"}) // not part of the program yet
            WindowRegistry::registerWindow(name, {});
    }

    void aRunFromTheWindowEndsWithSuccessAndTheClosingQuestion() {
        TestFolder folder;
        smallSchool(folder.school());
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // no hand-over: run now
        prompt->answerNo(); // no wall of timetables
        frmjdt* w = openWindow();
        QCOMPARE(frmjdt::kg, 0);
        w->Command1->click();
        QCOMPARE(prompt->texts(), QStringList({kHandOver, "排课成功，数据完全正确！", kOffer}));
        QCOMPARE(prompt->shown()[0].title, QString("ORVANEvidezi"));
        QCOMPARE(prompt->shown()[1].title, QString("orvane"));
        QCOMPARE(prompt->shown()[2].title, QString("ORVANE"));
        QCOMPARE(frmjdt::kg, 0);
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
        JetDb db = folder.school();
        QCOMPARE(db.scalar("select count(*) from bjkb where jsm<>'null'").toInt(), 11);
        QCOMPARE(db.scalar("select sum(kss) from rktmp").toInt(), 0);
    }

    // The success message of a run handed back by manual scheduling (mode
    // "排课未成功继续排") stands over the run's last phase, not over the
    // mode's question and its "继续".
    void aCompleteRunShowsNoQuestionBehindItsMessage() {
        TestFolder folder;
        smallSchool(folder.school());
        Session::useSchoolDatabase();
        struct Watching : ScriptedPrompt {
            QPointer<frmjdt> w;
            QStringList behind;
            void message(const QString& text, PromptIcon icon, const QString& title) override {
                if (w)
                    behind << (w->Command1->isHidden() && w->Frame1->isHidden() ? w->Label1->text() : "choices");
                ScriptedPrompt::message(text, icon, title);
            }
        };
        auto* prompt = new Watching;
        auto previous = Prompt::setBackend(std::unique_ptr<PromptBackend>(prompt));
        const auto restore = qScopeGuard([&] { Prompt::setBackend(std::move(previous)); });
        prompt->answerNo(); // no wall of timetables
        {
            JetDb db = folder.school();
            RunProgress quiet;
            SchedulerRun(db, quiet).prepare();
        }
        prompt->w = openWindow();
        prompt->w->Option2->click();
        prompt->w->Frame1->hide(); // as the hand-over shows it
        prompt->w->Command1->hide();
        prompt->w->dnpk();
        QCOMPARE(prompt->texts(), QStringList({"排课成功，数据完全正确！", kOffer}));
        QCOMPARE(prompt->behind.first(), QString("第五阶段：正在检查排课结果，请稍候……"));
    }

    // 课程优化's closing message stands over full bars, whether its own pass
    // or the repair search drew them last.
    void ruleOptimisationEndsWithFullBars_data() {
        QTest::addColumn<bool>("ruleBroken");
        QTest::newRow("nothing to mend") << false;
        QTest::newRow("a ban to mend") << true;
    }
    void ruleOptimisationEndsWithFullBars() {
        QFETCH(bool, ruleBroken);
        TestFolder folder;
        finishedRun(folder);
        if (ruleBroken) {
            JetDb db = folder.school();
            const QVariantList lesson =
                db.query("select xq, jc from bjkb where bjm='一(1)班' and kcm='语文' order by rowid limit 1").rows().front();
            db.exec("insert into xztj (bjm,xq,jc,kcm) values ('一(1)班',?,?,'语文')", lesson);
        }
        struct Watching : ScriptedPrompt {
            QPointer<frmjdt> w;
            QStringList bars;
            void message(const QString& text, PromptIcon icon, const QString& title) override {
                if (w)
                    for (QProgressBar* bar : {w->Bar, w->pb2})
                        bars << QString("%1/%2").arg(bar->value()).arg(bar->maximum());
                ScriptedPrompt::message(text, icon, title);
            }
        };
        auto* prompt = new Watching;
        auto previous = Prompt::setBackend(std::unique_ptr<PromptBackend>(prompt));
        const auto restore = qScopeGuard([&] { Prompt::setBackend(std::move(previous)); });
        prompt->w = openWindow();
        prompt->w->zdyhtjxz();
        QCOMPARE(prompt->texts().size(), 1);
        QVERIFY2(prompt->texts().first().startsWith("课程优化完成："), qPrintable(prompt->texts().first()));
        QCOMPARE(prompt->bars.size(), 2);
        for (const QString& bar : prompt->bars)
            QCOMPARE(bar.section('/', 0, 0), bar.section('/', 1, 1));
    }

    void aRunThatStopsInPhase3HandsOverWithoutKg() {
        TestFolder folder;
        JetDb db = folder.school();
        // One day of two periods: 张 cannot give three lessons. No new run
        // can help, so the run names the lesson and why, not the advice to run again.
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('小学校',1,2,0,0)");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张','一(1)班','语文',2)");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张','一(2)班','数学',1)");
        listNames(db);
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // hand-over
        prompt->answerNo(); // wall
        openWindow()->Command1->click();
        QCOMPARE(prompt->texts(),
                 QStringList({kHandOver, "排课不成功，一(2)班张数学1节（老师在本班每个空节都有课）：以上课没有排成功！"
                                         "请调整一下上边老师的课务！",
                              WindowRegistry::unavailableText(), kOffer}));
        QCOMPARE(prompt->shown()[1].icon, PromptIcon::None);
        QCOMPARE(prompt->shown()[1].title, QString("orvane"));
        QCOMPARE(frmjdt::kg, 0);
    }

    // A school whose every free period is reserved: the list of marks a new
    // timetable drops is long, and its question still answers to its keys.
    void theMarksQuestionOfANewTimetableAnswersToItsKeys() {
        TestFolder folder;
        finishedRun(folder, 5, 6);
        JetDb db = folder.school();
        QCOMPARE(db.exec("update bjkb set zt=1 where jsm='null'"), 60 - 11);
        const QString before = test::timetableRows(db);
        ScriptedPrompt::Scope prompt;
        prompt->answerByKey(Qt::Key_N);
        frmjdt* w = openWindow();
        w->Option1->click();
        w->Command1->click();
        QCOMPARE(prompt->kinds(), QList<Shown::Kind>{Shown::Question});
        QVERIFY(prompt->texts().first().startsWith("执行此操作将删除您已排好的旧课表，下边49项不再保留："));
        QVERIFY(prompt->texts().first().count('\n') >= 15); // the scrolling box of a long text
        QVERIFY(w->Command1->isVisibleTo(w)); // 否: nothing ran
        QCOMPARE(test::timetableRows(db), before);
    }

    void aRunThatLeavesLessonsListsThemAndSetsKg() {
        TestFolder folder;
        finishedRunWithTwoLessonsLeft(folder);
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // hand-over
        prompt->answerNo(); // wall
        frmjdt* w = openWindow();
        QCOMPARE(frmjdt::kg, 0);
        w->Option2->click();
        w->Command1->click();
        QCOMPARE(prompt->texts(),
                 QStringList({kHandOver, " 二(1)班王美术1节（本班已没有空节），二(1)班赵音乐2节（本班已没有空节）：以上课没有排成功！"
                              "请调整一下上边老师的课务！",
                              WindowRegistry::unavailableText(), kOffer}));
        QCOMPARE(prompt->shown()[1].icon, PromptIcon::None);
        QCOMPARE(prompt->shown()[1].title, QString("orvane"));
        QCOMPARE(frmjdt::kg, -1);
        settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
        QCOMPARE(frmjdt::kg, -1); // kept after the window closed
    }

    // A lesson left over whose teacher and course have Arabic names: each
    // name stands apart from the class, the other name and the count, in its
    // own direction.
    void theLessonsLeftKeepEachNameApart() {
        TestFolder folder;
        finishedRun(folder);
        folder.school().exec("insert into rktmp (jsm,bjm,kcm,kss) values ('ياسر','一年级(7)班','حاسب',1)");
        listNames(folder.school());
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // hand-over
        prompt->answerNo(); // wall
        frmjdt* w = openWindow();
        w->Option2->click();
        w->Command1->click();
        const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
        QCOMPARE(prompt->texts().value(1), " 一年级(7)班 " + fsi + "ياسر" + pdi + " " + fsi + "حاسب" + pdi
                                               + " 1节（本班已没有空节）：以上课没有排成功！请调整一下上边老师的课务！");
    }

    void noSchoolSettingsStopsTheRun() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张','一(1)班','语文',2)");
        listNames(db);
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmjdt* w = openWindow();
        w->zjpk();
        QCOMPARE(prompt->texts(), QStringList({noSchoolSettingsText()}));
        QVERIFY(WindowRegistry::isLoaded("frmjdt"));
        QVERIFY(w->Command1->isVisibleTo(w));
        QVERIFY(!w->Label2->isVisibleTo(w)); // the banner went with the run
        QCOMPARE(w->Label1->text(), QString("执行此操作将删除您已排好的旧课表。是否继续？"));
        QCOMPARE(db.scalar("select count(*) from bjkb").toInt(), 0);
    }

    void modesThatKeepTheTimetableRefuseAChangedWeek_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("periods");
        QTest::addRow("排课未成功继续排, a day fewer") << 2 << 1 << 3;
        QTest::addRow("删除部分班级重排, a period fewer") << 3 << 2 << 2;
        QTest::addRow("保留原课表增加班级, a period more") << 4 << 2 << 4;
    }
    void modesThatKeepTheTimetableRefuseAChangedWeek() {
        QFETCH(int, mode);
        QFETCH(int, days);
        QFETCH(int, periods);
        TestFolder folder;
        finishedRun(folder);
        JetDb db = folder.school();
        db.exec("update xxxx set zskts=?, swkss=?", {days, periods});
        const QString before = test::timetableRows(db);
        ScriptedPrompt::Scope prompt;
        frmjdt* w = openWindow();
        QRadioButton* modes[] = {w->Option2, w->Option3, w->Option4};
        modes[mode - 2]->click();
        w->zjpk();
        QCOMPARE(prompt->texts(), QStringList{SlotTables::kShapeChangedText});
        QCOMPARE(test::timetableRows(db), before);
        QVERIFY(w->Frame1->isVisibleTo(w));
        QVERIFY(WindowRegistry::isLoaded("frmjdt"));
    }

    void aRunStoppedByAFailureShowsTheChoicesAgain() {
        TestFolder folder;
        smallSchool(folder.school());
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmjdt* w = openWindow();
        JetDb(folder.file("pk.mdb")).exec("drop table rktmp");
        w->Option2->click(); // continue on what rktmp holds: a table that is gone
        w->zjpk();
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->shown()[0].icon, PromptIcon::Critical);
        QVERIFY(!w->Label2->isVisibleTo(w));
        QVERIFY(w->Frame1->isVisibleTo(w));
        QCOMPARE(w->Label1->text(), QString("因上次没排成功，执行此操作继续排课。是否继续？"));
    }

    void zjpkRunsWithoutTheHandOverQuestion() {
        TestFolder folder;
        smallSchool(folder.school());
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();
        openWindow()->zjpk();
        QCOMPARE(prompt->texts(), QStringList({"排课成功，数据完全正确！", kOffer}));
    }

    void modesSetTheStatusLine() {
        TestFolder folder;
        smallSchool(folder.school());
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmjdt* w = openWindow();
        QCOMPARE(w->Label1->text(), QString("执行此操作将删除您已排好的课表。是否继续？"));
        w->Option2->click();
        QCOMPARE(w->Label1->text(), QString("因上次没排成功，执行此操作继续排课。是否继续？"));
        w->Option4->click();
        QCOMPARE(w->Label1->text(), QString("执行此操作将增加新的班级并保留您已排好的课表。是否继续？"));
        // Nothing scheduled yet: the partial reset is refused and the rebuild chosen again.
        w->Option3->click();
        QCOMPARE(prompt->texts(), QStringList({"还没有排好的课表，不能执行此操作！"}));
        QVERIFY(w->Option1->isChecked());
        QCOMPARE(w->Label1->text(), QString("执行此操作将删除您已排好的旧课表。是否继续？"));
    }

    void theHandOverHidesTheWindowAndOpensManualScheduling() {
        TestFolder folder;
        smallSchool(folder.school());
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        frmjdt* w = openWindow();
        w->Command1->click();
        QCOMPARE(prompt->texts(), QStringList({kHandOver, WindowRegistry::unavailableText()}));
        QVERIFY(WindowRegistry::isLoaded("frmjdt"));
        QVERIFY(!w->isVisible());
        // Prepared: every lesson waits in rktmp.
        QCOMPARE(folder.school().scalar("select sum(kss) from rktmp").toInt(), 11);
    }

    // Closing manual scheduling by class unloads this window at once: the
    // closing question comes then, and only then.
    void lessonsLeftWhileManualSchedulingIsOpenAskOnce() {
        TestFolder folder;
        finishedRunWithTwoLessonsLeft(folder);
        registerManualStandIns();
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // wall
        QPointer<QWidget> manual = WindowRegistry::show("frmsdpk");
        openWindow()->dnpk();
        QCOMPARE(prompt->texts(),
                 QStringList({" 二(1)班王美术1节（本班已没有空节），二(1)班赵音乐2节（本班已没有空节）：以上课没有排成功！"
                              "请调整一下上边老师的课务！", kOffer}));
        QCOMPARE(frmjdt::kg, -1);
        settleDeletes(); // unloaded windows are deleted by the event loop
        QVERIFY(!manual);
        QVERIFY(WindowRegistry::isLoaded("frmsdpk")); // shown afresh
        QVERIFY(WindowRegistry::window("frmsdpk")->isVisible());
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
    }

    void aCompleteRunUnloadsBothManualWindowsAndAsksOnce() {
        TestFolder folder;
        smallSchool(folder.school());
        Session::useSchoolDatabase();
        registerManualStandIns();
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // wall
        WindowRegistry::show("frmsdpk");
        WindowRegistry::show("Frmrsdpk");
        openWindow()->zjpk();
        QCOMPARE(prompt->texts(), QStringList({"排课成功，数据完全正确！", kOffer}));
        QVERIFY(!WindowRegistry::isLoaded("frmsdpk"));
        QVERIFY(!WindowRegistry::isLoaded("Frmrsdpk"));
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
    }

    void theHandOverWhileManualSchedulingIsOpenLoadsTheWindowAfresh() {
        TestFolder folder;
        smallSchool(folder.school());
        Session::useSchoolDatabase();
        registerManualStandIns();
        ScriptedPrompt::Scope prompt;
        prompt->answerYes(); // hand over
        prompt->answerNo();  // wall
        WindowRegistry::show("frmsdpk");
        QPointer<frmjdt> w = openWindow();
        w->Check1->setChecked(false);
        w->Option6->setChecked(true);
        w->Command1->click();
        QCOMPARE(prompt->texts(), QStringList({kHandOver, kOffer}));
        QVERIFY(WindowRegistry::window("frmsdpk")->isVisible());
        settleDeletes(); // unloaded windows are deleted by the event loop
        // Loaded again, hidden, with the choices of a fresh window.
        auto* again = qobject_cast<frmjdt*>(WindowRegistry::loaded("frmjdt"));
        QVERIFY(again);
        QVERIFY(!w);
        QVERIFY(!again->isVisible());
        QVERIFY(again->Option1->isChecked() && again->Check1->isChecked() && again->Option5->isChecked());
        QCOMPARE(frmjdt::kg, 0);
    }

    void addingClassesFromTheWindowGoesOnInTheContinueMode() {
        TestFolder folder;
        Session::setConn(Session::demoConn());
        JetDb db = folder.demo();
        const auto cells = [&db] {
            QStringList out;
            const Recordset rs = db.query("select * from bjkb order by rowid");
            for (int i = 0; i < rs.recordCount(); ++i)
                out << rs.at(i, "jsm").toString() + "|" + rs.at(i, "kcm").toString() + "|" + rs.at(i, "rom").toString();
            return out;
        };
        const QStringList before = cells();
        ScriptedPrompt::Scope prompt;
        bool continueMode = false;
        prompt->onDialog([&](QDialog*) {
            const frmjdt* w = qobject_cast<frmjdt*>(WindowRegistry::loaded("frmjdt"));
            continueMode = w && w->Option2->isChecked() && w->Bar->isVisible() &&
                           w->Label1->text() == "将为新增加的班级排课，原已排好的课表保持不变。";
            return int(QDialog::Rejected); // its close box: nothing taken over
        });
        prompt->answerNo(); // no hand-over
        prompt->answerNo(); // no wall
        frmjdt* w = openWindow();
        w->Option4->click();
        w->Command1->click();
        QVERIFY(continueMode);
        QCOMPARE(prompt->texts(), QStringList({"Frmzjbj", kHandOver, "排课成功，数据完全正确！", kOffer}));
        QCOMPARE(cells(), before); // not rebuilt
    }

    void escapeClosesWithTheQuestionButNotDuringARun() {
        ScriptedPrompt::Scope prompt;
        {
            TestFolder folder;
            smallSchool(folder.school());
            Session::useSchoolDatabase();
            prompt->answerNo();
            frmjdt* w = openWindow();
            QTest::keyClick(w, Qt::Key_Escape);
            QCOMPARE(prompt->texts(), QStringList({kOffer}));
            QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
            settleDeletes();
        }

        // A school of 60 classes takes long enough for the run to yield
        // (every 30 ms) several times.
        TestFolder folder;
        {
            JetDb db = folder.school();
            bench::makeSchool(db, {60, 5, bench::Rules::None});
        }
        Session::useSchoolDatabase();
        prompt->clear();
        prompt->answerNo();
        QPointer<frmjdt> running = openWindow();
        bool pressed = false, stayed = false;
        QTimer::singleShot(0, running, [&] {
            pressed = true;
            QTest::keyClick(running, Qt::Key_Escape);
            stayed = running && running->isVisible() && running->isRunning();
        });
        running->zjpk();
        QVERIFY(pressed);
        QVERIFY(stayed);
        QCOMPARE(prompt->texts(), QStringList({"排课成功，数据完全正确！", kOffer}));
    }

    // The repair search shows in the window as part of the run (its text, the
    // bar moving), and Esc stops it with what it found; the run's closing
    // message then tells the counts after it.
    void escapeStopsTheRepairSearch() {
        TestFolder folder;
        {
            JetDb db = folder.school();
            bench::makeTightSchool(db, 10, false);
            // A limit no timetable keeps: the search cannot end by itself before its bounds.
            db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','班级不限',1)");
        }
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // wall
        // Bounds the search never reaches, however fast the machine: only the Esc ends it.
        test::WindowSettings<frmjdt::Settings> settings("frmjdt");
        settings->repairBounds.steps = std::numeric_limits<long long>::max();
        settings->repairBounds.milliseconds = std::numeric_limits<int>::max();
        settings->repairBounds.stalledSteps = std::numeric_limits<long long>::max();
        QPointer<frmjdt> w = openWindow();
        QList<int> values;
        bool stayed = false, pressed = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, w, [&] {
            if (w->Label1->text() != kRepairText)
                return;
            values << w->Bar->value();
            // Esc once every lesson is placed (the search has written that by
            // its yield), so the run ends complete however slow the machine.
            if (!pressed && values.size() >= 3
                && folder.school().scalar("select ifnull(sum(kss),0) from rktmp").toInt() == 0) {
                pressed = true;
                QTest::keyClick(w, Qt::Key_Escape);
                stayed = w && w->isVisible() && w->isRunning();
            }
        });
        watch.start();
        w->zjpk();
        watch.stop();
        QVERIFY(values.size() >= 3);
        QVERIFY(pressed);
        QVERIFY(stayed);
        QVERIFY(values.last() > values.first());
        QCOMPARE(prompt->texts().size(), 2);
        QVERIFY(prompt->texts()[0].startsWith("排课完成，但有"));
        QCOMPARE(prompt->texts()[1], kOffer);
        JetDb db = folder.school();
        const int broken = int(lessonsBreakingRules(db).size());
        QVERIFY(prompt->texts()[0].startsWith(QString("排课完成，但有%1节课").arg(broken)));
    }
};

QTEST_MAIN(TestSchedulingWindow)
#include "test_scheduling_window.moc"
