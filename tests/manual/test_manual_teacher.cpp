#include "tests/support/TestPrelude.h"
#include "core/Session.h"
#include "manual/Frmrsdpk.h"
#include "manual/HandOver.h"
#include "manual/TeacherPlacement.h"
#include "manual/frmsdpk.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "scheduling/run/frmjdt.h"
#include "scheduling/rules/RuleWindows.h"
#include "tests/manual/ManualSchool.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using namespace orv::test;

namespace {
QString teacherCell(JetDb db, const QString& jsm, int xq, int jc, const char* field = "bjm") {
    return db.scalar(QStringLiteral("select %1 from jskb where jsm=? and xq=? and jc=?").arg(field), {jsm, xq, jc})
        .toString();
}
Frmrsdpk* openByTeacher() {
    auto* w = WindowRegistry::get<Frmrsdpk>("Frmrsdpk");
    w->show();
    return w;
}
void chooseTeachers(Frmrsdpk* w, const QStringList& teachers, const QString& course) {
    w->List3->clear();
    w->List3->addItems(teachers);
    w->Combo1->setCurrentText(course);
}
// Waits until the queued hand-over has run.
void settle() { QVERIFY(QTest::qWaitFor([] { return !HandOverBusy(); }, 10000)); }
} // namespace

class TestManualTeacher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerManualTestWindows(); }
    void cleanup() {
        test::closeAllWindowsQuietly();
        frmjdt::kg = 0;
    }

    void placementsWithoutAWindow() {
        SmallSchool small;
        JetDb db = small.db;
        // 李 teaches 数学 with 3 left in 一(1)班 and 1 in 一(2)班: the 3 first.
        QCOMPARE(FindClassForTeacherCourse(db, "李", "数学"), A1);
        QCOMPARE(FindClassForTeacherCourse(db, "李", "英语"), QString());
        QCOMPARE(PlaceLessonForTeacher(db, "李", A1, "数学", 1, 1, true), TeacherPlacement::Placed);
        QCOMPARE(left(db, A1, "数学"), 2);
        QCOMPARE(cell(db, A1, 1, 1), QString("李"));
        QCOMPARE(teacherCell(db, "李", 1, 1), A1);
        QCOMPARE(teacherCell(db, "李", 1, 1, "zt").toInt(), 1);
        // The class cell is taken now: 张 fails there, nothing written.
        QCOMPARE(PlaceLessonForTeacher(db, "张", A1, "语文", 1, 1, false), TeacherPlacement::Taken);
        QCOMPARE(left(db, A1, "语文"), 2);
        QCOMPARE(teacherCell(db, "张", 1, 1), QString("null"));
        db.exec("update rktmp set kss=0 where bjm=? and kcm='数学'", {A2});
        QCOMPARE(PlaceLessonForTeacher(db, "李", A2, "数学", 1, 2, false), TeacherPlacement::NothingLeft);
        // Ties go by the order the rows came in.
        db.exec("update rktmp set kss=2 where kcm='语文'");
        QCOMPARE(FindClassForTeacherCourse(db, "张", "语文"), A1);

        // A teacher's empty lesson: class empty, locked, course kept; bjkb and rktmp unchanged.
        db.exec("update jskb set kcm='x' where jsm='王' and xq=2 and jc=3");
        QVERIFY(SetTeacherEmptyLesson(db, "王", 2, 3));
        QCOMPARE(teacherCell(db, "王", 2, 3), QString(""));
        QCOMPARE(teacherCell(db, "王", 2, 3, "zt").toInt(), 1);
        QCOMPARE(teacherCell(db, "王", 2, 3, "kcm"), QString("x"));
        QCOMPARE(left(db, B1, "英语"), 1);
        QVERIFY(!SetTeacherEmptyLesson(db, "王", 2, 3));
        QVERIFY(!SetTeacherEmptyLesson(db, "王'%_", 1, 1)); // no rows

        QCOMPARE(TeachersWithLessonsLeft(db, {"张", "李", "王", "O'_%"}, "英语", "空课"), QStringList({"王"}));
        QCOMPARE(TeachersWithLessonsLeft(db, {"张", "O'_%"}, "空课", "空课"), QStringList({"张", "O'_%"}));
    }

    void loading() {
        SmallSchool small;
        JetDb db = small.db;
        Frmrsdpk* w = openByTeacher();
        QCOMPARE(w->Combo1->itemText(0), QString("空课"));
        QCOMPARE(w->Combo1->currentText(), QString("语文"));
        QCOMPARE(w->Combo2->currentText(), QString("1"));
        QCOMPARE(w->Combo3->currentText(), QString("1"));
        QCOMPARE(w->List2->count(), 3);
        // Teachers by pinyin.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->List2->item(i)->text(), QStringList({"李", "王", "张"}).at(i));
        QCOMPARE(w->List3->count(), 0);
        QCOMPARE(db.scalar("select kkks from kktmp where jsm='张'").toInt(), 5);
        QCOMPARE(w->Command6->text(), QString("保存结果退出"));
        QVERIFY(w->Check3->isChecked() && w->Check2->isChecked() && !w->Check1->isChecked());
    }

    void addAllAndItsMessages() {
        SmallSchool small;
        JetDb db = small.db;
        Frmrsdpk* w = openByTeacher();
        ScriptedPrompt::Scope prompt;
        w->Combo1->setCurrentText("数学");
        w->Command3->click();
        QCOMPARE(w->List3->count(), 1);
        QCOMPARE(w->Adodc1->rowCount(), 2); // 李's 数学 in two classes
        w->Combo1->setCurrentText("空课");
        w->Command3->click();
        QCOMPARE(w->List3->count(), 3);
        db.exec("update rktmp set kss=0 where kcm='英语'");
        w->Combo1->setCurrentText("英语");
        w->Command3->click();
        QCOMPARE(w->List3->count(), 0);
        // A course typed with blanks: the view trims it.
        w->List3->addItem("王");
        db.exec("update rktmp set kss=1 where kcm='英语'");
        w->Combo1->setCurrentText(" 英语 ");
        w->Command5->click();
        QCOMPARE(prompt->texts(), QStringList({"英语已排好，选择其他课程，然后再添加老师！"}));
        QCOMPARE(prompt->shown().at(0).title, QString("orvane"));
    }

    // A course the teachers do not teach is named so, never "已排好".
    void aCourseNoTeacherTeachesIsNamedSo() {
        SmallSchool small;
        Frmrsdpk* w = openByTeacher();
        ScriptedPrompt::Scope prompt;
        w->Combo1->setCurrentText("数学");
        w->List2->setCurrentRow(1); // 王 teaches 英语 only
        QCOMPARE(w->List2->currentItem()->text(), QString("王"));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(prompt->texts().last(), QString("该老师没有数学这门课,请重新选择课程！"));
        w->Combo1->setCurrentText("体育");
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(prompt->texts().last(), QString("没有老师教体育这门课，选择其他课程，然后再添加老师！"));
        // A course taught and placed keeps its own word.
        small.db.exec("update rktmp set kss=0 where kcm='英语'");
        w->Combo1->setCurrentText("英语");
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(prompt->texts().last(), QString("英语已排好，选择其他课程，然后再添加老师！"));
    }

    void ctrlClickPlacesForEveryChosenTeacher() {
        SmallSchool small;
        JetDb db = small.db;
        Frmrsdpk* w = openByTeacher();
        ScriptedPrompt::Scope prompt;
        chooseTeachers(w, {"李", "王", "张"}, "数学");
        w->List2->setCurrentRow(0);
        emit w->List2->itemClicked(w->List2->item(0));
        QCOMPARE(w->Frame6->title(), QString("李课表预览"));
        click(w->Mg, 2, 1, Qt::ControlModifier);
        // 王 and 张 have no 数学: they leave the list unlogged; 李 gets 一(1)班 (3 before 1) and leaves too.
        QCOMPARE(w->List1->count(), 1);
        QCOMPARE(w->List1->item(0)->text(), QString("李星期一第2节设为数学成功！"));
        QCOMPARE(cell(db, A1, 1, 2), QString("李"));
        QCOMPARE(left(db, A1, "数学"), 2);
        QCOMPARE(w->List3->count(), 0);
        QCOMPARE(w->Label6->text(), QString("●恭喜你！成功1个班，失败0个班。"));
        QCOMPARE(w->Frame6->title(), QString("张课表预览")); // the last teacher selected

        // Balance: 一(1)班 has 数学 on day 1 already, so 李 is skipped and stays.
        chooseTeachers(w, {"李"}, "数学");
        click(w->Mg, 3, 1, Qt::ControlModifier);
        QCOMPARE(w->List1->count(), 1);
        QCOMPARE(w->List3->count(), 1);
        // Busy: 张's 语文 in 一(1)班 at the slot 李 holds fails; the failure is selected.
        w->Check3->setChecked(false);
        chooseTeachers(w, {"张"}, "语文");
        click(w->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(w->List1->item(1)->text(), QString("张星期一第2节设为语文失败！"));
        QCOMPARE(w->List1->currentRow(), 1);
        QCOMPARE(w->List3->count(), 1);
        QCOMPARE(w->Label6->text(), QString("●成功0个班，失败1个班。"));

        // Empty lesson for 王: jskb only, the teacher stays chosen; again at the same slot fails.
        chooseTeachers(w, {"王"}, "空课");
        click(w->Mg, 4, 2, Qt::ControlModifier);
        QCOMPARE(teacherCell(db, "王", 2, 4), QString(""));
        QCOMPARE(cell(db, B1, 2, 4), QString("null"));
        QCOMPARE(left(db, B1, "英语"), 1);
        QCOMPARE(w->List3->count(), 1);
        click(w->Mg, 4, 2, Qt::ControlModifier);
        QCOMPARE(w->List1->count(), 4);
        QCOMPARE(prompt->texts(), QStringList({"王星期二第4节，已安排了其他课，不能设置空课！"}));

        // No teacher chosen.
        w->List3->clear();
        w->Command7->click();
        QCOMPARE(prompt->lastText(), QString("请先选择老师！"));
    }

    // A free class cell the clerk locked reserves the period: the teacher's lesson is refused there
    // with a word, and the failure recorded.
    void aFreeCellTheClerkLockedIsToldAndTakesNoLesson() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=2", {A1});
        Frmrsdpk* w = openByTeacher();
        ScriptedPrompt::Scope prompt;
        chooseTeachers(w, {"李"}, "数学");
        click(w->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList{"一(1)班星期一第2节已被锁定，不能安排数学！请先在排后管理中按住CTRL单击解锁！"});
        QCOMPARE(cell(db, A1, 1, 2) + "|" + cell(db, A1, 1, 2, "zt"), QString("null|1"));
        QCOMPARE(teacherCell(db, "李", 1, 2), QString("null"));
        QCOMPARE(left(db, A1, "数学"), 3);
        QCOMPARE(w->List1->item(0)->text(), QString("李星期一第2节设为数学失败！"));
        QCOMPARE(w->Label6->text(), QString("●成功0个班，失败1个班。"));
    }

    void teacherGridCellsAndClicks() {
        SmallSchool small;
        JetDb db = small.db;
        Frmrsdpk* w = openByTeacher();
        QVERIFY(PlaceLessonForTeacher(db, "李", A1, "数学", 1, 1, true) == TeacherPlacement::Placed);
        QVERIFY(SetTeacherEmptyLesson(db, "李", 2, 1));
        w->LoadTeacherGrid("李");
        QCOMPARE(w->cells().at(1, 1).cls, A1);
        QCOMPARE(w->cells().at(1, 1).lock, 10);
        QCOMPARE(w->cells().at(1, 2).cls, QString(""));
        QCOMPARE(w->cells().at(1, 2).lock, 10);
        QCOMPARE(w->Mg->textMatrix(1, 2), QString("空课")); // blocked, so not blank
        QCOMPARE(w->cells().at(2, 1).cls, QString("null"));
        QCOMPARE(w->Mg->textMatrix(0, 1), QString("一"));
        // A click on the lesson previews its class and sets the boxes.
        click(w->Mg, 1, 1);
        QCOMPARE(w->Frame8->title(), A1 + "的课程表");
        QCOMPARE(w->Mg1->textMatrix(1, 1), QString("李"));
        QVERIFY(w->Label4->text().isEmpty());
        click(w->Mg, 3, 2);
        QCOMPARE(w->Frame8->title(), QString("空白课程表"));
        QCOMPARE(w->Combo2->currentText() + w->Combo3->currentText(), QString("23"));
        // A teacher without rows: a shaped grid without headings, nothing left of 李.
        w->LoadTeacherGrid("无人");
        QCOMPARE(w->Mg->textMatrix(0, 1), QString());
        QVERIFY(!w->cells().at(1, 1).hasRow);
        // The preview toggle.
        w->Command9->click();
        QVERIFY(w->Frame8->isVisible());
        QCOMPARE(w->Command9->text(), QString("关闭班级课表"));
        w->Command9->click();
        QVERIFY(!w->Frame8->isVisible());
    }

    void handOverByClassAnsweredNo() {
        SmallSchool small;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();
        w->Command1->click();
        settle();
        QVERIFY(w->isVisible());
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
    }

    void completeHandOverClosesBothWindows() {
        SmallSchool small;
        JetDb db = small.db;
        QPointer<frmsdpk> w = open();
        // Chosen classes and course: once closed, the window says nothing of them.
        choose(w, {A1, A2}, "数学");
        ScriptedPrompt::Scope prompt;
        prompt->answerYes(); // hand over
        prompt->answerNo();  // no backup
        prompt->answerNo();  // "是否显示全部课表?"
        w->Command1->click();
        settle();
        QCOMPARE(prompt->texts(), QStringList({"尽量多用电脑辅助排课才能排出自己满意的课表。是否真的让电脑继续排课？",
                                               "是否需要对刚才排成功的课进行备份？", "排课成功，数据完全正确！",
                                               "是否显示全部课表?"}));
        QTRY_VERIFY(!w); // deleted from the event loop
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
        QCOMPARE(db.scalar("select sum(kss) from rktmp").toInt(), 0);
    }

    void aStoppedRunBringsTheSameWindowBack() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("update rktmp set kss=9 where jsm='李' and bjm=?", {A1}); // more than the week holds
        QPointer<frmsdpk> w = open();
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        prompt->answerNo();
        prompt->answerNo(); // "是否显示全部课表?"
        w->Command1->click();
        settle();
        // 一(1)班 is full: no new run can help, so the run names what is left and why.
        const QString said = prompt->texts().at(2);
        QVERIFY2(said.startsWith("排课不成功，一(1)班张语文2节（本班已没有空节），一(1)班李数学1节（本班已没有空节），")
                     && said.endsWith("：以上课没有排成功！请调整一下上边老师的课务！"),
                 qPrintable(said));
        QVERIFY(w && w->isVisible());
        QVERIFY(w->Frame2->isVisible());
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
        // No second hand-over while one is queued.
        prompt->answerYes();
        prompt->answerNo();
        prompt->answerNo();
        w->Command1->click();
        w->Command1->click(); // asks nothing
        settle();
        QCOMPARE(prompt->texts().size(), 8);
    }

    void handOverByTeacherShowsTheRulesFirstAndCloses() {
        SmallSchool small;
        JetDb db = small.db;
        Frmrsdpk* w = openByTeacher();
        ScriptedPrompt::Scope prompt;
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        prompt->answerNo(); // "是否显示全部课表?"
        w->Command1->click();
        settle();
        QCOMPARE(prompt->texts(), QStringList({"frmxztj", "排课成功，数据完全正确！", "是否显示全部课表?"}));
        QVERIFY(!WindowRegistry::isLoaded("Frmrsdpk"));
    }

    void saveAndExit() {
        SmallSchool small;
        {
            frmjdt::kg = -1;
            Frmrsdpk* w = openByTeacher();
            QCOMPARE(w->Command6->text(), QString("选择没排成功的老师的课调整"));
            ScriptedPrompt::Scope prompt;
            w->Command6->click(); // the adjust-by-teacher window (its notice until it is in the program)
            QCOMPARE(prompt->texts().size(), 1);
            QVERIFY(WindowRegistry::isLoaded("Frmrsdpk"));
            WindowRegistry::unload("Frmrsdpk");
        }
        frmjdt::kg = 0;
        Frmrsdpk* w = openByTeacher();
        WindowRegistry::show("frmjdt");
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();
        w->Command6->click();
        QVERIFY(!WindowRegistry::isLoaded("Frmrsdpk"));
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
        QCOMPARE(prompt->texts(), QStringList({"是否显示全部课表?"}));
    }
};

QTEST_MAIN(TestManualTeacher)
#include "test_manual_teacher.moc"
