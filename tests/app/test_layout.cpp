// Windows and boxes keep to the screen and show what they hold.
#include "tests/support/TestPrelude.h"
#include "app/editors/EditorWindows.h"
#include "app/editors/frmrkqk.h"
#include "app/editors/frmxxxx.h"
#include "app/Windows.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowGrowth.h"
#include "platform/WindowRegistry.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test::closeAllWindowsQuietly(); }

    // A long grid scrolled down keeps its heading row at the top, and a click
    // there is a click on the heading, not on the cell scrolled beneath it.
    void aScrolledGridKeepsItsHeadingRow() {
        TimetableGrid grid;
        grid.setRows(40);
        grid.setCols(3);
        for (int r = 0; r < 40; ++r)
            grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(0, 1, "一年级");
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QPoint top(grid.columnWidth(0) + 5, 5);
        QCOMPARE(grid.indexAt(top).row(), 0);

        grid.verticalScrollBar()->setValue(10);
        QCOMPARE(grid.indexAt(top).row(), 0);
        QCOMPARE(grid.indexAt(top).column(), 1);
        QCOMPARE(grid.indexAt(QPoint(5, grid.rowHeight(0) + 5)).row(), 11); // below it: the scrolled cells
        int pressed = -1;
        connect(&grid, &TimetableGrid::cellPressed, &grid, [&](int r, int) { pressed = r; });
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, top);
        QCOMPARE(pressed, 0);
        QCOMPARE(grid.verticalScrollBar()->value(), 10); // clicking the heading does not scroll back
    }

    // A long message or question scrolls inside a box that fits the screen,
    // its buttons and what it asks in view; a question's Yes and No answer as
    // they say.
    void aLongMessageScrollsInsideABoxThatFitsTheScreen() {
        QString text = " ";
        for (int i = 0; i < 375; ++i)
            text += QStringLiteral("初一(%1)班张老师语文5节，").arg(i);
        text += "：以上课没有排成功！请调整一下上边老师的课务！";
        QString conflicts = "下边24位老师课务有冲突：\r\n";
        for (int i = 0; i < 240; ++i)
            conflicts += QStringLiteral("师%1在星期一第%2节安排了初一(%3)班的语文\r\n").arg(i / 10).arg(i % 8 + 1).arg(i);
        conflicts += "是否修改后重新导入？";
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        for (const bool question : {false, true}) {
            const auto box = question ? Prompt::questionBox(conflicts, PromptIcon::Information, "orvane", nullptr)
                                      : Prompt::messageBox(text, PromptIcon::None, "orvane", nullptr);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            QVERIFY(box->frameGeometry().width() <= room.width() && box->frameGeometry().height() <= room.height());
            QVERIFY(box->findChild<QPlainTextEdit*>("messageText"));
            const auto buttons = box->findChildren<QAbstractButton*>();
            QCOMPARE(buttons.size(), question ? 2 : 1);
            for (QAbstractButton* b : buttons)
                QVERIFY(box->rect().contains(QRect(b->mapTo(box.get(), QPoint(0, 0)), b->size())));
            if (!question)
                continue;
            // What it asks stays in view under the scrolling lines.
            const auto* asked = box->findChild<QLabel*>("questionText");
            QVERIFY(asked && asked->isVisible());
            QCOMPARE(asked->text(), "是否修改后重新导入？");
            QVERIFY(box->rect().contains(QRect(asked->mapTo(box.get(), QPoint(0, 0)), asked->size())));
            QVERIFY(box->findChild<QPlainTextEdit*>("messageText")->toPlainText().endsWith("初一(239)班的语文"));
            for (const auto kind : {QDialogButtonBox::Yes, QDialogButtonBox::No}) {
                box->show();
                QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(kind), Qt::LeftButton);
                QCOMPARE(box->result(), int(kind));
            }
        }
        // Short texts keep the standard box.
        QVERIFY(qobject_cast<QMessageBox*>(Prompt::messageBox("排课成功", PromptIcon::None, "orvane", nullptr).get()));
        QVERIFY(qobject_cast<QMessageBox*>(Prompt::questionBox("是否保存？", PromptIcon::Question, "orvane", nullptr).get()));
    }

    void theSchoolSettingsFitTheirNameAndTheirWeek() {
        TestFolder folder;
        Session::useSchoolDatabase();
        folder.school().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('学校',5,4,3,0)");
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<frmxxxx>(QStringLiteral("frmxxxx"));
        w->show();
        const int width = w->sizeHint().width();
        w->findChild<QLineEdit*>("txtFields")->setText(QString(120, QChar(u'校')));
        QCOMPARE(w->sizeHint().width(), width); // a long name wraps
        auto* grid = w->findChild<TimetableGrid*>("Mg");
        for (int days : {5, 7, 14}) {
            w->findChild<QLineEdit*>("z")->setText(QString::number(days));
            QCOMPARE(grid->cols(), days + 1);
            QVERIFY(!grid->horizontalScrollBar()->isVisible());
            QVERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
            QVERIFY(grid->verticalHeader()->length() <= grid->viewport()->height());
        }
    }

    // A window laid out at fixed places grows its grid with the window,
    // shrinks it to fit a small screen (never below half), keeps what lies
    // beside the grid beside it, and opens no larger than the screen.
    void aWindowLaidOutForALargeScreenFitsAndGrows() {
        QDialog window;
        const QRect free = window.screen()->availableGeometry();
        const QSize design = free.size() + QSize(200, 150);
        window.resize(design);
        auto* grid = new TimetableGrid(&window);
        grid->setGeometry(10, 10, design.width() - 300, design.height() - 100);
        auto* buttons = new QWidget(&window);
        buttons->setGeometry(design.width() - 280, 10, 200, 300);
        new WindowGrowth(&window, {{grid, 0, 0, 1, 1}, {buttons, 1, 0, 0, 0}});

        window.show();
        QVERIFY(window.width() <= free.width() && window.height() <= free.height());
        QCOMPARE(buttons->x(), grid->geometry().right() + 11);
        QVERIFY(buttons->geometry().right() < window.width());

        window.resize(design + QSize(300, 100));
        QCOMPARE(grid->size(), QSize(design.width(), design.height()));
        QCOMPARE(buttons->geometry(), QRect(design.width() + 20, 10, 200, 300));
        window.resize(100, 100);
        QVERIFY(grid->width() >= (design.width() - 300) / 2 && grid->height() >= (design.height() - 100) / 2);
    }

    // A window of the table opens within the screen with its timetable
    // whole (every period and day, each as large as its text asks, long
    // class names too; the master timetable scrolls sideways) and its
    // controls apart; grown, the timetable takes the room and the controls
    // stay apart and inside.
    void windowsFitShowTheirGridAndGrow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("inView"); // false: a grid wider than any screen scrolls
        for (const char* w : {"frmbjkb", "frmgrkb", "frmbjjs", "frmjsbj"})
            QTest::newRow(w) << QString(w) << true;
        QTest::newRow("frmqxkc") << QString("frmqxkc") << false;
    }
    void windowsFitShowTheirGridAndGrow() {
        QFETCH(QString, window);
        QFETCH(bool, inView);
        TestFolder folder;
        JetDb db = test::reportSchool(folder, 6, 4, 4, 2);
        for (const char* c : {"高一(12)班", "高一(12)班实验班"})
            db.exec("insert into bjgl (bjm) values (?)", {QString::fromUtf8(c)});
        for (int d = 1; d <= 6; ++d)
            for (int p = 1; p <= 10; ++p) {
                test::classRow(db, "高一(12)班", d, p, "信息技术", "欧阳晓明");
                test::teacherRow(db, "欧阳晓明", d, p, "信息技术", "高一(12)班");
            }
        test::assignment(db, "欧阳晓明", "高一(12)班", "信息技术", 60);
        test::assignment(db, "司马相如", "高一(12)班实验班", "语文", 6);
        ScriptedPrompt::Scope prompt;
        registerWindows();
        QWidget* w = WindowRegistry::show(window);
        QVERIFY(w);
        const QRect free = w->screen()->availableGeometry();
        QVERIFY(w->width() <= free.width() && w->height() <= free.height());
        auto* grid = w->findChild<TimetableGrid*>("Mg");
        // Every text whole in its cell; and the grid whole in view where it can be.
        const auto showsWhole = [grid, inView] {
            const QAbstractItemView& view = *grid;
            for (int r = 0; r < grid->rows(); ++r)
                if (grid->rowHeight(r) < view.sizeHintForRow(r))
                    return false;
            for (int c = 0; c < grid->cols(); ++c)
                if (grid->columnWidth(c) < view.sizeHintForColumn(c))
                    return false;
            return !inView || (grid->verticalHeader()->length() <= grid->viewport()->height()
                               && grid->horizontalHeader()->length() <= grid->viewport()->width());
        };
        const auto controlsApart = [w] {
            QList<QRect> placed;
            for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!c->isVisible() || c->isWindow())
                    continue;
                if (!w->rect().contains(c->geometry()))
                    return false;
                for (const QRect& other : placed)
                    if (other.intersects(c->geometry()))
                        return false;
                placed << c->geometry();
            }
            return true;
        };
        QVERIFY(showsWhole());
        QVERIFY(controlsApart());
        // The names to pick from show whole too.
        if (auto* list = w->findChild<QListWidget*>("List1")) {
            const QAbstractItemView& names = *list;
            QVERIFY(names.sizeHintForColumn(0) <= list->viewport()->width());
        }

        const QSize opened = grid->size();
        w->resize(w->size() + QSize(200, 150));
        QVERIFY(grid->width() > opened.width() && grid->height() > opened.height());
        QVERIFY(showsWhole());
        QVERIFY(controlsApart());
    }

    void listColumnsAreAsWideAsTheirNames() {
        TestFolder folder;
        Session::useSchoolDatabase();
        const QString longName = "高一(12)班实验班";
        folder.school().exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张',?,'语文',5)", {longName});
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<frmrkqk>(QStringLiteral("frmrkqk"));
        w->show();
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        QVERIFY(grid->columnWidth(1) >= grid->fontMetrics().horizontalAdvance(longName));
        QVERIFY(grid->columnWidth(0) >= 1000 / 15); // the set width stays the least
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
