#include "tests/support/TestPrelude.h"
#include "adjust/AdjustWindows.h"
#include "adjust/frmzdtz.h"
#include "timetable/TeacherHandover.h"
#include "tests/adjust/AdjustFixture.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace orv;
using namespace orv::test;

namespace {

// The teacher-class table: records whom it was asked to draw.
class TeacherTableStandIn : public QDialog {
    Q_OBJECT
public:
    static inline QStringList drawn;
    Q_INVOKABLE void xsjskb(const QString& jsm) { drawn << jsm; }
};

} // namespace

class TestAdjustByClass : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAdjustWindows(); }
    void cleanup() {
        closeAllWindowsQuietly();
        WindowRegistry::registerWindow("frmjsbj", {});
        WindowRegistry::state<FrmzdtzState>("frmzdtz") = {};
    }

    void opensOnTheFirstClassAndWalksTheList() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        QCOMPARE(w->Label1->text(), QString("测试学校一(1)班课程表"));
        QCOMPARE(w->Label2->text(), QString("将一(1)班"));
        QCOMPARE(w->Frame6->title(), QString("一(1)班课时分布"));
        QCOMPARE(w->Mg->rows(), 6);
        QCOMPARE(w->Mg->cols(), 3);
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("语文"));
        QCOMPARE(w->Mg->textMatrix(4, 2), QString("空课"));
        QCOMPARE(w->Mgfb->textMatrix(1, 1), QString("★★")); // 语文 twice on Monday
        QCOMPARE(w->LoadedShape().swkss, 5);
        QCOMPARE(w->LoadedShape().zskts, 2);
        // The option rows: all nine rows inside their frame.
        QVERIFY(w->Frame3->rect().contains(w->Command7->mapTo(w->Frame3, w->Command7->rect().bottomRight())));

        const auto shown = [&] { return w->state().classes.currentName; };
        w->Command3->click();
        QCOMPARE(shown(), C2);
        w->Command4->click();
        QCOMPARE(shown(), C3);
        w->Command3->click(); // the last stays
        QCOMPARE(shown(), C3);
        QCOMPARE(w->state().classes.navPosition, 2);
        w->Command2->click();
        QCOMPARE(shown(), C2);
        w->sj(3); // outside the list: nothing changes
        w->sj(-1);
        QCOMPARE(shown(), C2);
        QCOMPARE(w->Label1->text(), QString("测试学校一(2)班课程表"));
        QCOMPARE(frmzdtz::fh(C3), 2);
        QCOMPARE(frmzdtz::fh("二(9)班"), 0);
        QVERIFY(prompt->shown().isEmpty());
    }

    // The grade box of the course tools lists the grades in the school's order,
    // not in the order their courses were entered.
    void theGradeBoxFollowsTheSchoolsOrder() {
        AdjustFixture f;
        for (const char* grade : {"十二", "初一", "二", "高一"})
            f.db.exec("insert into kcgl (njm,kcm,kss) values (?,'语文',5)", {QString(grade)});
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        QStringList grades;
        for (int i = 0; i < w->Combo4->count(); ++i)
            grades << w->Combo4->itemText(i);
        QCOMPARE(grades, (QStringList{"一", "二", "十二", "初一", "高一"}));
    }

    // The pick's large font belongs to the picked lesson, not to the grid cell.
    void thePicksFontLeavesWithItsClass() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        const auto size = [&] { return w->Mg->item(1, 1)->font().pointSizeF(); };
        const double normal = size();
        doubleClick(w->Mg, 1, 1);
        QCOMPARE(size(), 14.0);
        w->Command3->click();
        QCOMPARE(w->state().classes.currentName, C2);
        QCOMPARE(size(), normal);
    }

    void distributionOrderSurvivesClosing() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        QCOMPARE(w->Mgfb->textMatrix(0, 1), QString("语文")); // most lessons first
        doubleClick(w->Mgfb, 1, 1);
        QCOMPARE(w->Mgfb->textMatrix(0, 1), QString("体育")); // fewest first, then by name
        closeAllWindowsQuietly();
        w = openByClassWindow();
        QCOMPARE(w->Mgfb->textMatrix(0, 1), QString("体育"));
        QCOMPARE(w->state().classes.currentName, C1);
    }

    void swapsByMouseAskAndEnterTheLogNewestFirst() {
        AdjustFixture f;
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('一(1)班',2,2,'语文')");
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        prompt->answerNo();
        click(w->Mg, 2, 2);
        QCOMPARE(prompt->shown().last().title, QString("约束条件"));
        QCOMPARE(prompt->lastText(), QString("一(1)班约束条件：星期二第2节不允许安排张老师的语文课！是否强制安排？"));
        QVERIFY(w->engine().pickActive()); // No keeps the pick
        prompt->answerYes();
        click(w->Mg, 3, 2);
        QCOMPARE(prompt->lastText(), QString("不能对调，因为：张星期二第3节要在一(2)班上语文课！"));
        f.db.exec("delete from xztj");
        click(w->Mg, 2, 2);
        QCOMPARE(prompt->shown().last().title, QString("orvane"));
        QCOMPARE(prompt->lastText(), QString("您是否真的将：“一(1)班星期一第1节张的语文课。”\r\n调到星期二第2节?"));
        QVERIFY(!w->engine().pickActive());
        QCOMPARE(w->Mg->textMatrix(2, 2), QString("语文"));
        // Then 孙's lesson moves into the cell just freed.
        doubleClick(w->Mg, 5, 2);
        prompt->answerYes();
        click(w->Mg, 1, 1);
        QCOMPARE(w->Text1->toPlainText(),
                 QString("2026-12-14 08:30:05  一(1)班星期二第5节孙的美术课 调到星期一第1节。\n"
                         "2026-12-14 08:30:05  一(1)班星期一第1节张的语文课 调到星期二第2节。\n"));
        QCOMPARE(invariant.broken(), QString());
        QVERIFY(prompt->scriptUsedUp());
        QCOMPARE(prompt->unanswered(), 0);
    }

    void codesOfAnEarlierPickNeverRateTheNext() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->xdkc(1, 1);
        QCOMPARE(w->engine().cells().at(3, 2).reasonCode, 10);
        // The empty lesson is picked: its blank teacher has no rows, so free
        // cells and other teachers' lessons are refused in words, with code 0.
        w->SelectLessonAt(2, 4);
        QVERIFY(w->engine().pickActive());
        for (const auto& [p, d] : {std::pair{3, 2}, {2, 2}, {3, 1}, {5, 2}}) {
            QCOMPARE(w->engine().cells().at(p, d).reasonCode, 0);
            QCOMPARE(w->engine().cells().at(p, d).swapState, 0);
        }
        // The walk went on past the free cells: the locked lesson is grey.
        QCOMPARE(backColour(w->Mg, 4, 1), SwapColours::kLocked);
        click(w->Mg, 3, 2); // a white cell says why it takes nothing
        QCOMPARE(prompt->texts(), QStringList{"不能对调，因为：选中的空课没有老师，只能与本班的空课对调。"});
        QVERIFY(w->engine().pickActive());
    }

    // An empty lesson clicked as the target is white and says why nothing happens.
    void anEmptyLessonAsTargetSaysWhy() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        QCOMPARE(w->Mg->textMatrix(4, 2), QString("空课"));
        click(w->Mg, 4, 2);
        QCOMPARE(prompt->texts(), QStringList{"不能对调，因为：这一节是空课，没有老师。"});
        QCOMPARE(prompt->shown().last().title, QString("orvane"));
        QVERIFY(w->engine().pickActive());
    }

    // 王's 英语 at 星期一 5 handed to 张 as a combined class (张 teaches 一(2)班
    // there): his two lessons of the class cannot change slots, which the
    // colour shows before the click and the click says.
    void aCombinedLessonIsNotOfferedForAnExchangeItCannotMake() {
        AdjustFixture f;
        QVERIFY(!RenameTeacherAssignment(f.db, {"王", C1, "英语", "张"}, true));
        const QString before = f.snapshot();
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        const QString why = "不能对调，因为：张星期一第5节要在一(2)班上语文课！";
        doubleClick(w->Mg, 5, 1);
        QVERIFY(w->engine().pickActive());
        QVERIFY(backColour(w->Mg, 1, 1) != SwapColours::kSameTeacher);
        click(w->Mg, 1, 1);
        QCOMPARE(prompt->texts(), QStringList{why});
        doubleClick(w->Mg, 2, 1); // the other way round (a double-click picks, refused target or not)
        QVERIFY(backColour(w->Mg, 5, 1) != SwapColours::kSameTeacher);
        click(w->Mg, 5, 1);
        QCOMPARE(prompt->texts(), (QStringList{why, why}));
        QCOMPARE(f.snapshot(), before);
    }

    // A double-click picks the lesson under it even where the pick refuses
    // it as a target: its first click explains nothing (a box shown then would
    // take the second click), and a single click on it still says why.
    void aDoubleClickPicksALessonThePickRefuses() {
        AdjustFixture f;
        const QString before = f.snapshot();
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        // 一(1)班's empty lesson is no target for 张's 语文, but may be picked.
        const QString why = "不能对调，因为：这一节是空课，没有老师。";
        QCOMPARE(w->engine().targetRefusal(4, 2), std::optional<QString>(why));
        click(w->Mg, 4, 2);
        QCOMPARE(prompt->texts(), QStringList{why});
        QCOMPARE(w->engine().pickedPeriod(), 1);
        doubleClick(w->Mg, 4, 2);
        QVERIFY(settleClick(w->Mg));
        QCOMPARE(prompt->texts(), QStringList{why});
        QCOMPARE(std::pair(w->engine().pickedPeriod(), w->engine().pickedDay()), std::pair(4, 2));
        // A locked lesson is refused as a pick, once; the pick stays.
        doubleClick(w->Mg, 4, 1);
        QVERIFY(settleClick(w->Mg));
        QCOMPARE(prompt->texts(), (QStringList{why, "这节课已被锁定，不能对调。可以按住CTRL单击解锁！！"}));
        QCOMPARE(std::pair(w->engine().pickedPeriod(), w->engine().pickedDay()), std::pair(4, 2));
        QCOMPARE(f.snapshot(), before);
    }

    // A free period the clerk reserved is named as one when a picked lesson
    // is swapped or moved into it, never as a lesson.
    void aReservedFreePeriodIsNamedAsOne() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        click(w->Mg, 2, 2, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("一(1)班的这一节没有课，已被锁定，这一节将不能排课和参加调整！"));
        const QString before = f.snapshot();
        const QString reserved = "一(1)班星期二第2节没有课，已被锁定，不能对调。可以按住CTRL单击解锁！！";
        doubleClick(w->Mg, 1, 1);
        click(w->Mg, 2, 2);
        QCOMPARE(prompt->lastText(), reserved);
        w->Combo1->setEditText("语文");
        w->Combo2->setEditText("2");
        w->Combo3->setEditText("2");
        w->Command6->click();
        QCOMPARE(prompt->lastText(), reserved);
        doubleClick(w->Mg, 2, 2); // a pick of the free cell, no click on a target
        QCOMPARE(prompt->texts().mid(3), QStringList{"这儿是空的，没有老师，请选其他的！"});
        QCOMPARE(f.snapshot(), before);
    }

    void twoTeacherExchangeInTheSameTeacherFormStaysMirrored() {
        AdjustFixture f;
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->xdkc(1, 1);
        // A course move after resolving the conflicts writes state 30 for two teachers; no log line.
        QCOMPARE(w->ApplySwap(5, 2, 30), LessonSwapEngine::Click::Swapped);
        QCOMPARE(f.classCell(C1, 2, 5), QString("张"));
        QCOMPARE(f.classCell(C1, 1, 1), QString("孙"));
        QCOMPARE(f.teacherCell("孙", 1, 1), C1);
        QCOMPARE(f.teacherCell("张", 2, 5), C1);
        QCOMPARE(invariant.broken(), QString());
        QCOMPARE(w->Text1->toPlainText(), SwapLog::kNoEntries);
    }

    void ctrlLocksAndUnlocksAltOpensTheTeachersTable() {
        AdjustFixture f;
        WindowRegistry::registerWindow("frmjsbj", [] { return new TeacherTableStandIn; });
        TeacherTableStandIn::drawn.clear();
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        click(w->Mg, 1, 1, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("张老师在一(1)班的这一节语文课已被锁定，这一节将不能参加调整！"));
        QVERIFY(frmzdtz::IsSlotLocked(C1, 1, 1));
        QCOMPARE(f.teacherCell("张", 1, 1, "zt"), QString("1"));
        QCOMPARE(invariant.broken(TimetableInvariant::Locks::MayChange), QString());
        doubleClick(w->Mg, 1, 1);
        QCOMPARE(prompt->lastText(), QString("这节课已被锁定，不能对调。可以按住CTRL单击解锁！！"));
        click(w->Mg, 1, 1, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("张老师在一(1)班的这一节语文课已被解锁，这一节将能够参加调整！"));
        QCOMPARE(invariant.broken(), QString()); // every lock as it was
        click(w->Mg, 2, 2, Qt::AltModifier);
        QCOMPARE(prompt->lastText(), QString("这儿没有老师，你也想查看？哈哈！"));
        click(w->Mg, 2, 2, Qt::AltModifier | Qt::ControlModifier); // nothing
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        click(w->Mg, 3, 1, Qt::AltModifier);
        QCOMPARE(TeacherTableStandIn::drawn, QStringList{"李"});
        QCOMPARE(prompt->shown().size(), 5);
        QVERIFY(prompt->scriptUsedUp());
    }

    void cdbjDrawsTheClassAndPicks_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("d");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("message");
        QTest::newRow("a lesson of another class") << C2 << 1 << 1 << C2 << true << "";
        QTest::newRow("a class not in the list") << "二(9)班" << 3 << 1 << C1 << true << "";
        QTest::newRow("a locked lesson") << C1 << 4 << 1 << C1 << false
                                         << "这节课已被锁定，不能对调。可以按住CTRL单击解锁！！";
        QTest::newRow("a free cell") << C1 << 2 << 2 << C1 << false << "这儿是空的，没有老师，请选其他的！";
        QTest::newRow("a slot outside the week") << C3 << 9 << 1 << C3 << false << "";
    }
    void cdbjDrawsTheClassAndPicks() {
        QFETCH(QString, cls);
        QFETCH(int, p);
        QFETCH(int, d);
        QFETCH(QString, shown);
        QFETCH(bool, picked);
        QFETCH(QString, message);
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->cdbj(p, d, cls);
        QCOMPARE(w->engine().shownClass(), shown);
        QCOMPARE(w->state().classes.currentName, shown);
        QCOMPARE(w->engine().pickActive(), picked);
        if (picked)
            QCOMPARE(w->engine().cells().at(p, d).swapState, 3);
        QCOMPARE(prompt->lastText(), message);
    }

    void slotLockReadsTheClassRow() {
        AdjustFixture f;
        f.db.exec("update bjkb set zt=NULL where bjm=? and xq=2 and jc=1", {C1});
        f.db.exec("update bjkb set zt=2 where bjm=? and xq=2 and jc=5", {C1});
        struct Case { int d, p; bool locked; };
        for (const Case& c : {Case{1, 4, true}, {1, 1, false}, {2, 1, false}, {2, 5, false}, {3, 1, false}})
            QVERIFY2(frmzdtz::IsSlotLocked(C1, c.d, c.p) == c.locked, qPrintable(QString("%1,%2").arg(c.d).arg(c.p)));
    }

    void escShowsAndHidesTheLogAndTheToolsOpenTheirWindows() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        QVERIFY(!w->Frame5->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->Frame5->isVisible());
        QCOMPARE(w->Command17->text(), QString("隐藏日志"));
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->Frame5->isVisible());
        QCOMPARE(w->Command17->text(), QString("显示日志"));
        QVERIFY(w->isVisible());
        // 体育 at period 1 (一(3)班) opens the class results window.
        w->Combo8->setCurrentIndex(w->Combo8->findText("体育"));
        w->Command9->click();
        w->Command8->click(); // the venue view
        QVERIFY(WindowRegistry::isLoaded("frmcxjg"));
        QVERIFY(WindowRegistry::isLoaded("frmcdxz"));
        QVERIFY(prompt->texts().isEmpty());
    }

    void withoutSchoolSettingsTheOpeningSaysSo() {
        AdjustFixture f;
        f.db.exec("delete from xxxx");
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        QCOMPARE(prompt->texts(),
                 QStringList{"还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！"});
        QCOMPARE(w->Label1->text(), QString());
    }
};

QTEST_MAIN(TestAdjustByClass)
#include "test_adjust_by_class.moc"
