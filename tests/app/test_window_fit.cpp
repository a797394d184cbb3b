// The timetable windows of manual scheduling, adjustment and management on a
// 1366 x 768 screen: each fits, shows its main grid whole, shows every text
// whole with nothing drawn over another, and grows its grid with the window.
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

namespace {

// The entries of `w`'s lists wider than their list's view, and the columns of
// `grids` narrower than a text of theirs (a column of a pixel or two is
// hidden on purpose).
QStringList cutEntries(QWidget* w, std::initializer_list<QTableView*> grids) {
    QStringList cut;
    for (QListWidget* l : w->findChildren<QListWidget*>())
        if (l->isVisibleTo(w) && l->count() > 0 && l->viewport()->width() < l->sizeHintForColumn(0))
            cut << QStringLiteral("%1 %2 < %3").arg(nameOf(l)).arg(l->viewport()->width()).arg(l->sizeHintForColumn(0));
    for (QTableView* g : grids)
        for (int c = 0; g->isVisibleTo(w) && c < g->model()->columnCount(); ++c) {
            const int width = g->columnWidth(c);
            const int need = std::max(static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c),
                                      g->horizontalHeader()->sectionSizeHint(c));
            if (width > 2 && width < need)
                cut << QStringLiteral("%1 column %2 %3 < %4").arg(nameOf(g)).arg(c).arg(width).arg(need);
        }
    return cut;
}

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

// The cells of a grid that do not show their whole text: a plain cell whose
// text, wrapped, needs more room than the cell has (it is drawn with "…"),
// a fitted cell shown shortened or below the readable size. A cell may lie
// outside the view: the grid scrolls to it.
QStringList cutCells(const TimetableGrid* g) {
    QStringList cut;
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    for (int r = 0; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c) {
            const QString text = g->textMatrix(r, c);
            const QModelIndex index = g->model()->index(r, c);
            if (text.isEmpty() || g->rowSpan(r, c) > 1 || g->columnSpan(r, c) > 1)
                continue;
            const QVariant font = index.data(Qt::FontRole);
            QStyleOptionViewItem option;
            option.initFrom(g);
            option.widget = g;
            option.font = font.isValid() ? font.value<QFont>() : g->font();
            option.features = QStyleOptionViewItem::WrapText;
            option.rect = g->visualRect(index);
            bool whole = true;
            if (fitting) {
                const FittedText shown = fitting->fitted(option, index);
                whole = shown.text == text && shown.font.pointSizeF() >= kReadablePoints;
            } else {
                // The lines as the style lays them out, wrapped between words.
                const int room = option.rect.width() - 2 * margin;
                QTextLayout layout(QString(text).replace(u'\n', QChar::LineSeparator), option.font);
                QTextOption wrap;
                wrap.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(wrap);
                layout.beginLayout();
                qreal height = 0;
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    line.setLineWidth(room);
                    height += line.height();
                    whole = whole && line.naturalTextWidth() <= room;
                }
                layout.endLayout();
                whole = whole && height <= option.rect.height();
            }
            if (!whole)
                cut << QStringLiteral("%1 (%2,%3) \"%4\"").arg(nameOf(g)).arg(r).arg(c).arg(text);
        }
    return cut;
}

// The program's own face for the length of a test: the windows measured as
// the clerk sees them.
struct ProgramFont {
    QFont before = QApplication::font();
    ProgramFont() { UseProgramFont(); }
    ~ProgramFont() { QApplication::setFont(before); }
};

// The demonstration school, or a scheduled school of `classes` classes,
// with English course and teacher names where asked.
void useSchool(DemoSchool& school, int classes, bool english) {
    if (classes > 0)
        bench::useScheduledSchool(school.folder.path(), classes);
    JetDb db = Session::db();
    if (english)
        bench::useEnglishNames(db);
}

void addSchoolRows() {
    QTest::addColumn<int>("classes");
    QTest::addColumn<bool>("english");
    QTest::newRow("demonstration school") << 0 << false;
    QTest::newRow("35 classes, English names") << 35 << true;
    QTest::newRow("120 classes") << 120 << false;
}

// The cells of a grid that break a word: a word (a run between blanks or
// line ends) wider than the cell's room at the cell's font, which a wrap
// would break inside. With cutCells, a cell is read whole.
QStringList brokenWords(const TimetableGrid* g) {
    QStringList split;
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    for (int r = 0; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c) {
            const QString text = g->textMatrix(r, c);
            if (text.isEmpty() || g->rowSpan(r, c) > 1 || g->columnSpan(r, c) > 1)
                continue;
            const QModelIndex index = g->model()->index(r, c);
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : g->font());
            const int room = g->visualRect(index).width() - 2 * margin;
            for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (metrics.horizontalAdvance(word) > room)
                    split << QStringLiteral("%1 (%2,%3) \"%4\" in %5 px").arg(nameOf(g)).arg(r).arg(c).arg(word).arg(room);
        }
    return split;
}

QStringList namesCut(const TimetableGrid* g) { return cutCells(g) + brokenWords(g); }

// A window fits a 1366 x 768 screen whole with room for its title bar.
bool fitsTheScreen(const QWidget* w) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return screen.contains(w->frameGeometry()) && w->height() + 30 <= screen.height();
}

// The captions of `w` that their controls cut: a label narrower than its
// line or, wrapped, lower than its lines, a button, check box or frame title
// narrower than its text. Controls that lie outside the window by design,
// and lines in a scrolled area (whole once it scrolls to them), are not
// looked at.
QStringList cutCaptions(QWidget* w) {
    QStringList cut;
    const auto looked = [w](const QWidget* c) {
        for (const QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
            if (qobject_cast<const QScrollArea*>(p))
                return false;
        return c->isVisibleTo(w) && w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size()));
    };
    const auto check = [&](const QWidget* c, const QString& text, int need, int room) {
        if (looked(c) && !text.isEmpty() && need > room)
            cut << QStringLiteral("%1 \"%2\": %3 px for %4").arg(nameOf(c), text).arg(room).arg(need);
    };
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        if (const auto* fitting = dynamic_cast<const FittingLabel*>(l)) {
            const FittedText shown = fitting->fitted();
            const bool whole = shown.text == l->text() && shown.font.pointSizeF() >= kReadablePoints;
            check(l, l->text(), whole ? 0 : 1, 0);
        } else if (l->wordWrap())
            check(l, l->text(), l->heightForWidth(l->width()), l->height());
        else
            check(l, l->text(), l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
    }
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        const QString text = QString(b->text()).remove(QLatin1Char('&'));
        const int need = qobject_cast<const QPushButton*>(b) ? b->fontMetrics().horizontalAdvance(text) + 8
                                                             : b->sizeHint().width();
        check(b, text, need, b->width());
    }
    for (const QGroupBox* f : w->findChildren<QGroupBox*>())
        check(f, f->title(), f->fontMetrics().horizontalAdvance(f->title()) + 16, f->width());
    return cut;
}

// The windows' cells are measured once their texts are in and their rows
// have grown to them.
QStringList cutTexts(QWidget* w) {
    QTest::qWait(20);
    QStringList cut = cutCaptions(w);
    for (const TimetableGrid* g : w->findChildren<TimetableGrid*>())
        if (g->isVisibleTo(w))
            cut << cutCells(g);
    return cut;
}

// The names of `g`'s cells wider than the room their cell leaves them at the
// size the cell shows them in: such a name breaks over two lines.
QStringList splitNames(const TimetableGrid* g) {
    QStringList split;
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    for (int r = 0; fitting && r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c) {
            const QModelIndex index = g->model()->index(r, c);
            QStyleOptionViewItem option;
            option.initFrom(g);
            option.widget = g;
            option.font = g->font();
            option.rect = g->visualRect(index);
            const QFontMetrics m(fitting->fitted(option, index).font);
            for (const QString& name : g->textMatrix(r, c).split(u' ', Qt::SkipEmptyParts))
                if (m.horizontalAdvance(name) > option.rect.width() - 2 * margin)
                    split << QStringLiteral("%1 (%2,%3) \"%4\"").arg(nameOf(g)).arg(r).arg(c).arg(name);
        }
    return split;
}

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
            QTest::qWait(20); // the rows are measured once the texts are in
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
                    if (shown.text != v->Mg->textMatrix(r, c) || shown.font.pointSizeF() < kReadablePoints || names != shown.namesWhole)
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
        if (classes > 0)
            bench::useScheduledSchool(school.folder.path(), classes);
        JetDb db = Session::db();
        if (english)
            bench::useEnglishNames(db);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList cut;

        auto* byTeacher = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(byTeacher));
        QVERIFY(screen.contains(byTeacher->frameGeometry()));
        for (int i = 0; i < byTeacher->List2->count(); ++i) {
            byTeacher->LoadTeacherGrid(byTeacher->List2->item(i)->text());
            cut << cutTexts(byTeacher);
        }
        for (int i = 0; i < byTeacher->List1->count(); ++i) {
            byTeacher->LoadClassGrid(byTeacher->List1->item(i)->text());
            cut << cutTexts(byTeacher);
        }
        byTeacher->close();

        auto* byClass = frmzdtz::showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(byClass));
        QVERIFY(screen.contains(byClass->frameGeometry()));
        const int classCount = db.scalar("select count(*) from (select distinct bjm from rkqk)").toInt();
        QVERIFY(classCount >= std::max(classes, 9));
        for (int i = 0; i < classCount; ++i) {
            byClass->sj(i);
            cut << cutTexts(byClass);
        }

        const QString busiest = db.scalar("select kcm from bjkb where jsm<>'null' and jsm<>' ' group by kcm, xq, jc"
                                          " order by count(*) desc limit 1").toString();
        byClass->Combo11->setCurrentText(busiest);
        auto* venue = qobject_cast<frmcdxz*>(WindowRegistry::show(QStringLiteral("frmcdxz")));
        QVERIFY(QTest::qWaitForWindowExposed(venue));
        QVERIFY(screen.contains(venue->frameGeometry()));
        QVERIFY(venue->Label1->text().endsWith(busiest + QStringLiteral("课程表")));
        cut << cutTexts(venue);
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join("; ")));
    }

    // 按人调整 and the query results of 按班调整 show every name whole at
    // 1366 x 768: lists as wide as their longest entry, week cells wrapped
    // between the words of a course but never inside a name, the key whole;
    // 按人调整's swap log and hints lie in the window, readable.
    void theAdjustmentWindowsShowNamesAndTheLogWhole_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<bool>("english");
        QTest::newRow("demonstration school") << 0 << false;
        QTest::newRow("35 classes, English names") << 35 << true;
        QTest::newRow("120 classes") << 120 << false;
    }

    void theAdjustmentWindowsShowNamesAndTheLogWhole() {
        QFETCH(int, classes);
        QFETCH(bool, english);
        DemoSchool school;
        if (classes > 0)
            bench::useScheduledSchool(school.folder.path(), classes);
        JetDb db = Session::db();
        if (english)
            bench::useEnglishNames(db);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList cut;

        auto* byTeacher = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(byTeacher));
        QVERIFY(screen.contains(byTeacher->frameGeometry()));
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
        const int teachers = std::min(byTeacher->List2->count(), 40);
        for (int i = 0; i < teachers; ++i) {
            byTeacher->LoadTeacherGrid(byTeacher->List2->item(i)->text());
            cut << cutTexts(byTeacher) << namesBroken(byTeacher->Mg1);
        }
        for (int i = 0; i < std::min(byTeacher->List1->count(), 40); ++i) {
            byTeacher->LoadClassGrid(byTeacher->List1->item(i)->text());
            cut << cutTexts(byTeacher) << namesBroken(byTeacher->Mg);
        }
        // A pick's line, with the longest names of the school, reads whole.
        byTeacher->classDoubleClick(1, 1);
        cut << cutCaptions(byTeacher) << layoutFaults(byTeacher) << test::clippedControls(byTeacher);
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
            QVERIFY(QTest::qWaitForWindowExposed(results));
            QVERIFY(screen.contains(results->frameGeometry()));
            auto* list = results->findChild<QListWidget*>(QStringLiteral("List1"));
            QVERIFY(list->count() > 0);
            cut << cutEntries(results, {}) << cutTexts(results) << layoutFaults(results)
                << test::clippedControls(results);
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join("; ")));
    }

    // 按班手动排课 in the program's face fits the screen, title bar included,
    // on every school; its class grid and its teacher's week show every
    // course and class whole, a name never broken; on the schools with
    // Chinese names the teacher's whole week is in view.
    void theByClassWindowFitsAndShowsEveryNameWhole_data() { addSchoolRows(); }

    void theByClassWindowFitsAndShowsEveryNameWhole() {
        QFETCH(int, classes);
        QFETCH(bool, english);
        ProgramFont face;
        DemoSchool school;
        useSchool(school, classes, english);
        auto* w = qobject_cast<frmsdpk*>(WindowRegistry::show(QStringLiteral("frmsdpk")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        QVERIFY2(layoutFaults(w).isEmpty(), qPrintable(layoutFaults(w).join("; ")));
        w->Command3->click(); // ">>>"
        QStringList cut = cutCaptions(w);
        const int shown = std::min(w->List2->count(), 12);
        QVERIFY(shown > 0);
        for (int i = 0; i < shown; ++i) {
            w->List2->setCurrentRow(i); // the class drawn with its course's teacher
            QTest::qWait(20);
            QVERIFY(w->Frame8->title().endsWith(QStringLiteral("的课程表")));
            cut << namesCut(w->Mg) << namesCut(w->Mg1);
            if (!english)
                QVERIFY2(wholeInView(w->Mg1), qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5").arg(w->Frame8->title())
                                                              .arg(w->Mg1->horizontalHeader()->length()).arg(w->Mg1->verticalHeader()->length())
                                                              .arg(w->Mg1->viewport()->width()).arg(w->Mg1->viewport()->height())));
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join("; ")));
    }

    // The order table of 按班手动排课 shows every number of the demonstration
    // order whole, on a week of five, six and seven days.
    void theOrderTableShowsEveryNumberWhole_data() {
        QTest::addColumn<int>("days");
        for (int days : {5, 6, 7})
            QTest::addRow("%d days", days) << days;
    }

    void theOrderTableShowsEveryNumberWhole() {
        QFETCH(int, days);
        ProgramFont face;
        DemoSchool school;
        Session::db().exec(QStringLiteral("update xxxx set zskts=?"), {days});
        auto* w = qobject_cast<frmsdpk*>(WindowRegistry::show(QStringLiteral("frmsdpk")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(fitsTheScreen(w));
        w->guideClick(5); // step 4's "演示"
        QCOMPARE(w->wzhsx->cols(), days + 1);
        QVERIFY(w->order().at(2, 1) >= 10);
        QTest::qWait(20);
        QVERIFY2(cutCells(w->wzhsx).isEmpty(), qPrintable(cutCells(w->wzhsx).join("; ")));
        QVERIFY(wholeInView(w->wzhsx));
    }

    // 按人手动排课 shows each class of a teacher's week whole, and the class
    // preview each teacher whole.
    void theByTeacherWindowShowsEveryNameWhole_data() { addSchoolRows(); }

    void theByTeacherWindowShowsEveryNameWhole() {
        QFETCH(int, classes);
        QFETCH(bool, english);
        ProgramFont face;
        DemoSchool school;
        useSchool(school, classes, english);
        auto* w = qobject_cast<Frmrsdpk*>(WindowRegistry::show(QStringLiteral("Frmrsdpk")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(fitsTheScreen(w));
        w->Command9->click(); // "打开班级课表"
        QStringList cut;
        const int shown = std::min(w->List2->count(), 12);
        QVERIFY(shown > 0);
        for (int i = 0; i < shown; ++i) {
            w->List2->setCurrentRow(i);
            const QString cls = Session::db().scalar(QStringLiteral("select bjm from jskb where jsm=? and bjm<>'null' and bjm<>''"),
                                                     {w->List2->item(i)->text()}).toString();
            w->LoadClassPreview(cls);
            QTest::qWait(20);
            cut << namesCut(w->Mg) << namesCut(w->Mg1);
            QVERIFY(wholeInView(w->Mg));
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join("; ")));
    }

    // 排后管理 opens as large as its week needs on the screen and shows every
    // course whole, the picked one at its 14 points too, the class list
    // every class, and a long school name in its heading.
    void theManagementWindowShowsEveryNameWhole_data() { addSchoolRows(); }

    void theManagementWindowShowsEveryNameWhole() {
        QFETCH(int, classes);
        QFETCH(bool, english);
        ProgramFont face;
        DemoSchool school;
        useSchool(school, classes, english);
        JetDb db = Session::db();
        db.exec(QStringLiteral("update xxxx set xxm=?"), {QStringLiteral("江南省云山市第一实验学校初级中学分校东校区")});
        auto* w = qobject_cast<frmkc*>(WindowRegistry::show(QStringLiteral("frmkc")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(fitsTheScreen(w));
        QStringList cut = cutCaptions(w) + cutEntries(w, {});
        const int shown = std::min(w->List1->count(), 12);
        QVERIFY(shown > 0);
        for (int i = 0; i < shown; ++i) {
            w->ShowTimetableAt(i);
            const TimetableCells& cells = w->engine().cells();
            for (int p = 1; p <= cells.periods(); ++p)
                for (int d = 1; d <= cells.days(); ++d)
                    if (cells.at(p, d).holdsLesson() && cells.at(p, d).course.size() > 4) {
                        w->Mg->setCell(p, d);
                        w->gridDoubleClick(); // picked: red at 14 points
                        p = cells.periods();
                        break;
                    }
            QTest::qWait(20);
            cut << cutCaptions(w) << namesCut(w->Mg);
            QVERIFY(w->Label1->text().startsWith(QStringLiteral("江南省")));
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join("; ")));
    }

    // The walls of class and personal timetables open as large as the screen
    // allows and show every name whole at a readable size, never split over
    // two lines: on the demonstration school, on 35 classes with English
    // names and on 120 classes. Their grids follow the window's width.
    void theWallsOpenLargeAndShowEveryNameWhole_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("classes");
        QTest::addColumn<bool>("english");
        for (const char* window : {"frmkb", "frmkbr"}) {
            QTest::addRow("%s demo", window) << QString::fromLatin1(window) << 0 << false;
            QTest::addRow("%s 35 classes English", window) << QString::fromLatin1(window) << 35 << true;
            QTest::addRow("%s 120 classes", window) << QString::fromLatin1(window) << 120 << false;
        }
    }

    void theWallsOpenLargeAndShowEveryNameWhole() {
        QFETCH(QString, window);
        QFETCH(int, classes);
        QFETCH(bool, english);
        DemoSchool school;
        if (classes > 0)
            bench::useScheduledSchool(school.folder.path(), classes);
        if (english) {
            JetDb db = Session::db();
            bench::useEnglishNames(db);
        }
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        auto* w = qobject_cast<TimetableWall*>(WindowRegistry::show(window));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(QTest::qWaitFor([w] { return w->isBuilt(); }, 60000));
        QVERIFY(screen.contains(w->frameGeometry()));
        QVERIFY2(w->width() >= screen.width() - 20 && w->height() >= screen.height() - 60,
                 qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        QVERIFY(w->grids().size() >= std::max(classes, 9));
        QStringList cut;
        for (const TimetableGrid* g : w->grids()) {
            QVERIFY(g->font().pointSizeF() >= kReadablePoints);
            cut << cutCells(g) << splitNames(g);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join(QStringLiteral("; "))));

        // The grids stand as many a row as the width holds, at full width and narrowed.
        for (const int width : {w->width(), w->width() / 2}) {
            w->resize(width, w->height());
            QApplication::processEvents();
            const QList<TimetableGrid*>& grids = w->grids();
            int perRow = 1;
            while (perRow < grids.size() && grids[perRow]->y() == grids[0]->y())
                ++perRow;
            const int room = w->VScroll1->viewport()->width();
            QVERIFY(perRow == 1 || grids[perRow - 1]->geometry().right() < room);
            QVERIFY(perRow == grids.size() || grids[perRow - 1]->geometry().right() + grids[0]->width() >= room);
        }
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
