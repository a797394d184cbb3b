// The timetable windows of manual scheduling, adjustment and management on a
// 1366 x 768 screen: each fits, shows its main grid whole, shows every text
// whole with nothing drawn over another, and grows its grid with the window.
#include "adjust/QueryResultWindows.h"
#include "adjust/frmzdtz.h"
#include "app/Windows.h"
#include "postmgmt/Frmpkjg.h"
#include "postmgmt/frmkc.h"
#include "core/Session.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTextLayout>

using namespace orv;
using test::layoutFaults;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

bool wholeInView(const TimetableGrid* g) {
    return g->horizontalHeader()->length() <= g->viewport()->width()
           && g->verticalHeader()->length() <= g->viewport()->height();
}

// The demonstration school in use, every window registered, every prompt
// answered quietly.
struct DemoSchool {
    TestFolder folder;
    ScriptedPrompt::Scope prompt{ScriptedPrompt::Scope::Quiet};
    DemoSchool() {
        Session::setConn(Session::demoConn());
        registerWindows();
    }
};

// A window that reports each of its paints.
class PaintWatcher : public QWidget {
public:
    explicit PaintWatcher(std::function<void()> painted) : m_painted(std::move(painted)) {}

protected:
    void paintEvent(QPaintEvent*) override { m_painted(); }

private:
    std::function<void()> m_painted;
};

} // namespace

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
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(screen.contains(w->frameGeometry()));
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
    // class in its cells; its rows grow past their share where even the
    // smallest font needs it, and the grid scrolls to the periods below.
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
        const auto cutTexts = [v] {
            QApplication::processEvents(); // the rows are measured once the texts are in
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
                    if (shown.text != v->Mg->textMatrix(r, c) || shown.font.pointSizeF() < 7 || names != shown.namesWhole)
                        cut << QStringLiteral("(%1,%2) \"%3\"").arg(r).arg(c).arg(shown.text);
                }
            return cut;
        };
        QVERIFY(v->Mg->textMatrix(5, 2).contains(QStringLiteral("欧阳晓明12")));
        QVERIFY2(cutTexts().isEmpty(), qPrintable(cutTexts().join("; ")));
        QTRY_VERIFY(v->Mg->verticalScrollBar()->isVisible());
        v->resize(v->size() + QSize(300, 150));
        QVERIFY2(cutTexts().isEmpty(), qPrintable(cutTexts().join("; ")));

        // Wrapped, a list of names breaks between names, never inside one.
        const QString list = v->Mg->textMatrix(5, 2);
        const FittedText narrow = FitTextInto(list, v->Mg->font(), QSize(90, 1000), 7);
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

    // The result matrix shows every count whole, however many classes a teacher has.
    void theResultColumnsAreAsWideAsTheirCounts() {
        DemoSchool school;
        auto* w = qobject_cast<Frmpkjg*>(WindowRegistry::show(QStringLiteral("Frmpkjg")));
        for (int c = 1; c < w->Mg->cols(); ++c)
            for (int r = 0; r < w->Mg->rows(); ++r)
                QVERIFY2(w->Mg->columnWidth(c) > w->Mg->fontMetrics().horizontalAdvance(w->Mg->textMatrix(r, c)),
                         qPrintable(w->Mg->textMatrix(r, c)));
    }
};

// The offscreen screen is as large as the smallest screen the windows must fit.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1366, "height": 768,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    QApplication app(argc, argv);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_fit.moc"
