#include "tests/support/TestPrelude.h"
#include "bench/BenchSchool.h"
#include "core/ClerkMarks.h"
#include "core/DatabaseFile.h"
#include "core/MarkerNames.h"
#include "core/Session.h"
#include "manual/frmsdpk.h"
#include "manual/ClassPlacement.h"
#include "postmgmt/LessonEdits.h"
#include "timetable/EmptyLessons.h"
#include "platform/EventYield.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/SlotTables.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/frmjdt.h"
#include "scheduling/rules/RuleWindows.h"
#include "tests/manual/ManualSchool.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WindowSettings.h"
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QFontMetrics>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using namespace orv::test;

namespace {
void tick(QListWidget* list, const QString& text, bool on = true) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Numbers every slot of the two-day week in the order table, period by
// period, and ticks every grade and every course.
void orderEverySlotAndTickAll(frmsdpk* w) {
    for (int p = 1; p <= 4; ++p)
        for (int d = 1; d <= 2; ++d)
            click(w->wzhsx, p, d);
    w->guideClick(2); // every grade
    w->guideClick(3); // every course
}

// Counts, while it lives, the statements run on this thread's connection to
// the database that read the assignments left (table rktmp).
class AssignmentReads {
public:
    explicit AssignmentReads(JetDb db) : m_handle(*static_cast<sqlite3* const*>(db.database().driver()->handle().data())) {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &AssignmentReads::traced, this);
    }
    ~AssignmentReads() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    int count = 0;

private:
    static int traced(unsigned, void* self, void* statement, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && QByteArray(sql).toLower().contains("from rktmp"))
            ++static_cast<AssignmentReads*>(self)->count;
        return 0;
    }
    sqlite3* m_handle;
};

// A generated school of six classes over six days with about 80 time bans a
// class, daily limits and same-day exclusions, its timetable empty, in use.
struct SchoolWithBans {
    TestFolder folder;
    JetDb db = folder.school();
    SchoolWithBans() {
        bench::makeSchool(db, bench::SchoolPlan{6, 6, bench::Rules::Many});
        RunProgress quiet;
        SchedulerRun(db, quiet).prepare(1);
        Session::useSchoolDatabase();
    }
};

// Chooses the named item of whichever popup menu opens.
QString menuChoice;
QAction* chooseFromMenu(QMenu* m) {
    for (QAction* a : m->actions())
        if (a->objectName() == menuChoice) {
            a->trigger();
            return a;
        }
    return nullptr;
}
} // namespace

class TestManualAssist : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerManualTestWindows();
        frmsdpk::popupRunner = chooseFromMenu;
    }
    void cleanup() { test::closeAllWindowsQuietly(); }

    void emptyLessonsAreSetRenamedAndCleared() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A1}, "空课");
        w->Check3->setChecked(false);
        click(w->Mg, 1, 1, Qt::ControlModifier);
        click(w->Mg, 1, 1, Qt::ControlModifier); // taken now
        QCOMPARE(cell(db, A1, 1, 1) + cell(db, A1, 1, 1, "kcm"), QString(" 空课"));
        QCOMPARE(db.scalar("select kkks from kktmp where bjm=?", {A1}).toInt(), 6);
        QCOMPARE(w->List1->item(w->List1->count() - 1)->text(), A1 + "星期一第1节设为空课失败！这一节已安排了其他课。");
        // 一(1)班 has 5 lessons a week of 8: two more fit, after a reopening too.
        click(w->Mg, 2, 1, Qt::ControlModifier);
        test::closeAllWindowsQuietly();
        w = open();
        choose(w, {A1}, "空课");
        w->Check3->setChecked(false);
        click(w->Mg, 3, 1, Qt::ControlModifier);
        click(w->Mg, 4, 1, Qt::ControlModifier);
        QCOMPARE(prompt->texts(), QStringList({A1 + "星期一第1节，已安排了其他课，不能设置空课！", A1 + "不能再设空课！"}));
        QCOMPARE(prompt->shown()[1].title, Prompt::defaultTitle());
        QCOMPARE(prompt->shown()[1].icon, PromptIcon::None);
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and jsm=' '", {A1}).toInt(), 3);

        // Renaming over the class in the grid: the name is stored as typed.
        prompt->clear();
        w->List3->clear();
        w->LoadClassGrid(A1);
        menuChoice = "rnkk";
        click(w->Mg, 2, 1, {}, Qt::RightButton);
        QVERIFY(w->Text1->isVisible() && !w->Mg->isEnabled());
        w->Text1->insert("班'会\"");
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QVERIFY(!w->Text1->isVisible() && w->Mg->isEnabled());
        QCOMPARE(cell(db, A1, 1, 2, "kcm"), QString("班'会\""));
        QCOMPARE(w->Mg->textMatrix(2, 1), QString("班'会\""));
        QVERIFY(!db.scalar("select riqi from bjgl where bjm=?", {A1}).toString().isEmpty());
        // Clearing over the chosen classes: 一(2)班 has no empty lesson there and is left alone.
        menuChoice = "clkk";
        choose(w, {A2, A1}, "空课");
        click(w->Mg, 2, 1, {}, Qt::RightButton);
        QCOMPARE(cell(db, A1, 1, 2) + "|" + cell(db, A1, 1, 2, "kcm"), QString("null| "));
        QCOMPARE(cell(db, A2, 1, 2), QString("null"));
        QCOMPARE(w->engine().shownClass(), A1);
        // A blank name is refused with a word: the name stays (a blank one would show and
        // export as a free cell), and the grid takes clicks again.
        w->List3->clear();
        menuChoice = "rnkk";
        click(w->Mg, 1, 1, {}, Qt::RightButton);
        w->Text1->insert("  ");
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QVERIFY(!w->Text1->isVisible() && w->Mg->isEnabled());
        QCOMPARE(cell(db, A1, 1, 1, "kcm"), QString("空课"));
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("空课"));
        QCOMPARE(prompt->texts(), QStringList({"输入空课名称后，请按回车键！", "输入空课名称后，请按回车键！",
                                               "空课名称不能为空，空课没有换名。"}));
        QVERIFY(prompt->scriptUsedUp());
    }

    // The empty lesson right-clicked is the one cleared or renamed, whatever
    // other class the list of chosen classes holds. A file holding a marker
    // name (the course list's "NULL") refuses every write that places, moves
    // or deletes a lesson until it is renamed, but not this menu: it writes
    // only the class's empty-lesson row, where no marker can pass for a free
    // cell, and it is how an empty lesson an older file named "null" is
    // mended by hand.
    void emptyLessonMenuActsOnTheClassRightClicked_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("markerFile");
        QTest::addColumn<QString>("shown");   // the grid's cell afterwards
        QTest::addColumn<QString>("stored");  // teacher|course stored afterwards
        QTest::addColumn<QStringList>("said");
        const QStringList typing{"输入空课名称后，请按回车键！"};
        QTest::newRow("清除空课") << "clkk" << false << QString() << "null| " << QStringList();
        QTest::newRow("空课换名") << "rnkk" << false << "班会" << " |班会" << typing;
        QTest::newRow("清除空课 null, on a file with a marker name") << "clkk" << true << QString() << "null| " << QStringList();
        QTest::newRow("空课换名 null, on a file with a marker name") << "rnkk" << true << "班会" << " |班会" << typing;
    }
    void emptyLessonMenuActsOnTheClassRightClicked() {
        QFETCH(QString, action);
        QFETCH(bool, markerFile);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QStringList, said);
        SmallSchool small;
        JetDb db = small.db;
        QCOMPARE(SetEmptyLesson(db, A1, 1, 2, "空课", 0), EmptyLessonSet::Set);
        QCOMPARE(SetEmptyLesson(db, A2, 1, 2, "空课", 0), EmptyLessonSet::Set);
        if (markerFile) {
            db.exec("insert into kcgl (njm,kcm,kss) values ('一','NULL',0)");
            db.exec("update bjkb set kcm='null' where jsm=' ' and bjm=?", {A1});
            QVERIFY(MarkerNamesRefusal(db));
        }
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        choose(w, {A2}, "数学");
        w->LoadClassGrid(A1);
        menuChoice = action;
        click(w->Mg, 2, 1, {}, Qt::RightButton);
        if (action == "rnkk") {
            w->Text1->insert("班会");
            QTest::keyClick(w->Text1, Qt::Key_Return);
        }
        QCOMPARE(cell(db, A1, 1, 2) + "|" + cell(db, A1, 1, 2, "kcm"), stored);
        QCOMPARE(cell(db, A2, 1, 2, "kcm"), QString("空课"));
        QCOMPARE(w->Mg->textMatrix(2, 1), shown);
        QCOMPARE(w->engine().shownClass(), A1);
        QCOMPARE(prompt->texts(), said);
    }

    // 空课换名 takes a name as every name is taken (trimmed), refuses the free
    // cell's marker, which the next 导入总课表 of the sheet would refuse, and
    // takes the empty lesson's own name 空课 back.
    void anEmptyLessonTakesNoMarkerName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refusal");
        const QString marker = "空课名称“%1”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称，空课没有换名。";
        QTest::newRow("null") << "null" << "班会" << marker.arg("null");
        QTest::newRow("NULL among blanks") << " NULL " << "班会" << marker.arg("NULL");
        QTest::newRow("空课") << "空课" << "空课" << QString();
        QTest::newRow("a name among blanks") << " 自习 " << "自习" << QString();
    }
    void anEmptyLessonTakesNoMarkerName() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        SmallSchool small;
        JetDb db = small.db;
        QCOMPARE(SetEmptyLesson(db, A1, 1, 2, "班会", 0), EmptyLessonSet::Set);
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->LoadClassGrid(A1);
        menuChoice = "rnkk";
        click(w->Mg, 2, 1, {}, Qt::RightButton);
        w->Text1->insert(typed);
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QCOMPARE(cell(db, A1, 1, 2) + "|" + cell(db, A1, 1, 2, "kcm"), " |" + stored);
        QCOMPARE(w->Mg->textMatrix(2, 1), stored);
        QStringList said{"输入空课名称后，请按回车键！"};
        if (!refusal.isEmpty())
            said << refusal;
        QCOMPARE(prompt->texts(), said);
    }

    void assistedPlacementRefusesThenFollowsTheOrder() {
        SmallSchool small;
        JetDb db = small.db;
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        ScriptedPrompt::Scope prompt;
        w->Command16->click();
        tick(w->List6, "一年级");
        w->Command16->click();
        tick(w->List5, "数学");
        w->Command16->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择要安排的年级！", "请选择要安排的课程！",
                                               "位置和顺序表还是空的，请点击确定排课的位置和顺序！"}));
        QCOMPARE(PaintedBackground(w->wzhsx), QColor(255, 255, 255));
        // The order: day 1 period 1, day 1 period 2, day 2 period 1, day 2 period 2.
        for (auto [p, d] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
            click(w->wzhsx, p, d);
        QCOMPARE(w->wzhsx->textMatrix(1, 2), QString("3"));
        QCOMPARE(w->wzhsx->textMatrix(0, 2) + w->wzhsx->textMatrix(2, 0), QString("二2"));
        prompt->clear();
        prompt->answerNo();
        w->Command16->click();
        QCOMPARE(w->List5->item(0)->checkState(), Qt::Checked);
        QVERIFY(!w->AssistedRunning);
        // A second start while the run yields does nothing.
        int secondStarts = 0;
        QTimer::singleShot(0, w, [&] {
            ++secondStarts;
            QVERIFY(!w->Command16->isEnabled() && w->isAssisting());
            w->AssistedPlacement();
            w->close(); // the window stays while the run goes on
        });
        prompt->answerYes();
        w->Command16->click();
        QCOMPARE(secondStarts, 1);
        QVERIFY(!w->AssistedRunning && !w->isAssisting() && w->isVisible());
        // 李 teaches both classes: 一(1)班 takes the first three slots, 一(2)班 the fourth.
        QCOMPARE(QStringList({cell(db, A1, 1, 1, "kcm"), cell(db, A1, 1, 2, "kcm"), cell(db, A1, 2, 1, "kcm"),
                              cell(db, A2, 2, 2, "kcm")}),
                 QStringList({"数学", "数学", "数学", "数学"}));
        QCOMPARE(db.scalar("select sum(kss) from rktmp where kcm='数学'").toInt(), 0);
        QCOMPARE(w->List5->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "数学已排好,请重新选择课程！"}));
        QVERIFY(prompt->scriptUsedUp());
    }

    // The run answers from the weeks it keeps: a free cell the clerk locked is
    // passed over without a word and stays free and locked, a class whose
    // teacher is taken fails there, and the last failure's record is the
    // current one when the run ends, drawn with the class placed last before
    // the notice that the course is placed.
    void assistedPlacementPassesOverACellTheClerkLocked() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=1", {A2});
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        tick(w->List6, "一年级");
        tick(w->List5, "数学");
        for (auto [p, d] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
            click(w->wzhsx, p, d);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        // The notice that the course is placed opens over the class placed last, drawn.
        QString meanwhile;
        const auto widths = [&] {
            QList<int> out;
            for (TimetableGrid* g : {w->Mg, w->Mg1})
                for (int c = 0; c < g->cols(); ++c)
                    out << g->columnWidth(c);
            return out;
        };
        QList<int> widthsMeanwhile;
        prompt->whileNextMessageShown([&] {
            meanwhile = w->Frame6->title() + w->Mg->textMatrix(2, 2) + (w->Mg->updatesEnabled() ? "" : ", held");
            widthsMeanwhile = widths();
        });
        w->Command16->click();
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "数学已排好,请重新选择课程！"}));
        QCOMPARE(meanwhile, A2 + "课表预览数学");
        QCOMPARE(widthsMeanwhile, widths()); // laid out before it opened
        QCOMPARE(QStringList({cell(db, A1, 1, 1, "kcm"), cell(db, A1, 1, 2, "kcm"), cell(db, A1, 2, 1, "kcm"),
                              cell(db, A2, 2, 2, "kcm")}),
                 QStringList({"数学", "数学", "数学", "数学"}));
        QCOMPARE(cell(db, A2, 1, 1) + cell(db, A2, 1, 1, "zt"), QString("null1"));
        QCOMPARE(w->List1->currentItem()->text(), A2 + "星期二第1节设为数学失败！李老师这一节在一(1)班上数学。");
        QCOMPARE(w->List1->findItems(A2 + "星期一第1节设为数学失败！这一节已被锁定。", Qt::MatchExactly).size(), 1);
        QCOMPARE(small.broken(), QString());
    }

    void assistedPlacementEndsWhenNoClassIsLeft() {
        SmallSchool small;
        JetDb db = small.db;
        // Slot day 1 period 3 is full in every class; a free cell left with '' is not.
        db.exec("update bjkb set jsm=' ', kcm='空课' where xq=1 and jc=3");
        db.exec("update bjkb set kcm='' where xq=1 and jc=4");
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        w->Check2->setChecked(true);
        ScriptedPrompt::Scope prompt;
        for (auto [p, d] : {std::pair{3, 1}, {4, 1}, {1, 2}})
            click(w->wzhsx, p, d);
        w->guideClick(2); // every grade
        w->guideClick(3); // every course
        prompt->answerYes();
        w->guideClick(6);
        QVERIFY(w->order().isFull(3, 1) && !w->order().isFull(4, 1));
        QCOMPARE(w->wzhsx->cellBackColor(3, 1), QColor(200, 200, 200));
        // 数学 goes first (most lessons): both classes placed at (4,1) and dropped; the run ends.
        QCOMPARE(cell(db, A1, 1, 4, "kcm") + cell(db, A2, 1, 4, "kcm"), QString("数学"));
        QCOMPARE(prompt->lastText(), QString("已删除排成功的班，请重新选择！"));
        QCOMPARE(w->List5->item(1)->checkState(), Qt::Checked); // never taken up
        QVERIFY(!w->AssistedRunning);
        QVERIFY(prompt->scriptUsedUp());
        // The free cell written in the older form above is the test's own, not the run's.
        db.exec("update bjkb set kcm=' ' where jsm='null' and kcm=''");
    }

    // A run that places nothing says so plainly: no congratulation; one that
    // places lessons keeps it.
    void assistedPlacementCongratulatesOnlyWhenItPlaced_data() {
        QTest::addColumn<bool>("slotFull");
        QTest::addColumn<QString>("hint");
        QTest::newRow("nothing placed") << true << "●成功0节课，失败%1节课。";
        QTest::newRow("lessons placed") << false << "●恭喜你！成功%2节课，失败%1节课。";
    }
    void assistedPlacementCongratulatesOnlyWhenItPlaced() {
        QFETCH(bool, slotFull);
        QFETCH(QString, hint);
        SmallSchool small;
        JetDb db = small.db;
        if (slotFull) // the one slot of the order holds an empty lesson in every class
            db.exec("update bjkb set jsm=' ', kcm='空课' where xq=1 and jc=1");
        const int before = db.scalar("select sum(kss) from rktmp where kcm='数学'").toInt();
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        tick(w->List6, "一年级");
        tick(w->List5, "数学");
        click(w->wzhsx, 1, 1);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        w->Command16->click();
        const int left = db.scalar("select sum(kss) from rktmp where kcm='数学'").toInt();
        QCOMPARE(left == before, slotFull);
        QCOMPARE(w->Label6->text(), hint.arg(left).arg(before - left));
    }

    // The run draws at its frames, not at every class of every slot: with one
    // frame for the whole run the window is painted no more often than the
    // event loop ran, and it ends showing the class it placed last.
    void assistedPlacementPaintsAtItsFrames() {
        SmallSchool small;
        JetDb db = small.db;
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 3600 * 1000;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        ScriptedPrompt::Scope prompt;
        orderEverySlotAndTickAll(w);
        // The window's first paint comes with its exposure, before the count starts.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } count;
        w->installEventFilter(&count);
        const quint64 loopsBefore = eventLoopRuns();
        prompt->answerYes();
        w->Command16->click();
        QVERIFY2(count.paints <= int(eventLoopRuns() - loopsBefore),
                 qPrintable(QString("%1 paints, %2 yields").arg(count.paints).arg(eventLoopRuns() - loopsBefore)));
        QCOMPARE(db.scalar("select sum(kss) from rktmp").toInt(), 0);
        QCOMPARE(db.scalar("select group_concat(t, ' ') from (select bjm||xq||jc||kcm as t from bjkb"
                           " where jsm<>'null' order by bjm, xq, jc)")
                     .toString(),
                 A1 + "11数学 " + A1 + "12数学 " + A1 + "13语文 " + A1 + "21数学 " + A1 + "22语文 " + A2 + "11语文 " + A2
                     + "21语文 " + A2 + "22数学 " + B1 + "11英语 " + B1 + "12语文");
        QCOMPARE(w->engine().shownClass(), B1);
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("英语"));
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "英语已排好,请重新选择课程！"}));
    }

    // The run draws by the classes it tried, not by the clock: when the
    // frames take long (a slow or busy machine, here an event loop that
    // sleeps) it draws no more often. Over this small run it draws the class
    // of its first frame and nothing more until it ends, however long the
    // frames take, and then the class it placed last.
    void assistedPlacementDrawsNoMoreOnASlowMachine() {
        SmallSchool small;
        JetDb db = small.db;
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        ScriptedPrompt::Scope prompt;
        orderEverySlotAndTickAll(w);
        QStringList shown; // the class drawn, at each frame of the run
        QTimer slowFrames;
        slowFrames.setInterval(0);
        connect(&slowFrames, &QTimer::timeout, w, [&] {
            if (!w->isAssisting())
                return;
            shown << w->engine().shownClass();
            if (shown.size() <= 3)
                QThread::msleep(300); // longer than the run ever waited between two draws
        });
        slowFrames.start();
        prompt->answerYes();
        w->Command16->click();
        slowFrames.stop();
        QVERIFY(shown.size() > 3);
        QCOMPARE(shown.count(shown.first()), shown.size());
        QCOMPARE(w->engine().shownClass(), B1);
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "英语已排好,请重新选择课程！"}));
    }

    // With one lesson of a course a day the run reads the course's days once a
    // frame and keeps them as it places: over one frame for the whole run no
    // class takes a course twice on a day.
    void assistedPlacementKeepsOneLessonOfACourseADay() {
        SmallSchool small;
        JetDb db = small.db;
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 3600 * 1000;
        frmsdpk* w = open();
        w->Check3->setChecked(true);
        ScriptedPrompt::Scope prompt;
        orderEverySlotAndTickAll(w);
        prompt->answerYes();
        w->Command16->click();
        QCOMPARE(db.scalar("select count(*) from (select 1 from bjkb where jsm<>'null' group by bjm, xq, kcm"
                           " having count(*) > 1)")
                     .toInt(),
                 0);
        // 一(1)班's three lessons of 数学 fit two days: its third is left.
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and kcm='数学'", {A1}).toInt(), 2);
        QCOMPARE(prompt->texts().first(), QString("电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？"));
    }

    // The run keeps what it read (the rules, the weeks, the lessons left)
    // from frame to frame, so what is written while it yields must reach it:
    // here another program limits 李 to one lesson a day and another window
    // places 一(2)班's 数学 on day 2, both right after the run's first lesson.
    void assistedPlacementFollowsWhatIsWrittenWhileItYields() {
        SmallSchool small;
        JetDb db = small.db;
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        w->Check5->setChecked(true); // refusals are not asked about
        ScriptedPrompt::Scope prompt;
        orderEverySlotAndTickAll(w);
        bool written = false;
        QTimer meanwhile;
        meanwhile.setInterval(0);
        connect(&meanwhile, &QTimer::timeout, w, [&] {
            if (written || !w->isAssisting() || cell(db, A1, 1, 1, "kcm") != "数学")
                return;
            written = true;
            {
                QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
                other.setDatabaseName(db.filePath());
                QVERIFY(other.open());
                QVERIFY(QSqlQuery(other).exec("insert into xztjjs (jsm, bjm, kss) values ('李', '班级不限', 1)"));
            }
            QSqlDatabase::removeDatabase("other");
            QCOMPARE(PlaceCourseInClass(db, A2, "数学", 2, 3, false, [](const QString&) { return false; }),
                     ClassPlacement::Placed);
        });
        meanwhile.start();
        prompt->answerYes();
        w->Command16->click();
        QVERIFY(written);
        QCOMPARE(db.scalar("select group_concat(t, ' ') from (select bjm||xq||jc as t from bjkb where jsm='李'"
                           " order by bjm, xq, jc)")
                     .toString(),
                 A1 + "11 " + A2 + "23");
        QCOMPARE(left(db, A1, "数学"), 2);
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "英语已排好,请重新选择课程！"}));
    }

    // The course's lessons left are drawn at the frames while the run goes
    // on; the notice that the last course is placed comes once, at the end,
    // also when a frame drew the counts after its last lesson.
    void assistedPlacementTellsTheLastCoursePlacedOnce() {
        SmallSchool small;
        JetDb db = small.db;
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        ScriptedPrompt::Scope prompt;
        orderEverySlotAndTickAll(w);
        tick(w->List5, "语文", false);
        tick(w->List5, "数学", false);
        prompt->answerYes();
        w->Command16->click();
        QCOMPARE(cell(db, B1, 1, 1, "kcm"), QString("英语"));
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "英语已排好,请重新选择课程！"}));
        QCOMPARE(w->Adodc1->rowCount(), 0);
    }

    // A class whose course is shared by two teachers: over one frame the run
    // takes the rows in turn as a placement would read them, the first
    // teacher's lesson, then the second teacher's two, and none of the
    // class's placements fails.
    void assistedPlacementTakesEachAssignmentRowInTurn() {
        SmallSchool small;
        JetDb db = small.db;
        db.exec("update rkqk set kss=1 where jsm='李' and bjm=?", {A1});
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('赵',?,'数学',2)", {A1});
        db.exec("insert into jsgl (jsm) values ('赵')");
        RunProgress quiet;
        SlotTables::PrepareSlots(db, quiet, 1);
        Session::useSchoolDatabase();
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 3600 * 1000;
        frmsdpk* w = open();
        w->Check3->setChecked(false);
        ScriptedPrompt::Scope prompt;
        orderEverySlotAndTickAll(w);
        tick(w->List5, "语文", false);
        tick(w->List5, "英语", false);
        prompt->answerYes();
        w->Command16->click();
        QCOMPARE(db.scalar("select group_concat(t, ' ') from (select jsm||xq||jc as t from bjkb where bjm=? and kcm='数学'"
                           " order by xq, jc)",
                           {A1})
                     .toString(),
                 "李11 赵12 赵21");
        QCOMPARE(db.scalar("select sum(kss) from rktmp where kcm='数学'").toInt(), 0);
        const QList<QListWidgetItem*> records = w->List1->findItems(A1, Qt::MatchStartsWith);
        QCOMPARE(records.size(), 3);
        for (const QListWidgetItem* r : records)
            QVERIFY2(r->text().endsWith("成功！"), qPrintable(r->text()));
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "数学已排好,请重新选择课程！"}));
    }

    // On a school with thousands of bans the run places what the rules allow:
    // no lesson where a rule refuses it, one lesson of a course a day, both
    // timetables whole, and what it placed counted off. It reads the
    // assignments once for each course and grade, not for every lesson.
    void assistedPlacementHonoursTheRulesOfASchoolWithBans() {
        SchoolWithBans school;
        JetDb db = school.db;
        const int assigned = db.scalar("select sum(kss) from rktmp").toInt();
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 3600 * 1000;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->guideClick(2); // every grade
        w->guideClick(3); // every course
        w->guideClick(5); // the demonstration order
        prompt->answerYes();
        AssignmentReads reads(db);
        w->Command16->click();
        const TimetableAudit audit = TimetableAudit::of(db);
        QCOMPARE(audit.ruleViolations, 0);
        QCOMPARE(audit.mirrorMismatches, 0);
        QCOMPARE(audit.teacherClashes, 0);
        QCOMPARE(audit.lessonsPlaced + audit.lessonsLeft, assigned);
        QVERIFY2(audit.lessonsPlaced > assigned * 3 / 4, qPrintable(QString::number(audit.lessonsPlaced)));
        QCOMPARE(db.scalar("select count(*) from (select 1 from bjkb where jsm<>'null' group by bjm, xq, kcm"
                           " having count(*) > 1)")
                     .toInt(),
                 0);
        const int courses = db.scalar("select count(distinct kcm) from rktmp").toInt();
        QVERIFY2(reads.count <= 8 * courses, qPrintable(QString("%1 reads for %2 lessons placed")
                                                             .arg(reads.count)
                                                             .arg(audit.lessonsPlaced)));
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "地理已排好,请重新选择课程！"}));
        // The hint tells the whole run, every course, not the last one alone,
        // and counts lessons: those placed and those left, not the slots tried.
        QVERIFY(audit.lessonsLeft > 0);
        QCOMPARE(w->Label6->text(),
                 QString("●恭喜你！成功%1节课，失败%2节课。").arg(audit.lessonsPlaced).arg(audit.lessonsLeft));
    }

    // The run paints the class's week and the order table with its views,
    // not at every frame as the slots move their current cells, and lays the
    // weeks out once, when it ends: then they stand as the class and teacher
    // the run drew last stand when drawn afresh.
    void assistedPlacementPaintsTheWeeksWithItsViewsAndEndsLaidOut() {
        SchoolWithBans school;
        test::WindowSettings<frmsdpk::Settings> settings("frmsdpk");
        settings->yieldEveryMs = 0;           // a frame at every yield
        settings->triedPerDraw = 1000 * 1000; // one draw, at the first frame
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->guideClick(2); // every grade
        w->guideClick(3); // every course
        w->guideClick(5); // the demonstration order
        QVERIFY(QTest::qWaitForWindowExposed(w));
        struct PaintCount : QObject {
            QHash<QObject*, int> paints;
            bool eventFilter(QObject* o, QEvent* e) override {
                paints[o] += e->type() == QEvent::Paint;
                return false;
            }
        } count;
        for (QWidget* week : {w->Mg->viewport(), w->wzhsx->viewport()})
            week->installEventFilter(&count);
        const quint64 loopsBefore = eventLoopRuns();
        prompt->answerYes();
        w->Command16->click();
        const int frames = int(eventLoopRuns() - loopsBefore);
        QVERIFY2(frames > 20, qPrintable(QString::number(frames)));
        for (QWidget* week : {w->Mg->viewport(), w->wzhsx->viewport()}) {
            week->removeEventFilter(&count);
            QVERIFY2(count.paints.value(week) <= 1, qPrintable(QString("%1 paints of %2 over %3 frames")
                                                                    .arg(count.paints.value(week))
                                                                    .arg(week->parent()->objectName())
                                                                    .arg(frames)));
        }

        const auto layout = [w] {
            QStringList out;
            for (TimetableGrid* g : {w->Mg, w->Mg1}) {
                QStringList sizes;
                for (int c = 0; c < g->cols(); ++c)
                    sizes << QString::number(g->columnWidth(c));
                for (int r = 0; r < g->rows(); ++r)
                    sizes << QString::number(g->rowHeight(r));
                out << g->objectName() + ":" + QString::number(g->font().pointSizeF()) + ":" + sizes.join(',');
            }
            for (QWidget* f : {static_cast<QWidget*>(w->Frame6), static_cast<QWidget*>(w->Frame13)})
                out << f->objectName() + ":" + QString::number(f->x()) + "," + QString::number(f->y()) + " "
                           + QString::number(f->width()) + "x" + QString::number(f->height());
            return out;
        };
        const auto settle = [] {
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        };
        settle();
        const QStringList afterRun = layout();
        const QString cls = w->engine().shownClass();
        QVERIFY(!cls.isEmpty());
        w->LoadClassGrid(cls);
        w->PreviewTeacherOfClassCourse(cls, w->Combo1->currentText());
        settle();
        QCOMPARE(afterRun, layout());
        QCOMPARE(prompt->texts(), QStringList({"电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？",
                                               "地理已排好,请重新选择课程！"}));
    }

    void templateRunCopiesTheModelsPattern() {
        SmallSchool small;
        JetDb db = small.db;
        // 二(1)班 is complete: 语文 on day 1 period 1, 英语 on day 1 period 2.
        const auto yes = [](const QString&) { return true; };
        QCOMPARE(PlaceCourseInClass(db, B1, "语文", 1, 1, false, yes), ClassPlacement::Placed);
        QCOMPARE(PlaceCourseInClass(db, B1, "英语", 1, 2, false, yes), ClassPlacement::Placed);
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->Check4->setChecked(true);
        w->Combo4->setCurrentText(A1);
        w->Combo5->setCurrentText(A2);
        w->Command10->click(); // an unfinished model
        QVERIFY(!w->Check3->isChecked() && !w->Check4->isChecked());
        w->Combo4->setCurrentText(B1);
        w->Command10->click();
        // 张 teaches 二(1)班 at day 1 period 1: 一(2)班's 语文 goes to the first free period of that day.
        QCOMPARE(cell(db, A2, 1, 2, "kcm"), QString("语文"));
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and jsm<>'null'", {A2}).toInt(), 1);
        w->Combo4->setCurrentText("无此班");
        w->Command10->click();
        QCOMPARE(prompt->texts(), QStringList({A1 + "的课表还没排好。请先手动预排一个班，然后再选中作为模版！",
                                               "电脑模仿排课完成！还有2门课电脑没排好，请手动调整一下并预排！",
                                               "电脑模仿排课完成！还有2门课电脑没排好，请手动调整一下并预排！"}));
        QCOMPARE(prompt->shown()[0].title, QString("ORVANE"));
        QCOMPARE(db.scalar("select max(zt) from bjkb where bjm=?", {A2}).toInt(), 0); // never locked
        QVERIFY(!w->TemplateRunning);
        w->Combo5->setCurrentText(B1);
        w->Command10->click();
        QCOMPARE(prompt->lastText(), B1 + "的课表已全部排好！");
        QVERIFY(prompt->scriptUsedUp());
    }

    // The model's week spells 语文 "chinese", the assignments "Chinese": the
    // database reads one course, which the run places in the target as the
    // model holds it.
    void templateRunReadsTheModelsCourseInAnyLetterCase() {
        SmallSchool small;
        JetDb db = small.db;
        for (const char* table : {"rkqk", "rktmp"})
            db.exec(QString("update %1 set kcm='Chinese' where kcm='语文'").arg(table));
        const auto yes = [](const QString&) { return true; };
        QCOMPARE(PlaceCourseInClass(db, B1, "Chinese", 1, 1, false, yes), ClassPlacement::Placed);
        QCOMPARE(PlaceCourseInClass(db, B1, "英语", 1, 2, false, yes), ClassPlacement::Placed);
        for (const char* table : {"bjkb", "jskb"})
            db.exec(QString("update %1 set kcm='chinese' where kcm='Chinese'").arg(table));
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->Combo4->setCurrentText(B1);
        w->Combo5->setCurrentText(A2);
        w->Command10->click();
        QCOMPARE(cell(db, A2, 1, 2, "kcm"), QString("Chinese"));
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and jsm<>'null'", {A2}).toInt(), 1);
        QCOMPARE(prompt->texts(), QStringList{"电脑模仿排课完成！还有2门课电脑没排好，请手动调整一下并预排！"});
    }

    // Reserved periods the template run meets are told in the one box that
    // ends the run, each once, not a box for every try.
    void templateRunListsItsRefusalsInOneBox() {
        SmallSchool small;
        JetDb db = small.db;
        const auto yes = [](const QString&) { return true; };
        QCOMPARE(PlaceCourseInClass(db, B1, "语文", 1, 1, false, yes), ClassPlacement::Placed);
        QCOMPARE(PlaceCourseInClass(db, B1, "英语", 1, 2, false, yes), ClassPlacement::Placed);
        for (int p : {2, 3})
            EnsureFreeClassRow(db, A2, 1, p);
        db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc in (2,3)", {A2});
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->Combo4->setCurrentText(B1);
        w->Combo5->setCurrentText(A2);
        w->Command10->click();
        QCOMPARE(prompt->texts().size(), 1);
        const QString head = "电脑模仿排课完成！还有2门课电脑没排好，请手动调整一下并预排！\r\n下列安排没有成功：\r\n";
        QVERIFY2(prompt->lastText().startsWith(head), qPrintable(prompt->lastText()));
        QStringList refusals = prompt->lastText().mid(head.size()).split("\r\n");
        QVERIFY(refusals.contains(A2 + "星期一第2节已被锁定，不能安排语文！请先在排后管理中按住CTRL单击解锁！"));
        QVERIFY(refusals.contains(A2 + "星期一第3节已被锁定，不能安排语文！请先在排后管理中按住CTRL单击解锁！"));
        QCOMPARE(refusals.removeDuplicates(), 0);
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and xq=1 and jc in (2,3) and zt=1 and jsm='null'", {A2})
                     .toInt(),
                 2);
    }

    void backupsAreMadeRestoredAndDeleted() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        menuChoice = "rest";
        click(w->Mg, 1, 1, {}, Qt::RightButton); // a free cell: no menu
        w->rest->trigger();
        w->Command11->click();
        w->Command12->click();
        w->Command14->click();
        QCOMPARE(w->File1->count(), 1);
        const QString name = w->File1->item(0)->data(Qt::UserRole).toString();
        QCOMPARE(prompt->texts(), QStringList({"还没有备份文件！", "请选择要恢复的文件！", "请选择要删除的文件！",
                                               "备份成功！文件名是" + name + "！"}));
        QCOMPARE(prompt->shown()[0].title, QString("Tesmar"));
        QVERIFY(name.endsWith(".bak") && !name.startsWith("y"));

        // A change after the backup goes with the restore; a safety copy is made first.
        // A class added since, its head teacher "未填", is no head teacher the question names.
        const auto yes = [](const QString&) { return true; };
        QCOMPARE(PlaceCourseInClass(db, A1, "语文", 1, 1, false, yes), ClassPlacement::Placed);
        db.exec("insert into bjgl (bjm,bzr) values ('一(9)班','未填')");
        prompt->clear();
        w->File1->setCurrentRow(0);
        prompt->answerYes();
        prompt->answerYes();
        w->Command11->click();
        QCOMPARE(prompt->texts(), QStringList({"是否真的恢复备份文件" + name + "？", "是否备份当前文件？"}));
        QCOMPARE(cell(Session::db(), A1, 1, 1), QString("null"));
        QCOMPARE(w->File1->count(), 2);
        QCOMPARE(w->Mg->textMatrix(1, 1), QString());

        // A file that is no database is refused and the database stays as it is.
        QFile junk(small.folder.file("0junk.bak"));
        junk.open(QIODevice::WriteOnly);
        junk.write("not a database");
        junk.close();
        w->readBackupList();
        w->File1->setCurrentRow(0);
        prompt->clear();
        prompt->answerYes();
        w->Command11->click();
        QCOMPARE(prompt->shown().size(), 2);
        QVERIFY(prompt->lastText().startsWith("恢复失败：") && prompt->lastText().contains("0junk.bak"));
        QCOMPARE(Session::db().scalar("select count(*) from bjkb").toInt(), 24);
        // Deleting asks first.
        prompt->answerYes();
        w->Command12->click();
        QVERIFY(!QFile::exists(small.folder.file("0junk.bak")));
        QCOMPARE(w->File1->count(), 2);
        QVERIFY(prompt->scriptUsedUp());
    }

    // A backup made before a class existed: after its restore every list,
    // box and grid of the window reads the restored file, and what the clerk
    // chose stays chosen where the file still has it.
    void aRestoreReadsTheWindowAgainFromTheRestoredFile() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        QTest::mouseClick(w->Command14, Qt::LeftButton); // 备份
        const QString name = w->File1->item(0)->data(Qt::UserRole).toString();
        QCOMPARE(prompt->texts(), QStringList{"备份成功！文件名是" + name + "！"});
        test::closeAllWindowsQuietly();
        const QString C1 = "三(1)班";
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('赵',?,'数学',4),('赵',?,'美术',1)", {C1, C1});
        db.exec("insert into bjgl (bjm) values (?)", {C1}); // listed, as a class added in 班级信息 is
        db.exec("insert into jsgl (jsm) values ('赵')");
        RunProgress quiet;
        SlotTables::PrepareSlots(db, quiet, 1);
        w = open();
        QCOMPARE(listTexts(w->List2), QStringList({A1, A2, B1, C1}));
        for (int row : {3, 0}) { // 三(1)班 and 一(1)班 chosen, 一(1)班 drawn
            QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, {}, cellCentre(w->List2, row, 0));
            QTest::mouseClick(w->Command2, Qt::LeftButton);
        }
        w->Combo1->setCurrentIndex(w->Combo1->findText("数学"));
        tick(w->List5, "数学");
        tick(w->List5, "美术");
        tick(w->List6, "三年级");
        tick(w->List6, "一年级");

        prompt->clear();
        QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {}, cellCentre(w->File1, 0, 0));
        prompt->answerYes();
        prompt->answerYes(); // the file as it stands is kept as a backup first
        QTest::mouseClick(w->Command11, Qt::LeftButton); // 恢复
        QCOMPARE(prompt->texts(), QStringList({"是否真的恢复备份文件" + name + "？", "是否备份当前文件？"}));
        QCOMPARE(db.scalar("select count(*) from rktmp where bjm=?", {C1}).toInt(), 0);
        QCOMPARE(listTexts(w->List2), QStringList({A1, A2, B1}));
        QCOMPARE(listTexts(w->List3), QStringList({A1}));
        QCOMPARE(listTexts(w->List4), QStringList({"一年级", "二年级"}));
        QCOMPARE(listTexts(w->List6), QStringList({"一年级", "二年级"}));
        QCOMPARE(listTexts(w->List5), QStringList({"数学", "语文", "英语"}));
        QCOMPARE(w->List5->item(0)->checkState(), Qt::Checked);
        QCOMPARE(w->List6->item(0)->checkState(), Qt::Checked);
        QCOMPARE(w->Combo4->count(), 3);
        QCOMPARE(w->Combo1->currentText(), QString("数学"));
        QCOMPARE(w->ChosenClass, A1);
        QCOMPARE(w->Frame6->title(), A1 + "课表预览");
        QCOMPARE(w->Adodc1->rowCount(), 1); // 一(1)班's 数学 left in the restored file
        QCOMPARE(w->Adodc1->index(0, 2).data().toInt(), 3);
        QCOMPARE(db.scalar("select kkks from kktmp where bjm=?", {A1}).toInt(), 5);
        click(w->Mg, 1, 1, Qt::ControlModifier);
        QCOMPARE(cell(db, A1, 1, 1), QString("李"));
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("数学"));
        QVERIFY(prompt->scriptUsedUp());
        QCOMPARE(prompt->texts().size(), 2);

        // Another window's import of the kept file (with 三(1)班) replaces it
        // too: the window reads it once the import is done.
        QCOMPARE(w->File1->count(), 2);
        const int kept = w->File1->item(0)->data(Qt::UserRole).toString() == name ? 1 : 0;
        ReplaceDatabaseFile(small.folder.file(w->File1->item(kept)->data(Qt::UserRole).toString()), DatabaseFilePath());
        QTRY_COMPARE(listTexts(w->List2), QStringList({A1, A2, B1, C1}));
        QCOMPARE(listTexts(w->List3), QStringList({A1}));
        QCOMPARE(w->Combo1->currentText(), QString("数学"));
    }

    // Backups of other schools share the folder: each entry names its school,
    // whole on as many lines as the narrow list needs, and the file is what
    // is restored.
    void theBackupListNamesTheSchoolOfEachBackup() {
        SmallSchool small;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->Command14->click();
        const QString mine = w->File1->item(0)->data(Qt::UserRole).toString();
        QCOMPARE(prompt->lastText(), "备份成功！文件名是" + mine + "！");
        QVERIFY(QRegularExpression("^\\d{14}\\.bak$").match(mine).hasMatch());
        const QString other = small.folder.file("other.bak");
        QVERIFY(QFile::copy(small.folder.file(mine), other));
        const QString longName = "St Joseph English Medium Higher Secondary School Puthuppally";
        JetDb(other).exec("update xxxx set xxm=?", {longName});
        JetDb::close(other);
        QFile junk(small.folder.file("junk.bak"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.close();
        w->readBackupList();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QStringList shown, cut;
        const QFontMetrics metrics(w->File1->font());
        for (int i = 0; i < w->File1->count(); ++i) {
            const QString text = w->File1->item(i)->text();
            shown << QString(text).remove(u'\n');
            for (const QString& line : text.split(u'\n'))
                if (metrics.horizontalAdvance(line.trimmed()) > w->File1->viewport()->width())
                    cut << line;
        }
        QCOMPARE(shown, QStringList({mine + "小学校", "junk.bak", "other.bak" + longName}));
        QVERIFY(w->File1->item(2)->text().startsWith("other.bak\nSt Joseph "));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
        w->File1->setCurrentRow(2);
        prompt->answerNo();
        w->Command11->click();
        QCOMPARE(prompt->lastText(), "是否真的恢复备份文件other.bak？\n这个备份是“" + longName
                                         + "”的，不是现在打开的“小学校”：恢复后“小学校”的全部数据换成“" + longName
                                         + "”的。");
        QVERIFY(prompt->scriptUsedUp());
    }

    // A restore names the school a backup holds where it is not the open
    // one, and the clerk's marks the open file holds that the backup lacks;
    // 否 changes nothing.
    void aRestoreNamesTheSchoolAndTheMarksThatGo() {
        SmallSchool small;
        JetDb db = small.db;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        w->Command14->click();
        const QString mine = w->File1->item(0)->data(Qt::UserRole).toString();
        QCOMPARE(prompt->lastText(), "备份成功！文件名是" + mine + "！");
        const QString other = small.folder.file("other.bak");
        QVERIFY(QFile::copy(small.folder.file(mine), other));
        const QString otherSchool = QString::fromUtf8("青岚初级中学\U00020BB7田");
        JetDb(other).exec("update xxxx set xxm=?", {otherSchool});
        JetDb::close(other);
        // After the backups: a reserved period and a teacher's blocked period.
        QCOMPARE(cell(db, A1, 1, 1), QString("null"));
        db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=1", {A1});
        const QString teacher = "张";
        const int freePeriod = db.scalar("select min(jc) from jskb where jsm=? and xq=2 and bjm='null'", {teacher}).toInt();
        QVERIFY(freePeriod > 0);
        db.exec("update jskb set bjm='',kcm='开会' where jsm=? and xq=2 and jc=?", {teacher, freePeriod});
        const QStringList marks{FreeCellLockName(A1, 1, 1), BlockedPeriodName(teacher, 2, freePeriod)};
        const QString goes = "\n恢复后下边2项不再保留：\n" + marks.join(u'\n');
        w->readBackupList();
        QFile file(DatabaseFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();

        w->File1->setCurrentRow(w->File1->count() - 1); // other.bak sorts after the digits
        QCOMPARE(w->File1->currentItem()->data(Qt::UserRole).toString(), QString("other.bak"));
        prompt->answerNo();
        w->Command11->click();
        QCOMPARE(prompt->texts().mid(1), QStringList{"是否真的恢复备份文件other.bak？\n这个备份是“" + otherSchool
                                              + "”的，不是现在打开的“小学校”：恢复后“小学校”的全部数据换成“"
                                              + otherSchool + "”的。" + goes});
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes); // 否 changes nothing
        file.close();

        // The open school's own backup names only the marks.
        prompt->clear();
        w->File1->setCurrentRow(0);
        prompt->answerYes();
        prompt->answerNo();
        w->Command11->click();
        QCOMPARE(prompt->texts(), QStringList({"是否真的恢复备份文件" + mine + "？" + goes, "是否备份当前文件？"}));
        JetDb restored = Session::db();
        QCOMPARE(restored.scalar("select zt from bjkb where bjm=? and xq=1 and jc=1", {A1}).toInt(), 0);
        QVERIFY(prompt->scriptUsedUp());
    }

    void stepGuideHighlightsAndDemonstrates() {
        SmallSchool small;
        frmsdpk* w = open();
        ScriptedPrompt::Scope prompt;
        const QColor green(0, 255, 0), white(255, 255, 255);
        const auto move = [](QWidget* label, int xTwips, int yTwips) {
            QMouseEvent e(QEvent::MouseMove, QPointF(twipsToPixels(xTwips), twipsToPixels(yTwips)), QPointF(),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(label, &e);
        };
        move(w->Label11, 300, 300);
        QCOMPARE(PaintedBackground(w->Combo1), green);
        move(w->Label13, 50, 50); // leaving step 3 keeps step 1's highlight
        QCOMPARE(PaintedBackground(w->Combo1), green);
        QCOMPARE(PaintedBackground(w->List5), white);
        move(w->Label18[3], 1000, 200);
        QCOMPARE(PaintedBackground(w->Command16), green);
        move(w->Label10, 10, 10);
        QCOMPARE(PaintedBackground(w->Combo1), white);
        QVERIFY(!PaintedBackground(w->Command16).isValid());

        QTest::mouseClick(w->Label19[5], Qt::LeftButton); // 演示: two days are too few
        QVERIFY(w->order().isEmpty());
        w->guideClick(8);
        QCOMPARE(w->Combo1->currentIndex(), 1);
        QCOMPARE(w->List3->count(), 3);
        QCOMPARE(prompt->texts(), QStringList({"请按住Ctrl在班级课表预览中单击目标单元格！"}));
    }
};

QTEST_MAIN(TestManualAssist)
#include "test_manual_assist.moc"
