// The timetable windows of manual scheduling, adjustment and management on a
// 1366 x 768 screen: each fits, shows its main grid whole, shows every text
// whole with nothing drawn over another, and grows its grid with the window.
#include "tests/support/TestPrelude.h"
#include "adjust/QueryResultWindows.h"
#include "adjust/frmsdtz.h"
#include "adjust/frmzdtz.h"
#include "bench/BenchSchool.h"
#include "bench/EnglishNames.h"
#include "app/Application.h"
#include "app/Windows.h"
#include "bench/BenchSchool.h"
#include "bench/EnglishNames.h"
#include "manual/ManualWindow.h"
#include "manual/Frmrsdpk.h"
#include "manual/frmsdpk.h"
#include "postmgmt/Frmpkjg.h"
#include "postmgmt/frmkc.h"
#include "reports/TimetableWalls.h"
#include "core/Session.h"
#include "scheduling/SlotTables.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowFit.h"
#include "tests/support/WindowHelpers.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTextLayout>
#include <QRegularExpression>

using namespace orv;
using test::layoutFaults;
using test::nameOf;
using test::ScriptedPrompt;
using test::TestFolder;
using namespace orv::test;

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test::closeAllWindowsQuietly(); }

    void theTimetableWindowsFitShowTheirGridWholeAndGrow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("grid");
        for (const auto& [window, grid] : {std::pair{"frmzdtz", "Mg"}, {"frmsdtz", "Mg"}, {"frmsdtz", "Mg1"},
                                           {"frmcdxz", "Mg"}, {"frmcxjg", "Mg"}, {"Frmcxjgjs", "Mg"}, {"frmkc", "Mg"},
                                           {"frmsdpk", "Mg"}, {"Frmrsdpk", "Mg"}})
            QTest::addRow("%s %s", window, grid) << QString::fromLatin1(window) << QString::fromLatin1(grid);
    }

    void theTimetableWindowsFitShowTheirGridWholeAndGrow() {
        QFETCH(QString, window);
        QFETCH(QString, grid);
        DemoSchool school;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(1366, 768));
        QWidget* w = WindowRegistry::show(window);
        QVERIFY(w);
        QVERIFY(exposedOnTheScreen(w));
        auto* g = w->findChild<TimetableGrid*>(grid);
        QVERIFY(g && g->rows() >= 9 && g->cols() >= 6);
        QVERIFY(wholeInView(g));
        QVERIFY2(layoutFaults(w).isEmpty(), qPrintable(layoutFaults(w).join("; ")));

        const QSize before = g->size();
        w->resize(w->size() + QSize(300, 150));
        QVERIFY(g->width() > before.width() && g->height() > before.height());
        QVERIFY(wholeInView(g));
        QVERIFY2(layoutFaults(w).isEmpty(), qPrintable(layoutFaults(w).join("; ")));
    }

    // A double-clicked lesson reads as picked at once, in its own colours
    // with red text (not in the selection colours until another cell becomes
    // current), and its larger text never makes the week scroll: in every
    // window that swaps lessons on a week, on the demonstration school and
    // on 120 classes.
    void aPickReadsAsPickedAtOnceAndNeverScrollsTheWeek_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("classes");
        for (const char* window : {"frmzdtz", "frmsdtz", "frmsdpk"})
            for (const int classes : {0, 120})
                QTest::addRow("%s, %d classes", window, classes) << QString::fromLatin1(window) << classes;
    }

    void aPickReadsAsPickedAtOnceAndNeverScrollsTheWeek() {
        QFETCH(QString, window);
        QFETCH(int, classes);
        ProgramFont face;
        DemoSchool school;
        useSchool(school, classes, false);
        QWidget* w = WindowRegistry::show(window);
        QVERIFY(exposedOnTheScreen(w));
        auto* g = w->findChild<TimetableGrid*>(QStringLiteral("Mg"));
        if (window == QStringLiteral("frmsdpk"))
            w->findChild<QPushButton*>(QStringLiteral("Command3"))->click(); // ">>>": a class drawn
        // The lesson with the longest name.
        int row = 0, col = 0;
        for (int r = 1; r < g->rows(); ++r)
            for (int c = 1; c < g->cols(); ++c)
                if (row == 0 || g->textMatrix(r, c).size() > g->textMatrix(row, col).size()) {
                    row = r;
                    col = c;
                }
        QVERIFY(!g->textMatrix(row, col).trimmed().isEmpty());
        QTRY_VERIFY(wholeInView(g)); // the rows are measured once the texts are in
        test::doubleClickCell(g, row, col);
        QCOMPARE(g->cellForeColor(row, col), QColor(255, 0, 0));
        QCOMPARE(g->row() * 100 + g->col(), row * 100 + col);
        QTRY_VERIFY2(wholeInView(g) && !g->verticalScrollBar()->isVisible(), qPrintable(nameOf(g)));

        // The cell as drawn: red text on no selection colour.
        const QImage drawn = g->viewport()->grab().toImage();
        const QRect inside = g->visualRect(g->model()->index(row, col)).adjusted(4, 4, -4, -4);
        int red = 0, selection = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor px = drawn.pixelColor(x, y);
                red += px.red() > 180 && px.green() < 100 && px.blue() < 100;
                for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                    selection += px == g->palette().color(group, QPalette::Highlight);
            }
        QVERIFY2(red > 10, qPrintable(QString::number(red)));
        QVERIFY2(selection * 20 < inside.width() * inside.height(), qPrintable(QString::number(selection)));
    }

    // Both windows of manual scheduling show every caption, list entry and
    // status and preview cell whole at 1366 x 768, with every name chosen and
    // lessons left: on the demonstration school, with long English names and
    // on a school of 120 classes.
    void theManualWindowsShowEveryTextWhole_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("school");
        for (const char* window : {"frmsdpk", "Frmrsdpk"})
            for (const char* school : {"demo", "English", "120 classes"})
                QTest::addRow("%s %s", window, school) << QString::fromLatin1(window) << QString::fromLatin1(school);
    }

    void theManualWindowsShowEveryTextWhole() {
        QFETCH(QString, window);
        QFETCH(QString, school);
        DemoSchool demo;
        JetDb db = Session::db();
        if (school == QStringLiteral("120 classes")) {
            db = demo.folder.school();
            bench::makeSchool(db, 120);
            RunProgress quiet;
            SlotTables::PrepareSlots(db, quiet, 1);
            Session::useSchoolDatabase();
        } else {
            if (school == QStringLiteral("English"))
                bench::useEnglishNames(db);
            db.exec(QStringLiteral("update rktmp set kss=kss+1")); // lessons left to show
        }
        auto* w = qobject_cast<ManualWindow*>(WindowRegistry::show(window));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w->frameGeometry()));
        w->findChild<QPushButton*>(QStringLiteral("Command3"))->click(); // ">>>"
        w->List3->setCurrentRow(0);
        emit w->List3->itemClicked(w->List3->item(0)); // its preview and status
        emit w->Combo1->activated(w->Combo1->currentIndex()); // the course over every chosen name
        QVERIFY(w->List3->count() > 0 && w->Adodc1->rowCount() > 0);
        QApplication::processEvents();
        auto* order = w->findChild<QTableView*>(QStringLiteral("wzhsx"));
        const QStringList cut = cutCaptions(w) + cutEntries(w, {w->DataGrid1, order ? order : w->DataGrid1});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // The status shows two of its rows whole at least before it scrolls.
        QVERIFY(w->Adodc1->rowCount() >= 2);
        QVERIFY2(w->DataGrid1->viewport()->height() >= 2 * w->DataGrid1->rowHeight(0),
                 qPrintable(QStringLiteral("%1 px for rows of %2").arg(w->DataGrid1->viewport()->height())
                                .arg(w->DataGrid1->rowHeight(0))));
    }

    // While a check runs, its progress bar takes a line of its own: the texts
    // beside it stay readable. The log of 按班调整 takes the option rows' place.
    void progressBarsAndTheLogCoverNoText() {
        DemoSchool school;

        auto* results = qobject_cast<Frmpkjg*>(WindowRegistry::show(QStringLiteral("Frmpkjg")));
        QStringList faults{QStringLiteral("no yield")};
        QTimer::singleShot(0, results, [&] {
            faults = layoutFaults(results);
            QVERIFY(results->bar->isVisible());
        });
        results->Command2->click();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));

        // The management check repaints the adjust-by-teacher window after each class.
        auto* management = qobject_cast<frmkc*>(WindowRegistry::show(QStringLiteral("frmkc")));
        QStringList seen;
        WindowRegistry::registerWindow(QStringLiteral("frmsdtz"), [&] {
            return new PaintWatcher([&] {
                if (management->Bar1->isVisible())
                    seen << layoutFaults(management) << QStringLiteral("drawn");
            });
        });
        QVERIFY(QTest::qWaitForWindowExposed(WindowRegistry::show(QStringLiteral("frmsdtz"))));
        management->CheckTimetableConsistency();
        QVERIFY(seen.contains(QStringLiteral("drawn")));
        seen.removeAll(QStringLiteral("drawn"));
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join("; ")));

        auto* adjust = qobject_cast<frmzdtz*>(WindowRegistry::show(QStringLiteral("frmzdtz")));
        adjust->Command17->click();
        QVERIFY(adjust->Frame5->isVisible());
        QVERIFY2(layoutFaults(adjust).isEmpty(), qPrintable(layoutFaults(adjust).join("; ")));
        adjust->Command17->click();
        QVERIFY(adjust->Frame3->isVisible());
    }

    // A period of the venue view with a dozen lessons shows every teacher and
    // class in its cells; its row grows past its share where even the
    // smallest font needs it, the other periods giving up room to it.
    void aCrowdedVenuePeriodShowsEveryName() {
        DemoSchool school;
        JetDb db = Session::db();
        for (int i = 1; i <= 12; ++i)
            db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,2,3,'场地课',0,0)",
                    {QStringLiteral("欧阳晓明%1").arg(i), QStringLiteral("七年级(%1)班实验班").arg(i)});
        auto* v = qobject_cast<frmcdxz*>(WindowRegistry::show(QStringLiteral("frmcdxz")));
        QVERIFY(QTest::qWaitForWindowExposed(v));
        v->FillVenueGrid(QStringLiteral("场地课"));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(v->frameGeometry()));
        // The rows are measured once the texts are in, on a later turn of the event loop.
        const auto cutTexts = [v] {
            const auto* delegate = dynamic_cast<const FittingTextDelegate*>(v->Mg->itemDelegate());
            QStringList cut;
            for (int r = 0; r < v->Mg->rows(); ++r)
                for (int c = 0; c < v->Mg->cols(); ++c) {
                    QStyleOptionViewItem option;
                    option.initFrom(v->Mg);
                    option.widget = v->Mg;
                    option.font = v->Mg->font();
                    option.features = QStyleOptionViewItem::WrapText;
                    option.rect = v->Mg->visualRect(v->Mg->model()->index(r, c));
                    const FittedText shown = delegate->fitted(option, v->Mg->model()->index(r, c));
                    const bool names = v->Mg->textMatrix(r, c).trimmed().contains(u' ');
                    if (shown.text != v->Mg->textMatrix(r, c) || shown.font.pointSizeF() < kReadablePoints || (names && !shown.namesWhole))
                        cut << QStringLiteral("(%1,%2) \"%3\"").arg(r).arg(c).arg(shown.text);
                }
            return cut;
        };
        QVERIFY(v->Mg->textMatrix(5, 2).contains(QStringLiteral("欧阳晓明12")));
        QTRY_VERIFY2(cutTexts().isEmpty(), qPrintable(cutTexts().join("; ")));
        // The crowded period takes more than an even share; the others give
        // up theirs, so every period stays in view.
        QTRY_VERIFY(v->Mg->rowHeight(5) > 2 * v->Mg->rowHeight(1));
        QTRY_VERIFY(v->Mg->verticalHeader()->length() <= v->Mg->viewport()->height());
        v->resize(v->size() + QSize(300, 150));
        QTRY_VERIFY2(cutTexts().isEmpty(), qPrintable(cutTexts().join("; ")));

        // Wrapped, a list of names breaks between names, never inside one.
        const QString list = v->Mg->textMatrix(5, 2);
        const FittedText narrow = FitTextInto(list, v->Mg->font(), QSize(90, 1000), kReadablePoints);
        QTextLayout layout(narrow.shown(), narrow.font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
            line.setLineWidth(90);
            const int at = line.textStart();
            QVERIFY2(at == 0 || narrow.shown()[at - 1].isSpace(), qPrintable(narrow.shown().mid(at).remove(QChar(0x2060))));
        }
        layout.endLayout();
        QVERIFY(lines > 1);
    }

    // The adjustment windows and the venue view show every cell and caption
    // whole on the demonstration school, with English names and with 120
    // classes: each teacher and class in turn, and the busiest venue course.
    void theAdjustmentWindowsShowEveryTextWhole_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<bool>("english");
        QTest::newRow("demonstration school") << 0 << false;
        QTest::newRow("English names") << 0 << true;
        QTest::newRow("120 classes") << 120 << false;
    }

    void theAdjustmentWindowsShowEveryTextWhole() {
        QFETCH(int, classes);
        QFETCH(bool, english);
        DemoSchool school;
        useSchool(school, classes, english);
        JetDb db = Session::db();
        // What `w` shows of `shown` and does not show whole, once its rows have grown to the texts.
        const auto wholeIn = [](QWidget* w, const QString& shown) {
            QTRY_VERIFY2(cutTexts(w).isEmpty(), qPrintable(shown + ": " + cutTexts(w).mid(0, 20).join("; ")));
        };

        auto* byTeacher = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(exposedOnTheScreen(byTeacher));
        for (int i = 0; i < byTeacher->List2->count(); ++i) {
            byTeacher->LoadTeacherGrid(byTeacher->List2->item(i)->text());
            wholeIn(byTeacher, byTeacher->List2->item(i)->text());
            if (QTest::currentTestFailed())
                return;
        }
        for (int i = 0; i < byTeacher->List1->count(); ++i) {
            byTeacher->LoadClassGrid(byTeacher->List1->item(i)->text());
            wholeIn(byTeacher, byTeacher->List1->item(i)->text());
            if (QTest::currentTestFailed())
                return;
        }
        byTeacher->close();

        auto* byClass = frmzdtz::showWindow();
        QVERIFY(exposedOnTheScreen(byClass));
        const int classCount = db.scalar("select count(*) from (select distinct bjm from rkqk)").toInt();
        QVERIFY(classCount >= std::max(classes, 9));
        for (int i = 0; i < classCount; ++i) {
            byClass->sj(i);
            wholeIn(byClass, QString::number(i));
            if (QTest::currentTestFailed())
                return;
        }

        const QString busiest = db.scalar("select kcm from bjkb where jsm<>'null' and jsm<>' ' group by kcm, xq, jc"
                                          " order by count(*) desc limit 1").toString();
        byClass->Combo11->setCurrentText(busiest);
        auto* venue = qobject_cast<frmcdxz*>(WindowRegistry::show(QStringLiteral("frmcdxz")));
        QVERIFY(exposedOnTheScreen(venue));
        // A Latin course stands apart from the Chinese around it.
        const QString heading = venue->Label1->text();
        QVERIFY2(heading.endsWith(busiest + QStringLiteral("课程表")) || heading.endsWith(busiest + QStringLiteral(" 课程表")),
                 qPrintable(heading));
        wholeIn(venue, busiest);
    }

    // 按人调整 and the query results of 按班调整 show every name whole at
    // 1366 x 768: lists as wide as their longest entry, week cells wrapped
    // between the words of a course but never inside a name, the key whole;
    // 按人调整's swap log (under its tab) and hints lie in the window, readable.
    void theAdjustmentWindowsShowNamesAndTheLogWhole_data() { addSchoolRows(); }

    void theAdjustmentWindowsShowNamesAndTheLogWhole() {
        QFETCH(int, classes);
        QFETCH(bool, english);
        DemoSchool school;
        useSchool(school, classes, english);
        JetDb db = Session::db();
        QStringList cut;

        auto* byTeacher = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(exposedOnTheScreen(byTeacher));
        byTeacher->Tabs->setCurrentWidget(byTeacher->FrameLog); // the log folds under a tab
        for (QWidget* readable : std::initializer_list<QWidget*>{byTeacher->FrameLog, byTeacher->Text1,
                                                                 byTeacher->FrameTips, byTeacher->Label4})
            QVERIFY2(readable->isVisible() && byTeacher->rect().contains(QRect(readable->mapTo(byTeacher, QPoint()), readable->size())),
                     qPrintable(nameOf(readable)));
        QVERIFY(byTeacher->Text1->height() >= 4 * byTeacher->Text1->fontMetrics().lineSpacing());
        for (QPushButton* list : {byTeacher->Command6, byTeacher->Command7}) {
            list->click();
            cut << cutEntries(byTeacher, {});
            (list == byTeacher->Command6 ? byTeacher->Command8 : byTeacher->Command9)->click();
        }
        const auto namesBroken = [](TimetableGrid* g) {
            QStringList broken;
            const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
            for (int r = 0; r < g->rows() && fitting; ++r)
                for (int c = 1; c < g->cols(); ++c)
                    if (g->columnWidth(c) < fitting->namesWidth(*g, g->model()->index(r, c)))
                        broken << QStringLiteral("%1 (%2,%3) \"%4\"").arg(nameOf(g)).arg(r).arg(c).arg(g->textMatrix(r, c));
            return fitting ? broken : QStringList{nameOf(g) + QStringLiteral(" fits no text")};
        };
        // The cells and names `g` does not show whole, once its rows have grown to the texts.
        const auto wholeIn = [&](TimetableGrid* g, const QString& shown) {
            const auto faults = [&] { return cutTexts(byTeacher) + namesBroken(g); };
            QTRY_VERIFY2(faults().isEmpty(), qPrintable(shown + ": " + faults().mid(0, 20).join("; ")));
        };
        const int teachers = std::min(byTeacher->List2->count(), 40);
        for (int i = 0; i < teachers; ++i) {
            byTeacher->LoadTeacherGrid(byTeacher->List2->item(i)->text());
            wholeIn(byTeacher->Mg1, byTeacher->List2->item(i)->text());
            if (QTest::currentTestFailed())
                return;
        }
        for (int i = 0; i < std::min(byTeacher->List1->count(), 40); ++i) {
            byTeacher->LoadClassGrid(byTeacher->List1->item(i)->text());
            wholeIn(byTeacher->Mg, byTeacher->List1->item(i)->text());
            if (QTest::currentTestFailed())
                return;
        }
        // A pick's line, with the longest names of the school, reads whole.
        byTeacher->classDoubleClick(1, 1);
        QTRY_VERIFY2(cutCaptions(byTeacher).isEmpty(), qPrintable(cutCaptions(byTeacher).join("; "))); // laid out again
        cut << layoutFaults(byTeacher) << test::clippedControls(byTeacher);
        byTeacher->close();

        // The query results: classes with any lesson of the busiest course, and
        // the teachers with more than two lessons a day.
        auto* byClass = frmzdtz::showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(byClass));
        const QString busiest = db.scalar("select kcm from bjkb where jsm<>'null' and jsm<>' ' group by kcm"
                                          " order by count(*) desc limit 1").toString();
        byClass->Combo19->setCurrentText(busiest);
        byClass->Combo21->setCurrentText(QStringLiteral("1"));
        byClass->findChild<QPushButton*>(QStringLiteral("Command10"))->click();
        byClass->Combo18->setCurrentText(QStringLiteral("1"));
        byClass->findChild<QPushButton*>(QStringLiteral("Command11"))->click();
        for (const char* name : {"frmcxjg", "Frmcxjgjs"}) {
            QWidget* results = WindowRegistry::loaded(QString::fromLatin1(name));
            QVERIFY2(results && results->isVisible(), name);
            QVERIFY(exposedOnTheScreen(results));
            auto* list = results->findChild<QListWidget*>(QStringLiteral("List1"));
            QVERIFY(list->count() > 0);
            cut << cutEntries(results, {}) << layoutFaults(results) << test::clippedControls(results);
            QTRY_VERIFY2(cutTexts(results).isEmpty(), qPrintable(cutTexts(results).join("; ")));
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join("; ")));
    }
};

int main(int argc, char** argv) {
    return test::runOnTheSmallestScreen(argc, argv, [&] {
        TestWindowFit test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "test_window_fit.moc"
