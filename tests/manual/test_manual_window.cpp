#include "tests/support/TestPrelude.h"
#include "core/Session.h"
#include "manual/Frmrsdpk.h"
#include "manual/frmsdpk.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "scheduling/SlotTables.h"
#include "scheduling/run/frmjdt.h"
#include "scheduling/rules/RuleWindows.h"
#include "tests/manual/ManualSchool.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using namespace orv::test;

namespace {
void doubleClick(TimetableGrid* g, int r, int c) { doubleClickCell(g, r, c); }


// The teacher-class table as the reports will offer it.
class TeacherTableStandIn : public QDialog {
    Q_OBJECT
public:
    static inline QStringList drawn;
    Q_INVOKABLE void xsjskb(const QString& jsm) { drawn << jsm; }
};
} // namespace

class TestManualWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerManualTestWindows(); }
    void cleanup() {
        test::closeAllWindowsQuietly();
        for (const char* name : {"frmjsbj", "frmkb"})
            WindowRegistry::registerWindow(name, {});
        frmsdpk::popupRunner = [](QMenu* m) { return m->exec(QCursor::pos()); };
    }

    void loadingListsClassesInNameOrderEachGradeOnceAndCoursesInTheirOrder() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('赵',?,'空课',9)", {B1});
        db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('钱',?,'美术',1)", {A1}); // 一年级 again after 二年级
        db.exec("update rktmp set rowid=rowid+1000 where bjm=?", {A1}); // its rows last, as after a partial reschedule
        frmsdpk* w = open();
        QCOMPARE(listTexts(w->List2), QStringList({A1, A2, B1}));
        QCOMPARE(listTexts(w->List4), QStringList({"一年级", "二年级"}));
        QStringList courses;
        for (int i = 0; i < w->Combo1->count(); ++i)
            courses << w->Combo1->itemText(i);
        QCOMPARE(courses, QStringList({"空课", "数学", "语文", "英语", "美术"}));
        QCOMPARE(w->Combo1->currentText(), QString("数学"));
        QCOMPARE(w->Combo2->count() * 10 + w->Combo3->count(), 24);
        QCOMPARE(w->LessonsPerWeek, 8);
        QCOMPARE(w->ChosenClass, A1);
        QCOMPARE(w->Frame6->title(), A1 + "课表预览");
        QCOMPARE(w->Mg->rows() * 10 + w->Mg->cols(), 53);
        QCOMPARE(w->Mg->textMatrix(0, 2), QString("二"));
        QCOMPARE(w->Mg->columnWidth(0), twipsToPixels(1000));
        QCOMPARE(w->Frame8->title(), QString("李的课程表")); // 一(1)班's 数学
        QCOMPARE(db.scalar("select kkks from kktmp where bjm=?", {A1}).toInt(), 5);
        QVERIFY(!w->Frame1->isVisible() && !w->Combo2->isVisible() && !w->Command7->isVisible());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));

        // Without lessons to place nothing is listed or drawn.
        test::closeAllWindowsQuietly();
        db.exec("delete from rktmp");
        w = open();
        QCOMPARE(w->List2->count() + w->List4->count() + w->Combo1->count(), 0);
    }

    // A grade that already ends in 年级 reads so once, and a class without a
    // grade gives no entry; a click on a grade still chooses its classes.
    void gradeListsNameEachGradeOnce() {
        SmallSchool small;
        JetDb db = small.db;
        for (const char* cls : {"十一年级(2)班", "实验班", "三年级(1)班"})
            db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('钱',?,'美术',1)", {QString(cls)});
        frmsdpk* w = open();
        const QStringList grades{"一年级", "二年级", "三年级", "十一年级"};
        QCOMPARE(listTexts(w->List4), grades);
        QCOMPARE(listTexts(w->List6), grades);
        const QRect entry = w->List4->visualItemRect(w->List4->item(3));
        QTest::mouseClick(w->List4->viewport(), Qt::LeftButton, {}, entry.center());
        QCOMPARE(listTexts(w->List3), QStringList{"十一年级(2)班"});
        QCOMPARE(w->ChosenClass, QString("十一年级(2)班"));
        db.exec("delete from rktmp where jsm='钱'");
    }

    void theSchedulingWindowHandsOverAfterItsPreparation() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("delete from bjkb");
        auto* run = WindowRegistry::get<frmjdt>("frmjdt");
        run->show();
        ScriptedPrompt::Scope prompt;
        prompt->answerYes(); // "数据准备完成，是否真的进行人工预排？"
        run->Command1->click();
        auto* w = qobject_cast<frmsdpk*>(WindowRegistry::loaded("frmsdpk"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->List2->count(), 3);
        QCOMPARE(db.scalar("select count(*) from bjkb where jsm='null'").toInt(), 24); // rebuilt, all free
        QVERIFY(prompt->scriptUsedUp());
    }

    // Closing takes the scheduling window with it: it does not stay behind,
    // hidden with its banner, for the next 手动预排. Esc closes neither window
    // of manual scheduling: the classes and course chosen stay.
    void closingTakesTheSchedulingWindowWithItsQuestionAndEscNeither() {
        SmallSchool small;
        WindowRegistry::show("frmjdt");
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A1, A2}, "语文");
        QTest::keyClick(w, Qt::Key_Escape);
        auto* byTeacher = qobject_cast<QDialog*>(WindowRegistry::show("Frmrsdpk"));
        QTest::keyClick(byTeacher, Qt::Key_Escape);
        QVERIFY(byTeacher->isVisible() && w->isVisible() && WindowRegistry::isLoaded("frmjdt"));
        QCOMPARE(w->List3->count(), 2);
        QCOMPARE(prompt->texts(), QStringList());

        prompt->answerNo();
        w->close();
        QCOMPARE(prompt->texts(), QStringList({"是否显示全部课表?"}));
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
        QVERIFY(!WindowRegistry::isLoaded("frmsdpk")); // nothing hidden left to take the keyboard
    }

    void listsAndCourseChoice() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->Combo1->setCurrentText("语文");
        emit w->Combo1->activated(w->Combo1->currentIndex()); // no class chosen
        w->List2->setCurrentRow(1);
        w->Command2->click();
        w->Command2->click();
        QCOMPARE(w->Adodc1->rowCount(), 1); // 一(2)班's 语文 left
        QCOMPARE(w->Adodc1->headerData(0, Qt::Horizontal).toString(), QString("班级名"));
        w->List3->setCurrentRow(-1);
        w->List3->clearSelection();
        w->Command4->click();
        db.exec("update rktmp set kss=0 where kcm='语文' and bjm=?", {A2});
        emit w->Combo1->activated(w->Combo1->currentIndex());
        QCOMPARE(prompt->texts(), QStringList({"请选择要排课的班级！", A2 + "已添加！", "请选择要删除的班级！",
                                               "语文已排好,请重新选择课程！"}));
        QCOMPARE(prompt->shown()[0].title, QString("orvane"));
        QCOMPARE(prompt->shown()[1].title, QString("友情提示"));
        QCOMPARE(prompt->shown()[3].title, QString("ORVANE"));

        // A grade moves its classes to the end of the chosen ones, in name order.
        w->List3->clear();
        w->List3->addItems({A2, B1});
        w->List4->setCurrentRow(0);
        emit w->List4->itemClicked(w->List4->item(0));
        QStringList chosen;
        for (int i = 0; i < w->List3->count(); ++i)
            chosen << w->List3->item(i)->text();
        QCOMPARE(chosen, QStringList({B1, A1, A2}));
        QCOMPARE(w->ChosenClass, A1);

        // The rule editor is modal; "按人预排" and "按班预排" take turns on the screen.
        prompt->clear();
        bool ruleEditor = false;
        prompt->onDialog([&](QDialog* d) {
            ruleEditor = d->objectName() == "frmxztj";
            return int(QDialog::Rejected);
        });
        w->Command8->click();
        QVERIFY(ruleEditor);
        w->Option2->click();
        QWidget* byTeacher = WindowRegistry::loaded("Frmrsdpk");
        QVERIFY(byTeacher && byTeacher->isVisible());
        QVERIFY(!w->isVisible() && w->Option1->isChecked());
        byTeacher->findChild<QRadioButton*>("Option1")->click();
        QVERIFY(w->isVisible() && !byTeacher->isVisible());
    }

    // 按人预排 places 李's 数学 in 一(1)班 at 星期一第2节 while 按班预排 waits hidden: back there the
    // week is read afresh, and a CTRL+click on that cell says why it fails. A cell another window
    // fills while the week is on show is refused with the word of a changed timetable, and drawn.
    void backFromByTeacherTheWeekIsReadAfreshAndAFailureSaysWhy() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        QCOMPARE(w->engine().shownClass(), A1);
        QVERIFY(!w->Mg->textMatrix(2, 1).contains("数学"));
        w->Option2->click();
        auto* byTeacher = WindowRegistry::get<Frmrsdpk>("Frmrsdpk");
        byTeacher->List3->clear();
        byTeacher->List3->addItem("李");
        byTeacher->Combo1->setCurrentText("数学");
        byTeacher->List2->setCurrentRow(0);
        emit byTeacher->List2->itemClicked(byTeacher->List2->item(0));
        click(byTeacher->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(cell(db, A1, 1, 2), QString("李"));
        byTeacher->Option1->click();
        QVERIFY(w->isVisible());
        QVERIFY(w->Mg->textMatrix(2, 1).contains("数学"));

        choose(w, {A1}, "语文");
        w->Check3->setChecked(false);
        click(w->Mg, 2, 1, Qt::ControlModifier);
        // The record is hidden: the result line the clerk reads says why.
        QCOMPARE(w->Label6->text(), "●成功0个班，失败1个班。\n" + A1 + "星期一第2节设为语文失败！这一节已有李老师的数学。");
        QVERIFY(prompt->texts().isEmpty());

        // Another window places 李 at 星期二第1节 meanwhile.
        db.exec("update bjkb set jsm='李', kcm='数学' where bjm=? and xq=2 and jc=1", {A1});
        db.exec("update jskb set bjm=?, kcm='数学' where jsm='李' and xq=2 and jc=1", {A1});
        db.exec("update rktmp set kss=kss-1 where bjm=? and kcm='数学'", {A1});
        QVERIFY(!w->Mg->textMatrix(1, 2).contains("数学"));
        click(w->Mg, 1, 2, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList{"课表已被改动，本次操作没有执行，请刷新后再试！"});
        QCOMPARE(w->List1->item(w->List1->count() - 1)->text(), A1 + "星期二第1节设为语文失败！这一节已有李老师的数学。");
        QVERIFY(w->Mg->textMatrix(1, 2).contains("数学"));
        QCOMPARE(small.broken(), QString());
    }

    // A grade of five classes whose 语文 stands on 星期一 already: a CTRL+click at another period
    // of that day fails for all five, and the result line names three and counts the rest.
    void aFailedPlacementOfManyClassesNamesAFewAndCountsTheRest() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('小学校',2,2,2,0)");
        QStringList classes;
        for (int c = 1; c <= 5; ++c) {
            classes << QString("一(%1)班").arg(c);
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,'语文',2)", {QString("师%1").arg(c), classes.last()});
            db.exec("insert into jsgl (jsm) values (?)", {QString("师%1").arg(c)});
            db.exec("insert into bjgl (bjm) values (?)", {classes.last()});
        }
        RunProgress quiet;
        SlotTables::PrepareSlots(db, quiet, 1);
        Session::useSchoolDatabase();
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, classes, "语文");
        click(w->Mg, 1, 1, Qt::ControlModifier);
        QCOMPARE(w->Label6->text(), QString("●恭喜你！成功5个班，失败0个班。"));
        choose(w, classes, "语文");
        click(w->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(w->Label6->text(), QString("●成功0个班，失败5个班。\n"
                                            "一(1)班星期一第2节设为语文失败！这一天已有语文。\n"
                                            "一(2)班星期一第2节设为语文失败！这一天已有语文。\n"
                                            "一(3)班星期一第2节设为语文失败！这一天已有语文。\n……另有2个班。"));
        QVERIFY(prompt->texts().isEmpty());
    }

    void aGradeWithWildcardCharactersMatchesOnlyItself() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('小学校',1,2,0,0)");
        db.exec("insert into jsgl (jsm) values ('张')");
        for (const char* cls : {"初_'(1)班", "初一'(1)班", "初%(2)班"}) {
            db.exec("insert into bjgl (bjm) values (?)", {QString::fromUtf8(cls)});
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张',?,'语文',1)", {QString::fromUtf8(cls)});
        }
        RunProgress quiet;
        SlotTables::PrepareSlots(db, quiet, 1);
        Session::useSchoolDatabase();
        frmsdpk* w = open();
        QCOMPARE(w->List4->count(), 3);
        for (int g : {0, 2}) {
            w->List3->clear();
            w->List4->setCurrentRow(g);
            emit w->List4->itemClicked(w->List4->item(g));
            QCOMPARE(w->List3->count(), 1);
        }
    }

    void ctrlClickPlacesTheCourseForEveryChosenClass() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A1, A2}, "语文");
        w->Check4->setChecked(true);
        click(w->Mg, 1, 2, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(w->Label6->text(), "●恭喜你！成功1个班，失败1个班。\n" + A2 + "星期二第1节设为语文失败！张老师这一节在一(1)班上语文。");
        QCOMPARE(cell(db, A1, 2, 1) + cell(db, A2, 2, 1), QString("张null"));
        QCOMPARE(cell(db, A1, 2, 1, "zt"), QString("1"));
        QCOMPARE(db.scalar("select bjm from jskb where jsm='张' and xq=2 and jc=1").toString(), A1);
        QCOMPARE(left(db, A1, "语文") * 10 + left(db, A2, "语文"), 12);
        // 张 teaches 一(1)班 there now: 一(2)班's placement fails, and the record says so.
        QCOMPARE(w->List1->item(0)->text(), A1 + "星期二第1节设为语文成功！");
        QCOMPARE(w->List1->item(1)->text(), A2 + "星期二第1节设为语文失败！张老师这一节在一(1)班上语文。");
        QCOMPARE(w->Frame6->title(), A2 + "课表预览"); // the last class handled
        QVERIFY(prompt->shown().isEmpty());
        QCOMPARE(small.broken(), QString());

        // Nothing chosen; a class whose course is complete leaves the list.
        w->List3->clear();
        click(w->Mg, 2, 2, Qt::ControlModifier);
        choose(w, {B1}, "语文");
        w->Check3->setChecked(false);
        click(w->Mg, 2, 2, Qt::ControlModifier);
        click(w->Mg, 1, 1, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList({"请先选择班级！", "语文已排好,请重新选择课程！", "语文已全部排成功！"}));
        QCOMPARE(w->List3->count(), 0);
        QCOMPARE(small.broken(), QString());
    }

    // A free cell the clerk locked (in 排后管理) reserves the period: the placement there is refused
    // with a word before anything is written, the other chosen classes are placed as ever.
    void aFreeCellTheClerkLockedIsToldAndTakesNoLesson() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=2", {A2});
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A1, A2}, "语文");
        w->Check3->setChecked(false);
        click(w->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList{"一(2)班星期一第2节已被锁定，不能安排语文！请先在排后管理中按住CTRL单击解锁！"});
        QCOMPARE(w->Label6->text(), "●恭喜你！成功1个班，失败1个班。\n" + A2 + "星期一第2节设为语文失败！这一节已被锁定。");
        QCOMPARE(cell(db, A1, 1, 2) + cell(db, A2, 1, 2), QString("张null"));
        QCOMPARE(cell(db, A2, 1, 2, "zt"), QString("1"));
        QCOMPARE(left(db, A2, "语文"), 2);
        QCOMPARE(w->List1->item(1)->text(), A2 + "星期一第2节设为语文失败！这一节已被锁定。");
    }

    // An empty lesson is refused there too, with the same word, and the
    // reservation stays: a second CTRL+click says the same.
    void anEmptyLessonIsRefusedOnAReservedPeriod() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=2", {A2});
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A1, A2}, "空课");
        w->Check3->setChecked(false);
        const QString refused = "一(2)班星期一第2节已被锁定，不能安排空课！请先在排后管理中按住CTRL单击解锁！";
        click(w->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList{refused});
        QCOMPARE(w->Label6->text(), "●恭喜你！成功1个班，失败1个班。\n" + A2 + "星期一第2节设为空课失败！这一节已被锁定。");
        QCOMPARE(cell(db, A1, 1, 2) + "|" + cell(db, A1, 1, 2, "kcm"), QString(" |空课"));
        QCOMPARE(cell(db, A2, 1, 2) + "|" + cell(db, A2, 1, 2, "zt"), QString("null|1"));
        QCOMPARE(w->List1->item(1)->text(), A2 + "星期一第2节设为空课失败！这一节已被锁定。");
        w->List3->clear();
        w->List3->addItem(A2);
        click(w->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList({refused, refused}));
        QCOMPARE(w->Label6->text(), "●成功0个班，失败1个班。\n" + A2 + "星期一第2节设为空课失败！这一节已被锁定。");
        QCOMPARE(cell(db, A2, 1, 2) + "|" + cell(db, A2, 1, 2, "zt"), QString("null|1"));
        QCOMPARE(small.broken(), QString());
    }

    // A course the chosen class has no lesson of is named as such, when the
    // class is chosen and at the CTRL+click, not reported as placed.
    void aCourseTheClassLacksIsNamedSo() {
        SmallSchool small;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        QCOMPARE(w->Combo1->currentText(), QString("数学")); // 二(1)班 has none
        QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, {}, cellCentre(w->List2, 2, 0));
        QCOMPARE(w->ChosenClass, B1);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        click(w->Mg, 1, 1, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList({"本班没有数学这门课,请重新选择课程！", "本班没有数学这门课,请重新选择课程！"}));
        QCOMPARE(w->List3->count(), 0);
        QCOMPARE(cell(small.db, B1, 1, 1), QString("null"));
    }

    void placementOptions() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,1,'数学')");
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A1}, "数学");
        click(w->Mg, 1, 1, Qt::ControlModifier); // the rules refuse: dropped without a word
        QCOMPARE(w->Label6->text(), QString("●成功0个班，失败0个班。"));
        w->Check5->setChecked(false);
        prompt->answerYes();
        click(w->Mg, 1, 1, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList({"约束条件：一(1)班星期一第1节不允许安排李老师的数学课！是否强制安排？"}));
        QCOMPARE(prompt->shown()[0].title, QString("约束条件"));
        QCOMPARE(cell(db, A1, 1, 1), QString("李"));
        // The balance option passes over a class that has the course that day.
        click(w->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(cell(db, A1, 1, 2), QString("null"));
        QCOMPARE(w->List3->count(), 1);
        QCOMPARE(w->Label6->text(), "●成功0个班，失败1个班。\n" + A1 + "星期一第2节设为数学失败！这一天已有数学。");
        QCOMPARE(w->List1->item(w->List1->count() - 1)->text(), A1 + "星期一第2节设为数学失败！这一天已有数学。");
        // Placed classes leave the chosen ones when asked; a class without the course leaves anyway.
        w->Check2->setChecked(true);
        choose(w, {B1, A1, A2}, "数学");
        click(w->Mg, 1, 2, Qt::ControlModifier); // 李 teaches 一(1)班 there first
        QCOMPARE(w->List3->count(), 1);
        QCOMPARE(w->List3->item(0)->text(), A2);
        QCOMPARE(w->Label6->text(), "●恭喜你！成功1个班，失败1个班。\n" + A2 + "星期二第1节设为数学失败！李老师这一节在一(1)班上数学。");
        QCOMPARE(prompt->texts().size(), 1);
        QVERIFY(prompt->scriptUsedUp());
        QCOMPARE(small.broken(), QString());
    }

    void swapsByDoubleClickAndClick() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        QPointer<QWidget> wall;
        WindowRegistry::registerWindow("frmkb", [&wall] { return wall = new QWidget; });
        WindowRegistry::show("frmkb");
        ScriptedPrompt::Scope prompt;
        choose(w, {A1}, "语文");
        click(w->Mg, 1, 1, Qt::ControlModifier);
        w->List3->clear();
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        QCOMPARE(w->Mg->cellBackColor(2, 2), QColor(0, 255, 0));
        // Esc drops the pick and its colours; a double-click picks again.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->engine().pickActive() && w->isVisible());
        QVERIFY(w->Mg->cellBackColor(2, 2) != QColor(0, 255, 0));
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        QCOMPARE(w->Mg->cellForeColor(1, 1), QColor(255, 0, 0));
        QCOMPARE(w->Combo2->currentText() + w->Combo3->currentText(), QString("11"));
        prompt->answerYes();
        click(w->Mg, 2, 2);
        QCOMPARE(prompt->texts(), QStringList({"您是否真的将：“一(1)班星期一第1节张的语文课。”\r\n调到星期二第2节?"}));
        QCOMPARE(cell(db, A1, 2, 2), QString("张"));
        QCOMPARE(cell(db, A1, 1, 1, "kcm"), QString(" "));
        QVERIFY(!w->engine().pickActive());
        QCOMPARE(small.broken(), QString());
        QVERIFY(!WindowRegistry::isLoaded("frmkb")); // the swap unloads the wall
        test::settleDeletes();
        QVERIFY(!wall);
        QCOMPARE(w->Frame8->title(), QString("空白课程表")); // the click previews the cell's teacher
    }

    void rightClickMenusLockUnlockAndDelete() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A1, A2}, "语文");
        w->Check3->setChecked(false);
        click(w->Mg, 1, 1, Qt::ControlModifier);
        choose(w, {A2}, "数学");
        click(w->Mg, 1, 1, Qt::ControlModifier); // 一(2)班 gets 李's 数学 there
        QStringList menus;
        QString choice;
        frmsdpk::popupRunner = [&](QMenu* m) -> QAction* {
            menus << m->objectName();
            for (QAction* a : m->actions())
                if (a->objectName() == choice) {
                    a->trigger();
                    return a;
                }
            return nullptr;
        };
        // 锁定 over the chosen classes locks the slot in each; the grid ends on the class it showed.
        choose(w, {A1, A2}, "语文");
        w->List2->setCurrentRow(0);
        emit w->List2->itemClicked(w->List2->item(0));
        QCOMPARE(w->ChosenClass, A1);
        choice = "menuS";
        click(w->Mg, 1, 1, {}, Qt::RightButton);
        QCOMPARE(db.scalar("select sum(zt) from bjkb where xq=1 and jc=1 and bjm in (?,?)", {A1, A2}).toInt(), 2);
        QCOMPARE(db.scalar("select sum(zt) from jskb where xq=1 and jc=1").toInt(), 2);
        QCOMPARE(prompt->texts(), QStringList({"数学已排好,请重新选择课程！", "张老师在一(1)班的这一节语文课已被锁定，这一节将不能参加调整！",
                                               "李老师在一(2)班的这一节数学课已被锁定，这一节将不能参加调整！"}));
        QCOMPARE(w->ChosenClass, A1);
        QCOMPARE(w->Frame6->title(), A1 + "课表预览");
        QCOMPARE(small.broken(), QString());
        // 删除 on 一(1)班's locked lesson: asked, freed and unlocked, one lesson back, only the class stamped.
        prompt->clear();
        w->List3->clear();
        w->List2->setCurrentRow(0);
        emit w->List2->itemClicked(w->List2->item(0));
        choice = "menud";
        prompt->answerYes();
        click(w->Mg, 1, 1, {}, Qt::RightButton);
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除张老师在一(1)班的这一节语文？"}));
        QCOMPARE(cell(db, A1, 1, 1) + "|" + cell(db, A1, 1, 1, "kcm") + "|" + cell(db, A1, 1, 1, "zt"),
                 QString("null| |0"));
        QCOMPARE(db.scalar("select zt from jskb where jsm='张' and xq=1 and jc=1").toInt(), 0);
        QCOMPARE(left(db, A1, "语文"), 2);
        QVERIFY(!db.scalar("select riqi from bjgl where bjm=?", {A1}).toString().isEmpty());
        QVERIFY(db.scalar("select riqi from jsgl where jsm='张'").toString().isEmpty());
        QCOMPARE(small.broken(), QString());
        // A free cell opens no menu; an empty lesson only the empty-lesson menu.
        db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and xq=2 and jc=2", {A1});
        w->LoadClassGrid(A1);
        menus.clear();
        choice.clear();
        click(w->Mg, 1, 1, {}, Qt::RightButton);
        click(w->Mg, 2, 2, {}, Qt::RightButton);
        QCOMPARE(menus, QStringList({"menukk"}));
    }

    // An empty lesson has no teacher: a CTRL+click there, refused, heads the preview as nobody's.
    void aRefusedClickOnAnEmptyLessonPreviewsNobody() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and xq=2 and jc=2", {A1});
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->LoadClassGrid(A1);
        QCOMPARE(w->List3->count(), 0);
        click(w->Mg, 2, 2, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList{"请先选择班级！"});
        QCOMPARE(w->Frame8->title(), QString("空白课程表"));
        QCOMPARE(cell(db, A1, 2, 2, "kcm"), QString("空课"));
    }

    void altClickOpensTheTeacherTableModally() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A1}, "语文");
        click(w->Mg, 1, 1, Qt::ControlModifier);
        click(w->Mg, 1, 1, Qt::AltModifier); // not in the program yet
        click(w->Mg, 2, 2, Qt::AltModifier);
        TeacherTableStandIn::drawn.clear();
        WindowRegistry::registerWindow("frmjsbj", [] { return new TeacherTableStandIn; });
        bool modal = false;
        prompt->onDialog([&](QDialog* d) {
            modal = qobject_cast<TeacherTableStandIn*>(d) != nullptr;
            return int(QDialog::Rejected);
        });
        click(w->Mg, 1, 1, Qt::AltModifier);
        QVERIFY(modal);
        QCOMPARE(TeacherTableStandIn::drawn, QStringList({"张"}));
        QCOMPARE(prompt->texts(),
                 QStringList({WindowRegistry::unavailableText(), "这儿没有老师，你也想查看？哈哈！", "frmjsbj"}));
        // Open from the menu, it is shown modally for the click and comes back.
        WindowRegistry::show("frmjsbj");
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        click(w->Mg, 1, 1, Qt::AltModifier);
        QVERIFY(WindowRegistry::window("frmjsbj")->isVisible());
        QVERIFY(prompt->scriptUsedUp());
    }
};

QTEST_MAIN(TestManualWindow)
#include "test_manual_window.moc"
