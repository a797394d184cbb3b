// What a run says it did, against what the timetable shows before and after.
#include "tests/support/TestPrelude.h"
#include "core/Session.h"
#include "manual/HandOver.h"
#include "manual/frmsdpk.h"
#include "platform/WindowRegistry.h"
#include "postmgmt/LessonCounts.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/RunReading.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/run/frmjdt.h"
#include "tests/manual/ManualSchool.h"
#include "tests/scheduling/SchedulingFixture.h"
#include "tests/scheduling_run/RunThroughWindow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::SchedulingFixture;

namespace {
const QString kWall = "是否显示全部课表?";
const QString kManualQuestion = "数据准备完成，是否真的进行人工预排？";

// The class week as "teacher/course" by period, day by day.
QString week(SchedulingFixture& f, const QString& bjm, int days, int periods) {
    QStringList cells;
    for (int d = 1; d <= days; ++d)
        for (int p = 1; p <= periods; ++p)
            cells << f.classCell(bjm, d, p) + "/" + f.classCell(bjm, d, p, "kcm");
    return cells.join(' ');
}

} // namespace

class TestRunWords : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::registerManualTestWindows(); }
    void cleanup() { test::closeAllWindowsQuietly(); }

    // Two readings: a lesson counts once for each row that holds it (two
    // rows of one lesson at one cell are two), a lesson gone from where it
    // stood is moved, one more standing is placed; the rule breaks are those
    // now, and those the later reading adds.
    void twoReadingsMeasureWhatChanged() {
        SchedulingFixture f(1, 3);
        const QString a = "一年级(1)班";
        f.assign("张", a, "数学", 1);
        f.assign("李", a, "语文", 2);
        f.assign("王", a, "英语", 1);
        f.prepare();
        f.put(a, "张", "数学", 1, 1);
        f.put(a, "李", "语文", 1, 2);
        // An older file's doubled row: the same lesson twice at one cell.
        f.db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,zt) values ('李',?,1,2,'语文',0)", {a});
        f.db.exec("update rktmp set kss=kss-1 where jsm='李'");
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,3,'数学')", {a});
        const RunReading before = RunReading::read(f.db);
        QCOMPARE(before.standingCount(), 3);

        // 数学 moves into its banned period, one 语文 row goes, 英语 takes the first.
        f.db.exec("update bjkb set jsm='null', kcm=' ' where bjm=? and jc=1", {a});
        f.db.exec("update bjkb set jsm='张', kcm='数学' where bjm=? and jc=3", {a});
        f.db.exec("delete from bjkb where rowid=(select max(rowid) from bjkb where bjm=? and jc=2)", {a});
        f.db.exec("update bjkb set jsm='王', kcm='英语' where bjm=? and jc=1", {a});
        f.db.exec("update rktmp set kss=0 where jsm='王'");
        f.db.exec("update rktmp set kss=1 where jsm='李'");
        const RunDifference d = before.differenceTo(RunReading::read(f.db));
        QCOMPARE(d.placed, 0);
        QCOMPARE(d.left(), 1);
        QStringList moved;
        for (const StandingLesson& l : d.moved)
            moved << l.name();
        QCOMPARE(moved, QStringList({a + "星期一第1节张的数学", a + "星期一第2节李的语文"}));
        QCOMPARE(d.newRuleBreaks.size(), size_t(1));
        QCOMPARE(d.appendedTo("完成！"), "完成！另有2节原已排好的课被移动。\n被移动的课：\n" + moved.join('\n')
                                             + "\n有1节课不符合排课条件：\n" + a + " 星期一 第3节 数学（尽量不排）");
        QCOMPARE(d.appendedTo("完成！", true), "完成！另有2节原已排好的课被移动。\n被移动的课：\n" + moved.join('\n'));
        QCOMPARE(before.differenceTo(before).addition(false), QString());
    }

    // A combined class (one teacher, two classes at one period) is one
    // lesson of its teacher's day, for itself and for his other lessons: with
    // a limit of two a day, the combined 班会 and one 语文 break nothing,
    // and the run's words and the rule check agree; a third period is refused.
    void aCombinedLessonIsOneLessonOfItsTeachersDay() {
        SchedulingFixture f(1, 3);
        const QString a = "一年级(1)班", b = "一年级(2)班", c = "一年级(3)班";
        f.assign("张", a, "班会", 1);
        f.assign("张", b, "班会", 1);
        f.assign("张", a, "语文", 1);
        f.assign("张", c, "语文", 1);
        f.prepare();
        f.put(a, "张", "班会", 1, 1);
        f.put(b, "张", "班会", 1, 1);
        f.db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,zt) values ('张',?,1,1,'班会',0)", {a});
        f.put(a, "张", "语文", 1, 2);
        f.db.exec("insert into xztjjs (jsm,bjm,kss) values ('张','班级不限',2)");
        QVERIFY(lessonsBreakingRules(f.db).empty());
        QVERIFY(checktj(f.db, 1, 2, a, "张", "语文", SlotRef{1, 2}));
        QVERIFY(!checktj(f.db, 1, 3, c, "张", "语文"));
        // A per-class limit counts the combined lesson once in each of its classes.
        f.db.exec("delete from xztjjs");
        f.db.exec("insert into xztjjs (jsm,bjm,kss) values ('张','同一个班',1)");
        QCOMPARE(ruleBreakLines(lessonsBreakingRules(f.db)),
                 QStringList({a + " 星期一 第1节 班会（节数限制）", a + " 星期一 第2节 语文（节数限制）"}));
    }

    // 删除旧课表重排 › 继续 › 是: the clerk pre-places by hand in 按班手动排课
    // (the first class's 语文 and 数学, the third class's 英语 locked), then
    // 电脑继续排课. The run builds on what he placed: the second class fits
    // only where the first class's two lessons change places, and the run
    // says which two it moved.
    void aHandOverAfterANewTimetableBuildsOnThePrePlacement() {
        SchedulingFixture f(1, 2);
        const QString a = "一年级(1)班", b = "一年级(2)班", c = "一年级(3)班";
        f.assign("张老师", a, "语文", 1);
        f.assign("李老师", a, "数学", 1);
        f.assign("张老师", b, "语文", 1);
        f.assign("王老师", b, "英语", 1);
        f.assign("王老师", c, "英语", 1);
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        prompt->answerYes(); // pre-place by hand
        auto* run = WindowRegistry::get<frmjdt>("frmjdt");
        run->show();
        run->Option1->click();
        run->Command1->click();
        auto* manual = WindowRegistry::get<frmsdpk>("frmsdpk");
        QVERIFY(manual && manual->isVisible());
        manual->Check3->setChecked(false);
        const auto placeBy = [&](const QString& bjm, const QString& kcm, int period, bool locked) {
            manual->Check4->setChecked(locked);
            test::choose(manual, {bjm}, kcm);
            test::click(manual->Mg, period, 1, Qt::ControlModifier);
        };
        placeBy(a, "语文", 1, false);
        placeBy(a, "数学", 2, false);
        placeBy(c, "英语", 1, true);
        QCOMPARE(week(f, a, 1, 2), QString("张老师/语文 李老师/数学"));
        QCOMPARE(f.classCell(c, 1, 1, "zt"), QString("1"));
        QCOMPARE(prompt->texts(), QStringList({kManualQuestion, "语文已排好,请重新选择课程！", "数学已排好,请重新选择课程！",
                                               "英语已排好,请重新选择课程！"}));

        prompt->clear();
        prompt->answerYes(); // hand over
        prompt->answerNo();  // no backup
        prompt->answerNo();  // no wall
        manual->Command1->click();
        QVERIFY(QTest::qWaitFor([] { return !HandOverBusy(); }, 60000));
        QCOMPARE(prompt->texts().value(2), "排课成功，数据完全正确！另有2节原已排好的课被移动。\n被移动的课：\n" + a
                                               + "星期一第1节张老师的语文\n" + a + "星期一第2节李老师的数学");
        QCOMPARE(week(f, a, 1, 2), QString("李老师/数学 张老师/语文"));
        QCOMPARE(week(f, b, 1, 2), QString("张老师/语文 王老师/英语"));
    }

    // A school of three periods with a ban 一年级(8)班 already breaks (its
    // 体育 in the first period) and a class that has one free period once
    // its reserved period and its empty lesson count. Rescheduled, that
    // class's second lesson fits nowhere: the run keeps every other class's
    // lessons where they stood and names what it left, why, and the ban
    // still broken, instead of advising a new run.
    void aResetThatCannotFinishKeepsTheOtherClasses() {
        SchedulingFixture f(1, 3);
        const QString a = "一年级(1)班", x = "一年级(8)班";
        f.assign("周老师", a, "语文", 1);
        f.assign("吴老师", a, "数学", 1);
        f.assign("赵老师", x, "体育", 1);
        f.assign("钱老师", x, "美术", 1);
        f.assign("孙老师", x, "音乐", 1);
        f.prepare();
        f.put(a, "周老师", "语文", 1, 1);
        f.db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and jc=2", {a}); // an empty lesson
        f.db.exec("update bjkb set zt=1 where bjm=? and jc=3", {a});                  // a reserved period
        f.put(x, "赵老师", "体育", 1, 1);
        f.put(x, "钱老师", "美术", 1, 2);
        f.put(x, "孙老师", "音乐", 1, 3);
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,1,'体育')", {x});
        Session::useSchoolDatabase();
        const QString xWeek = week(f, x, 1, 3);

        const QStringList said = test::runThroughWindow(3, {a});
        QCOMPARE(said.size(), 4);
        QCOMPARE(said.value(0), QString("Frmsc"));
        // One of its two lessons took the free period; the other waits.
        const QString left = a + f.db.scalar("select jsm||kcm from rktmp where kss>0").toString() + "1节（本班已没有空节）";
        const QString tail = "：以上课没有排成功！请调整一下上边老师的课务！\n有1节课不符合排课条件：\n"
                             "一年级(8)班 星期一 第1节 体育（尽量不排）";
        QVERIFY2(said.value(2) == " " + left + tail || said.value(2) == "排课不成功，" + left + tail,
                 qPrintable(said.value(2)));
        QCOMPARE(week(f, x, 1, 3), xWeek);
        QCOMPARE(f.classCell(a, 1, 2, "kcm") + f.classCell(a, 1, 3, "zt"), QString("空课1"));
    }

    // A class added beside bans (保留原课表增加班级): its 语文 may stand
    // only in the first period, where its teacher teaches the kept class, so
    // it goes against the ban; its 数学 fits nowhere, its teacher teaching at
    // each free period. The message names both, without the stray "，：",
    // and 结果检查 lists the break too.
    void aClassAddedBesideBansNamesEveryBreak() {
        SchedulingFixture f(1, 3);
        const QString k = "一年级(1)班", k2 = "一年级(2)班", n = "一年级(20)班";
        f.assign("张老师", k, "语文", 1);
        f.assign("李老师", k, "数学", 2);
        f.assign("李老师", k2, "数学", 1);
        f.prepare();
        f.put(k, "张老师", "语文", 1, 1);
        f.put(k, "李老师", "数学", 1, 2);
        f.put(k, "李老师", "数学", 1, 3);
        f.put(k2, "李老师", "数学", 1, 1);
        for (int p : {2, 3})
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,?,'语文')", {p});
        f.assign("张老师", n, "语文", 1);
        f.assign("李老师", n, "数学", 1);
        // Their lessons wait, as the assignment editors write them.
        f.db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('张老师',?,'语文',1), ('李老师',?,'数学',1)", {n, n});
        Session::useSchoolDatabase();
        const QString kWeek = week(f, k, 1, 3);

        const QStringList said = test::runThroughWindow(4);
        QCOMPARE(said.value(0), QString("Frmzjbj"));
        const int at = f.db.scalar("select jc from bjkb where bjm=? and kcm='语文'", {n}).toInt();
        const QString breakLine = QString("一年级(20)班 星期一 第%1节 语文（尽量不排）").arg(at);
        const QString listed = "一年级(20)班李老师数学1节（老师在本班每个空节都有课）：以上课没有排成功！"
                               "请调整一下上边老师的课务！\n有1节课不符合排课条件：\n" + breakLine;
        QVERIFY2(said.value(2) == " " + listed || said.value(2) == "排课不成功，" + listed, qPrintable(said.value(2)));
        QCOMPARE(week(f, k, 1, 3), kWeek);
        QVERIFY(CheckLessonCounts(f.db, CountView::Classes).closingText(CountView::Classes)
                    .endsWith("\n有1节课不符合排课条件：\n" + breakLine));
    }
};

QTEST_MAIN(TestRunWords)
#include "test_run_words.moc"
