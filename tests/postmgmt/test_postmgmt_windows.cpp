// The management window and the result check on the prompt layer.
#include "tests/support/TestPrelude.h"
#include "core/ClerkMarks.h"
#include "adjust/AdjustWindows.h"
#include "core/FreeRows.h"
#include "postmgmt/Frmpkjg.h"
#include "postmgmt/PostmgmtWindows.h"
#include "postmgmt/frmkc.h"
#include "scheduling/TimetableAudit.h"
#include "tests/adjust/AdjustFixture.h"
#include "timetable/SwapJudge.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolTip>

using namespace orv;
using namespace orv::test;

namespace {

frmkc* openWindow() {
    auto* w = WindowRegistry::get<frmkc>("frmkc");
    w->show();
    return w;
}

int rows(JetDb& db, const QString& sql, const QVariantList& params = {}) {
    return db.scalar("select count(*) from " + sql, params).toInt();
}

QStringList lessonList(JetDb& db, const QString& sql, const QVariantList& params) {
    return db.query(sql, params).columnTexts();
}

// What the grid shows, cell by cell.
QStringList gridTexts(TimetableGrid* g) {
    QStringList out;
    for (int r = 0; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c)
            out << g->textMatrix(r, c);
    return out;
}

// Types a statement into the console and runs it with Yes, as the clerk does.
void runInConsole(frmkc* w, ScriptedPrompt& prompt, const QString& sql) {
    QTest::mouseClick(w->Command12, Qt::LeftButton);
    w->Text1->setPlainText(sql);
    prompt.answerYes();
    QTest::mouseClick(w->Command11, Qt::LeftButton);
}

// 换名 of 一(1)班's 英语 from one teacher to another as the clerk picks it,
// with 我要合班 or not, the question answered `yes` or not.
void handOverEnglish(frmkc* w, ScriptedPrompt& prompt, const QString& from, const QString& to, bool combine, bool yes) {
    w->Command9->click();
    w->Combo3->setCurrentIndex(w->Combo3->findText(from));
    emit w->Combo3->activated(w->Combo3->currentIndex());
    w->Combo6->setCurrentIndex(w->Combo6->findText(C1));
    emit w->Combo6->activated(w->Combo6->currentIndex());
    w->Combo4->setCurrentIndex(w->Combo4->findText("英语"));
    w->Combo5->setEditText(to);
    w->Check1->setChecked(combine);
    yes ? prompt.answerYes() : prompt.answerNo();
    w->Command10->click();
}

const QString kTemporaryRefused = "这里不能创建临时的表、视图、触发器或索引（TEMP、TEMPORARY）！它们不保存在数据库文件里，"
                                  "却会遮住文件中同名的表，让各个窗口读到错误的课表。请在数据库文件中建表（不加TEMP）。";

} // namespace

class TestPostmgmtWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerPostmgmtWindows();
        registerAdjustWindows();
    }
    void cleanup() { closeAllWindowsQuietly(); }

    void browsesAndRefusesPicks() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        QCOMPARE(w->List1->count(), 3);
        QCOMPARE(w->Label1->text(), QString("测试学校一(1)班课程表"));
        QCOMPARE(w->Label4->text(), QString("暂时还没有选择，双击可以选中要调的课，并能看到相关提示……"));
        w->Command4->click();
        w->Command3->click();
        QCOMPARE(w->navigation().currentName, C3);
        w->Command2->click();
        w->List1->setCurrentRow(0);
        emit w->List1->itemClicked(w->List1->item(0));
        QCOMPARE(w->navigation().currentName, C1);

        doubleClick(w->Mg, 2, 2); // free
        doubleClick(w->Mg, 4, 2); // empty lesson
        QCOMPARE(prompt->texts(), (QStringList{"这儿是空的，没有老师，请选其他的！", "这儿是空的，没有老师，请选其他的！"}));
        QVERIFY(!w->engine().pickActive());
    }

    // A locked lesson takes no part in a swap, but may be deleted: the
    // double-click chooses it for 删除 and says it is locked.
    void aDoubleClickChoosesALockedLessonForDelete() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        doubleClick(w->Mg, 1, 1); // an earlier pick ends
        QVERIFY(w->engine().pickActive());
        doubleClick(w->Mg, 4, 1); // 赵's locked 音乐
        QCOMPARE(prompt->texts(), QStringList{"这节课已被锁定，不能参加对调，可以删除。可以按住CTRL单击解锁！！"});
        QVERIFY(!w->engine().pickActive());
        QCOMPARE(w->Label4->text(), QString("您选中的是一(1)班星期一第4节，赵的音乐课。"));
        prompt->answerNo();
        w->Command7->click();
        QCOMPARE(prompt->lastText(), QString("你真的要删除一(1)班星期一第4节，赵的音乐课？这节课已被锁定，删除后这一节不再锁定。"));
        QCOMPARE(lessonList(f.db, "select jsm||'|'||zt from bjkb where bjm=? and xq=1 and jc=4", {C1}),
                 QStringList{"赵|1"}); // 否 changes nothing
        prompt->answerYes();
        w->Command7->click();
        QCOMPARE(lessonList(f.db, "select jsm||'|'||zt from bjkb where bjm=? and xq=1 and jc=4", {C1}),
                 QStringList{"null|0"});
        QCOMPARE(lessonList(f.db, "select bjm||'|'||zt from jskb where jsm='赵' and xq=1 and jc=4", {}),
                 QStringList{"null|0"});
        // The choice went with the lesson; a class drawn again chooses nothing either.
        w->Command7->click();
        QCOMPARE(prompt->lastText(), QString("您还没有选择要删除的课程！请双击选择！"));
        QVERIFY(prompt->scriptUsedUp());
    }

    void swapsThenLocksOnRequest() {
        AdjustFixture f;
        TimetableInvariant inv(f.db);
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        doubleClick(w->Mg, 5, 1); // 王 英语
        QCOMPARE(w->Label4->text(), QString("您选中的是一(1)班星期一第5节，王的英语课。"));
        prompt->answerYes(); // the move
        prompt->answerYes(); // lock it
        click(w->Mg, 2, 2);
        QCOMPARE(f.classCell(C1, 2, 2), QString("王"));
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='王' and xq=2 and jc=2").toInt(), 1);
        QCOMPARE(prompt->shown().at(1).text, QString("对调成功！是否锁定这一节课？"));
        QCOMPARE(prompt->lastText(), QString("王老师在一(1)班的这一节英语课已被锁定，这一节将不能参加调整！"));
        QVERIFY(!w->engine().pickActive());
        QCOMPARE(inv.broken(TimetableInvariant::Locks::MayChange), QString());

        // Every click hides the input frames; CTRL toggles the lock of a free cell.
        w->Frame5->show();
        click(w->Mg, 3, 2, Qt::ControlModifier);
        QVERIFY(w->Frame5->isHidden());
        QCOMPARE(prompt->lastText(), QString("一(1)班的这一节没有课，已被锁定，这一节将不能排课和参加调整！"));
    }

    void addsAndDeletesALesson() {
        AdjustFixture f;
        TimetableInvariant inv(f.db);
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        click(w->Mg, 2, 2);
        prompt->answerYes();
        w->Command6->click();
        QCOMPARE(prompt->lastText(), QString("是否真的在一(1)班星期二第2节添加？"));
        QVERIFY(w->Frame4->isVisibleTo(w));
        QCOMPARE(w->Label8->text(), QString("在一(1)班星期二第2节添加"));
        QCOMPARE(w->Combo1->count(), 6);
        // Moving the current cell does not move the slot confirmed.
        w->Mg->setCell(3, 2);
        w->Combo1->setEditText("李");
        w->Combo2->setEditText("数学");
        w->Command8->click();
        QCOMPARE(f.classCell(C1, 2, 2), QString("李"));
        QCOMPARE(f.classCell(C1, 2, 3), QString("null"));
        QVERIFY(w->Frame4->isHidden());
        QCOMPARE(inv.broken(), QString());

        // The empty lesson is refused; so is deleting without a pick.
        click(w->Mg, 4, 2);
        w->Command6->click();
        w->Command7->click();
        QCOMPARE(prompt->texts().mid(1), (QStringList{"一(1)班星期二第4节是空课，不能添加！请选其他的！",
                                                      "您还没有选择要删除的课程！请双击选择！"}));

        doubleClick(w->Mg, 2, 2);
        prompt->answerYes();
        w->Command7->click();
        QCOMPARE(prompt->lastText(), QString("你真的要删除一(1)班星期二第2节，李的数学课？"));
        QCOMPARE(f.classCell(C1, 2, 2), QString("null"));
        QCOMPARE(w->Label4->text(), QString("暂时还没有选择，双击可以选中要调的课，并能看到相关提示……"));
        QCOMPARE(inv.broken(), QString());
    }

    void addOnAnOccupiedCellAsksAndRefusesABusyTeacher() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        click(w->Mg, 5, 1);
        prompt->answerYes();
        w->Command6->click();
        QCOMPARE(prompt->lastText(), QString("一(1)班星期一第5节，已安排王老师的英语。是否不考虑冲突继续添加？"));
        w->Combo1->setEditText("张");
        w->Combo2->setEditText("语文");
        w->Command8->click();
        QCOMPARE(prompt->shown().last().title, QString("添加"));
        QCOMPARE(prompt->lastText(), QString("张老师星期一第5节，在一(2)班上语文课！请先调整再添加！"));
        // The redraw removed the free row added for it.
        QCOMPARE(rows(f.db, "bjkb where bjm=? and xq=1 and jc=5", {C1}), 1);
    }

    void handsACourseOver() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        w->Command9->click();
        QVERIFY(w->Frame5->isVisibleTo(w));
        QCOMPARE(w->Combo3->currentText(), QString("李")); // teachers by pinyin
        QCOMPARE(w->Combo6->currentText(), C1);
        QCOMPARE(w->Combo4->currentText(), QString("数学"));
        w->Combo5->setEditText("李");
        w->Command10->click();
        w->Combo5->setEditText("  ");
        w->Command10->click();
        w->Combo3->setCurrentIndex(w->Combo3->findText("王"));
        emit w->Combo3->activated(w->Combo3->currentIndex());
        QCOMPARE(w->Combo4->currentText(), QString("英语"));
        w->Combo5->setEditText("李");
        emit w->Label15->linkActivated("#");
        prompt->answerYes();
        w->Command10->click();
        QCOMPARE(prompt->texts(), (QStringList{"同一个老师，不需更换！请选其他老师！", "请输入新教师姓名！",
                                               "没有冲突，可以换名！", "是否真的把王老师一(1)班的英语给李上？",
                                               "换名成功!"}));
        QCOMPARE(f.classCell(C1, 1, 5), QString("李"));
        QCOMPARE(f.teacherCell("王", 1, 5), QString("null"));
        QVERIFY(w->Frame5->isHidden());
        QVERIFY(!f.db.scalar("select riqi from jsgl where jsm='王'").toString().isEmpty());
    }

    // A course handed to its own teacher typed in another letter case is handed
    // to the same teacher, as the database reads the name.
    void aHandoverToTheSameTeacherInAnotherCaseIsRefused() {
        AdjustFixture f;
        for (const char* table : {"bjkb", "jskb", "rkqk", "rktmp", "jsgl"})
            f.db.exec(QString("update %1 set jsm='Li' where jsm='李'").arg(table));
        const QString before = f.snapshot();
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        w->Command9->click();
        w->Combo3->setCurrentIndex(w->Combo3->findText("Li"));
        emit w->Combo3->activated(w->Combo3->currentIndex());
        w->Combo5->setEditText("li");
        w->Command10->click();
        QCOMPARE(prompt->texts(), QStringList{"同一个老师，不需更换！请选其他老师！"});
        QCOMPARE(f.snapshot(), before);
    }

    // The clerk types the class first and the teacher last, ending it with Enter: the class typed
    // stays (张's first class is 一(1)班), the course box, still the program's, follows, and the
    // question and the hand-over take the class typed. A box left empty is filled.
    void aHandoverKeepsTheClassTheClerkTyped() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        w->Command9->click();
        const auto type = [](QComboBox* box, const QString& text) {
            box->lineEdit()->selectAll();
            for (const QChar ch : text) { // as an input method commits them, one by one
                QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(box, &typed);
            }
        };
        type(w->Combo6, C2);
        type(w->Combo3, "张");
        QTest::keyClick(w->Combo3, Qt::Key_Return);
        QCOMPARE(w->Combo3->currentText() + w->Combo6->currentText() + w->Combo4->currentText(), "张" + C2 + "语文");
        type(w->Combo5, "李");
        prompt->answerYes();
        w->Command10->click();
        QCOMPARE(prompt->texts(), (QStringList{"是否真的把张老师" + C2 + "的语文给李上？", "换名成功!"}));
        QCOMPARE(f.classCell(C2, 1, 5) + f.classCell(C1, 1, 1), QString("李张"));

        w->Command9->click(); // filled afresh; a box the clerk emptied takes the teacher's first class
        type(w->Combo3, "张");
        type(w->Combo6, "x");
        QTest::keyClick(w->Combo6, Qt::Key_Backspace);
        QTest::keyClick(w->Combo3, Qt::Key_Return);
        QCOMPARE(w->Combo6->currentText(), C1);
    }

    // With 3,000 teachers on the roll (the school's limit), 换名 to a new name is refused before its
    // question and 添加 with a new teacher when he is typed, in the editors' words, writing nothing; a teacher on the roll, typed with an invisible
    // character and blanks, is still the same teacher and takes the lessons.
    void aNewTeacherPastTheSchoolsLimitIsRefusedEverywhere() {
        AdjustFixture f;
        {
            Transaction tx(f.db); // the fixture lists its six teachers
            for (int i = 6; i < 3000; ++i)
                f.db.exec("insert into jsgl (jsm) values (?)", {QString("师%1").arg(i)});
            tx.commit();
        }
        const QString before = f.snapshot();
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        w->Command9->click();
        w->Combo3->setCurrentIndex(w->Combo3->findText("王"));
        emit w->Combo3->activated(w->Combo3->currentIndex());
        w->Combo5->setEditText("外聘甲");
        w->Command10->click(); // refused before its question: nothing to answer
        QCOMPARE(prompt->texts(), QStringList{"“外聘甲”超出了允许的教师数（最多3000），无法保存。"});
        QCOMPARE(prompt->shown().last().title, QString("换名"));

        prompt->clear();
        click(w->Mg, 2, 2);
        prompt->answerYes();
        w->Command6->click();
        w->Combo1->setEditText("外聘乙");
        w->Combo2->setEditText("数学");
        w->Command8->click();
        QCOMPARE(prompt->texts(), (QStringList{"是否真的在一(1)班星期二第2节添加？",
                                               "“外聘乙”超出了允许的教师数（最多3000），无法保存。"}));
        QCOMPARE(prompt->shown().last().title, QString("添加"));
        QVERIFY(w->Frame4->isVisible()); // the clerk may choose a teacher of the school instead
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(rows(f.db, "jsgl"), 3000);

        w->Combo1->setEditText(QString::fromUtf16(u" \u200B李\uFEFF"));
        w->Command8->click();
        QCOMPARE(f.classCell(C1, 2, 2), QString("李"));
        QCOMPARE(rows(f.db, "jsgl"), 3000);
        QCOMPARE(rows(f.db, "jskb where jsm<>'李' and jsm like '%李%'"), 0);
    }

    // A 换名 that parts a combined class names it before its question; 否 keeps it.
    void aHandoverThatPartsACombinedClassNamesIt() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        prompt->ignoreMessages(); // 换名成功!
        handOverEnglish(w, *prompt, "王", "张", true, true);
        QCOMPARE(CombinedLessons(f.db).size(), 1);
        prompt->clear();
        const QString before = f.snapshot();
        handOverEnglish(w, *prompt, "张", "王", false, false);
        QCOMPARE(prompt->texts(), QStringList{"张老师星期一第5节的英语、语文是一(1)班、一(2)班的合班课，换人后不再合班。\n"
                                              "是否真的把张老师一(1)班的英语给王上？"});
        QCOMPARE(f.snapshot(), before);
    }

    // 我要合班 joins the new teacher's other class at a slot, never his blocked period: a 换名 that
    // would put a lesson there is refused in the words of any other conflict, whether the classes
    // are combined or not, and writes nothing.
    void aHandoverOntoTheNewTeachersBlockedPeriodIsRefused_data() {
        QTest::addColumn<bool>("combine");
        QTest::newRow("我要合班") << true;
        QTest::newRow("one class") << false;
    }
    void aHandoverOntoTheNewTeachersBlockedPeriodIsRefused() {
        QFETCH(bool, combine);
        AdjustFixture f;
        f.db.exec("update jskb set bjm='', zt=1 where jsm='李' and xq=1 and jc=5");
        const QString before = f.snapshot();
        ScriptedPrompt::Scope prompt;
        handOverEnglish(openWindow(), *prompt, "王", "李", combine, true);
        QCOMPARE(prompt->texts(), (QStringList{"是否真的把王老师一(1)班的英语给李上？",
                                               "李老师星期一第5节上空课，不能上一(1)班的英语！请调整后再换！"}));
        QCOMPARE(f.snapshot(), before);
    }

    // The clerk combines classes through 换名 (王's 一(1)班 英语 to 张, who teaches 一(2)班 at 星期一 5),
    // then moves that lesson to a free cell or deletes it: 张 keeps his 一(2)班 lesson there alone, and
    // 检查 finds nothing.
    void aCombinedLessonMovedOrDeletedLeavesItsTeacherOneRow_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("moved") << false;
        QTest::newRow("deleted") << true;
    }
    void aCombinedLessonMovedOrDeletedLeavesItsTeacherOneRow() {
        QFETCH(bool, deleted);
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        handOverEnglish(w, *prompt, "王", "张", true, true);
        QCOMPARE(prompt->texts(), (QStringList{"张老师星期一第5节在一(2)班上语文，合班后一节要上语文、英语两门课。\n"
                                               "是否真的把王老师一(1)班的英语给张上？",
                                               "换名成功!"}));
        QCOMPARE(rows(f.db, "jskb where jsm='张' and xq=1 and jc=5"), 2);
        // A combined class is one course: the check names the two he now teaches at once.
        w->CheckTimetableConsistency();
        QCOMPARE(prompt->texts().mid(2),
                 (QStringList{"张老师有1个问题：\n星期一第5节在一(2)班上语文、在一(1)班上英语，一节上2门课。",
                              "检查完毕，共发现1个问题！"}));
        prompt->clear();

        doubleClick(w->Mg, 5, 1);
        prompt->answerYes();
        if (deleted) {
            w->Command7->click();
            QCOMPARE(prompt->lastText(), QString("张老师星期一第5节的英语、语文是一(1)班、一(2)班的合班课，删除后不再合班。\n"
                                                 "你真的要删除一(1)班星期一第5节，张的英语课？"));
        } else {
            prompt->answerNo(); // no lock
            click(w->Mg, 2, 2);
            QCOMPARE(f.classCell(C1, 2, 2), QString("张"));
        }
        QCOMPARE(lessonList(f.db, "select bjm||kcm from jskb where jsm='张' and xq=1 and jc=5", {}), QStringList{C2 + "语文"});
        QCOMPARE(FreeRowFaults(f.db), QStringList());
        w->CheckTimetableConsistency();
        QCOMPARE(prompt->lastText(), QString("检查完毕，没有发现问题！"));
        prompt->texts();
    }

    // The check has no button: the window's tip, shown over its bare surface,
    // says a double-click there runs it, and a double-click there does.
    void theCheckIsWhereTheWindowsTipSays() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        QPoint bare(-1, -1);
        for (int y = w->height() - 2; y > 0 && bare.x() < 0; y -= 3)
            for (int x = 2; x < w->width() && bare.x() < 0; x += 3)
                if (!w->childAt(x, y))
                    bare = QPoint(x, y);
        QVERIFY(bare.x() >= 0);
        QHelpEvent help(QEvent::ToolTip, bare, w->mapToGlobal(bare));
        QApplication::sendEvent(w, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("双击窗口的空白处（表格、按钮和方框以外）可以检查课表有没有问题。"));
        QTest::mousePress(w, Qt::LeftButton, {}, bare);
        QTest::mouseRelease(w, Qt::LeftButton, {}, bare);
        QTest::mouseDClick(w, Qt::LeftButton, {}, bare);
        QTest::mouseRelease(w, Qt::LeftButton, {}, bare);
        QCOMPARE(prompt->lastText(), QString("检查完毕，没有发现问题！"));
        QToolTip::hideText();
    }

    // A week of eight days: the eighth goes by its number in the grid's head and in the words
    // of a pick and a delete, never as the first week's 星期一.
    void aDayPastTheSeventhGoesByItsNumber() {
        SchedulingFixture f(8, 2);
        f.assign("张", C1, "语文", 1);
        f.db.exec("insert into bjgl (bjm) values (?)", {C1});
        f.db.exec("insert into jsgl (jsm) values ('张')");
        f.prepare();
        f.put(C1, "张", "语文", 8, 1);
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        QCOMPARE(w->Mg->textMatrix(0, 1) + "|" + w->Mg->textMatrix(0, 7) + "|" + w->Mg->textMatrix(0, 8),
                 QString("一|日|第8天"));
        doubleClick(w->Mg, 1, 8);
        QCOMPARE(w->Label4->text(), "您选中的是" + C1 + "第8天第1节，张的语文课。");
        prompt->answerNo();
        w->Command7->click();
        QCOMPARE(prompt->texts(), QStringList{"你真的要删除" + C1 + "第8天第1节，张的语文课？"});
    }

    void runsOneStatementAndShowsItsError() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        w->Command12->click();
        QVERIFY(w->Frame7->isVisibleTo(w));
        w->Text1->setPlainText("update bjkb set kcm='语文课' where kcm='语文';");
        prompt->answerNo();
        w->Command11->click();
        QCOMPARE(rows(f.db, "bjkb where kcm='语文课'"), 0);
        prompt->answerYes();
        w->Command11->click();
        QVERIFY(rows(f.db, "bjkb where kcm='语文课'") > 0);
        QVERIFY(w->Frame7->isHidden());
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("语文课"));
        w->Text1->setPlainText("delete from nosuchtable");
        prompt->answerYes();
        w->Command11->click();
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Critical);
        QVERIFY(prompt->lastText().contains("nosuchtable"));
    }

    // Each statement as typed: what the console shows after its question (none: it ran quietly), and a
    // test of the file afterwards. Nothing may be made on the connection, and the grid keeps the file's lessons.
    void consoleStatements_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("holds");
        const QString several = "一次只能执行一条SQL语句！请去掉分号后面的语句。";
        const QString untouched = "select count(*)=10 from rkqk";
        QTest::newRow("temp table over bjkb") << "create temp table bjkb as select * from bjkb where 0" << kTemporaryRefused
                                              << untouched;
        QTest::newRow("temporary copy of jskb") << "CREATE TEMPORARY TABLE jskb AS SELECT * FROM jskb"
                                                << kTemporaryRefused << untouched;
        QTest::newRow("temp view") << "create temp view bjkb as select * from bjkb where 0" << kTemporaryRefused
                                   << untouched;
        QTest::newRow("temp. schema") << "create table temp.rkqk (jsm text)" << kTemporaryRefused << untouched;
        QTest::newRow("quoted schema") << "create view \"temp\".\"bjkb\" as select * from bjkb where 0"
                                       << kTemporaryRefused << untouched;
        QTest::newRow("temp trigger") << "create temp trigger t after update on jsgl begin delete from rkqk; end"
                                      << kTemporaryRefused << untouched;
        // Named into the temporary schema, a trigger on a table of the file lives on the connection all the same.
        for (const char* schema : {"temp", "\"temp\"", "TEMP"})
            QTest::newRow(qPrintable(QString("%1. trigger on bjkb").arg(schema)))
                << QString("create trigger %1.eat after update of jsm on bjkb when old.jsm='null' begin"
                           " update bjkb set jsm='null', kcm=' ' where rowid=new.rowid; end")
                       .arg(schema)
                << kTemporaryRefused << untouched;
        QTest::newRow("temp. trigger behind a semicolon")
            << "; create trigger temp.eat after update on jsgl begin delete from rkqk; end" << kTemporaryRefused
            << untouched;
        QTest::newRow("semicolon before the statement") << "; insert into jskb(jsm) values('x')" << ""
                                                        << "select count(*)=1 from jskb where jsm='x'";
        QTest::newRow("select into after a comment and semicolons") << "-- a copy\n;; select * into bak from rkqk" << ""
                                                                    << "select count(*)=10 from bak";
        QTest::newRow("second statement behind a comment's quote")
            << "update jsgl set xb='女' -- don't\n; delete from rkqk" << several
            << "select count(*)=10 from rkqk where not exists (select 1 from jsgl where xb='女')";
        QTest::newRow("semicolon in a comment") << "select 1 -- ;" << "" << untouched;
        QTest::newRow("semicolon inside a comment") << "select 1 -- ; not a second statement" << "" << untouched;
        QTest::newRow("comments only") << "/* nothing */ -- at all" << "" << untouched;
        QTest::newRow("trigger body") << "create trigger jsgl_note after update on jsgl begin"
                                         " update jsgl set riqi='x' where 0; select 1; end"
                                      << "" << "select count(*)=1 from sqlite_master where name='jsgl_note'";
        QTest::newRow("comment after the semicolon") << "create table bak (a); -- kept for later" << ""
                                                     << "select count(*)=1 from sqlite_master where name='bak'";
        QTest::newRow("select into ending in a comment") << "select * into bak from rkqk -- a copy" << ""
                                                          << "select count(*)=10 from bak";
        // A bracket of the statement's own closes the select early: the database's reason, and nothing run.
        QTest::newRow("select into with a stray bracket") << "select * into y3 from jsgl) ; drop table kcgl; --"
                                                          << "SQL语句执行失败！\nnear \")\": syntax error"
                                                          << "select count(*)=1 from sqlite_master where name in ('kcgl','y3')";
        QTest::newRow("insert select with a stray bracket") << "insert into jsgl select * from jsgl) ; drop table kcgl; --"
                                                            << "SQL语句执行失败！\nnear \")\": syntax error"
                                                            << "select count(*)=1 from sqlite_master where name='kcgl'";
        QTest::newRow("failing select into") << "select * into bak from nosuchtable"
                                             << "SQL语句执行失败！\n数据库文件 %1 中没有数据表 nosuchtable"
                                                "（no such table: nosuchtable）"
                                             << "select count(*)=0 from sqlite_master where name='bak'";
    }
    void consoleStatements() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, holds);
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        const QStringList week = gridTexts(w->Mg);
        runInConsole(w, *prompt, text);
        QStringList expected{"是否真的执行这一条SQL语句？"};
        if (!shown.isEmpty())
            expected << shown.arg(f.db.filePath());
        QCOMPARE(prompt->texts(), expected);
        QVERIFY(f.db.scalar(holds).toBool());
        QCOMPARE(rows(f.db, "sqlite_temp_master"), 0);
        QCOMPARE(gridTexts(w->Mg), week);
    }

    // VACUUM INTO would write the whole school to any path the text names: refused after 是, as ATTACH
    // is, and no file appears; a plain VACUUM, which tidies the file in place, still runs.
    void consoleRefusesACopyOfTheSchool() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath("x.db");
        const QStringList copies{"vacuum into '" + copy + "'", "VACUUM main INTO '" + copy + "'",
                                 "/* a copy */ vacuum into 'x.db';", "vacuum into ('" + copy + "')"};
        for (const QString& sql : copies)
            runInConsole(w, *prompt, sql);
        runInConsole(w, *prompt, "vacuum");
        const QString refused = "这里不能执行把数据库复制到别的文件的语句（VACUUM INTO）！不带INTO的VACUUM（整理数据库文件）可以执行。";
        QStringList expected;
        for (int i = 0; i < copies.size(); ++i)
            expected << "是否真的执行这一条SQL语句？" << refused;
        expected << "是否真的执行这一条SQL语句？";
        QCOMPARE(prompt->texts(), expected);
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        QVERIFY(!QFile::exists("x.db"));
        QVERIFY(!QFile::exists(QFileInfo(f.db.filePath()).dir().filePath("x.db")));
    }

    // After the clerk drops the class timetable in the console, choosing a class says the table is
    // gone, and the grid shows no week rather than the class shown before.
    void aDroppedTimetableIsToldNotHidden() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("语文"));
        runInConsole(w, *prompt, "drop table bjkb");
        const QString gone = QString("数据库文件 %1 中没有数据表 bjkb（no such table: bjkb）").arg(f.db.filePath());
        QCOMPARE(prompt->texts(), (QStringList{"是否真的执行这一条SQL语句？", gone}));
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                          w->List1->visualItemRect(w->List1->item(1)).center());
        QCOMPARE(prompt->texts(), (QStringList{"是否真的执行这一条SQL语句？", gone, gone}));
        QCOMPARE(w->Label1->text(), QString());
        for (int p = 1; p < w->Mg->rows(); ++p)
            for (int d = 1; d < w->Mg->cols(); ++d)
                QCOMPARE(w->Mg->textMatrix(p, d), QString());
    }

    // A refused copy of the timetables leaves every timetable window reading the file's tables.
    void timetableWindowsReadTheFileAfterARefusedTempTable() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        const QStringList week = gridTexts(w->Mg);
        runInConsole(w, *prompt, "create temp table bjkb as select * from bjkb where 0");
        runInConsole(w, *prompt, "create temp table jskb as select * from jskb");
        QCOMPARE(prompt->texts().count(kTemporaryRefused), 2);
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("语文"));
        QCOMPARE(gridTexts(w->Mg), week);
        frmzdtz* byClass = openByClassWindow();
        QCOMPARE(byClass->Mg->textMatrix(1, 1), QString("语文"));
        QCOMPARE(byClass->Mg->textMatrix(5, 1), QString("英语"));
        QCOMPARE(rows(f.db, "sqlite_temp_master"), 0);
    }

    // The clerk locks a free cell with CTRL and a click: the message names it as a period without a lesson,
    // a pick paints it grey as a locked lesson, and 添加 there is refused before anything is asked or
    // written, until he unlocks it; the lesson then added is unlocked in both timetables.
    // 王's 英语 may not come to the pick (a rule), and 张 teaches 一(2)班 at
    // 王's slot: the click refuses for the clash, so the cell is drawn as a
    // refused one, not in the rule's colour that offers the rules' question.
    void aRuleCellTheClickRefusesIsDrawnRefused() {
        AdjustFixture f;
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,1,'英语')", {C1});
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        QVERIFY(w->engine().cells().at(5, 1).rulesRefuseHere);
        QCOMPARE(backColour(w->Mg, 5, 1), backColour(w->Mg, 3, 1)); // 李's clash, no rule
        QVERIFY(backColour(w->Mg, 5, 1) != SwapColours::kRefusedHere);
        const QString before = f.snapshot();
        click(w->Mg, 5, 1);
        QCOMPARE(prompt->texts(), QStringList{"不能对调，因为：张星期一第5节要在一(2)班上语文课！"});
        QCOMPARE(f.snapshot(), before);
    }

    void aLockedFreeCellIsNamedShownAndTakesNoLessonUntilUnlocked() {
        AdjustFixture f;
        TimetableInvariant inv(f.db);
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        click(w->Mg, 2, 2, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("一(1)班的这一节没有课，已被锁定，这一节将不能排课和参加调整！"));
        QCOMPARE(f.db.scalar("select zt from bjkb where bjm=? and xq=2 and jc=2", {C1}).toInt(), 1);
        doubleClick(w->Mg, 1, 2);
        QVERIFY(w->engine().pickActive());
        QCOMPARE(backColour(w->Mg, 4, 1), SwapColours::kLocked); // 赵's locked 音乐
        QCOMPARE(backColour(w->Mg, 2, 2), SwapColours::kLocked);
        QCOMPARE(backColour(w->Mg, 3, 2), SwapColours::kFree);

        const QString before = f.snapshot();
        click(w->Mg, 2, 2);
        QCOMPARE(prompt->lastText(), QString("一(1)班星期二第2节没有课，已被锁定，不能对调。可以按住CTRL单击解锁！！"));
        const qsizetype shown = prompt->shown().size();
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QCOMPARE(prompt->shown().size(), shown + 1);
        QCOMPARE(prompt->lastText(), QString("一(1)班星期二第2节已被锁定，不能添加。可以按住CTRL单击解锁！！"));
        QVERIFY(!w->Frame4->isVisible());
        QCOMPARE(f.snapshot(), before);

        w->Command5->click(); // the pick ends
        click(w->Mg, 2, 2, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("一(1)班的星期二第2节没有课，已被解锁，这一节将能够排课和参加调整！"));
        click(w->Mg, 2, 2);
        prompt->answerYes();
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("是否真的在一(1)班星期二第2节添加？"));
        QCOMPARE(w->Combo1->currentText(), QString("李"));
        QCOMPARE(w->Combo2->currentText(), QString("语文"));
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QCOMPARE(lessonAt(f.db, C1, 2, 2), QString("李 语文"));
        QCOMPARE(f.db.scalar("select zt from bjkb where bjm=? and xq=2 and jc=2", {C1}).toInt(), 0);
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='李' and xq=2 and jc=2").toInt(), 0);
        QCOMPARE(TimetableInvariant::unsound(f.db), QString());
        QCOMPARE(w->engine().cells().at(2, 2).lock, 0);
        w->CheckTimetableConsistency();
        QCOMPARE(prompt->lastText(), QString("检查完毕，没有发现问题！"));
        QVERIFY(!WindowRegistry::isLoaded("frmsdtz")); // the check redraws adjustment by teacher only when open
    }

    // A free cell locked in another window after 添加 was asked is refused at 确定, with nothing written.
    void aCellLockedWhileTheAddFrameIsOpenIsRefusedAtConfirm() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        click(w->Mg, 2, 2);
        prompt->answerYes();
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QVERIFY(w->Frame4->isVisible());
        f.db.exec("update bjkb set zt=1 where bjm=? and xq=2 and jc=2", {C1});
        const QString before = f.snapshot();
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("一(1)班星期二第2节已被锁定，不能添加。可以按住CTRL单击解锁！！"));
        QCOMPARE(f.snapshot(), before);
        QVERIFY(!w->Frame4->isVisible());
        QCOMPARE(w->engine().cells().at(2, 2).lock, 10);
    }

    // A locked lesson deleted after a refused swap onto it leaves its cell unlocked in both tables, so a
    // lesson added there next is as free as the plain cell the clerk sees.
    void aDeletedLessonLeavesItsCellUnlocked() {
        AdjustFixture f;
        TimetableInvariant inv(f.db);
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        click(w->Mg, 2, 1, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("张老师在一(1)班的这一节语文课已被锁定，这一节将不能参加调整！"));
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='张' and xq=1 and jc=2").toInt(), 1);
        doubleClick(w->Mg, 5, 1);
        click(w->Mg, 2, 1);
        QCOMPARE(prompt->lastText(), QString("这节课已被锁定，不能对调。可以按住CTRL单击解锁！！"));
        prompt->answerYes();
        w->Command7->click();
        QCOMPARE(prompt->lastText(), QString("你真的要删除一(1)班星期一第2节，张的语文课？这节课已被锁定，删除后这一节不再锁定。"));
        QCOMPARE(lessonList(f.db, "select jsm||'|'||zt from bjkb where bjm=? and xq=1 and jc=2", {C1}),
                 QStringList{"null|0"});
        QCOMPARE(lessonList(f.db, "select bjm||'|'||zt from jskb where jsm='张' and xq=1 and jc=2", {}),
                 QStringList{"null|0"});
        QCOMPARE(w->engine().cells().at(2, 1).lock, 0);

        click(w->Mg, 2, 1);
        prompt->answerYes();
        w->Command6->click();
        w->Combo1->setEditText("孙");
        w->Combo2->setEditText("美术");
        w->Command8->click();
        QCOMPARE(lessonList(f.db, "select jsm||'|'||zt from bjkb where bjm=? and xq=1 and jc=2", {C1}),
                 QStringList{"孙|0"});
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='孙' and xq=1 and jc=2").toInt(), 0);
        QCOMPARE(inv.broken(TimetableInvariant::Locks::MayChange), QString());
    }

    // 添加 on an occupied cell writes nothing until 确定: a copy of the file taken while the frame is open,
    // and the file after 关闭, hold the class's one row at the slot. Confirmed, the second lesson comes.
    void anUnconfirmedAddLeavesNothingInTheFile() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        const QString before = f.snapshot();
        frmkc* w = openWindow();
        click(w->Mg, 3, 1);
        prompt->answerYes();
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("一(1)班星期一第3节，已安排李老师的数学。是否不考虑冲突继续添加？"));
        QVERIFY(w->Frame4->isVisibleTo(w));
        QCoreApplication::processEvents();
        const QString copy = f.folder.file("copy.mdb");
        QVERIFY(QFile::copy(f.db.filePath(), copy));
        {
            JetDb taken(copy);
            QCOMPARE(rows(taken, "bjkb where bjm=? and xq=1 and jc=3", {C1}), 1);
        }
        JetDb::close(copy);
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        settleDeletes();
        QCOMPARE(f.snapshot(), before);

        w = openWindow();
        click(w->Mg, 3, 1);
        prompt->answerYes();
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        w->Combo1->setEditText("孙");
        w->Combo2->setEditText("美术");
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QCOMPARE(lessonList(f.db, "select jsm||' '||kcm from bjkb where bjm=? and xq=1 and jc=3 order by rowid", {C1}),
                 QStringList({"李 数学", "孙 美术"}));
        QCOMPARE(f.teacherCell("孙", 1, 3), C1);
    }

    // 修复 finds what it would do before its question: a sound school changed
    // while the question is open is mended all the same, and says so.
    void aChangeWhileTheRepairQuestionIsOpenIsMended() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        prompt->answerYes();
        prompt->whileNextQuestionShown([&] { f.db.exec("delete from jskb where jsm='赵' and xq=2 and jc=1"); });
        w->Command13->click();
        QCOMPARE(prompt->texts(), (QStringList{"如果数据库没问题，请尽量不要使用这个操作！是否真的要修复？",
                                               "修复完毕！\n补上缺少的空位记录1条。"}));
        QCOMPARE(rows(f.db, "jskb where jsm='赵'"), 10);
        prompt->answerYes();
        w->Command13->click();
        QCOMPARE(prompt->lastText(), QString("修复完毕，没有需要修复的地方！"));
    }

    void repairsAndChecks() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        f.db.exec("delete from jskb where jsm='赵' and xq=2 and jc=1");
        const QString before = f.snapshot();
        prompt->answerNo();
        w->Command13->click();
        QCOMPARE(f.snapshot(), before);
        prompt->answerYes();
        w->Command13->click();
        QCOMPARE(prompt->texts().mid(1), (QStringList{"如果数据库没问题，请尽量不要使用这个操作！是否真的要修复？",
                                                      "修复完毕！\n补上缺少的空位记录1条。"}));
        QCOMPARE(rows(f.db, "jskb where jsm='赵'"), 10);

        prompt->clear();
        f.db.exec("update jskb set kcm='物理' where jsm='王' and xq=1 and jc=5");
        w->CheckTimetableConsistency();
        QCOMPARE(prompt->texts(), (QStringList{"一(1)班有1个问题：\n一(1)班星期一第5节有问题！班级课表是王老师的英语课，教师课表是王老师的物理课。",
                                               "检查完毕，共发现1个问题！"}));
        QCOMPARE(prompt->shown().first().icon, PromptIcon::None);
        QVERIFY(w->Bar1->isHidden());
    }

    // A class cell freed under its teacher's lesson (by a statement in the console): the check,
    // a double-click on the window's own surface below the hint frame, names it; 修复 writes the
    // lesson back into the class cell, and every assignment's lessons add up again.
    void aRepairLosesNoLesson() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        runInConsole(w, *prompt, "update bjkb set jsm='null',kcm=' ' where bjm='一(1)班' and xq=1 and jc=5");
        QVERIFY(!w->Mg->textMatrix(5, 1).contains("英语"));
        QCOMPARE(uncountedAssignments(f.db), 1);
        const QPoint below(w->Frame3->x() + 20, w->Frame3->geometry().bottom() + 8);
        QVERIFY(w->childAt(below) == nullptr);
        prompt->clear();
        QTest::mouseDClick(w, Qt::LeftButton, {}, below);
        QCOMPARE(prompt->texts(), (QStringList{"一(1)班有1个问题：\n一(1)班星期一第5节有问题！教师课表里有王老师的英语课，班级课表里没有。",
                                               "任课信息有1个问题：\n一(1)班英语（王）任课1节，课表中已排0节，待排0节。",
                                               "检查完毕，共发现2个问题！"}));
        prompt->answerYes();
        QTest::mouseClick(w->Command13, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("修复完毕！\n按教师课表补回班级的课1节。"));
        QVERIFY(w->Mg->textMatrix(5, 1).contains("英语"));
        QCOMPARE(f.classCell(C1, 1, 5) + f.teacherCell("王", 1, 5), "王" + C1);
        QCOMPARE(uncountedAssignments(f.db), 0);
        QCOMPARE(TimetableInvariant::unsound(f.db), QString());
    }

    // Lessons that refer to what is gone, from the console: a lesson of a
    // teacher no longer listed, and a class lesson whose teacher was written
    // NULL. 检查 names both; 修复 frees the first and names it, and gives the
    // second its teacher back from the teacher's row, never an empty lesson.
    void aLessonReferringToWhatIsGoneIsNamedAndFreed() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        runInConsole(w, *prompt, "delete from jsgl where jsm='孙'");
        runInConsole(w, *prompt, "update bjkb set jsm=null where bjm='一(1)班' and xq=1 and jc=5");
        prompt->clear();
        w->CheckTimetableConsistency();
        QCOMPARE(prompt->texts(), (QStringList{"一(1)班有3个问题：\n一(1)班星期一第5节有问题！英语课没有老师。\n"
                                               "一(1)班星期一第5节有问题！教师课表里有王老师的英语课，班级课表里没有。\n"
                                               "一(1)班星期二第5节有问题！孙老师的美术课，教师信息中没有孙。",
                                               "孙老师有1个问题：\n教师信息中没有孙，教师课表中有它的10条记录。",
                                               "任课信息有2个问题：\n一(1)班英语（王）任课1节，课表中已排0节，待排0节。\n"
                                               "一(1)班美术（孙）任课1节：教师信息中没有孙。",
                                               "检查完毕，共发现6个问题！"}));
        prompt->answerYes();
        QTest::mouseClick(w->Command13, Qt::LeftButton);
        // Its assignment goes too, or the next run would put the lesson back.
        QCOMPARE(prompt->lastText(), QString("修复完毕！\n按教师课表补上班级课表的老师1节；\n"
                                             "一(1)班星期二第5节孙老师的美术课：教师信息中没有孙，已从课表中取下；\n"
                                             "一(1)班美术（孙）：教师信息中没有孙，任课1节、待排的课0节已删除；\n"
                                             "孙老师：教师信息中没有孙，教师课表中的10条记录已删除。"));
        QCOMPARE(f.classCell(C1, 1, 5) + f.classCell(C1, 2, 5), "王null");
        QCOMPARE(rows(f.db, "jskb where jsm='孙'"), 0); // his week goes with him
        QCOMPARE(rows(f.db, "bjkb where jsm=' ' or jsm is null"), 1); // the fixture's own empty lesson
        prompt->clear();
        w->CheckTimetableConsistency();
        QCOMPARE(prompt->texts(), QStringList{"检查完毕，没有发现问题！"});
    }

    // A lesson whose course was cleared and a lowered count, from the console:
    // 修复 shows its progress in the bar of 检查, names the course and the
    // surplus lesson it does not delete, and queues nothing again.
    void aRepairShowsItsProgressAndNamesWhatItLeaves() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        runInConsole(w, *prompt, "update bjkb set kcm=null where bjm='一(1)班' and xq=1 and jc=5");
        runInConsole(w, *prompt, "update rkqk set kss=1 where jsm='张' and bjm='一(1)班'");
        QStringList drawn; // the bar as it was painted: value/maximum
        struct PaintLog : QObject {
            QStringList* out;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint)
                    if (auto* bar = qobject_cast<QProgressBar*>(o))
                        *out << QString("%1/%2").arg(bar->value()).arg(bar->maximum());
                return false;
            }
        } log;
        log.out = &drawn;
        w->Bar1->installEventFilter(&log);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const int leftBefore = rows(f.db, "rktmp where kss>0");
        prompt->answerYes();
        QTest::mouseClick(w->Command13, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("修复完毕！\n按教师课表或任课情况补上班级课表的课程名1节；\n"
                                             "一(1)班张老师的语文排了2节，比任课情况多1节，请删除多出的课或修改任课情况。"));
        QVERIFY2(drawn.size() > 3, qPrintable(drawn.join(' ')));
        QCOMPARE(drawn.last().section('/', 0, 0), drawn.last().section('/', 1));
        QVERIFY(w->Bar1->isHidden());
        QVERIFY(w->Label7->isVisible());
        QCOMPARE(f.classCell(C1, 1, 5, "kcm"), QString("英语"));
        QCOMPARE(rows(f.db, "rktmp where kss>0"), leftBefore);
        QCOMPARE(rows(f.db, "bjkb where jsm='张' and bjm='一(1)班'"), 2);
    }

    // What 检查 reports, 修复 mends and says so; 检查 then finds nothing.
    void theRepairMendsWhatTheCheckReports_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("dropped"); // the mark the question names
        QTest::newRow("a teacher's free row locked")
            << "update jskb set zt=1 where jsm='赵' and xq=2 and jc=1"
            << "赵老师有1个问题：\n星期二第1节没有课，却被锁定。" << "修复完毕！\n解除教师课表里空位的锁定1处。" << QString();
        QTest::newRow("the class row's course NULL")
            << "update bjkb set kcm=null where bjm='一(1)班' and xq=1 and jc=5"
            << "一(1)班有1个问题：\n一(1)班星期一第5节有问题！班级课表是王老师的没有课程名的课，教师课表是王老师的英语课。"
            << "修复完毕！\n按教师课表或任课情况补上班级课表的课程名1节。" << QString();
        QTest::newRow("an empty lesson named the free cell's marker")
            << "update bjkb set kcm='NULL' where jsm=' '"
            << "一(1)班有1个问题：\n一(1)班星期二第4节有问题！空课名称“NULL”是课表中表示空节次的标记（不分大小写），"
               "不能用作班级、教师或课程的名称。"
            << "修复完毕！\n一(1)班星期二第4节的空课“NULL”改名为“空课”。" << "一(1)班星期二第4节的空课“NULL”";
    }
    void theRepairMendsWhatTheCheckReports() {
        QFETCH(QString, damage);
        QFETCH(QString, found);
        QFETCH(QString, mended);
        QFETCH(QString, dropped);
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        f.db.exec(damage);
        // 检查 is a double-click on the window's own surface below the hint frame.
        const QPoint below(w->Frame3->x() + 20, w->Frame3->geometry().bottom() + 8);
        QTest::mouseDClick(w, Qt::LeftButton, {}, below);
        // A lesson whose course is lost is no lesson of its assignment.
        const QStringList assignment = damage.contains("kcm=null")
                                           ? QStringList("任课信息有1个问题：\n一(1)班英语（王）任课1节，课表中已排0节，待排0节。")
                                           : QStringList();
        QCOMPARE(prompt->texts(), QStringList{found} + assignment
                                      + QStringList(QString("检查完毕，共发现%1个问题！").arg(1 + assignment.size())));
        prompt->clear();
        prompt->answerYes();
        QTest::mouseClick(w->Command13, Qt::LeftButton);
        const QString question = dropped.isEmpty() ? "如果数据库没问题，请尽量不要使用这个操作！是否真的要修复？"
                                                   : "如果数据库没问题，请尽量不要使用这个操作！\n修复后下边1项不再保留：\n"
                                                         + dropped + "\n是否真的要修复？";
        QCOMPARE(prompt->texts(), (QStringList{question, mended}));
        prompt->clear();
        QTest::mouseDClick(w, Qt::LeftButton, {}, below);
        QCOMPARE(prompt->texts(), QStringList{"检查完毕，没有发现问题！"});
        QCOMPARE(f.classCell(C1, 1, 5, "kcm") + f.teacherCell("王", 1, 5, "kcm"), QString("英语英语"));
        QCOMPARE(rows(f.db, "bjkb where kcm is null") + rows(f.db, "jskb where kcm is null"), 0);
    }

    // An older file whose teacher is named the free cell's marker: 检查 names
    // the name, 修复 leaves the timetables as they are and says to rename it.
    void aTeacherNamedAMarkerIsReportedNotRepaired() {
        AdjustFixture f;
        for (const char* table : {"jsgl", "rkqk", "rktmp", "bjkb", "jskb"})
            f.db.exec(QString("update %1 set jsm='null' where jsm='孙'").arg(table));
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        const QString name = "教师名“null”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称，请在教师信息管理中改名。";
        const QPoint below(w->Frame3->x() + 20, w->Frame3->geometry().bottom() + 8);
        QTest::mouseDClick(w, Qt::LeftButton, {}, below);
        QCOMPARE(prompt->texts(), (QStringList{"教师信息有1个问题：\n" + name,
                                               "一(1)班有1个问题：\n一(1)班星期二第5节有问题！教师课表里有null老师的美术课，班级课表里没有。",
                                               "检查完毕，共发现2个问题！"}));
        const QString before = f.snapshot();
        prompt->clear();
        prompt->answerYes();
        QTest::mouseClick(w->Command13, Qt::LeftButton);
        QCOMPARE(prompt->texts(), (QStringList{"如果数据库没问题，请尽量不要使用这个操作！是否真的要修复？",
                                               "下边的名称是课表中的标记，用这些名称的课与空节次分不清，改名以前课表没有修复：\n" + name}));
        QCOMPARE(f.snapshot(), before);
    }

    // 李 teaches 数学 2 and 书法 2 in 一(2)班: one 数学 waits to be placed, and
    // one 书法 lesson has lost its course in both tables. The lesson is the
    // 书法 that is short, not the 数学 that waits, and what waits stays.
    void aLessonWithoutACourseBecomesTheAssignmentThatIsShort() {
        AdjustFixture f;
        f.db.exec("update rkqk set kss=2 where jsm='李' and bjm=? and kcm='数学'", {C2});
        f.db.exec("update rktmp set kss=1 where jsm='李' and bjm=? and kcm='数学'", {C2});
        f.assign("李", C2, "书法", 2);
        f.db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('李',?,'书法',0)", {C2});
        f.put(C2, "李", "书法", 2, 2);
        f.put(C2, "李", "书法", 2, 4);
        f.db.exec("update bjkb set kcm=null where bjm=? and xq=2 and jc=4", {C2});
        f.db.exec("update jskb set kcm=null where jsm='李' and xq=2 and jc=4");
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        prompt->answerYes();
        QTest::mouseClick(w->Command13, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("修复完毕！\n按教师课表或任课情况补上班级课表的课程名1节；\n"
                                             "按班级课表更正教师课表的课程或锁定1处。"));
        QCOMPARE(f.classCell(C2, 2, 4, "kcm") + f.teacherCell("李", 2, 4, "kcm"), QString("书法书法"));
        QCOMPARE(f.left(C2, "李", "数学"), 1);
        QCOMPARE(f.left(C2, "李", "书法"), 0);
        QCOMPARE(uncountedAssignments(f.db), 0);
    }

    // The answered question does not stay on the screen while the repair
    // holds the thread: the window is drawn whole before the work starts (a
    // missing free row gives it work; a sound school keeps its preview's report).
    void theWindowIsRedrawnBeforeTheRepairWorks() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        f.db.exec("delete from jskb where jsm='赵' and xq=2 and jc=1");
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The window's paints between the answer and the bar's first step.
        struct PaintLog : QObject {
            QWidget* window;
            bool answered = false, working = false;
            QRegion painted;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() != QEvent::Paint || !answered || working)
                    return false;
                if (o == window)
                    painted += static_cast<QPaintEvent*>(e)->region();
                else if (static_cast<QProgressBar*>(o)->value() > 0)
                    working = true;
                return false;
            }
        } log;
        log.window = w;
        w->installEventFilter(&log);
        w->Bar1->installEventFilter(&log);
        prompt->answerYes();
        prompt->whileNextQuestionShown([&] { log.answered = true; });
        QTest::mouseClick(w->Command13, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("修复完毕！\n补上缺少的空位记录1条。"));
        QVERIFY(log.working);
        QCOMPARE(log.painted.boundingRect(), w->rect());
    }

    void consoleRefusesTransactionsAndTheRepairRebuildsWhatItDeleted() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmkc* w = openWindow();
        const auto run = [&](const QString& sql) {
            w->Text1->setPlainText(sql);
            prompt->answerYes();
            w->Command11->click();
        };
        run("begin");
        QVERIFY(prompt->lastText().startsWith("这里不能执行开始或结束事务的语句"));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Critical);
        QVERIFY(!f.db.insideTransaction());
        run("delete from nosuchtable");
        QVERIFY(prompt->lastText().startsWith("SQL语句执行失败！\n"));
        QVERIFY(prompt->lastText().contains("no such table: nosuchtable"));
        const int lessons = rows(f.db, "jskb where bjm<>'null'");
        run("delete from jskb");
        QCOMPARE(rows(f.db, "jskb"), 0);
        prompt->answerYes();
        w->Command13->click();
        QCOMPARE(prompt->lastText().section('\n', 0, 1), QString("修复完毕！\n按班级课表补回教师的课%1节；").arg(lessons));
        QCOMPARE(TimetableAudit::of(f.db).mirrorMismatches, 0);
        w->CheckTimetableConsistency();
        QCOMPARE(prompt->lastText(), QString("检查完毕，没有发现问题！"));
    }

    void resultCheckShowsTheMatrix() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        f.db.exec("update rkqk set kss=3 where jsm='王'");
        auto* w = WindowRegistry::get<Frmpkjg>("Frmpkjg");
        QCOMPARE(prompt->lastText(), QString("一(1)班王1节英语\n存在问题！建议删除有问题的班重排！"));
        QCOMPARE(prompt->shown().last().title, QString("结果检查"));
        const int r = [&] {
            for (int i = 1; i < w->Mg->rows(); ++i)
                if (w->Mg->textMatrix(i, 0) == "王")
                    return i;
            return 0;
        }();
        QVERIFY(r > 0);
        QCOMPARE(w->Mg->col() > 0 && w->Mg->row() == r, true);
        QCOMPARE(w->Mg->textMatrix(r, w->Mg->col()), QString("1"));
        QCOMPARE(rgbLong(w->Mg->cellBackColor(r, w->Mg->col())), 255L);
        QVERIFY(w->Mg->colWidthTwips(1) >= 600); // the least, wider where a count needs it
        QVERIFY(w->bar->isHidden());
        w->Command2->click();
        QVERIFY(w->ClassView());
        QCOMPARE(prompt->lastText(), QString("一(1)班王1节英语\n存在问题！建议删除有问题的班重排！"));

        f.db.exec("delete from jskb");
        w->Command1->click();
        QCOMPARE(prompt->lastText(), QString("课表为空！"));
    }
};

QTEST_MAIN(TestPostmgmtWindows)
#include "test_postmgmt_windows.moc"
