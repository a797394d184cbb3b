#include "tests/support/TestPrelude.h"
#include "app/StartOptions.h"
#include "app/Windows.h"
#include "app/orvane.h"
#include "core/Session.h"
#include "invigilation/Frmgzzl.h"
#include "invigilation/Frmjkb.h"
#include "invigilation/Frmjksz.h"
#include "invigilation/PlanStore.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/invigilation/PlanFixture.h"
#include "tests/invigilation/PlannerDriver.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using test::add;
using test::openPlanner;
using test::type;

namespace {

QStringList gridRow(TimetableGrid* g, int r) {
    QStringList out;
    for (int c = 0; c < g->cols(); ++c)
        out << g->textMatrix(r, c);
    return out;
}

// A small school: rooms 一班, 二班, 三班; teachers 甲, 乙, 丙, 丁.
void smallSchool(TestFolder& folder) {
    test::addAssignments(folder.school(), {"甲", "乙", "丙", "丁"}, {"一班", "二班", "三班"});
    Session::useSchoolDatabase();
}

// The program's limits: 1,000 classes and 3,000 teachers in the teaching
// assignments, and a saved plan of 32 exams over the 1,000 rooms that names
// every teacher (导入 makes the list of the names it holds).
void schoolAtTheLimits(TestFolder& folder) {
    JetDb db = folder.school();
    QStringList teachers, classes;
    for (int i = 0; i < 3000; ++i)
        teachers << QString("教师%1").arg(i, 4, 10, QChar('0'));
    QVector<QStringList> rooms;
    for (int i = 0; i < 1000; ++i) {
        classes << QString("高%1(%2)班").arg(i / 100 + 1).arg(i % 100 + 1);
        QStringList room{classes.last()};
        for (int e = 0; e < 32; ++e)
            room << teachers[i + 1000 * (e % 3)];
        rooms << room;
    }
    {
        Transaction tx(db);
        test::addAssignments(db, teachers, classes);
        PlanStore::save(db, test::savedRecords(32, rooms), 32);
        tx.commit();
    }
    Session::useSchoolDatabase();
}

void clickCell(TimetableGrid* g, int r, int c) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, c)).center());
}

} // namespace

class TestInvigilationWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerWindows(); }
    void cleanup() { test::closeAllWindowsQuietly(); }

    void startOptionShowsTheMenuAndItsItemsOpenTheWindows() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        applyStartOptions(w, {"orvane"});
        QVERIFY(!w.findChild<QAction*>("jk")->isVisible());
        applyStartOptions(w, {"orvane", "x", "-invigilation"});
        QVERIFY(!w.findChild<QAction*>("jk")->isVisible());
        applyStartOptions(w, {"orvane", "--invigilation"});
        QVERIFY(w.findChild<QAction*>("jk")->isVisible());
        for (int i = 0; i < 3; ++i)
            prompt->onDialog([](QDialog*) { return 1; });
        prompt->answerNo(); // 是否保存监考表？
        for (const char* item : {"ap", "xb", "gzl"})
            w.findChild<QAction*>(item)->trigger();
        QStringList dialogs;
        for (const test::Shown& s : prompt->shown())
            dialogs << s.text + ":" + s.title;
        QCOMPARE(dialogs, QStringList({"Frmjksz:监考设置", "是否保存监考表？:orvane", "Frmjkb:监考表", "Frmgzzl:工作量表"}));
        QVERIFY(prompt->scriptUsedUp());
        QCOMPARE(prompt->unanswered(), 0);
    }

    void plannerOpensWithItsControls() {
        TestFolder folder;
        smallSchool(folder);
        Frmjksz* w = openPlanner();
        QCOMPARE(w->windowTitle(), QString("监考设置"));
        QCOMPARE(w->mg->rows(), 7);
        QCOMPARE(gridRow(w->mg, 3).first(), QString("一班"));
        QCOMPARE(gridRow(w->Mg1, 0), QStringList({"姓名", "场数"}));
        // The teachers to pick from in name order (甲 乙 丙 丁 were entered).
        QStringList names;
        for (int r = 1; r <= 4; ++r)
            names << w->Mg1->textMatrix(r, 0);
        QCOMPARE(names, QStringList({"丙", "丁", "甲", "乙"}));
        QCOMPARE(w->Label1->text(), QString("共有3个考场,4个监考老师和0门考试科目。"));
        QVERIFY(w->Option[0]->isChecked());
        QCOMPARE(w->Command5->text(), QString("双人监考"));
        QCOMPARE(w->Mg1->colWidthTwips(0), 975); // 980 twips at 15 twips a pixel
    }

    // 电脑安排 with nothing to fill says what is missing, as it does for an empty list.
    void assignmentSaysWhatThePlanLacks() {
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        openPlanner()->Command3->click();
        QCOMPARE(prompt->texts(),
                 QStringList{"还没有考试考场和考试科目，无法安排监考！请先添加考试考场和考试科目。"});
        test::closeAllWindowsQuietly();

        smallSchool(folder);
        Frmjksz* w = openPlanner();
        prompt->clear();
        w->Command3->click();
        QCOMPARE(prompt->texts(), QStringList{"还没有考试科目，无法安排监考！请先添加考试科目。"});
        add(w, 1, "语文");
        prompt->clear();
        w->Command3->click();
        QCOMPARE(prompt->texts(), QStringList{});
        QVERIFY(test::countsMatchCells(w->plan()));
    }

    void handEditsKeepCountsAndRefuseDuplicates() {
        TestFolder folder;
        smallSchool(folder);
        Frmjksz* w = openPlanner();
        ScriptedPrompt::Scope prompt;
        add(w, 1, "语文");
        add(w, 1, "数学");
        std::mt19937 seeded(4);
        std::swap(Frmjksz::random(), seeded);
        w->assign();
        std::swap(Frmjksz::random(), seeded);
        QVERIFY(test::countsMatchCells(w->plan()));
        QCOMPARE(prompt->shown().size(), 0);

        // A name already in the exam is refused and the cell keeps its text.
        const QString other = w->plan().text(4, 1);
        const QString before = w->plan().text(3, 1);
        type(w, 3, 1, other);
        w->gridClick(5, 0);
        QCOMPARE(prompt->texts(), QStringList{other + "老师，本场已经安排监考，请重新修改！"});
        QCOMPARE(w->plan().text(3, 1), before);
        QVERIFY(w->Text2->isHidden());

        // A room name twice.
        prompt->clear();
        type(w, 5, 0, "一班");
        w->gridClick(3, 1);
        QCOMPARE(prompt->texts(), QStringList{"一班已经设为考场，请重新修改！"});

        // A new name becomes a list entry with one exam; a blank empties a cell.
        prompt->clear();
        type(w, 3, 1, "新老师");
        w->gridClick(0, 0);
        QCOMPARE(w->plan().list().last().name, QString("新老师"));
        QCOMPARE(w->plan().list().last().count, 1);
        QVERIFY(w->Label1->text().startsWith("共有3个考场,5个监考老师和2门考试科目。"));
        type(w, 4, 2, " ");
        w->gridClick(0, 0);
        QCOMPARE(w->plan().text(4, 2), QString(" "));
        QVERIFY(test::countsMatchCells(w->plan()));

        // CTRL+click without a chosen entry, then with one.
        w->gridCtrlClick(5, 2);
        QCOMPARE(prompt->lastText(), QString("请先选择监考老师的姓名！"));
        QCOMPARE(prompt->shown().last().title, QString("ORVANE"));
        w->listClick(5, 0); // 新老师
        QCOMPARE(w->Label1->text(), QString("你现在选中的是：新老师"));
        QVERIFY(w->Option[3]->isChecked());
        w->gridCtrlClick(5, 1); // already in exam 1
        QCOMPARE(prompt->lastText(), QString("新老师老师在这一场已有安排！"));
        w->gridCtrlClick(4, 2);
        QCOMPARE(w->plan().text(4, 2), QString("新老师"));
        QCOMPARE(w->plan().list().last().count, 2);
        QVERIFY(test::countsMatchCells(w->plan()));
        QVERIFY(prompt->scriptUsedUp());
    }

    // Entries added by hand in double supervision, with 添加 and by a name
    // typed into a cell, stay in the list after the switch back to single
    // supervision, first, as added; the cell keeps its name.
    void handAddedEntriesOutliveTheSwitchBack() {
        TestFolder folder;
        smallSchool(folder);
        Frmjksz* w = openPlanner();
        ScriptedPrompt::Scope prompt;
        const auto listed = [w] {
            QStringList names;
            for (int r = 1; r < w->Mg1->rows(); ++r)
                names << w->Mg1->textMatrix(r, 0);
            return names;
        };
        const QStringList singles = listed();
        QCOMPARE(singles.size(), 4);
        add(w, 1, "语文");
        QTest::mouseClick(w->Command5, Qt::LeftButton); // 双人监考
        QCOMPARE(w->Command5->text(), QString("单人监考"));
        add(w, 3, "钱五");
        type(w, 3, 1, "孙六");
        w->gridClick(0, 0);
        QCOMPARE(listed().size(), 4);
        QVERIFY(listed().contains("钱五") && listed().contains("孙六"));
        QTest::mouseClick(w->Command5, Qt::LeftButton); // 单人监考
        QCOMPARE(w->Command5->text(), QString("双人监考"));
        QCOMPARE(listed(), QStringList({"钱五", "孙六"}) + singles);
        QCOMPARE(w->plan().text(3, 1), QString("孙六"));
        QVERIFY(w->Label1->text().startsWith("共有3个考场,6个监考老师和1门考试科目。"));
        QVERIFY(prompt->shown().isEmpty());
    }

    void exchangeAsksAndSwapsTwoCells() {
        TestFolder folder;
        smallSchool(folder);
        JetDb db = folder.school();
        PlanStore::save(db,
                        test::savedRecords(2, {{"一班", "甲", "乙"}, {"二班", "丙", "甲"}, {"三班", "丁", "丙"}}), 2);
        Frmjksz* w = openPlanner();
        w->reload();
        ScriptedPrompt::Scope prompt;
        // 甲 already stands in exam 2; 乙 is not in exam 1: one message.
        w->gridDoubleClick(3, 1); // 甲
        QCOMPARE(w->mg->cellBackColor(4, 2), QColor(255, 0, 0));
        w->gridClick(3, 2); // 乙
        QCOMPARE(prompt->texts(), QStringList{"甲老师在这一场已有安排！"});
        prompt->clear();
        prompt->answerYes();
        w->gridDoubleClick(5, 1); // 丁
        w->gridClick(3, 2);       // 乙
        QCOMPARE(prompt->texts(), QStringList{"是否真的将乙和丁对调？"});
        QCOMPARE(prompt->shown().first().title, QString("orvane"));
        QCOMPARE(w->plan().text(5, 1), QString("乙"));
        QCOMPARE(w->plan().text(3, 2), QString("丁"));
        // Exchanges leave the counts: each of the two still counts one cell.
        QCOMPARE(w->plan().list()[w->plan().findEntry("乙")].count, 1);
        // A key typed into the editor turns the gesture into an edit.
        prompt->clear();
        w->gridDoubleClick(4, 1);
        QTest::keyClick(w->Text2, Qt::Key_End);
        QVERIFY(!w->plan().exchangePending);
        QVERIFY(prompt->scriptUsedUp());
    }

    void closingSavesOnYesKeepsOnNoAndReloads() {
        TestFolder folder;
        smallSchool(folder);
        Frmjksz* w = openPlanner();
        ScriptedPrompt::Scope prompt;
        add(w, 0, "6月1日");
        add(w, 1, "语文");
        add(w, 4, "08:00-10:00");
        add(w, 2, "O'Brien室");
        type(w, 4, 1, "甲'乙");
        w->gridClick(0, 0);
        const QVector<QStringList> saved = w->plan().rowsToSave();
        prompt->answerYes();
        w->close();
        test::settleDeletes();
        JetDb db = folder.school();
        QCOMPARE(PlanStore::read(db).records, saved);

        w = openPlanner();
        prompt->answerNo();
        w->close();
        test::settleDeletes();
        QCOMPARE(PlanStore::read(db).records, saved);

        w = openPlanner();
        w->reload();
        QCOMPARE(w->plan().rowsToSave(), saved);
        QCOMPARE(w->plan().roomCount, 4);
        QCOMPARE(gridRow(w->Mg1, 0), QStringList({"姓名", "场数"}));
        QCOMPARE(w->Mg1->rows(), 3); // 甲'乙 and the empty cells' entry
        prompt->answerNo();
        w->close();
        QVERIFY(prompt->scriptUsedUp());
    }

    // 导入 puts the saved table in place of the plan on screen: with nothing
    // saved it says so and changes nothing; over work not saved yet it asks
    // first, and 否 keeps that work.
    void importNeverEmptiesThePlanWithoutAWord_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer"); // -1 no question, 0 否, 1 是
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("replaced");
        const QString nothing = "数据库中还没有保存的监考表，没有可以导入的内容。关闭本窗口时选择保存，以后就可以导入。";
        const QString unsaved = "现在的监考表还没有保存，导入后将被替换。是否真的导入？";
        QTest::newRow("nothing saved, the plan as opened") << false << false << -1 << nothing << false;
        QTest::newRow("nothing saved, an assigned plan") << false << true << -1 << nothing << false;
        QTest::newRow("saved, the plan as opened") << true << false << -1 << QString() << true;
        QTest::newRow("saved, an assigned plan, 否") << true << true << 0 << unsaved << false;
        QTest::newRow("saved, an assigned plan, 是") << true << true << 1 << unsaved << true;
    }

    void importNeverEmptiesThePlanWithoutAWord() {
        QFETCH(bool, saved);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(QString, said);
        QFETCH(bool, replaced);
        TestFolder folder;
        smallSchool(folder);
        const QVector<QStringList> table =
            test::savedRecords(1, {{"一班", "甲"}, {"二班", "乙"}, {"三班", "丙"}, {"四班", "丁"}});
        if (saved) {
            JetDb db = folder.school();
            PlanStore::save(db, table, 1);
        }
        ScriptedPrompt::Scope prompt;
        Frmjksz* w = openPlanner();
        if (edited) {
            add(w, 1, "语文");
            add(w, 1, "数学");
            w->Command3->click(); // 电脑安排
            type(w, 3, 1, "新老师"); // and a hand edit
            w->gridClick(0, 0);
        }
        const QVector<QStringList> before = w->plan().rowsToSave();
        const QString summary = w->Label1->text();
        const int listRows = w->Mg1->rows();
        if (answer >= 0)
            answer ? prompt->answerYes() : prompt->answerNo();
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QCOMPARE(prompt->texts(), said.isEmpty() ? QStringList() : QStringList{said});
        if (replaced) {
            QCOMPARE(w->plan().rowsToSave(), table);
            QCOMPARE(w->mg->textMatrix(6, 0), QString("四班"));
            QCOMPARE(w->Label1->text(), QString("共有4个考场,4个监考老师和1门考试科目。共4个场次，平均每人监考1.场！"));
            return;
        }
        QCOMPARE(w->plan().rowsToSave(), before);
        QCOMPARE(gridRow(w->mg, 3).mid(0, before[3].size()), before[3]);
        QCOMPARE(w->Label1->text(), summary);
        QCOMPARE(w->Mg1->rows(), listRows);
        if (edited)
            QCOMPARE(w->mg->textMatrix(3, 1), QString("新老师"));
    }

    // A plan brought back by 导入 with a blank cell lists that blank as an
    // entry; 电脑安排 never draws it, and every cell it leaves blank is counted.
    void theBlankEntryIsNeverDrawn_data() {
        QTest::addColumn<QVector<QStringList>>("rooms");
        QTest::addColumn<int>("blank"); // cells left blank
        QTest::addColumn<QString>("said");
        QTest::newRow("names enough") << QVector<QStringList>{{"一班", "甲", "乙"}, {"二班", "乙", ""}} << 0
                                      << QString();
        QTest::newRow("one name short")
            << QVector<QStringList>{{"一班", "甲", ""}, {"二班", "", "甲"}} << 2
            << QString("监考老师不够，有2个场次没有安排监考老师，请添加监考老师或手工安排！");
        QTest::newRow("no name at all") << QVector<QStringList>{{"一班", "", ""}} << 2
                                        << QString("监考老师名单是空的，无法安排监考！请先添加监考老师。");
    }
    void theBlankEntryIsNeverDrawn() {
        QFETCH(QVector<QStringList>, rooms);
        QFETCH(int, blank);
        QFETCH(QString, said);
        TestFolder folder;
        smallSchool(folder);
        {
            JetDb db = folder.school();
            PlanStore::save(db, test::savedRecords(2, rooms), 2);
        }
        ScriptedPrompt::Scope prompt;
        Frmjksz* w = openPlanner();
        w->Command8->click(); // 导入
        QVERIFY(test::names(w->plan()).contains(QString()));
        w->Command3->click(); // 电脑安排
        QCOMPARE(prompt->texts(), said.isEmpty() ? QStringList() : QStringList{said});
        int shown = 0;
        for (int r = 3; r < 3 + int(rooms.size()); ++r)
            for (int c : {1, 2})
                shown += w->mg->textMatrix(r, c).isEmpty();
        QCOMPARE(shown, blank);
        QVERIFY(test::countsMatchCells(w->plan()));
    }

    // A plan imported and left as it was is replaced by a second 导入 without a question.
    void importAfterImportAsksNothing() {
        TestFolder folder;
        smallSchool(folder);
        JetDb db = folder.school();
        PlanStore::save(db, test::savedRecords(1, {{"一班", "甲"}}), 1);
        ScriptedPrompt::Scope prompt;
        Frmjksz* w = openPlanner();
        w->Command8->click();
        w->gridClick(3, 1);
        w->Command8->click();
        QCOMPARE(prompt->shown().size(), 0);
        QCOMPARE(w->plan().roomCount, 1);
    }

    // A double-supervision table loaded into a planner in single supervision
    // shows its pairs whole, in the grid and in the list, and so does the
    // table window.
    void loadedPairsShowWhole() {
        TestFolder folder;
        smallSchool(folder);
        const QString pair = InvigilationPlan::pairText("欧阳晓明", "司马文静");
        const QString other = InvigilationPlan::pairText("诸葛明华", "上官雨晴");
        JetDb db = folder.school();
        PlanStore::save(db, test::savedRecords(2, {{"一班", pair, other}, {"二班", other, pair}}), 2);
        Frmjksz* w = openPlanner();
        QCOMPARE(w->Command5->text(), QString("双人监考"));
        w->reload();
        const auto fits = [](TimetableGrid* g, int c, const QString& text) {
            return g->columnWidth(c) > g->fontMetrics().horizontalAdvance(text);
        };
        for (int c : {1, 2})
            QVERIFY2(fits(w->mg, c, pair) && fits(w->mg, c, other), qPrintable(QString::number(c)));
        QCOMPARE(w->Mg1->textMatrix(1, 0), pair);
        QVERIFY(fits(w->Mg1, 0, pair));
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();
        w->close();
        // The table window shows them whole too.
        auto* table = WindowRegistry::get<Frmjkb>("Frmjkb");
        for (int c : {1, 2})
            QVERIFY(fits(table->mg, c, pair) && fits(table->mg, c, other));
    }

    // 电脑安排 at the program's limits ends with every cell filled; while it
    // runs the bar shows the rooms done, the window cannot close and a second
    // start does nothing.
    void theAssignmentYieldsAndRefusesASecondStart() {
        TestFolder folder;
        schoolAtTheLimits(folder);
        ScriptedPrompt::Scope prompt;
        Frmjksz* w = openPlanner();
        w->Command8->click(); // 导入
        QCOMPARE(w->plan().examCount, 32);
        QCOMPARE(w->plan().roomCount, 1000);
        QCOMPARE(w->plan().invigilatorCount, 3000);
        struct {
            bool ran = false, barShown = false, buttonsIdle = false, stillRunning = false, stayed = false;
        } seen;
        QTimer hook;
        hook.setInterval(0);
        connect(&hook, &QTimer::timeout, w, [&] {
            if (!w->assigning())
                return;
            hook.stop();
            seen.ran = true;
            seen.barShown = w->Bar1->isVisible() && w->Bar1->maximum() == 32; // a step for each exam
            seen.buttonsIdle = !w->Command3->isEnabled() && !w->Command7->isEnabled() && !w->mg->isEnabled();
            w->assign(); // a second start while the first runs
            seen.stillRunning = w->assigning();
            w->close();
            seen.stayed = w->isVisible();
        });
        hook.start();
        w->Command3->click();
        hook.stop();
        QVERIFY(seen.ran);
        QVERIFY(seen.barShown);
        QVERIFY(seen.buttonsIdle);
        QVERIFY(seen.stillRunning);
        QVERIFY(seen.stayed);
        QVERIFY(prompt->shown().isEmpty()); // no closing question, no message: every cell filled
        QVERIFY(!w->assigning());
        QVERIFY(w->Bar1->isHidden());
        QVERIFY(w->Command3->isEnabled() && w->mg->isEnabled());
        QVERIFY(test::countsMatchCells(w->plan()));
        for (int r : {3, 500, 1002})
            for (int c : {1, 32}) {
                QVERIFY(!w->plan().text(r, c).isEmpty());
                QCOMPARE(w->mg->textMatrix(r, c), w->plan().text(r, c));
            }
    }

    // The rooms stand in the school's order.
    void roomsStandInTheSchoolsOrder() {
        TestFolder folder;
        test::addAssignments(folder.school(), {"甲", "乙", "丙", "丁", "戊", "己"},
                             {"初一(1)班", "初二(1)班", "初三(1)班", "初一(2)班", "初一(10)班", "初一(3)班"});
        Session::useSchoolDatabase();
        Frmjksz* w = openPlanner();
        QStringList rooms;
        for (int r = 3; r <= 8; ++r)
            rooms << w->mg->textMatrix(r, 0);
        QCOMPARE(rooms, QStringList({"初一(1)班", "初一(2)班", "初一(3)班", "初一(10)班", "初二(1)班", "初三(1)班"}));
    }

    // A room moved by 考场下移 and 考场上移 takes the grid's frame along, so
    // the next move acts on the framed room.
    void theFrameFollowsAMovedRoom() {
        TestFolder folder;
        test::addAssignments(folder.school(), {"甲", "乙", "丙", "丁", "戊"},
                             {"初一(1)班", "初一(2)班", "初一(3)班", "初一(4)班", "初一(5)班"});
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        Frmjksz* w = openPlanner();
        add(w, 1, "语文");
        w->Command3->click();
        clickCell(w->mg, 4, 0);
        QCOMPARE(w->mg->row(), 4);
        w->Command7->click();
        w->Command7->click();
        QCOMPARE(w->mg->textMatrix(6, 0), QString("初一(2)班"));
        QCOMPARE(w->mg->row(), 6);
        w->Command6->click();
        QCOMPARE(w->mg->textMatrix(5, 0), QString("初一(2)班"));
        QCOMPARE(w->mg->row(), 5);
        QCOMPARE(w->mg->col(), 0);
        QVERIFY(prompt->shown().isEmpty());
    }

    // A teacher shown in red (a double-click on his name in the list) stays
    // red when his room moves down: the red goes with the names, never stays
    // on the row the room left, now another teacher's.
    void aHighlightMovesWithItsRoom() {
        TestFolder folder;
        test::addAssignments(folder.school(), {"甲", "乙", "丙", "丁", "戊"},
                             {"初一(1)班", "初一(2)班", "初一(3)班", "初一(4)班", "初一(5)班"});
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        Frmjksz* w = openPlanner();
        add(w, 1, "语文");
        w->Command3->click();
        const QString name = w->mg->textMatrix(4, 1);
        QVERIFY(!name.isEmpty());
        int listed = 1;
        while (listed < w->Mg1->rows() && w->Mg1->textMatrix(listed, 0) != name)
            ++listed;
        QVERIFY(listed < w->Mg1->rows());
        test::doubleClickCell(w->Mg1, listed, 0);
        clickCell(w->mg, 4, 0);
        w->Command7->click(); // 考场下移
        const auto redCells = [&] {
            QStringList out;
            for (int r = 3; r < w->mg->rows(); ++r)
                for (int c = 1; c < w->mg->cols(); ++c)
                    if (w->mg->cellBackColor(r, c) == QColor(255, 0, 0))
                        out << w->mg->textMatrix(r, c);
            return out;
        };
        QCOMPARE(w->mg->textMatrix(5, 1), name);
        QCOMPARE(redCells(), QStringList{name});
        QVERIFY(prompt->shown().isEmpty());
    }

    // In double supervision both names of a pair stand whole in their cell,
    // within the margins the cell draws its text in; a double-click on a cell
    // the grid shows only in part scrolls it into view beside the room names,
    // which stay, and the editor stands over the whole cell.
    void pairsStandWholeAndTheRoomNamesStayInView() {
        TestFolder folder;
        QStringList teachers, classes;
        for (int i = 1; i <= 24; ++i)
            teachers << QString("语文教师%1").arg(i, 3, 10, QChar('0'));
        for (int k = 1; k <= 10; ++k)
            classes << QString("初一(%1)班").arg(k);
        test::addAssignments(folder.school(), teachers, classes);
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        Frmjksz* w = openPlanner();
        for (const char* subject : {"语文", "数学", "英语", "物理", "化学"})
            add(w, 1, subject);
        w->Command5->click();
        w->Command3->click();
        QVERIFY(prompt->shown().isEmpty());
        const int margins = 2 * (w->mg->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w->mg) + 1);
        for (int r = 3; r <= 12; ++r)
            for (int c = 1; c <= 5; ++c) {
                const QString pair = w->mg->textMatrix(r, c);
                QCOMPARE(pair.count(u' '), 2);
                QVERIFY2(w->mg->fontMetrics().horizontalAdvance(pair) + margins <= w->mg->columnWidth(c),
                         qPrintable(pair));
            }

        QTRY_VERIFY(w->mg->viewport()->width() > 0);
        QWidget* view = w->mg->viewport();
        int c = 1;
        while (c < 5 && w->mg->columnViewportPosition(c) + w->mg->columnWidth(c) <= view->width())
            ++c;
        const QRect part = w->mg->visualRect(w->mg->model()->index(6, c));
        QVERIFY(part.right() > view->width()); // the cell shows in part only
        const QPoint at((part.left() + view->width()) / 2, part.center().y());
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        QVERIFY(!w->Text2->isHidden());
        QCOMPARE(w->Text2->text(), w->plan().text(6, c));
        const QRect editor = w->Text2->geometry().translated(-view->pos());
        QVERIFY(editor.left() >= w->mg->columnWidth(0));
        QVERIFY(editor.right() <= view->width());
        // The room names stand at the left edge, the row's own beside its cell.
        const QPoint nameAt(w->mg->columnWidth(0) / 2, editor.center().y());
        QCOMPARE(w->mg->indexAt(nameAt), w->mg->model()->index(6, 0));
        QVERIFY(w->mg->horizontalScrollBar()->value() > 0);
    }

    void aFailedSaveIsShownAndTheWindowStays() {
        TestFolder folder;
        smallSchool(folder);
        Frmjksz* w = openPlanner();
        ScriptedPrompt::Scope prompt;
        JetDb db = folder.school();
        db.scalar(QString("pragma max_page_count = %1").arg(db.scalar("pragma page_count").toInt()));
        add(w, 1, QString(200000, QChar(u'科')));
        prompt->answerYes();
        QVERIFY(!w->close());
        QCOMPARE(prompt->shown().size(), 2);
        QVERIFY(w->isVisible());
        prompt->answerNo();
        QVERIFY(w->close());
        QVERIFY(prompt->scriptUsedUp());
    }

    void tableWindowsShowTheSavedPlan() {
        TestFolder folder;
        Session::useSchoolDatabase();
        auto* empty = WindowRegistry::get<Frmjkb>("Frmjkb");
        QCOMPARE(empty->mg->rows(), 0);
        QCOMPARE(empty->mg->cols(), 0);
        WindowRegistry::unload("Frmjkb");
        test::settleDeletes();

        JetDb db = folder.school();
        PlanStore::save(db,
                        test::savedRecords(2, {{"R1", "A", "B"}, {"R2", "B", "A"}, {"R3", "A", ""}}), 2);
        auto* table = WindowRegistry::get<Frmjkb>("Frmjkb");
        QCOMPARE(table->mg->rows(), 6);
        QCOMPARE(table->mg->cols(), 3);
        QCOMPARE(gridRow(table->mg, 5), QStringList({"R3", "A", ""}));
        auto* load = WindowRegistry::get<Frmgzzl>("Frmgzzl");
        QCOMPARE(load->mg->cols(), 4);
        QCOMPARE(gridRow(load->mg, 2).last(), QString("合计"));
        QCOMPARE(gridRow(load->mg, 3), QStringList({"A", "R3", "R2", "3"}));
        load->Command7->click();
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("Frmgzzl"));
    }
};

QTEST_MAIN(TestInvigilationWindows)
#include "test_invigilation_windows.moc"
