#include "tests/support/TestPrelude.h"
#include "bench/BenchSchool.h"
#include "bench/EnglishNames.h"
#include "core/NameForms.h"
#include "core/Session.h"
#include "manual/HandOver.h"
#include "manual/frmsdpk.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "postmgmt/LessonCounts.h"
#include "postmgmt/PostmgmtWindows.h"
#include "postmgmt/frmkc.h"
#include "reports/ReportNames.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/SlotTables.h"
#include "scheduling/run/ClassResetDialog.h"
#include "scheduling/run/frmjdt.h"
#include "scheduling/rules/RuleWindows.h"
#include "tests/support/MarkedSchool.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/scheduling/SchedulingFixture.h"
#include "tests/scheduling_run/RunThroughWindow.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WindowFit.h"
#include "tests/support/WindowSettings.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
const QString kWall = "是否显示全部课表?";
using Cells = QMap<QString, QString>; // "class/day/period" -> "teacher/course"

Cells classCells(JetDb db, const QString& except = {}, const QString& except2 = {}) {
    Cells out;
    const Recordset rs = db.query("select * from bjkb order by bjm,xq,jc");
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString bjm = rs.at(i, "bjm").toString();
        if (bjm == except || bjm == except2)
            continue;
        out[QString("%1/%2/%3").arg(bjm, rs.at(i, "xq").toString(), rs.at(i, "jc").toString())] =
            rs.at(i, "jsm").toString() + "/" + rs.at(i, "kcm").toString();
    }
    return out;
}

// Runs the placement on what rktmp holds, as the mode "排课未成功继续排" does.
void runContinueMode(ScriptedPrompt& prompt) {
    prompt.answerNo(); // no hand-over
    prompt.answerNo(); // no wall
    auto* w = WindowRegistry::get<frmjdt>("frmjdt");
    w->show();
    w->Option2->click();
    w->Command1->click();
}

// Clicks an entry of a list as the mouse does.
void clickEntry(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// The locked lessons of both tables, each as its table, class, slot, teacher and course.
QStringList lockedLessons(JetDb& db) {
    return db.query("select 'bjkb '||bjm||' '||xq||' '||jc||' '||jsm||' '||kcm from bjkb where jsm<>'null' and zt=1"
                    " union all select 'jskb '||bjm||' '||xq||' '||jc||' '||jsm||' '||kcm from jskb"
                    " where bjm<>'null' and zt=1 order by 1").columnTexts();
}

// Every row of both timetables and of the lessons left, as text.
QStringList timetableDump(JetDb& db) {
    return db.query("select bjm||' '||xq||' '||jc||' '||jsm||' '||kcm||' '||ifnull(zt,'') from bjkb order by 1").columnTexts()
           + db.query("select jsm||' '||xq||' '||jc||' '||bjm||' '||kcm||' '||ifnull(zt,'') from jskb order by 1")
                 .columnTexts()
           + db.query("select bjm||' '||jsm||' '||kcm||' '||kss from rktmp order by 1").columnTexts();
}

void selectAndAdd(ClassResetDialog* d, int row) {
    d->List2->setCurrentRow(row);
    d->Command2->click();
}

// The classes the reschedule chooser offers; with `reset`, those chosen and confirmed.
QStringList chooseForRescheduling(const QStringList& reset = {}) {
    ScriptedPrompt::Scope prompt;
    QStringList offered;
    prompt->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<ClassResetDialog*>(dlg);
        offered = test::listTexts(d->List2);
        for (const QString& c : reset)
            selectAndAdd(d, offered.indexOf(c));
        if (!reset.isEmpty())
            d->Command1->click();
        return int(reset.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    });
    WindowRegistry::showModal("Frmsc");
    WindowRegistry::unload("Frmsc"); // the next showing loads afresh, as after a real close
    return offered;
}

// 手动预排 › 删除部分班级重排 › 继续 › the classes › 确定 › 否 (no hand-over),
// and 否 to the wall at the end; answers what the run said.
QStringList rescheduleThroughWindow(const QStringList& classes) { return test::runThroughWindow(3, classes); }
} // namespace

class TestClassReset : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerPostmgmtWindows();
        registerSchedulingWindows();
        registerManualWindows();
        registerRuleWindows();
    }
    void cleanup() {
        test::closeAllWindowsQuietly();
    }

    void reschedulingTwoClassesKeepsEveryOtherClass() {
        TestFolder folder; // the demonstration school, fully scheduled
        JetDb db = folder.demo();
        const Cells before = classCells(db);
        QString a, b;
        ScriptedPrompt::Scope prompt;
        prompt->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            a = d->List2->item(2)->text();
            b = d->List2->item(7)->text();
            selectAndAdd(d, 2);
            selectAndAdd(d, 7);
            selectAndAdd(d, 2); // already chosen
            d->Command1->click();
            return int(QDialog::Accepted);
        });
        WindowRegistry::showModal("Frmsc");
        QCOMPARE(prompt->texts(), QStringList({"Frmsc", a + "已添加！"}));
        // The two classes are free, their lessons back in rktmp as assigned.
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm in (?,?) and (jsm<>'null' or kcm<>' ')", {a, b}).toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from jskb where bjm in (?,?)", {a, b}).toInt(), 0);
        QCOMPARE(db.scalar("select sum(kss) from rktmp where bjm in (?,?)", {a, b}).toInt(),
                 db.scalar("select sum(kss) from rkqk where bjm in (?,?)", {a, b}).toInt());
        QCOMPARE(db.scalar("select count(*) from rktmp r join rkqk k on r.Id=k.Id and r.kss=k.kss where r.bjm in (?,?) and r.zy is null",
                           {a, b}).toInt(),
                 db.scalar("select count(*) from rkqk where bjm in (?,?)", {a, b}).toInt());

        prompt->clear();
        runContinueMode(*prompt);
        QCOMPARE(prompt->texts(), QStringList({"数据准备完成，是否真的进行人工预排？", "排课成功，数据完全正确！", "是否显示全部课表?"}));
        QCOMPARE(db.scalar("select sum(kss) from rktmp").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm in (?,?) and jsm<>'null'", {a, b}).toInt(),
                 db.scalar("select sum(kss) from rkqk where bjm in (?,?)", {a, b}).toInt());
        // Every other class keeps its cells.
        Cells others = before;
        others.removeIf([&](auto it) { return it.key().startsWith(a + "/") || it.key().startsWith(b + "/"); });
        QCOMPARE(classCells(db, a, b), others);
    }

    // Classes named with up to 32 characters: both lists of 删除课表 show
    // every name whole, wrapped onto more lines, with nothing to scroll sideways.
    void theChooserWrapsLongClassNames() {
        TestFolder folder;
        JetDb db = folder.demo();
        bench::useLongClassNames(db);
        QStringList faults;
        QString longest;
        ScriptedPrompt::Scope prompt;
        prompt->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return int(QDialog::Rejected);
            const QStringList names = test::listTexts(d->List2);
            for (const QString& name : names)
                if (name.size() > longest.size())
                    longest = name;
            selectAndAdd(d, int(names.indexOf(longest)));
            const auto shown = [d] {
                QStringList cut = test::cutEntries(d, {});
                for (const QListWidget* list : {d->List2, d->List3})
                    if (list->horizontalScrollBar()->isVisible())
                        cut << list->objectName() + " scrolls sideways";
                return cut;
            };
            (void)QTest::qWaitFor([&] { return shown().isEmpty(); }, 2000);
            faults = shown();
            return int(QDialog::Rejected);
        });
        WindowRegistry::showModal("Frmsc");
        QCOMPARE(longest.size(), 32);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // The clerk locks a lesson of the class (排后管理, CTRL and a click), one
    // of another class and two free periods of the class, then reschedules
    // the class. Before anything is written he is asked about the lesson
    // lock: 否 changes nothing and keeps the choice open; 是 frees the locked
    // lesson with its lock on both tables. The run locks none of the lessons
    // it places, leaves the two reserved periods free and locked, and the
    // other class keeps its lock.
    void aClassResetAsksForItsLessonLocksAndKeepsTheReservedPeriods() {
        TestFolder folder;
        JetDb db = folder.demo();
        ScriptedPrompt::Scope prompt;
        auto* kc = WindowRegistry::get<frmkc>("frmkc");
        kc->show();
        const QString reset = kc->List1->item(3)->text(), other = kc->List1->item(5)->text();
        const auto ctrlClick = [&](int day, int period) {
            QTest::mouseClick(kc->Mg->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              test::cellCentre(kc->Mg, period, day));
        };
        const auto lockAt = [&](int row, const QString& cls) {
            clickEntry(kc->List1, row);
            QCOMPARE(kc->Label1->text().endsWith(cls + "课程表"), true);
            ctrlClick(1, 2);
            const QString teacher = db.scalar("select jsm from bjkb where bjm=? and xq=1 and jc=2", {cls}).toString();
            QVERIFY(prompt->lastText().startsWith(teacher + "老师在" + cls + "的这一节"));
            QCOMPARE(db.scalar("select zt from jskb where jsm=? and xq=1 and jc=2", {teacher}).toInt(), 1);
        };
        lockAt(5, other);
        lockAt(3, reset);
        const Recordset free = db.query("select xq,jc from bjkb where bjm=? and jsm='null' order by xq,jc", {reset});
        QVERIFY(free.recordCount() >= 2);
        QStringList reserved;
        for (int i : {0, free.recordCount() - 1}) {
            const int day = free.at(i, "xq").toInt(), period = free.at(i, "jc").toInt();
            ctrlClick(day, period);
            QCOMPARE(db.scalar("select zt from bjkb where bjm=? and xq=? and jc=?", {reset, day, period}).toInt(), 1);
            reserved << QString("%1/%2").arg(day).arg(period);
        }
        (void)prompt->texts();
        const auto reservedCells = [&] {
            return db.query("select xq||'/'||jc from bjkb where bjm=? and jsm='null' and kcm=' ' and zt=1 order by xq,jc",
                            {reset}).columnTexts();
        };
        QCOMPARE(reservedCells(), reserved);
        const QStringList locked = lockedLessons(db);
        QVERIFY(locked.size() >= 4);
        QVERIFY(kc->close());

        // The lock is named as the clerk set it, then counted.
        const QVariantList lock = db.query("select jsm, kcm from bjkb where bjm=? and xq=1 and jc=2", {reset}).row(0);
        const QString question = reset + "星期一第2节锁定的" + lock[0].toString() + "的" + lock[1].toString() + "\n"
                                 + reset + "有1节锁定的课，重排后不再锁定。是否继续？";
        const auto dump = [&] { return timetableDump(db); };
        const QStringList before = dump();
        prompt->clear();
        QStringList askedAfterNo;
        bool keptOpen = false;
        QStringList dumpAfterNo;
        auto* run = WindowRegistry::get<frmjdt>("frmjdt");
        QString runSays;
        prompt->onDialog([&](QDialog* dlg) {
            runSays = run->Label1->text(); // what the window says the run will do, not that the last one failed
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            clickEntry(d->List2, int(test::listTexts(d->List2).indexOf(reset)));
            d->Command2->click();
            d->Command1->click(); // 否
            askedAfterNo = prompt->texts();
            dumpAfterNo = dump();
            keptOpen = d->result() == 0 && test::listTexts(d->List3) == QStringList{reset};
            d->Command1->click(); // 是
            return d->result();
        });
        prompt->answerNo();  // keep the locks: nothing happens
        prompt->answerYes(); // reset after all
        prompt->answerNo();  // no manual placement first: the run places the class
        prompt->answerNo();  // no wall
        run->show();
        run->Option3->click();
        run->Command1->click();
        QCOMPARE(runSays, QString("将为删除了课表的班级重新排课，其他班级的课表保持不变。"));
        QCOMPARE(askedAfterNo, QStringList({"Frmsc", question}));
        QVERIFY(keptOpen);
        QCOMPARE(dumpAfterNo, before);
        QCOMPARE(prompt->texts(), QStringList({"Frmsc", question, question, "数据准备完成，是否真的进行人工预排？",
                                               "排课成功，数据完全正确！", "是否显示全部课表?"}));
        QCOMPARE(reservedCells(), reserved);
        QCOMPARE(db.scalar("select count(*) from jskb where bjm='null' and zt=1").toInt(), 0);
        QStringList kept = locked;
        kept.removeIf([&](const QString& l) { return l.section(' ', 1, 1) == reset; });
        QCOMPARE(kept.size(), locked.size() - 2);
        QCOMPARE(lockedLessons(db), kept);
    }

    // The marked demonstration school's 李国庆 teaches 班会 to 初一(3)班 and
    // 初一(5)班 at once. A reset of 初一(5)班 names the combined class before
    // anything is written; 否 changes nothing and keeps the choice open.
    void aClassResetNamesTheCombinedClassItParts() {
        test::MarkedSchool school{test::MarkedSchool::Demonstration};
        JetDb db = school.db();
        const auto dump = [&] { return timetableDump(db); };
        const QStringList before = dump();
        ScriptedPrompt::Scope prompt;
        QStringList asked, afterNo;
        bool keptOpen = false;
        prompt->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            selectAndAdd(d, int(test::listTexts(d->List2).indexOf("初一(5)班")));
            d->Command1->click(); // 否
            asked = prompt->texts();
            afterNo = dump();
            keptOpen = d->result() == 0 && test::listTexts(d->List3) == QStringList{"初一(5)班"};
            return int(QDialog::Rejected);
        });
        prompt->answerNo();
        WindowRegistry::showModal("Frmsc");
        WindowRegistry::unload("Frmsc");
        QCOMPARE(asked, QStringList({"Frmsc", "李国庆老师星期三第8节的班会是初一(3)班、初一(5)班的合班课，重排后不再合班。\n是否继续？"}));
        QVERIFY(keptOpen);
        QCOMPARE(afterNo, before);
    }

    // The class list and the assignments spell the combined class's second
    // class "初一E班", the class timetable "初一e班": the database reads one
    // class, whose reset parts the combined class and names it first.
    void aClassResetNamesTheCombinedClassItPartsUnderAnotherLetterCase() {
        test::MarkedSchool school{test::MarkedSchool::Demonstration};
        JetDb db = school.db();
        QCOMPARE(NameForms::renameClass(db, "初一(5)班", "初一E班"), std::nullopt);
        db.exec("update bjkb set bjm='初一e班' where bjm='初一E班'");
        ScriptedPrompt::Scope prompt;
        QStringList asked;
        prompt->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            selectAndAdd(d, int(test::listTexts(d->List2).indexOf("初一E班")));
            d->Command1->click(); // 否
            asked = prompt->texts();
            return int(QDialog::Rejected);
        });
        prompt->answerNo();
        WindowRegistry::showModal("Frmsc");
        WindowRegistry::unload("Frmsc");
        QCOMPARE(asked, QStringList({"Frmsc", "李国庆老师星期三第8节的班会是初一(3)班、初一e班的合班课，重排后不再合班。\n是否继续？"}));
    }

    // Rescheduling two classes puts their rows last in rktmp; every list a
    // person picks from still shows each grade once and the classes by name,
    // numbers by value.
    void aPartialRescheduleKeepsEachGradeOnceAndTheClassesInNameOrder() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('学校',2,2,0,0)");
        db.exec("insert into jsgl (jsm) values ('张')");
        for (const char* c : {"初一(1)班", "初一(2)班", "初一(10)班", "初二(1)班"}) {
            db.exec("insert into bjgl (bjm) values (?)", {c});
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张',?,'语文',1)", {c});
        }
        RunProgress quiet;
        SlotTables::PrepareSlots(db, quiet, 1);
        Session::useSchoolDatabase();
        const QStringList byName{"初一(1)班", "初一(2)班", "初一(10)班", "初二(1)班"};
        const QStringList grades{"初一年级", "初二年级"};

        QCOMPARE(chooseForRescheduling({"初一(1)班", "初一(2)班"}), byName);
        QCOMPARE(db.query("select bjm from rktmp group by bjm order by min(rowid)").columnTexts(),
                 QStringList({"初一(10)班", "初二(1)班", "初一(1)班", "初一(2)班"}));
        QCOMPARE(chooseForRescheduling(), byName);

        auto* manual = WindowRegistry::get<frmsdpk>("frmsdpk");
        QCOMPARE(test::listTexts(manual->List2), byName);
        QCOMPARE(test::listTexts(manual->List4), grades);
        QCOMPARE(test::listTexts(manual->List6), grades);

        ScriptedPrompt::Scope prompt;
        QStringList editorGrades, editorClasses;
        prompt->onDialog([&](QDialog* d) {
            editorGrades = test::listTexts(d->findChild<QListWidget*>("List1"));
            editorClasses = test::listTexts(d->findChild<QListWidget*>("List2"));
            return int(QDialog::Rejected);
        });
        manual->Command8->click(); // 设置约束条件
        QCOMPARE(editorGrades, grades);
        QCOMPARE(editorClasses, QStringList{"全选"} + byName);

        // 班级课表 and 结果检查 list the classes the same way.
        QCOMPARE(ReportNames::FilteredNames(db, NameKind::Class, ReportNames::kAllGrades, QDate::currentDate()), byName);
        QCOMPARE(ReportNames::GradeEntries(db).mid(2), QStringList({"初一", "初二"}));
        QCOMPARE(CheckLessonCounts(db, CountView::Classes).names, byName);
    }

    // A generated school scheduled whole, then classes rescheduled: the run
    // places their lessons around the others, whose every cell stays.
    void reschedulingLeavesTheOtherClassesAlone_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<QStringList>("reset");
        QTest::newRow("one class, many bans") << int(bench::Rules::Many) << QStringList{"7年级(5)班"};
        QTest::newRow("three classes") << int(bench::Rules::Few)
                                       << QStringList{"8年级(10)班", "8年级(11)班", "8年级(12)班"};
    }
    void reschedulingLeavesTheOtherClassesAlone() {
        QFETCH(int, rules);
        QFETCH(QStringList, reset);
        TestFolder folder;
        JetDb db = folder.school();
        // The whole run and the rescheduling end their searches by their step
        // bounds, however busy the machine, so the timetables are the same every time.
        RepairBounds bounds;
        bounds.milliseconds = std::numeric_limits<int>::max();
        bench::makeSchool(db, bench::SchoolPlan{19, 5, bench::Rules(rules)});
        {
            RunProgress quiet;
            SchedulerRun whole(db, quiet, {}, bounds);
            whole.prepare(12345);
            QCOMPARE(whole.dnpk().kind, RunOutcome::Complete);
        }
        Session::useSchoolDatabase();
        test::WindowSettings<frmjdt::Settings> settings("frmjdt");
        settings->repairBounds = bounds;
        const Cells before = classCells(db);

        QCOMPARE(rescheduleThroughWindow(reset),
                 QStringList({"Frmsc", "数据准备完成，是否真的进行人工预排？", "排课成功，数据完全正确！", kWall}));
        QCOMPARE(db.scalar("select sum(kss) from rktmp").toInt(), 0);
        const Cells after = classCells(db);
        QStringList changed;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!reset.contains(it.key().section('/', 0, 0)) && after.value(it.key()) != it.value())
                changed << it.key() + ": " + it.value() + " -> " + after.value(it.key());
        QCOMPARE(changed, QStringList());
    }

    // Two periods; the second class needs its English teacher in the second
    // (he teaches a locked lesson in the first) and its Chinese teacher in
    // the first, where he teaches the first class. Only moving that class's
    // two lessons lets every lesson in, and the run says so; with them
    // locked, one lesson is left. Rescheduled, or continued by 电脑继续排课
    // with its English lesson in place. Where the first class's Chinese may
    // not stand in the second period, its lessons stay and one lesson waits.
    void runsMoveOtherClassesOnlyWhereTheyMustAndSaySo_data() {
        QTest::addColumn<bool>("reschedule");
        QTest::addColumn<bool>("othersLocked");
        QTest::addColumn<bool>("banned");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("firstClassWeek");
        const QString moved = "排课成功，数据完全正确！另有2节原已排好的课被移动。\n被移动的课：\n"
                              "一年级(1)班星期一第1节张老师的语文\n一年级(1)班星期一第2节李老师的数学";
        const QStringList reset{"Frmsc", "数据准备完成，是否真的进行人工预排？"};
        const QString kEnglishLeft = " 一年级(2)班王老师英语1节（老师在本班每个空节都有课）：以上课没有排成功！"
                                     "请调整一下上边老师的课务！";
        QTest::newRow("rescheduled") << true << false << false << reset + QStringList{moved, kWall} << "李老师张老师";
        QTest::newRow("rescheduled, others locked")
            << true << true << false
            << reset + QStringList{kEnglishLeft, kWall}
            << "张老师李老师";
        QTest::newRow("rescheduled, the other class's move banned")
            << true << false << true
            << reset + QStringList{kEnglishLeft, kWall}
            << "张老师李老师";
        QTest::newRow("电脑继续排课") << false << false << false
                                  << QStringList{"尽量多用电脑辅助排课才能排出自己满意的课表。是否真的让电脑继续排课？",
                                                 "是否需要对刚才排成功的课进行备份？", moved, kWall}
                                  << "李老师张老师";
    }
    void runsMoveOtherClassesOnlyWhereTheyMustAndSaySo() {
        QFETCH(bool, reschedule);
        QFETCH(bool, othersLocked);
        QFETCH(bool, banned);
        QFETCH(QStringList, said);
        QFETCH(QString, firstClassWeek);
        test::SchedulingFixture f(1, 2);
        const QString a = "一年级(1)班", b = "一年级(2)班", c = "一年级(3)班";
        f.assign("张老师", a, "语文", 1);
        f.assign("李老师", a, "数学", 1);
        f.assign("张老师", b, "语文", 1);
        f.assign("王老师", b, "英语", 1);
        f.assign("王老师", c, "英语", 1);
        f.prepare();
        f.put(a, "张老师", "语文", 1, 1, othersLocked);
        f.put(a, "李老师", "数学", 1, 2, othersLocked);
        f.put(b, "王老师", "英语", 1, 2);
        f.put(c, "王老师", "英语", 1, 1, true);
        if (banned)
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,2,'语文')", {a});
        Session::useSchoolDatabase();

        if (reschedule) {
            QCOMPARE(rescheduleThroughWindow({b}), said);
        } else {
            ScriptedPrompt::Scope prompt;
            prompt->answerYes(); // hand over
            prompt->answerNo();  // no backup
            prompt->answerNo();  // no wall
            auto* manual = WindowRegistry::get<frmsdpk>("frmsdpk");
            manual->show();
            manual->Command1->click();
            QVERIFY(QTest::qWaitFor([] { return !HandOverBusy(); }, 60000));
            QCOMPARE(prompt->texts(), said);
        }
        QCOMPARE(f.classCell(a, 1, 1) + f.classCell(a, 1, 2), firstClassWeek);
        QCOMPARE(f.classCell(c, 1, 1), QString("王老师"));
        QCOMPARE(f.db.scalar("select sum(kss) from rktmp").toInt(), othersLocked || banned ? 1 : 0);
        if (!othersLocked && !banned)
            QCOMPARE(f.classCell(b, 1, 1) + f.classCell(b, 1, 2), QString("张老师王老师"));
    }

    void theChooserAsksForASelectionAndConfirmingNothingStillBuildsGrids() {
        TestFolder folder;
        JetDb db = folder.demo();
        // A teacher with lessons to place and no timetable rows.
        db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('新老师','初一(1)班','书法',1)");
        ScriptedPrompt::Scope prompt;
        prompt->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            d->Command2->click(); // nothing selected
            d->Command4->click(); // nothing selected in the target
            d->Command3->click(); // all
            if (d->List3->count() != d->List2->count())
                return -2;
            d->Command5->click(); // none again
            d->Command1->click();
            return int(QDialog::Accepted);
        });
        QCOMPARE(WindowRegistry::showModal("Frmsc"), int(QDialog::Accepted));
        QCOMPARE(prompt->texts(), QStringList({"Frmsc", "请选择要删除课表的班级！", "请选择不想删除课表的班级！"}));
        QCOMPARE(prompt->shown()[1].title, QString("友情提示"));
        QCOMPARE(db.scalar("select count(*) from jskb where jsm='新老师' and bjm='null' and kcm=' ' and zt=0").toInt(), 40);
    }

    void choosersListClassesInNameOrder() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('学校',5,4,0,0)");
        const QStringList classes = {"二年级(2)班", "一年级(10)班", "七年级(1)班", "一年级(1)班", "三年级(11)班"};
        db.exec("insert into jsgl (jsm) values ('张')");
        for (const QString& c : classes) {
            db.exec("insert into bjgl (bjm) values (?)", {c});
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张',?,'语文',1)", {c});
        }
        db.exec("insert into rktmp (jsm,bjm,kcm,kss) select jsm,bjm,kcm,kss from rkqk order by rowid");
        db.exec("create index ix_bjm on rktmp (bjm)"); // an index must not decide the order
        db.exec("create index ix_rkqk_bjm on rkqk (bjm)");
        Session::useSchoolDatabase();
        for (const char* name : {"Frmsc", "Frmzjbj"}) {
            ScriptedPrompt::Scope prompt;
            QStringList listed;
            prompt->onDialog([&](QDialog* dlg) {
                auto* d = qobject_cast<ClassResetDialog*>(dlg);
                for (int i = 0; i < d->List2->count(); ++i)
                    listed << d->List2->item(i)->text();
                return int(QDialog::Rejected);
            });
            WindowRegistry::showModal(name);
            // Grades and class numbers by value, whatever the order entered.
            QCOMPARE(listed, QStringList({"一年级(1)班", "一年级(10)班", "二年级(2)班", "三年级(11)班", "七年级(1)班"}));
        }
    }

    void addingAClassKeepsEveryExistingCell() {
        TestFolder folder;
        JetDb db = folder.demo();
        const Cells before = classCells(db);
        const QString added = "初三(7)班";
        // The new class shares its head teacher with the kept classes; its other teachers are new.
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) select '新'||jsm,?,kcm,kss from rkqk where bjm='初三(6)班' and kcm not in ('化学','班会') order by Id", {added});
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) select jsm,?,kcm,kss from rkqk where bjm='初三(6)班' and kcm='班会'", {added});
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('新老师',?,'化学',3)", {added});
        // Listed, as the editors list what they assign: a run refuses names no list holds.
        db.exec("insert into jsgl (jsm) select distinct jsm from rkqk where jsm not in (select jsm from jsgl)");
        db.exec("insert into bjgl (bjm) values (?)", {added});
        ScriptedPrompt::Scope prompt;
        prompt->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            if (d->List3->count() != 1 || d->List3->item(0)->text() != added || d->List2->count() != 18 ||
                d->Command2->isVisibleTo(d))
                return -2;
            d->Command1->click();
            return int(QDialog::Accepted);
        });
        QCOMPARE(WindowRegistry::showModal("Frmzjbj"), int(QDialog::Accepted));
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and jsm='null' and kcm=' ' and rom is null and zt=0", {added}).toInt(), 40);
        QCOMPARE(db.scalar("select count(*) from jskb where jsm='新老师' and kcm=' ' and zt=0").toInt(), 40);
        QCOMPARE(db.scalar("select count(*) from rktmp where bjm=? and zy is null", {added}).toInt(),
                 db.scalar("select count(*) from rkqk where bjm=?", {added}).toInt());

        prompt->clear();
        runContinueMode(*prompt);
        QCOMPARE(prompt->texts().value(1), QString("排课成功，数据完全正确！"));
        QCOMPARE(classCells(db, added), before);
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and jsm<>'null'", {added}).toInt(),
                 db.scalar("select sum(kss) from rkqk where bjm=?", {added}).toInt());
    }
};

QTEST_MAIN(TestClassReset)
#include "test_class_reset.moc"
