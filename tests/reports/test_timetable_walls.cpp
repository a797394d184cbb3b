// The walls of class and personal timetables: building, rule colours, order
// and layout of the grids, closing during the build, the "kb" sheet and the
// toggle of manual scheduling by teacher, headless.
#include "tests/support/TestPrelude.h"
#include "core/DesktopShell.h"
#include "core/MainProgressBar.h"
#include "core/ShowWorkbook.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/Workbook.h"
#include "reports/ReportWindows.h"
#include "reports/TimetableWalls.h"
#include "reports/WallDrawing.h"
#include "scheduling/run/frmjdt.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/PdfReading.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
const QString kA = "初一(1)班";
const QString kB = "初一(2)班";
const QColor kGreen(0, 255, 0), kRed(255, 0, 0), kBlue(0, 0, 255);

void lesson(JetDb& db, const QString& cls, int day, int period, const QString& course, const QString& teacher) {
    test::classRow(db, cls, day, period, course, teacher);
    if (teacher != "null" && teacher != " ")
        test::teacherRow(db, teacher, day, period, course, cls);
}

// Two classes, five days of four periods, one rule of each kind and each
// broken once; 赵 teaches exactly up to his daily limit. Class B was assigned
// first, so its grid comes first.
JetDb ruledSchool(TestFolder& folder) {
    JetDb db = test::reportSchool(folder, 5, 4, 0, 0);
    test::assignment(db, "陈", kB, "英语", 2);
    test::assignment(db, "王", kA, "体育", 1);
    test::assignment(db, "赵", kB, "音乐", 2);
    db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,1,'体育')");
    db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','数学','物理')");
    db.exec("insert into xztjjs (jsm,bjm,kss) values ('陈','班级不限',1)");
    db.exec("insert into xztjjs (jsm,bjm,kss) values ('赵','班级不限',2)");
    lesson(db, kA, 1, 1, "体育", "王");  // banned time
    lesson(db, kA, 2, 1, "数学", "张");  // same day as 物理
    lesson(db, kA, 2, 2, "物理", "李");
    lesson(db, kA, 3, 1, "数学", "张");  // no 物理 that day
    lesson(db, kA, 5, 4, " ", "null");
    lesson(db, kB, 3, 1, "英语", "陈");  // two lessons, limit 1
    lesson(db, kB, 3, 2, "英语", "陈");
    lesson(db, kB, 4, 1, "音乐", "赵");  // two lessons, limit 2
    lesson(db, kB, 4, 2, "音乐", "赵");
    lesson(db, kB, 5, 1, "空课", " ");
    lesson(db, kB, 1, 2, "数学", "张");
    lesson(db, kB, 1, 2, "语文", "李");  // read second, shown first
    lesson(db, kB, 6, 1, "美术", "吴");  // a day past the week
    return db;
}

template <class W> W* openWall(const char* name) {
    auto* w = qobject_cast<W*>(WindowRegistry::show(name));
    if (w && !QTest::qWaitFor([w] { return w->isBuilt(); }, 5000))
        return nullptr;
    return w;
}

// Exports the personal wall from its window into `folder` (the scripted
// prompt in place); the copy handed to the spreadsheet program, "" when none.
QString exportPersonalWall(const QString& folder, QStringList& opened) {
    ShowWorkbook::setExportFolder(folder);
    test::recordOpenedFiles(opened);
    auto* w = openWall<frmkbr>("frmkbr");
    if (!w)
        return {};
    w->dce->trigger();
    return opened.size() == 1 ? opened.first() : QString();
}

QStringList names(TimetableWall& w) {
    QStringList out;
    for (int i = 0; i < w.gridCount(); ++i)
        out << w.Mg(i)->textMatrix(0, 0);
    return out;
}
} // namespace

class TestTimetableWalls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerReportWindows();
        registerSchedulingWindows();
        MainProgressBar::setBar(&m_bar);
    }
    void cleanup() {
        test::closeAllWindowsQuietly();
        DesktopShell::setOpenHandler({});
    }

    void classWallColoursTheBrokenRules();
    void teacherWallShowsClassAndCourse();
    void cellsHoldEveryNameWhole();
    void gridsFollowTheWindowsWidth();
    void aLongWallMakesGridsAsTheyComeIntoView();
    void noAssignmentsNoSettings();
    void secondShowDuringTheBuild();
    void closeDuringTheBuild();
    void kbBlocksOfEightPeriods();
    void kbPrintsWholeReadableBlocks();
    void exportFromTheWindow();
    void personalWallPrintKeepsCoursesWhole();
    void wallHeadingsSetScriptsApart();
    void anArabicCoursePrintsBeforeItsNumberedClass();
    void teacherWallResetsTheToggle();
    void schedulingWindowsQuestionOpensTheWall();

private:
    QProgressBar m_bar;
};

void TestTimetableWalls::classWallColoursTheBrokenRules() {
    TestFolder folder;
    ruledSchool(folder);
    ScriptedPrompt::Scope prompt;
    auto* w = openWall<frmkb>("frmkb");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "各班课表");
    QCOMPARE(names(*w), QStringList({kA, kB})); // by name, not in the order the assignments came
    const TimetableGrid& a = *w->Mg(0);
    const TimetableGrid& b = *w->Mg(1);
    QCOMPARE(a.textMatrix(0, 1), "一");
    QCOMPARE(a.textMatrix(4, 0), "4");
    struct Case { const TimetableGrid* grid; int period, day; const char* text; QColor colour; };
    const QColor plain = a.cellBackColor(3, 3);
    const QList<Case> cases = {
        {&a, 1, 1, "体育", kGreen}, {&a, 1, 2, "数学", kRed}, {&a, 2, 2, "物理", kRed},
        {&a, 1, 3, "数学", plain},  {&a, 4, 5, "", plain},     {&b, 1, 3, "英语", kBlue},
        {&b, 2, 3, "英语", kBlue},  {&b, 1, 4, "音乐", plain}, {&b, 2, 4, "音乐", plain},
        {&b, 1, 5, "空课", plain},  {&b, 2, 1, "语文数学", plain},
    };
    for (const Case& c : cases) {
        const QString where = QString("%1 (%2,%3)").arg(c.grid->textMatrix(0, 0)).arg(c.period).arg(c.day);
        QVERIFY2(c.grid->textMatrix(c.period, c.day) == c.text, qPrintable(where));
        QVERIFY2(c.grid->cellBackColor(c.period, c.day) == c.colour, qPrintable(where));
    }
    QVERIFY(!m_bar.isVisible());
    QCOMPARE(prompt->shown().size(), 0);
}

void TestTimetableWalls::teacherWallShowsClassAndCourse() {
    TestFolder folder;
    JetDb db = ruledSchool(folder);
    test::teacherRow(db, "陈", 1, 1, " ", "null");
    test::teacherRow(db, "陈", 1, 2, "自习", ""); // a teacher's empty lesson
    test::teacherRow(db, "陈", 3, 1, "英语", "初二(1)班");
    test::teacherRow(db, "陈", 4, 1, "Information Technology", "初二(1)班");
    ScriptedPrompt::Scope prompt;
    auto* w = openWall<frmkbr>("frmkbr");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "个人课表");
    QCOMPARE(names(*w), QStringList({"陈", "王", "赵"}));
    const TimetableGrid& g = *w->Mg(0);
    QCOMPARE(g.textMatrix(1, 1), "");
    QCOMPARE(g.textMatrix(2, 1), "自习");
    QCOMPARE(g.textMatrix(1, 3), "初二(1)班英语初一(2)班英语");
    QCOMPARE(g.textMatrix(2, 3), "初一(2)班英语");
    QCOMPARE(g.textMatrix(1, 4), "初二(1)班 Information Technology"); // a blank where a Latin course meets its class
    // No rule colours on the teacher wall.
    QCOMPARE(g.cellBackColor(2, 3), g.cellBackColor(3, 3));
}

// Every text of the wall shows whole at a readable size, a name never split:
// the cells of all grids are as wide as the widest name and as high as the
// most lines any text needs; a course of two words wraps between its words.
void TestTimetableWalls::cellsHoldEveryNameWhole() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 0, 0);
    test::assignment(db, "地理教师063", "十二年级1班", "Communicative English", 1);
    test::assignment(db, "地理教师063", kA, "地理", 1);
    lesson(db, "十二年级1班", 1, 1, "Communicative English", "地理教师063");
    lesson(db, kA, 2, 3, "地理", "地理教师063");
    ScriptedPrompt::Scope prompt;
    for (const char* name : {"frmkb", "frmkbr"}) {
        auto* w = openWall<TimetableWall>(name);
        QVERIFY(w);
        for (int i = 0; i < w->gridCount(); ++i) {
            const TimetableGrid* g = w->Mg(i);
            QCOMPARE(g->size(), w->Mg(0)->size());
            const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
            QVERIFY(fitting);
            for (int r = 0; r < g->rows(); ++r)
                for (int c = 0; c < g->cols(); ++c) {
                    const QString text = g->textMatrix(r, c);
                    if (text.isEmpty())
                        continue;
                    QStyleOptionViewItem option;
                    option.initFrom(g);
                    option.widget = g;
                    option.font = g->font();
                    option.rect = g->visualRect(g->model()->index(r, c));
                    const FittedText shown = fitting->fitted(option, g->model()->index(r, c));
                    const QString where = QString("%1 (%2,%3) %4").arg(name).arg(r).arg(c).arg(text);
                    QVERIFY2(shown.text == text && shown.font.pointSizeF() >= kReadablePoints, qPrintable(where));
                    // No name wider than the room its cell leaves it.
                    const QFontMetrics m(shown.font);
                    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
                    for (const QString& piece : text.split(' ', Qt::SkipEmptyParts))
                        QVERIFY2(m.horizontalAdvance(piece) <= option.rect.width() - 2 * margin, qPrintable(where));
                }
        }
        const TimetableGrid& first = *w->Mg(0);
        if (QString(name) == "frmkb") {
            QCOMPARE(first.textMatrix(0, 0), "十二年级1班");
            QCOMPARE(first.textMatrix(1, 1), "Communicative English");
            const QFontMetrics m(first.font());
            // Wrapped between its words, not one long line.
            QVERIFY(first.columnWidth(1) < m.horizontalAdvance("Communicative English"));
            QVERIFY(first.rowHeight(1) >= 2 * m.lineSpacing());
        } else {
            QCOMPARE(first.textMatrix(0, 0), "地理教师063");
        }
        w->close();
    }
}

// As many grids a row as the window's width holds, in reading order, all of
// one size; they follow the width when the window is resized, and the wall
// scrolls when it is taller than the window.
void TestTimetableWalls::gridsFollowTheWindowsWidth() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    for (int i = 1; i <= 11; ++i) {
        const QString cls = QString("初一(%1)班").arg(i);
        test::assignment(db, "张", cls, "语文", 1);
        lesson(db, cls, 1, 1, "语文", "张");
    }
    ScriptedPrompt::Scope prompt;
    auto* w = openWall<frmkb>("frmkb");
    QVERIFY(w);
    QCOMPARE(w->gridCount(), 11);
    QCOMPARE(w->Mg(10)->textMatrix(0, 0), "初一(11)班");
    const QSize size = w->Mg(0)->size();
    const auto perRow = [w] {
        int n = 0;
        while (n < w->gridCount() && w->Mg(n)->y() == w->Mg(0)->y())
            ++n;
        return n;
    };
    for (const int width : {size.width() + 40, 2 * size.width() + 60, 5 * size.width()}) {
        w->resize(width, 3 * size.height());
        QApplication::processEvents();
        const int n = perRow();
        const int room = w->VScroll1->viewport()->width();
        QVERIFY2(n == 1 || w->Mg(n - 1)->geometry().right() < room, qPrintable(QString::number(width)));
        if (n < w->gridCount())
            QVERIFY2(w->Mg(n - 1)->geometry().right() + size.width() >= room, qPrintable(QString::number(width)));
        QCOMPARE(w->Mg(0)->geometry().topLeft(), QPoint(0, 0));
        for (int i = 1; i < 11; ++i) {
            const QRect g = w->Mg(i)->geometry();
            QCOMPARE(g.size(), size);
            QCOMPARE(g.left(), w->Mg(i % n)->geometry().left());
            QCOMPARE(g.top(), w->Mg(i - i % n)->geometry().top());
            QVERIFY(i % n == 0 ? g.top() > w->Mg(i - 1)->geometry().bottom() : g.left() > w->Mg(i - 1)->geometry().right());
        }
        // A grid a row: the whole wall scrolls, being taller than the window.
        if (n == 1)
            QVERIFY(w->VScroll1->widget()->height() > w->VScroll1->viewport()->height());
    }

    // The teacher wall starts 120 twips in.
    auto* r = openWall<frmkbr>("frmkbr");
    QVERIFY(r);
    QCOMPARE(r->Mg(0)->geometry().topLeft(), QPoint(8, 8));
}

// A wall of many classes makes the grids the clerk sees, the others as the
// clerk scrolls to them, each drawn in the wall's sizes; its export writes
// every class, grid made or not.
void TestTimetableWalls::aLongWallMakesGridsAsTheyComeIntoView() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    constexpr int kClasses = 150;
    for (int i = 1; i <= kClasses; ++i) {
        const QString cls = QString("初一(%1)班").arg(i);
        test::assignment(db, "张", cls, "语文", 1);
        lesson(db, cls, 1 + i % 5, 1 + i % 4, i == kClasses ? "Communicative English" : "语文", "张");
    }
    ScriptedPrompt::Scope prompt;
    auto* w = openWall<frmkb>("frmkb");
    QVERIFY(w);
    w->resize(800, 600);
    QApplication::processEvents();
    QCOMPARE(w->gridCount(), kClasses);
    const int made = w->gridsMade();
    QVERIFY2(made < kClasses / 2, qPrintable(QString::number(made)));
    // The last class's long course widened every cell before any grid past the first screen was made.
    QScrollBar* bar = w->VScroll1->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QVERIFY(w->gridsMade() > made);
    const auto* last = w->findChild<TimetableGrid*>(QString("Mg_%1").arg(kClasses - 1));
    QVERIFY(last);
    QCOMPARE(last->textMatrix(0, 0), QString("初一(%1)班").arg(kClasses));
    QCOMPARE(last->textMatrix(1 + kClasses % 4, 1 + kClasses % 5), "Communicative English");
    QCOMPARE(last->size(), w->Mg(0)->size());
    QVERIFY(w->VScroll1->viewport()->rect().intersects(
        QRect(last->mapTo(w->VScroll1->viewport(), QPoint(0, 0)), last->size())));

    QTemporaryDir exports;
    QStringList opened;
    ShowWorkbook::setExportFolder(exports.path());
    test::recordOpenedFiles(opened);
    w->dce->trigger();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(opened.first(), true)});
    const Workbook copy = Workbook::load(opened.first());
    const Worksheet& s = copy.sheetAt(copy.sheetNames().indexOf("kb"));
    const int block = w->Mg(0)->rows() + 2;
    for (int i : {0, 70, kClasses - 1})
        QCOMPARE(s.text(i * block + 1, 1), QString("青山中学初一(%1)班课程表").arg(i + 1));
    QCOMPARE(s.text((kClasses - 1) * block + 2 + kClasses % 4 + 1, 1 + kClasses % 5 + 1), "Communicative English");
}

void TestTimetableWalls::noAssignmentsNoSettings() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 0, 0);
    lesson(db, kA, 1, 1, "语文", "张");
    {
        ScriptedPrompt::Scope prompt;
        auto* w = openWall<frmkb>("frmkb");
        QVERIFY(w);
        QCOMPARE(w->gridCount(), 1);
        QCOMPARE(w->Mg(0)->rows(), 5);
        QCOMPARE(w->Mg(0)->textMatrix(0, 5), "五");
        QCOMPARE(w->Mg(0)->textMatrix(0, 0), "");
        QCOMPARE(w->Mg(0)->textMatrix(1, 1), "");
        QCOMPARE(prompt->shown().size(), 0);
    }
    test::closeAllWindowsQuietly();
    db.exec("delete from xxxx");
    test::assignment(db, "张", kA, "语文", 1);
    ScriptedPrompt::Scope prompt;
    auto* w = openWall<frmkb>("frmkb");
    QVERIFY(w);
    QCOMPARE(prompt->texts(), QStringList{"还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！"});
    QCOMPARE(prompt->shown().first().title, "orvane");
    QCOMPARE(w->gridCount(), 1);
    QCOMPARE(w->Mg(0)->textMatrix(1, 1), "");
    QVERIFY(!m_bar.isVisible());
}

void TestTimetableWalls::secondShowDuringTheBuild() {
    TestFolder folder;
    ruledSchool(folder);
    ScriptedPrompt::Scope prompt;
    QWidget* again = nullptr;
    bool busy = false;
    QWidget* w = WindowRegistry::show("frmkb");
    QSignalSpy built(w, SIGNAL(built()));
    // Runs at the build's first yield.
    QTimer::singleShot(0, [&] {
        busy = qobject_cast<TimetableWall*>(w)->isBusy();
        again = WindowRegistry::show("frmkb");
    });
    QVERIFY(built.wait(5000));
    QVERIFY(busy);
    QCOMPARE(again, w);
    // A build the second show queued would run ahead of a call queued now.
    bool queuedRan = false;
    QMetaObject::invokeMethod(qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(queuedRan);
    QCOMPARE(built.count(), 1);
    QCOMPARE(qobject_cast<TimetableWall*>(w)->gridCount(), 2);
}

void TestTimetableWalls::closeDuringTheBuild() {
    TestFolder folder;
    ruledSchool(folder);
    ScriptedPrompt::Scope prompt;
    QPointer<TimetableWall> first = qobject_cast<TimetableWall*>(WindowRegistry::show("frmkb"));
    bool barShownThen = false;
    bool loadedAfterUnload = true;
    // Manual scheduling unloads the wall while it builds its second grid.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (first && first->gridCount() == 2 && first->isBusy()) {
            barShownThen = m_bar.isVisible();
            poll.stop();
            WindowRegistry::unload("frmkb");
            loadedAfterUnload = WindowRegistry::isLoaded("frmkb");
        }
    });
    poll.start(0);
    QTRY_VERIFY(!first);
    QVERIFY(barShownThen);
    QVERIFY(!loadedAfterUnload); // gone at once, not when the build has ended
    QVERIFY(!m_bar.isVisible());
    QVERIFY(!WindowRegistry::isLoaded("frmkb"));
    // Shown again, the wall is built afresh.
    auto* fresh = openWall<frmkb>("frmkb");
    QVERIFY(fresh);
    QCOMPARE(names(*fresh), QStringList({kA, kB}));
    QCOMPARE(fresh->Mg(0)->textMatrix(1, 1), "体育");
}

void TestTimetableWalls::kbBlocksOfEightPeriods() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    TimetableGrid first, second;
    const auto shape = SchoolShape::read(db);
    ShapeFirstWallGrid(first, *shape);
    first.setTextMatrix(0, 0, kA);
    first.setTextMatrix(1, 1, "语文");
    DrawTimetableGrid(second, db, NameKind::Class, kB, *shape, [] { return true; });
    second.setTextMatrix(0, 0, kB);
    second.setTextMatrix(8, 5, "体育");
    Worksheet s("kb");
    s.setValue(40, 20, "旧"); // an earlier export
    int yields = 0;
    QList<int> blocks;
    const auto area = FillWallSheet(s, "青山中学", {&first, &second}, [&] { return ++yields > 0; },
                                    [&](int i) { blocks << i; });
    QVERIFY(area);
    QCOMPARE(area->text(), "A1:F22");
    QCOMPARE(blocks, QList<int>({0, 1}));
    QCOMPARE(yields, 2 * 9 * 6);
    QCOMPARE(s.text(40, 20), "");
    QCOMPARE(s.text(1, 1), "青山中学初一(1)班课程表");
    QCOMPARE(s.mergeAt(1, 6)->text(), "A1:F1");
    QCOMPARE(s.cell(1, 1)->style.fontName, "黑体");
    QCOMPARE(s.cell(1, 1)->style.fontSize, 16.0);
    QCOMPARE(s.text(2, 1), "");
    QCOMPARE(s.text(2, 2), "一");
    QCOMPARE(s.text(3, 1), "1");
    QCOMPARE(s.text(3, 2), "语文");
    QCOMPARE(s.text(10, 1), "8");
    QCOMPARE(s.text(11, 1), "");
    QCOMPARE(s.text(12, 1), "青山中学初一(2)班课程表");
    QCOMPARE(s.text(13, 1), "");
    QCOMPARE(s.text(21, 6), "体育"); // period 8, day 5 of block 1
    QCOMPARE(s.text(22, 6), "");
    QCOMPARE(s.cell(2, 2)->style.horizontal, "center");
    QCOMPARE(s.cell(21, 6)->style.vertical, "center");
    // Lines: above the weekday row, between rows, below the last period;
    // between columns and on the right, none on the left.
    QCOMPARE(s.cell(2, 3)->style.borderTop, "thin");
    QCOMPARE(s.cell(11, 3)->style.borderTop, "thin");
    QCOMPARE(s.cell(5, 3)->style.borderLeft, "thin");
    QCOMPARE(s.cell(5, 6)->style.borderRight, "thin");
    QCOMPARE(s.cell(5, 1)->style.borderLeft, "");
    QCOMPARE(s.cell(1, 3)->style.borderTop, "");

    // A yield that says stop ends the fill.
    Worksheet stopped("kb");
    QVERIFY(!FillWallSheet(stopped, "", {&first}, [] { return false; }));
}

// Thirteen teachers of two-digit classes, five days of eight periods: every
// block prints whole on one page, every lesson on one line and at least at
// the wall's print floor; a wide week turns the page sideways.
void TestTimetableWalls::kbPrintsWholeReadableBlocks() {
    for (const int days : {5, 7}) {
        std::vector<std::unique_ptr<TimetableGrid>> grids;
        QList<const TimetableGrid*> shown;
        for (int i = 0; i < 13; ++i) {
            auto g = std::make_unique<TimetableGrid>();
            g->setRows(9);
            g->setCols(days + 1);
            g->setTextMatrix(0, 0, QString("地理老师%1").arg(i));
            for (int p = 1; p <= 8; ++p) {
                g->setTextMatrix(p, 0, QString::number(p));
                for (int d = 1; d <= days; ++d)
                    g->setTextMatrix(p, d, QString("初一(%1)班地理").arg(10 + d));
            }
            shown << g.get();
            grids.push_back(std::move(g));
        }
        Worksheet s("kb");
        const auto area = FillWallSheet(s, "青山中学", shown, [] { return true; });
        QVERIFY(area);
        QCOMPARE(s.pageSetup().orientation,
                 days == 5 ? PageSetup::Orientation::Portrait : PageSetup::Orientation::Landscape);
        const SheetPainter painter(s, *area);
        QVERIFY(painter.pageCount() > 2);
        const int block = 9 + 2;
        for (int i = 0; i < painter.pageCount(); ++i) {
            const SheetPainter::Page& page = painter.page(i);
            QCOMPARE((page.rows.first().first - 1) % block, 0);
            QCOMPARE(page.rows.last().last % block, 0);
            for (const SheetPainter::Placed& t : painter.texts(i)) {
                QVERIFY2(t.size >= kWallPrintPoints, qPrintable(QString("%1 %2").arg(t.text).arg(t.size)));
                if (t.row % block > 2)
                    QCOMPARE(t.text, s.text(t.row, t.column));
            }
        }
        for (int r = 3; r <= 10; ++r)
            QCOMPARE(painter.rowHeight(r), 15.0); // one line a lesson
    }
}

void TestTimetableWalls::exportFromTheWindow() {
    TestFolder folder;
    folder.makeWorkbooks();
    ruledSchool(folder);
    QTemporaryDir exports;
    QStringList opened;
    ScriptedPrompt::Scope prompt;
    QVERIFY(!exportPersonalWall(exports.path(), opened).isEmpty());
    const Workbook copy = Workbook::load(opened.first());
    const Worksheet& s = copy.sheetAt(copy.sheetNames().indexOf("kb"));
    QCOMPARE(s.text(1, 1), "青山中学陈课程表");
    // Period 1, day 3: the class and the course as the wall shows them, with
    // no invisible mark in any cell for a search or a copy to trip on.
    QCOMPARE(s.text(4, 4), QString("初一(2)班英语"));
    int cells = 0;
    s.forEachCell([&cells](int, int, const Cell& cell) {
        ++cells;
        QVERIFY2(!cell.text().contains(QChar(0x200B)) && !cell.text().contains(QChar(0x2060)), qPrintable(cell.text()));
    });
    QVERIFY(cells > 20);
    QCOMPARE(s.text(8, 1), "青山中学王课程表"); // block 1: 4 periods, R = 5
    QCOMPARE(copy.activeSheet(), "kb");
    QVERIFY(!m_bar.isVisible());
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(opened.first(), true)});

    // Each wall's copy is named by what it holds and when, never by the template.
    const QRegularExpression stamped("^(个人课表|各班课表)-\\d{8}-\\d{6}\\.xlsx$");
    QVERIFY2(stamped.match(QFileInfo(opened.first()).fileName()).captured(1) == "个人课表", qPrintable(opened.first()));
    WindowRegistry::window("frmkbr")->close();
    auto* classes = openWall<frmkb>("frmkb");
    QVERIFY(classes);
    classes->dce->trigger();
    QCOMPARE(opened.size(), 2);
    QVERIFY2(stamped.match(QFileInfo(opened.last()).fileName()).captured(1) == "各班课表", qPrintable(opened.last()));
    QCOMPARE(prompt->lastText(), ShowWorkbook::handedOverText(opened.last(), true));
}

// The personal wall printed from its export, as a spreadsheet program prints
// it: a lesson too long for its column breaks between its class and its
// course, never inside the course, and nothing prints below the wall's floor.
void TestTimetableWalls::personalWallPrintKeepsCoursesWhole() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    const QString longClass = "高中二年级(12)班国际实验部";
    test::assignment(db, "张", kA, "地理", 30);
    test::assignment(db, "张", longClass, "地理", 2);
    int lessons = 0;
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 6; ++p, ++lessons)
            lesson(db, kA, d, p, "地理", "张");
    for (int d = 1; d <= 2; ++d, ++lessons)
        lesson(db, longClass, d, 8, "地理", "张");
    QTemporaryDir exports;
    QStringList opened;
    ScriptedPrompt::Scope prompt;
    QVERIFY(!exportPersonalWall(exports.path(), opened).isEmpty());
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(opened.first(), true)});
    const Workbook copy = Workbook::load(opened.first());
    const QString pdf = folder.file("wall.pdf");
    SheetPrinter::setPrintTarget(pdf);
    SheetPrinter::print(copy.sheetAt(copy.sheetNames().indexOf("kb")));
    SheetPrinter::setPrintTarget({});
    int courses = 0, wrapped = 0;
    for (const QStringList& page : test::pdfPageLines(pdf))
        for (const QString& line : page) {
            courses += int(line.count("地理"));
            wrapped += line.startsWith("高中二年级") && !line.contains("地理");
        }
    QCOMPARE(courses, lessons);
    QVERIFY(wrapped > 0); // the long lessons did not fit one line
    for (const test::PdfWord& word : test::pdfWords(pdf))
        QVERIFY2(word.size >= kWallPrintPoints - 0.01, qPrintable(QString("%1 %2").arg(word.text).arg(word.size)));
}

// The personal wall's headings, in its export and on paper: a teacher of a
// Latin or Arabic name stands apart from the school's name by a blank.
void TestTimetableWalls::wallHeadingsSetScriptsApart() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 0, 0, "青岚初级中学");
    const QStringList teachers = {"Alice Smith", "سارة", "张", "𠮷祥"};
    for (int i = 0; i < teachers.size(); ++i) {
        test::assignment(db, teachers[i], kA, "地理", 1);
        lesson(db, kA, i + 1, 1, "地理", teachers[i]);
    }
    QTemporaryDir exports;
    QStringList opened;
    ScriptedPrompt::Scope prompt;
    QVERIFY(!exportPersonalWall(exports.path(), opened).isEmpty());
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(opened.first(), true)});
    const Workbook copy = Workbook::load(opened.first());
    const Worksheet& s = copy.sheetAt(copy.sheetNames().indexOf("kb"));
    QStringList headings;
    for (int r = 1; r <= teachers.size() * 6; ++r)
        if (s.text(r, 1).endsWith("课程表"))
            headings << s.text(r, 1);
    headings.sort();
    const QStringList expected = {"青岚初级中学 Alice Smith 课程表", "青岚初级中学 سارة 课程表", "青岚初级中学张课程表",
                                  "青岚初级中学𠮷祥课程表"};
    QCOMPARE(headings, expected);
    const QString pdf = folder.file("wall.pdf");
    SheetPrinter::setPrintTarget(pdf);
    SheetPrinter::print(s);
    SheetPrinter::setPrintTarget({});
    QStringList printed;
    for (const QStringList& page : test::pdfPageLines(pdf))
        for (const QString& line : page)
            if (line.contains("Alice") || line.contains("祥"))
                printed << line;
    printed.sort();
    // The PDF's text holds a name whole, a character beyond U+FFFF too.
    QCOMPARE(printed, QStringList({"青岚初级中学 Alice Smith 课程表", "青岚初级中学𠮷祥课程表"}));
    QVERIFY(test::pdfText(pdf).contains("سارة")); // its letters, not their presentation forms
}

// The personal wall printed from its export: a teacher's cell of two
// lessons of an Arabic course, each in a class whose name begins with a
// number ("7年级(5)班 دين 7年级(4)班 دين"), prints each class's number with its
// class, to the right of the course before it, not taken into the Arabic word.
void TestTimetableWalls::anArabicCoursePrintsBeforeItsNumberedClass() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 1, 2, 0, 0);
    const QString course = QStringLiteral("دين");
    for (const QString cls : {"7年级(4)班", "7年级(5)班"}) {
        test::assignment(db, "李", cls, course, 1);
        lesson(db, cls, 1, 1, course, "李");
    }
    QTemporaryDir exports;
    QStringList opened;
    ScriptedPrompt::Scope prompt;
    QVERIFY(!exportPersonalWall(exports.path(), opened).isEmpty());
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(opened.first(), true)});
    Workbook copy = Workbook::load(opened.first());
    Worksheet& sheet = copy.sheetAt(copy.sheetNames().indexOf("kb"));
    QCOMPARE(sheet.text(3, 2), "7年级(5)班 " + course + " 7年级(4)班 " + course);
    sheet.setColumnWidth(2, 40); // widened for the lessons to print on one line
    const QString pdf = folder.file("wall.pdf");
    SheetPrinter::setPrintTarget(pdf);
    SheetPrinter::print(sheet);
    SheetPrinter::setPrintTarget({});
    QStringList words;
    double line = -1;
    for (const test::PdfWord& word : test::pdfWords(pdf))
        if (word.text.contains("年级")) {
            words << word.text;
            QVERIFY(line < 0 || std::abs(word.box.top() - line) < 1);
            line = word.box.top();
        }
    QCOMPARE(words, QStringList({"7年级(5)班", "7年级(4)班"}));
}

void TestTimetableWalls::teacherWallResetsTheToggle() {
    TestFolder folder;
    ruledSchool(folder);
    ScriptedPrompt::Scope prompt;
    // Closed with no manual scheduling by teacher open: nothing is loaded for it.
    QVERIFY(openWall<frmkbr>("frmkbr"));
    WindowRegistry::unload("frmkbr");
    QVERIFY(!WindowRegistry::isLoaded("Frmrsdpk"));
    QVERIFY(!WindowRegistry::isLoaded("frmsdpk")); // its opening touched no other window

    QPushButton* toggle = nullptr;
    WindowRegistry::registerWindow("Frmrsdpk", [&] {
        auto* stand = new QWidget;
        toggle = new QPushButton("关闭个人课表", stand);
        toggle->setObjectName("Command8");
        return stand;
    });
    WindowRegistry::show("Frmrsdpk");
    QVERIFY(openWall<frmkbr>("frmkbr"));
    QCOMPARE(toggle->text(), "关闭个人课表"); // opening leaves it
    WindowRegistry::loaded("frmkbr")->close(); // its close box
    QCOMPARE(toggle->text(), "打开个人课表");
    WindowRegistry::unload("Frmrsdpk");
    WindowRegistry::registerWindow("Frmrsdpk", {});
}

void TestTimetableWalls::schedulingWindowsQuestionOpensTheWall() {
    TestFolder folder;
    ruledSchool(folder);
    ScriptedPrompt::Scope prompt;
    prompt->answerYes();
    auto* scheduling = WindowRegistry::get<QWidget>("frmjdt");
    scheduling->show();
    scheduling->close();
    QCOMPARE(prompt->texts(), QStringList{"是否显示全部课表?"});
    auto* w = qobject_cast<frmkb*>(WindowRegistry::loaded("frmkb"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QTRY_VERIFY(w->isBuilt());
    QCOMPARE(w->gridCount(), 2);
}

QTEST_MAIN(TestTimetableWalls)
#include "test_timetable_walls.moc"
