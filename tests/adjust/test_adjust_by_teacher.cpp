#include "tests/support/TestPrelude.h"
#include "adjust/AdjustWindows.h"
#include "adjust/QueryResultWindows.h"
#include "swapwindows/SwapWindowParts.h"
#include "adjust/frmsdtz.h"
#include "adjust/frmzdtz.h"
#include "platform/NameBreaks.h"
#include "tests/adjust/AdjustFixture.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

frmsdtz* openWindow() {
    auto* w = WindowRegistry::get<frmsdtz>("frmsdtz");
    w->show();
    return w;
}

// A teacher's cell: the course and its class, a name break between them.
QString taught(const char* course, const char* cls) {
    return QString::fromUtf8(course) + kNameBreak + QString::fromUtf8(cls);
}

// Which columns of a cell's picture hold any dark pixel of text.
QList<bool> inkedColumns(const QImage& picture) {
    QList<bool> inked(picture.width(), false);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height() && !inked[x]; ++y)
            inked[x] = qGray(picture.pixel(x, y)) < 128;
    return inked;
}

bool mirrored(frmsdtz* w) {
    for (int p = 1; p < w->Mg->rows(); ++p)
        for (int d = 1; d < w->Mg->cols(); ++d)
            if (w->Mg1->cellBackColor(p, d) != w->Mg->cellBackColor(p, d))
                return false;
    return true;
}

} // namespace

class TestAdjustByTeacher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAdjustWindows(); }
    void cleanup() {
        closeAllWindowsQuietly();
        WindowRegistry::state<FrmsdtzState>("frmsdtz") = {};
        WindowRegistry::state<FrmzdtzState>("frmzdtz") = {};
    }

    void opensOnTheFirstClassAndTeacherAndWalksEachList() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        QCOMPARE(w->Label1->text(), QString("测试学校一(1)班课程表"));
        QCOMPARE(w->Label8->text(), QString("测试学校李的课程表")); // teachers by pinyin: 李 钱 孙 王 张 赵
        QCOMPARE(w->Mg1->textMatrix(1, 1), taught("数学", "一(2)班"));
        QCOMPARE(w->Mg1->textMatrix(3, 1), taught("数学", "一(1)班"));
        QCOMPARE(w->Mgfb->textMatrix(1, 1), QString("★★"));
        QCOMPARE(w->mgwzfb->textMatrix(0, 1), QString("体育")); // the period grid starts with the fewest
        QCOMPARE(w->mgwzfb->textMatrix(5, 3), QString("●")); // 美术 at period 5
        QCOMPARE(w->List2->count(), 6);
        QVERIFY(!w->Check1->isChecked());

        w->Command2->click();
        QCOMPARE(prompt->lastText(), QString("已到了最前！"));
        QCOMPARE(prompt->shown().last().title, QString("ORVANE"));
        w->Command4->click();
        QCOMPARE(w->state().currentTeacher, QString("赵"));
        w->Command3->click();
        QCOMPARE(prompt->lastText(), QString("已到了最后！"));
        QCOMPARE(w->state().currentTeacher, QString("赵"));

        w->Check1->click(); // the buttons now walk the classes, each list from its own place
        QCOMPARE(w->state().chosenClass, C1);
        w->List1->setCurrentRow(2);
        emit w->List1->itemClicked(w->List1->item(2));
        QCOMPARE(w->state().chosenClass, C3);
        w->Command3->click(); // the walk goes on from the class walked to, not the list
        QCOMPARE(w->state().chosenClass, C2);
        w->Command5->click(); // 刷新 draws the class on screen
        QCOMPARE(w->Label1->text(), QString("测试学校一(2)班课程表"));
        w->Check1->click();
        QCOMPARE(w->state().currentTeacher, QString("李"));
        QCOMPARE(prompt->shown().size(), 2);
    }

    void picksAndSwapsInEitherGridFollowingTheTeacher() {
        AdjustFixture f;
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        click(w->Mg, 3, 1); // nothing picked: the lesson's teacher shows
        QCOMPARE(w->state().currentTeacher, QString("李"));
        for (const auto& [r, c] : {std::pair{2, 2}, {4, 2}}) { // nothing picked: a free cell, an empty lesson
            click(w->Mg, r, c);
            QCOMPARE(w->state().currentTeacher, QString("李"));
            QCOMPARE(w->Label8->text(), QString("测试学校李的课程表"));
            QCOMPARE(w->Mg1->textMatrix(3, 1), taught("数学", "一(1)班"));
        }
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        QCOMPARE(w->Label4->text(), QString("您选中的是一(1)班星期一第1节，张的语文课。"));
        QCOMPARE(w->Label8->text(), QString("测试学校张的课程表"));
        QVERIFY(mirrored(w));
        prompt->answerYes();
        click(w->Mg, 2, 2);
        QCOMPARE(prompt->lastText(), QString("您是否真的将：“一(1)班星期一第1节张的语文课。”\r\n调到星期二第2节?"));
        QVERIFY(!w->engine().pickActive());
        QVERIFY(w->state().classFollowsTeacherGrid);
        QCOMPARE(w->Label8->text(), QString("测试学校张的课程表")); // the teacher now in the target
        QCOMPARE(w->Text1->toPlainText(),
                 QString("2026-12-14 08:30:05  一(1)班星期一第1节张的语文课调到星期二第2节\n"));

        // A pick in the teacher grid: 张's lesson in 一(2)班 at 星期一 5, moved to 星期二 4 there.
        doubleClick(w->Mg1, 5, 1);
        QCOMPARE(w->state().chosenClass, C2);
        QCOMPARE(w->engine().shownClass(), C2);
        QVERIFY(w->engine().pickActive());
        QVERIFY(!w->state().classFollowsTeacherGrid);
        QVERIFY(mirrored(w));
        prompt->answerYes();
        click(w->Mg1, 4, 2); // a free slot of the teacher: the class grid stays
        QCOMPARE(f.classCell(C2, 2, 4), QString("张"));
        QCOMPARE(f.teacherCell("张", 2, 4), C2);
        QCOMPARE(f.classCell(C2, 1, 5), QString("null"));
        QVERIFY(w->Text1->toPlainText().startsWith("2026-12-14 08:30:05  一(2)班星期一第5节张的语文课调到星期二第4节\n"));

        // With nothing picked a click on a teacher's lesson shows its class.
        click(w->Mg1, 1, 2);
        QCOMPARE(w->state().chosenClass, C3);
        QCOMPARE(invariant.broken(), QString());
        QVERIFY(prompt->scriptUsedUp());
        QCOMPARE(prompt->unanswered(), 0);
    }

    // A double-click is one pick in either grid: its closing mouse-up is no
    // click on the picked cell, so the teacher grid keeps the targets'
    // colours and Label4 the pick until the next click.
    void aDoubleClickPicksOnceAndTheColoursStay() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        const QString picked = QStringLiteral("您选中的是一(1)班星期一第1节，张的语文课。");
        for (TimetableGrid* g : {w->Mg, w->Mg1}) {
            w->RefreshGrids();
            if (g == w->Mg1)
                w->LoadTeacherGrid("张");
            doubleClick(g, 1, 1);
            QVERIFY(w->engine().pickActive());
            QCOMPARE(w->Label4->text(), picked);
            QCOMPARE(backColour(w->Mg1, 2, 2), 65280L); // the free target, green in both grids
            QVERIFY(mirrored(w));
        }
        click(w->Mg, 1, 1); // a click on the picked cell redraws the teacher grid plain
        QVERIFY(w->engine().pickActive());
        QCOMPARE(w->Label4->text(), picked); // the pick stays, and its line
        QVERIFY(!mirrored(w));
        QVERIFY(prompt->shown().isEmpty());
    }

    // A teacher's empty lesson (no class) shows "空课" but is no lesson: a
    // click or double-click on it draws no class, with or without a pick.
    void aTeachersEmptyLessonDrawsNoClass() {
        AdjustFixture f;
        f.db.exec("update jskb set bjm='', zt=1 where jsm='李' and xq=2 and jc=2 and bjm='null'");
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        frmsdtz* w = openWindow();
        QCOMPARE(w->Mg1->textMatrix(2, 2), QString("空课"));
        const auto shown = [w] {
            return QStringList{w->engine().shownClass(), w->Label1->text(), w->Mgfb->textMatrix(1, 1), w->Label8->text()};
        };
        const QStringList before{C1, "测试学校一(1)班课程表", "★★", "测试学校李的课程表"};
        click(w->Mg1, 2, 2);
        QCOMPARE(shown(), before);
        doubleClick(w->Mg1, 2, 2);
        QCOMPARE(shown(), before);
        QVERIFY(!w->engine().pickActive());
        QVERIFY(w->state().classFollowsTeacherGrid);

        doubleClick(w->Mg, 3, 1); // 李's lesson: then the click goes on to the class's cell there
        QVERIFY(w->engine().pickActive());
        click(w->Mg1, 2, 2);
        QCOMPARE(w->engine().shownClass(), C1);
        QCOMPARE(w->Label1->text(), QString("测试学校一(1)班课程表"));
    }

    // A teacher's cell keeps its course and class apart: a blank where a
    // Latin course meets its class, the invisible break between Chinese names.
    void aTeachersCellKeepsCourseAndClassApart() {
        const QList<std::pair<const char*, QString>> cases = {
            {"Information Technology", QStringLiteral("Information Technology 一(2)班")},
            {"English2", QStringLiteral("English2 一(2)班")},
            {"数学", taught("数学", "一(2)班")},
        };
        for (const auto& [course, shown] : cases) {
            AdjustFixture f;
            f.db.exec("update jskb set kcm=? where jsm='李' and xq=1 and jc=1", {QString::fromUtf8(course)});
            ScriptedPrompt::Scope prompt;
            frmsdtz* w = openWindow();
            QCOMPARE(w->Mg1->textMatrix(1, 1), shown);
            closeAllWindowsQuietly();
        }
    }

    // An Arabic course before a class whose name begins with a number: the
    // cell draws the class to the right of the course, as the same cell does
    // with the course set apart in its own direction ("دين 7年级(4)班", not
    // "7 دين年级(4)班").
    void anArabicCourseLeavesTheClassNumberToTheClass() {
        AdjustFixture f;
        f.db.exec("update jskb set kcm=?, bjm=? where jsm='李' and xq=1 and jc=1",
                  {QStringLiteral("دين"), QStringLiteral("7年级(4)班")});
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->Mg1->textMatrix(1, 1), QStringLiteral("دين 7年级(4)班"));
        const QRect cell = w->Mg1->visualRect(w->Mg1->model()->index(1, 1));
        const QList<bool> drawn = inkedColumns(w->Mg1->viewport()->grab(cell).toImage());
        w->Mg1->setTextMatrix(1, 1, QChar(0x2068) + QStringLiteral("دين") + QChar(0x2069) + QStringLiteral(" 7年级(4)班"));
        QCOMPARE(w->Mg1->visualRect(w->Mg1->model()->index(1, 1)), cell);
        const QList<bool> expected = inkedColumns(w->Mg1->viewport()->grab(cell).toImage());
        // The same columns inked, give or take the pixel a mark may shift the line by.
        int apart = 0;
        for (qsizetype x = 1; x + 1 < expected.size(); ++x)
            apart += drawn[x] != expected[x] && drawn[x] != expected[x - 1] && drawn[x] != expected[x + 1];
        QVERIFY2(apart <= 2, qPrintable(QString::number(apart)));
    }

    // A combined period names its course once and its classes parted by "、",
    // in 按人调整's teacher week and in the query results' teacher view.
    void aCombinedPeriodNamesItsCourseOnce() {
        AdjustFixture f;
        const QString old = f.db.scalar("select jsm from bjkb where bjm=? and xq=1 and jc=1", {C1}).toString();
        f.db.exec("update bjkb set jsm='李', kcm='数学' where bjm=? and xq=1 and jc=1", {C1});
        f.db.exec("update jskb set bjm='null', kcm=' ' where jsm=? and xq=1 and jc=1", {old});
        f.db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,zt) values ('李',?,1,1,'数学',0)", {C1});
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        w->LoadTeacherGrid("李");
        QCOMPARE(w->Mg1->textMatrix(1, 1), taught("数学", "一(2)班、一(1)班"));
        auto* r = WindowRegistry::get<Frmcxjgjs>("Frmcxjgjs");
        r->DrawTeacherTwoRows("李");
        QCOMPARE(r->Mg->textMatrix(1, 1), QString(" 数学"));
        QCOMPARE(r->Mg->textMatrix(2, 1), QString(" 一(2)班、一(1)班"));
    }

    // While the question about a target is open, and after 否, the pick line
    // still names the pick; the teacher week shows the target's teacher.
    void thePickLineNamesThePickWhileItsQuestionIsOpen() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        doubleClick(w->Mg, 1, 1);
        const QString picked = QStringLiteral("您选中的是一(1)班星期一第1节，张的语文课。");
        QCOMPARE(w->Label4->text(), picked);
        QStringList meanwhile;
        prompt->whileNextQuestionShown([&] { meanwhile << w->Label4->text() << w->Label8->text(); });
        prompt->answerNo();
        click(w->Mg, 5, 2); // 孙's 美术, a lesson to exchange with
        QVERIFY(prompt->lastText().startsWith("您是否真的将："));
        QCOMPARE(meanwhile, QStringList({picked, "测试学校孙的课程表"}));
        QVERIFY(w->engine().pickActive());
        QCOMPARE(w->Label4->text(), picked);
        QCOMPARE(w->Label8->text(), QString("测试学校孙的课程表"));
    }

    // An empty lesson clicked as a target is refused and names no teacher, nor does a free cell
    // while the rules' question on it is open and after 否: the teacher week stays the pick's
    // teacher's, never a blank one, also as 按班切换 walks on.
    void aTargetWithoutATeacherKeepsARealTeachersWeek() {
        AdjustFixture f;
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',2,2,'语文')");
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        doubleClick(w->Mg, 1, 1);
        click(w->Mg, 4, 2);
        QCOMPARE(prompt->lastText(), QString("不能对调，因为：这一节是空课，没有老师。"));
        QCOMPARE(w->Label8->text(), QString("测试学校张的课程表"));
        QCOMPARE(w->Mg1->textMatrix(1, 1), taught("语文", "一(1)班"));
        QVERIFY(mirrored(w));
        QStringList meanwhile;
        prompt->whileNextQuestionShown([&] { meanwhile << w->Label8->text() << w->Mg1->textMatrix(1, 1); });
        prompt->answerNo();
        click(w->Mg, 2, 2);
        QVERIFY(prompt->lastText().endsWith("是否强制安排？"));
        QCOMPARE(meanwhile, (QStringList{"测试学校张的课程表", taught("语文", "一(1)班")}));
        QCOMPARE(w->Label8->text(), QString("测试学校张的课程表"));
        QVERIFY(w->engine().pickActive());
        w->Check1->click(); // 按班切换
        for (int i = 0; i < 2; ++i) {
            w->Command3->click(); // 向下
            QCOMPARE(w->state().currentTeacher, QString("张"));
            QCOMPARE(w->Label8->text(), QString("测试学校张的课程表"));
            QVERIFY(!w->Mg1->textMatrix(1, 1).isEmpty());
        }
    }

    void refusedPicksAndAnExchangeWithATeacherOutsideTheClass() {
        AdjustFixture f;
        f.db.exec("delete from rkqk where jsm='孙'");
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        doubleClick(w->Mg, 4, 1);
        doubleClick(w->Mg, 4, 2);
        doubleClick(w->Mg, 2, 2);
        QCOMPARE(prompt->texts(), QStringList({"这节课已被锁定，不能参加对调。可以按住CTRL单击解锁！！",
                                               "这儿是空的，没有老师，请选其他的！",
                                               "这儿是空的，没有老师，请选其他的！"}));
        QVERIFY(!w->engine().pickActive());
        doubleClick(w->Mg, 1, 1);
        // 孙 is free at the pick and 张 at the target, but 孙 has no assignment
        // here: the window exchanges with no such teacher, and its colour says so
        // before the click, which asks nothing.
        QVERIFY(backColour(w->Mg, 5, 2) != SwapColours::kFree);
        const QString before = f.snapshot();
        click(w->Mg, 5, 2);
        QCOMPARE(prompt->lastText(), "不能对调，因为：孙在" + C1 + "没有任课。");
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(w->Text1->toPlainText(), SwapLog::kNoEntries);
        QVERIFY(prompt->scriptUsedUp());
    }

    // 孙 spelled "Sun" in the timetables and "sun" in his assignments: the
    // database reads one teacher assigned to the class, so the exchange that a
    // teacher with no assignment is refused goes on to its question.
    // 一(1)班 spelled "一A班" in its list and its week, "一a班" in 张's: a
    // click on 张's lesson of it is the pick's target in the class shown, as
    // for any spelling, and the pick is not dropped by drawing the class again.
    void aTeachersLessonOfTheClassShownUnderAnotherLetterCaseIsTheTarget() {
        AdjustFixture f;
        f.spellClassTwoWays(C1, "一A班", "jskb", "一a班");
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        w->LoadClassGrid("一A班");
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        prompt->answerNo();
        click(w->Mg1, 2, 1);
        QCOMPARE(prompt->texts(), QStringList{"您是否真的将：“一A班星期一第1节张的语文课。”\r\n            与“一A班星期一第2节张的语文课。”\r\n对调？"});
        QVERIFY(w->engine().pickActive()); // 否: the pick stays
        QCOMPARE(w->engine().shownClass(), QString("一A班"));
    }

    void aTeacherAssignedUnderAnotherLetterCaseIsAssigned() {
        AdjustFixture f;
        for (const char* table : {"bjkb", "jskb", "rktmp", "jsgl"})
            f.db.exec(QString("update %1 set jsm='Sun' where jsm='孙'").arg(table));
        f.db.exec("update rkqk set jsm='sun' where jsm='孙'");
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        doubleClick(w->Mg, 1, 1);
        prompt->answerYes();
        click(w->Mg, 5, 2);
        QCOMPARE(prompt->lastText(), QString("您是否真的将：“一(1)班星期一第1节张的语文课。”\r\n            与“一(1)班星期二第5节Sun的美术课。”\r\n对调？"));
        QCOMPARE(f.classCell(C1, 2, 5), QString("张"));
        QVERIFY(prompt->scriptUsedUp());
    }

    void aTargetChangedAfterThePickIsRefusedWithTheWindowsText() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        doubleClick(w->Mg, 1, 1);
        // Another window gives 孙's lesson another course meanwhile.
        f.db.exec("update bjkb set kcm='书法' where bjm=? and xq=2 and jc=5", {C1});
        f.db.exec("update jskb set kcm='书法' where jsm='孙' and xq=2 and jc=5");
        const QString before = f.snapshot();
        prompt->answerYes();
        click(w->Mg, 5, 2);
        QCOMPARE(prompt->lastText(), QString("对调失败，请重试！"));
        QCOMPARE(prompt->shown().last().title, QString("ORVANE"));
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(w->Mg->textMatrix(5, 2), QString("书法")); // drawn again
        QVERIFY(!w->engine().pickActive());
        QCOMPARE(w->Text1->toPlainText(), SwapLog::kNoEntries);
    }

    void ctrlLocksWhateverTheTeacherGridShows() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        click(w->Mg, 5, 2, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("孙老师在一(1)班的这一节美术课已被锁定，这一节将不能参加调整！"));
        QCOMPARE(f.classCell(C1, 2, 5, "zt"), QString("1"));
        click(w->Mg, 5, 2, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("孙老师在一(1)班的星期二第5节美术课已被解锁，这一节将能够参加调整！"));
        QCOMPARE(f.teacherCell("孙", 2, 5, "zt"), QString("0"));
        QTest::keyClick(w, Qt::Key_Escape); // closes and unloads, the closing caption shown first
        settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmsdtz"));
    }

    void aModalRequestWhileOpenModelessUsesTheSameWindow() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        QPointer<frmsdtz> modeless = openWindow();
        QDialog* seen = nullptr;
        prompt->onDialog([&](QDialog* d) {
            seen = d;
            return int(QDialog::Rejected);
        });
        frmsdtz::showModally();
        QCOMPARE(seen, static_cast<QDialog*>(modeless.data()));
        QCOMPARE(prompt->unanswered(), 0);
        settleDeletes();
        // Opened again it is loaded afresh, the walk positions kept.
        frmsdtz* again = openWindow();
        QCOMPARE(again->state().currentTeacher, QString("李"));
    }

    void backgroundDoubleClickComparesRowCounts() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmsdtz* w = openWindow();
        w->CompareClassRowCounts();
        // Each class has ten slots; 一(1)班 seven lessons (the empty lesson has no teacher row).
        QCOMPARE(prompt->texts(), QStringList({"3一(1)班", "7一(2)班", "8一(3)班"}));
        QCOMPARE(prompt->shown().first().icon, PromptIcon::None);
        QCOMPARE(prompt->shown().first().title, Prompt::defaultTitle());
    }
    void bothWindowsWorkOnTheDemonstrationSchool() {
        TestFolder folder;
        Session::setConn(Session::demoConn());
        JetDb db = Session::db();
        TimetableInvariant invariant(db);
        ScriptedPrompt::Scope prompt;
        frmsdtz* byTeacher = openWindow();
        auto* byClass = WindowRegistry::get<frmzdtz>("frmzdtz");
        byClass->show();
        QVERIFY(!byClass->state().classes.currentName.isEmpty());
        QVERIFY(!byTeacher->state().currentTeacher.isEmpty());
        // The first lesson of the first class, moved or exchanged in each window with its first target.
        for (LessonSwapEngine* engine : {&byClass->engine(), &byTeacher->engine()}) {
            const TimetableCells& cells = engine->cells();
            bool swapped = false;
            for (int p = 1; p <= cells.periods() && !swapped; ++p)
                for (int d = 1; d <= cells.days() && !swapped; ++d) {
                    if (cells.at(p, d).lock || cells.at(p, d).teacher == "null" || !engine->selectLessonAt(db, p, d))
                        continue;
                    for (int tp = 1; tp <= cells.periods() && !swapped; ++tp)
                        for (int td = 1; td <= cells.days() && !swapped; ++td)
                            if (cells.at(tp, td).swapState == 10 || cells.at(tp, td).swapState == 20) {
                                prompt->answerYes();
                                swapped = engine->swapIntoTarget(db, tp, td) == LessonSwapEngine::Click::Swapped;
                            }
                }
            QVERIFY(swapped);
        }
        QCOMPARE(invariant.broken(), QString());
        Session::setConn(Session::schoolConn());
    }
};

QTEST_MAIN(TestAdjustByTeacher)
#include "test_adjust_by_teacher.moc"
