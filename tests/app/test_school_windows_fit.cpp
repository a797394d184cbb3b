// The windows a clerk works in at a school of any size, on a 1366 x 768
// screen, on the demonstration school, a 35-class school with English names
// and a 120-class school: manual scheduling by class and by teacher, the
// order table, management, the walls and the result matrix each fit and show
// every name and number whole.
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
#include "reports/ReportFrame.h"
#include "reports/TimetableWalls.h"
#include "core/NameForms.h"
#include "core/Session.h"
#include "scheduling/SlotTables.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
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
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QSqlQueryModel>
#include <QTabBar>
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

namespace {
// The school of the test's row in the program's face, its first four classes
// named with 11, 15, 24 and 32 characters.
struct LongClassNames {
    ProgramFont face;
    DemoSchool school;
    LongClassNames() {
        QFETCH(int, classes);
        QFETCH(bool, english);
        useSchool(school, classes, english);
        JetDb db = Session::db();
        bench::useLongClassNames(db);
    }
};

// The entries of the backup list whose file name does not stand whole on a
// line of its own within the list's view.
QStringList cutBackupNames(frmsdpk* w) {
    QStringList cut;
    const QFontMetrics metrics(w->File1->font());
    for (int i = 0; i < w->File1->count(); ++i) {
        const QString name = w->File1->item(i)->data(Qt::UserRole).toString();
        const QString first = w->File1->item(i)->text().section(u'\n', 0, 0);
        if (first != name || metrics.horizontalAdvance(name) > w->File1->viewport()->width())
            cut << QStringLiteral("File1: %1 as \"%2\" in %3").arg(name, first).arg(w->File1->viewport()->width());
    }
    return cut;
}

// Two backups of the school in the list, made with "备份" (one made in the
// same second as the other bears a longer name).
void makeBackups(frmsdpk* w) {
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(w->Command14, Qt::LeftButton);
    QCOMPARE(w->File1->count(), 2);
}

// The grid's shape when it scrolls or hides a row or column.
QStringList scrolled(const TimetableGrid* g) {
    if (!wholeInView(g) || g->verticalScrollBar()->isVisible())
        return {gridShape(g)};
    return {};
}
} // namespace

class TestSchoolWindowsFit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test::closeAllWindowsQuietly(); }

    // 按班手动排课 in the program's face fits the screen, title bar included,
    // on every school; its class grid and its teacher's week show every
    // course and class whole, a name never broken. The class's week shows
    // all its days and periods, with and without its longest lesson picked.
    // The teacher's week, whichever course's teacher it shows, has all its
    // days side by side, the order table and the queues standing where that
    // leaves room (but on seven days of English names, wider than the row
    // whatever stands beside it), and on Chinese names all its periods too.
    void theByClassWindowFitsAndShowsEveryNameWhole_data() {
        addSchoolRows();
        QTest::newRow("6 days, English names") << 12 << true << 6;
        QTest::newRow("35 classes, 6 days, English names") << 35 << true << 6;
        QTest::newRow("7 days, English names") << 12 << true << 7;
    }

    void theByClassWindowFitsAndShowsEveryNameWhole() {
        const RowSchool rowSchool;
        const bool english = rowSchool.english;
        const int days = rowSchool.days;
        auto* w = qobject_cast<frmsdpk*>(WindowRegistry::show(QStringLiteral("frmsdpk")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        QVERIFY2(layoutFaults(w).isEmpty(), qPrintable(layoutFaults(w).join("; ")));
        QCOMPARE(w->Mg->cols(), days + 1);
        makeBackups(w);
        w->Command3->click(); // ">>>"
        QVERIFY2(cutCaptions(w).isEmpty(), qPrintable(cutCaptions(w).join("; ")));
        // What the window shows wrong once its layout has settled.
        const auto faults = [&] {
            QStringList found;
            if (!wholeInView(w->Mg))
                found << gridShape(w->Mg);
            if (!english ? !wholeInView(w->Mg1) : days < 7 && !daysInView(w->Mg1))
                found << w->Frame8->title() + u' ' + gridShape(w->Mg1);
            if (!fitsTheScreen(w))
                found << QStringLiteral("%1 x %2").arg(w->width()).arg(w->height());
            found << namesCut(w->Mg) << namesCut(w->Mg1) << cutEntries(w, {}) << cutBackupNames(w);
            if (w->File1->horizontalScrollBar()->isVisible())
                found << QStringLiteral("File1 scrolls sideways");
            found.removeDuplicates();
            return found;
        };
        const auto weeksInView = [&] { QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().mid(0, 20).join("; "))); };
        const auto weekShown = [&] {
            QVERIFY(w->Frame8->title().endsWith(QStringLiteral("的课程表")));
            weeksInView();
        };
        const int shown = std::min(w->List2->count(), 12);
        QVERIFY(shown > 0);
        for (int i = 0; i < shown; ++i) {
            w->List2->setCurrentRow(i); // the class drawn with its course's teacher
            weekShown();
            if (QTest::currentTestFailed())
                return;
        }
        w->List3->setCurrentRow(0);
        for (int k = 1; k < w->Combo1->count(); ++k) { // each course's teacher of the first class
            w->Combo1->setCurrentIndex(k);
            emit w->Combo1->activated(k);
            weekShown();
            if (QTest::currentTestFailed())
                return;
        }
        // The lesson of the longest course picked: at its larger size it
        // stays in view with the rest of the week, and its teacher's week too.
        w->List2->setCurrentRow(0);
        int row = 1, col = 1;
        for (int p = 1; p < w->Mg->rows(); ++p)
            for (int d = 1; d < w->Mg->cols(); ++d)
                if (w->Mg->textMatrix(p, d).size() > w->Mg->textMatrix(row, col).size()) {
                    row = p;
                    col = d;
                }
        doubleClickCell(w->Mg, row, col);
        QVERIFY(w->engine().pickActive());
        weeksInView();
    }

    // 按班手动排课 on a long-named class, in one run: its teacher's week
    // (个人课表预览) keeps every day in view, the long name wrapped and no
    // text cut, for every course's teacher: a class of 32 characters holding
    // 𠮷, and on six days of English courses classes of 11 and 15.
    void thePreviewKeepsEveryDayBesideALongName_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("length");
        QTest::newRow("32 characters with a rare one") << 0 << false << 5 << 32;
        QTest::newRow("35 classes, 6 days, English names, 11 characters") << 35 << true << 6 << 11;
        QTest::newRow("35 classes, 6 days, English names, 15 characters") << 35 << true << 6 << 15;
    }

    void thePreviewKeepsEveryDayBesideALongName() {
        QFETCH(int, length);
        ProgramFont face;
        const RowSchool rowSchool;
        QString name;
        {
            JetDb db = Session::db();
            bench::useLongClassNames(db);
            name = db.scalar("select bjm from bjgl where length(bjm)=?", {length}).toString();
            QVERIFY(!name.isEmpty());
            if (length == 32) {
                const QString rare = QString::fromUtf8("\U00020BB7") + "田国际部中外合作数学物理化学生物信息技术实验班级拔尖创新初一班";
                QCOMPARE(rare.toUcs4().size(), 32);
                QVERIFY(!NameForms::renameClass(db, name, rare));
                name = rare;
            }
        }
        auto* w = qobject_cast<frmsdpk*>(WindowRegistry::show(QStringLiteral("frmsdpk")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QList<QListWidgetItem*> found = w->List2->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        w->List2->setCurrentItem(found.front());
        const auto shown = [w, name] {
            for (int r = 1; r < w->Mg1->rows(); ++r)
                for (int c = 1; c < w->Mg1->cols(); ++c)
                    if (w->Mg1->textMatrix(r, c).contains(name))
                        return true;
            return false;
        };
        const auto faults = [w] {
            QStringList found = cutCells(w->Mg1);
            if (!daysInView(w->Mg1))
                found << gridShape(w->Mg1);
            if (!fitsTheScreen(w))
                found << QStringLiteral("%1 x %2").arg(w->width()).arg(w->height());
            return found;
        };
        int teachers = 0;
        for (int k = 1; k < w->Combo1->count(); ++k) { // each course's teacher of the class
            w->Combo1->setCurrentIndex(k);
            emit w->Combo1->activated(k);
            if (!shown())
                continue;
            QTRY_VERIFY2(faults().isEmpty(), qPrintable(w->Combo1->currentText() + ": " + faults().join("; ")));
            ++teachers;
        }
        QVERIFY(teachers > 0);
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
        QTRY_VERIFY2(cutCells(w->wzhsx).isEmpty(), qPrintable(cutCells(w->wzhsx).join("; ")));
        QTRY_VERIFY(wholeInView(w->wzhsx));
    }

    // The step guide of 按班手动排课 shows all six steps at once: every
    // numeral, step text and coloured word in view without scrolling, each
    // whole and none over another.
    void theStepGuideShowsEveryStepWhole_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("days");
        QTest::newRow("demonstration school") << 0 << false << 5;
        QTest::newRow("35 classes, 6 days, English names") << 35 << true << 6;
    }

    void theStepGuideShowsEveryStepWhole() {
        const RowSchool rowSchool;
        auto* w = qobject_cast<frmsdpk*>(WindowRegistry::show(QStringLiteral("frmsdpk")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(fitsTheScreen(w));
        auto* guide = qobject_cast<QScrollArea*>(w->Frame16->parentWidget()->parentWidget());
        QVERIFY(guide);
        QTRY_VERIFY2(!guide->verticalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("%1 in %2").arg(w->Frame16->height()).arg(guide->viewport()->height())));
        QStringList faults;
        QList<std::pair<QString, QRect>> texts; // each label's text, where it is drawn in the guide
        for (QLabel* l : w->Frame16->findChildren<QLabel*>()) {
            if (l->text().isEmpty())
                continue;
            const QRect inView(l->mapTo(guide->viewport(), QPoint()), l->size());
            if (!guide->viewport()->rect().contains(inView))
                faults << l->text() + QStringLiteral(" out of view");
            const QSize need = l->wordWrap() ? QSize(l->contentsRect().width(), l->heightForWidth(l->width()))
                                             : l->sizeHint();
            if (need.height() > l->contentsRect().height() || need.width() > l->contentsRect().width())
                faults << l->text() + QStringLiteral(" cut");
            const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, l->alignment(), need, l->contentsRect());
            texts.append({l->text(), drawn.translated(l->pos())});
        }
        QCOMPARE(texts.size(), 6 + 6 + 9);
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = i + 1; j < texts.size(); ++j)
                if (texts[i].second.intersects(texts[j].second))
                    faults << texts[i].first + QStringLiteral(" over ") + texts[j].first;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        // A numeral lowered to fit keeps step 4's highlight in its middle and
        // lets it go at its foot, as it does at its drawn height.
        const auto hover = [](QWidget* label, int y) {
            QMouseEvent e(QEvent::MouseMove, QPointF(label->width() / 2, y), QPointF(), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(label, &e);
        };
        QVERIFY(w->Label14->height() < twipsToPixels(735));
        hover(w->Label14, w->Label14->height() / 2);
        QCOMPARE(PaintedBackground(w->wzhsx), QColor(0, 255, 0));
        hover(w->Label14, w->Label14->height() - 2);
        QCOMPARE(PaintedBackground(w->wzhsx), QColor(255, 255, 255));
        // A taller window gives the numerals back their drawn height.
        w->resize(w->width(), w->height() + 200);
        QTRY_COMPARE(w->Label14->height(), twipsToPixels(735));
        QVERIFY(!guide->verticalScrollBar()->isVisible());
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
        const int shown = std::min(w->List2->count(), 12);
        QVERIFY(shown > 0);
        const auto cut = [w] { return namesCut(w->Mg) + namesCut(w->Mg1); };
        for (int i = 0; i < shown; ++i) {
            w->List2->setCurrentRow(i);
            const QString cls = Session::db().scalar(QStringLiteral("select bjm from jskb where jsm=? and bjm<>'null' and bjm<>''"),
                                                     {w->List2->item(i)->text()}).toString();
            w->LoadClassPreview(cls);
            // The rows are measured once the texts are in.
            QTRY_VERIFY2(cut().isEmpty(), qPrintable(cls + ": " + cut().mid(0, 20).join("; ")));
            QTRY_VERIFY2(wholeInView(w->Mg), qPrintable(cls));
        }
    }

    // 按人调整 shows both weeks whole side by side, their rows level, and
    // both distribution grids whole, each teacher and class in turn, on
    // weeks of five to seven days; the pick's line and the swap log read
    // whole. A seven-day week with English names is left out: its course
    // names alone are wider than half the screen.
    void theAdjustByTeacherWindowShowsWeeksAndDistributionsWhole_data() {
        addSchoolRows();
        QTest::newRow("6 days, English names") << 12 << true << 6;
        QTest::newRow("7 days") << 12 << false << 7;
    }

    void theAdjustByTeacherWindowShowsWeeksAndDistributionsWhole() {
        const RowSchool rowSchool;
        const int days = rowSchool.days;
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        QCOMPARE(w->Mg->cols(), days + 1);
        // A frame folded under a tab is looked at with its tab chosen.
        auto* tabs = w->findChild<QTabWidget*>();
        const auto bringUp = [tabs](QWidget* frame) {
            if (tabs && tabs->indexOf(frame) >= 0)
                tabs->setCurrentWidget(frame);
        };
        // Fails the test, naming `what`, unless `faults` finds nothing once the
        // rows are measured to the texts; true when it found nothing.
        const auto whole = [](const QString& what, const std::function<QStringList()>& faults) {
            [&] { QTRY_VERIFY2(faults().isEmpty(), qPrintable(what + ": " + faults().mid(0, 20).join("; "))); }();
            return !QTest::currentTestFailed();
        };
        const auto weeks = [w] {
            QStringList faults = scrolled(w->Mg) + scrolled(w->Mg1);
            // Level: each period starts at the same height of the window in both weeks.
            for (int r = 0; r < w->Mg->rows(); ++r) {
                const int teacher = w->Mg1->viewport()->mapTo(w, QPoint(0, w->Mg1->rowViewportPosition(r))).y();
                const int cls = w->Mg->viewport()->mapTo(w, QPoint(0, w->Mg->rowViewportPosition(r))).y();
                if (teacher != cls)
                    faults << QStringLiteral("period %1 at %2 and %3").arg(r).arg(teacher).arg(cls);
            }
            // The weeks break a cell's lines only between names, at the readable size or more.
            return faults << cutCells(w->Mg) << cutCells(w->Mg1);
        };
        const auto distributions = [w] {
            QStringList faults;
            for (const TimetableGrid* g : {w->Mgfb, w->mgwzfb})
                if (g->isVisibleTo(w))
                    faults << scrolled(g) << cutCells(g);
            return faults;
        };
        const auto drawn = [&](const QString& what) {
            if (!whole(what, weeks))
                return false;
            for (QWidget* page : {static_cast<QWidget*>(w->FrameDays), static_cast<QWidget*>(w->FramePeriods)}) {
                bringUp(page);
                if (!whole(what + QStringLiteral(", ") + nameOf(page), distributions))
                    return false;
            }
            return true;
        };
        for (int i = 0; i < std::min(w->List2->count(), 12); ++i) {
            w->LoadTeacherGrid(w->List2->item(i)->text());
            if (!drawn(w->List2->item(i)->text()))
                return;
        }
        for (int i = 0; i < std::min(w->List1->count(), 12); ++i) {
            w->LoadClassGrid(w->List1->item(i)->text());
            if (!drawn(w->List1->item(i)->text()))
                return;
        }
        // A list in the buttons' place leaves the weeks whole.
        w->Command6->click();
        if (!drawn(QStringLiteral("teacher list")) || !whole(QStringLiteral("teacher list"), [w] { return cutEntries(w, {}); }))
            return;
        w->Command8->click();
        // A pick and its line, then the log, read whole.
        w->classDoubleClick(1, 1);
        if (!drawn(QStringLiteral("picked"))
            || !whole(QStringLiteral("picked"), [w] { return cutCaptions(w) + layoutFaults(w); }))
            return;
        bringUp(w->FrameLog);
        QTRY_VERIFY(w->Text1->isVisible() && w->Label4->isVisible());
        QTRY_VERIFY(w->Text1->height() >= 4 * w->Text1->fontMetrics().lineSpacing());
    }

    // 按人调整 on a six-day school with 班级列表 in the buttons' place: both
    // weeks show every day and period with every cell whole, with the list
    // open, after a class is chosen in it and after a lesson is picked (its
    // teacher's week drawn); the window stays on the screen.
    void theAdjustByTeacherWeeksStayWholeWithTheClassListOpen_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("days");
        QTest::newRow("35 classes, 6 days") << 35 << false << 6;
        QTest::newRow("35 classes, 6 days, English names") << 35 << true << 6;
        QTest::newRow("120 classes, 6 days") << 120 << false << 6;
    }

    void theAdjustByTeacherWeeksStayWholeWithTheClassListOpen() {
        const RowSchool rowSchool;
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::mouseClick(w->Command7, Qt::LeftButton); // 班级列表
        QTRY_VERIFY(w->List1->isVisible());
        const auto faults = [w] { return scrolled(w->Mg1) + scrolled(w->Mg) + cutCells(w->Mg1) + cutCells(w->Mg); };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("list open: " + faults().join("; ")));
        const QListWidgetItem* entry = w->List1->item(std::min(w->List1->count() - 1, 4));
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, w->List1->visualItemRect(entry).center());
        QTRY_COMPARE(w->state().currentClass, entry->text());
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("class chosen: " + faults().join("; ")));
        const TimetableCells& cells = w->engine().cells();
        int row = 0, col = 0;
        for (int p = 1; p <= cells.periods() && !row; ++p)
            for (int d = 1; d <= cells.days() && !row; ++d)
                if (cells.at(p, d).holdsLesson() && !cells.at(p, d).lock)
                    std::tie(row, col) = std::pair{p, d};
        QVERIFY(row > 0);
        doubleClickCell(w->Mg, row, col);
        QVERIFY(w->engine().pickActive());
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("picked: " + faults().join("; ")));
        QCOMPARE(w->Mg1->cols(), rowSchool.days + 1);
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
    }

    // Class names too long for both weeks to stand whole keep the window on
    // the screen and both weeks in view: the wider week scrolls instead.
    void theAdjustByTeacherWindowStaysOnTheScreenWithLongClassNames_data() { addSchoolRows(); }

    void theAdjustByTeacherWindowStaysOnTheScreenWithLongClassNames() {
        LongClassNames school;
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (int i = 0; i < std::min(w->List1->count(), 4); ++i) {
            const QString cls = w->List1->item(i)->text();
            w->LoadClassGrid(cls);
            w->classDoubleClick(1, 1);
            QTRY_VERIFY2(fitsTheScreen(w), qPrintable(cls + QStringLiteral(": %1 wide").arg(w->frameGeometry().width())));
            for (const TimetableGrid* g : {w->Mg1, w->Mg}) {
                const QRect onScreen(g->mapToGlobal(QPoint(0, 0)), g->size());
                QVERIFY2(screen.contains(onScreen), qPrintable(cls + QStringLiteral(": a week reaches past the screen")));
            }
        }
    }

    // 按班手动排课 with class names of up to 32 characters stays on the
    // screen: the frames on the right keep their width, the class lists wrap
    // a long name within it and the template boxes show the chosen classes,
    // whole in their open lists; every chosen class reads whole too.
    void theByClassWindowStaysOnTheScreenWithLongClassNames_data() { addSchoolRows(); }

    void theByClassWindowStaysOnTheScreenWithLongClassNames() {
        LongClassNames school;
        auto* w = qobject_cast<frmsdpk*>(WindowRegistry::show(QStringLiteral("frmsdpk")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        makeBackups(w);
        w->Command3->click(); // ">>>"
        QCOMPARE(w->List3->count(), w->List2->count());
        const auto faults = [w] {
            QStringList found = cutEntries(w, {w->DataGrid1}) + cutNameBoxes(w) + layoutFaults(w) + cutBackupNames(w);
            for (const QListWidget* l : w->findChildren<QListWidget*>())
                if (l->isVisibleTo(w) && l->horizontalScrollBar()->isVisible())
                    found << nameOf(l) + QStringLiteral(" scrolls sideways");
            if (w->DataGrid1->horizontalHeader()->length() > w->DataGrid1->viewport()->width())
                found << QStringLiteral("DataGrid1 scrolls sideways: %1 in %2")
                             .arg(w->DataGrid1->horizontalHeader()->length())
                             .arg(w->DataGrid1->viewport()->width());
            if (!w->Frame7->contentsRect().contains(w->DataGrid1->geometry()))
                found << QStringLiteral("DataGrid1 cut by its frame");
            return found;
        };
        QTRY_VERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join("; ")));
        // The longest class chosen, a lesson of it left: its week's title and its status rows.
        int longest = 0;
        for (int i = 0; i < w->List3->count(); ++i)
            if (w->List3->item(i)->text().size() > w->List3->item(longest)->text().size())
                longest = i;
        const QString name = w->List3->item(longest)->text();
        QCOMPARE(name.size(), 32);
        Session::db().exec(QStringLiteral("update rktmp set kss=kss+1 where bjm=?"), {name});
        w->List3->setCurrentRow(longest);
        QCOMPARE(w->ChosenClass, name);
        QCOMPARE(w->Frame6->title(), name + QStringLiteral("课表预览"));
        QVERIFY(w->Adodc1->rowCount() > 0);
        QTRY_VERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join("; ")));
    }

    // 按班调整 fits the screen with its class's week and the class's lesson
    // distribution whole, neither scrolling, every distribution cell read
    // whole, while the classes are walked, with a lesson picked and with the
    // log in the option rows' place.
    void theAdjustByClassWindowShowsItsWeekAndDistributionWhole_data() {
        theAdjustByTeacherWindowShowsWeeksAndDistributionsWhole_data();
    }

    void theAdjustByClassWindowShowsItsWeekAndDistributionWhole() {
        const RowSchool rowSchool;
        auto* w = frmzdtz::showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        QCOMPARE(w->Mg->cols(), rowSchool.days + 1);
        QCOMPARE(w->Mgfb->rows(), rowSchool.days + 1);
        // The rows are measured once the texts are in.
        const auto faults = [w] { return scrolled(w->Mg) + scrolled(w->Mgfb) + cutCells(w->Mgfb); };
        for (int i = 0; i < 12; ++i) {
            w->sj(i);
            QTRY_VERIFY2(faults().isEmpty(), qPrintable(QString::number(i) + ": " + faults().mid(0, 20).join("; ")));
        }
        w->xdkc(1, 1);
        const auto picked = [&] { return faults() + cutCaptions(w) + layoutFaults(w); };
        QTRY_VERIFY2(picked().isEmpty(), qPrintable("picked: " + picked().mid(0, 20).join("; ")));
        const QRect options = w->Frame3->geometry();
        w->Command17->click(); // 显示日志
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("log: " + faults().mid(0, 20).join("; ")));
        QVERIFY(w->Text1->isVisible() && !w->Frame3->isVisible());
        QTRY_COMPARE(w->Frame5->geometry(), options);
        QTRY_VERIFY(w->Text1->height() >= 4 * w->Text1->fontMetrics().lineSpacing());
        w->Command17->click();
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
            // The rows are measured once the texts are in.
            const auto shownCut = [w] { return cutCaptions(w) + namesCut(w->Mg); };
            QTRY_VERIFY2(shownCut().isEmpty(), qPrintable(w->List1->item(i)->text() + ": " + shownCut().mid(0, 20).join("; ")));
            QVERIFY(w->Label1->text().startsWith(QStringLiteral("江南省")));
        }
        // 换名's boxes show their names whole, and so do their open lists;
        // its line keeps clear of 确定, within the frame.
        w->Command9->click();
        cut << cutNameBoxes(w->Frame5);
        QVERIFY(w->Label15->geometry().right() < w->Command10->x());
        QVERIFY(w->Command10->geometry().right() < w->Frame5->width());
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join("; ")));
    }

    // The list editors of classes, teachers and courses open with every
    // column and its heading whole, side by side without sideways scrolling,
    // on every school, its classes named with up to 32 characters too.
    void theListEditorsShowEveryColumnWhole_data() { addSchoolRows(); }
    void theListEditorsShowEveryColumnWhole() {
        RowSchool row;
        JetDb db = Session::db();
        bench::useLongClassNames(db);
        for (const char* name : {"frmbjgl", "frmjsgl", "frmkcgl"}) {
            QWidget* w = WindowRegistry::show(QString::fromLatin1(name));
            QVERIFY(QTest::qWaitForWindowExposed(w));
            auto* grid = w->findChild<QTableView*>(QStringLiteral("DataGrid1"));
            QVERIFY(grid);
            QVERIFY2(QTest::qWaitFor([&] { return grid->horizontalHeader()->length() <= grid->viewport()->width()
                                                  && !grid->horizontalScrollBar()->isVisible(); }),
                     qPrintable(QStringLiteral("%1: %2 in %3").arg(QString::fromLatin1(name))
                                    .arg(grid->horizontalHeader()->length()).arg(grid->viewport()->width())));
            QVERIFY2(fitsTheScreen(w), name);
            const QStringList cut = cutEntries(w, {grid}) + cutCaptions(w);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
            w->close();
        }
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
        QVERIFY(w->gridCount() >= std::max(classes, 9));
        QStringList cut;
        for (int i = 0; i < w->gridCount(); ++i) {
            const TimetableGrid* g = w->Mg(i);
            QVERIFY(g->font().pointSizeF() >= kReadablePoints);
            cut << cutCells(g) << splitNames(g);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join(QStringLiteral("; "))));

        // The grids stand as many a row as the width holds, at full width and narrowed.
        for (const int width : {w->width(), w->width() / 2}) {
            w->resize(width, w->height());
            QApplication::processEvents();
            int perRow = 1;
            while (perRow < w->gridCount() && w->Mg(perRow)->y() == w->Mg(0)->y())
                ++perRow;
            const int room = w->VScroll1->viewport()->width();
            QVERIFY(perRow == 1 || w->Mg(perRow - 1)->geometry().right() < room);
            QVERIFY(perRow == w->gridCount() || w->Mg(perRow - 1)->geometry().right() + w->Mg(0)->width() >= room);
        }
    }

    // 任课信息 shows every class and course whole, with classes of up to 32
    // characters: its lists are as wide as their longest names, whichever
    // class is chosen, and none of them scrolls sideways.
    void theAssignmentEditorShowsEveryNameWhole_data() { addSchoolRows(); }

    void theAssignmentEditorShowsEveryNameWhole() {
        LongClassNames school;
        auto* w = WindowRegistry::show(QStringLiteral("frmrkqk"));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        auto* classList = w->findChild<QListWidget*>(QStringLiteral("List3"));
        auto* courseList = w->findChild<QListWidget*>(QStringLiteral("List2"));
        QStringList cut;
        for (int i = 0; i < std::min(classList->count(), 12); ++i) {
            classList->setCurrentRow(i);
            QApplication::processEvents();
            QVERIFY(courseList->count() > 0);
            cut << cutEntries(w, {});
            for (const QListWidget* l : {classList, courseList})
                if (l->horizontalScrollBar()->isVisible())
                    cut << nameOf(l) + QStringLiteral(" scrolls sideways");
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 20).join("; ")));
    }

    // 班级课表 shows a long school's and a long class's title whole: at a
    // smaller size, and on two lines where one does not hold it, never cut.
    void theClassTimetableShowsLongTitlesWhole_data() { addSchoolRows(); }

    void theClassTimetableShowsLongTitlesWhole() {
        LongClassNames school;
        JetDb db = Session::db();
        db.exec(QStringLiteral("update xxxx set xxm=?"), {QStringLiteral("江南省云山市第一实验学校初级中学分校东校区")});
        auto* w = qobject_cast<ReportFrame*>(WindowRegistry::show(QStringLiteral("frmbjkb")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(fitsTheScreen(w));
        QStringList cut, shown;
        for (int row = 1; row < w->List1->count(); ++row) {
            if (w->List1->item(row)->text().size() < 11)
                continue;
            w->List1->setCurrentRow(row);
            shown << w->Label1->text();
            cut << cutCaptions(w) << layoutFaults(w);
        }
        QCOMPARE(shown.size(), 4);
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](const QString& t) { return t.size() >= 21 + 32; }));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // 排课条件 shows every rule whole, a long course wrapped between its
    // words and a long class whole; its window keeps its size as its pages
    // and modes are switched.
    void theRuleEditorShowsEveryNameWholeOnEveryPage_data() { addSchoolRows(); }

    void theRuleEditorShowsEveryNameWholeOnEveryPage() {
        LongClassNames school;
        JetDb db = Session::db();
        QWidget* w = WindowRegistry::show(QStringLiteral("frmxztj"));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(fitsTheScreen(w));
        const QSize opened = w->size();
        auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabStrip1"));
        QStringList sizes;
        const auto sizeKept = [&](const QString& where) {
            QApplication::processEvents();
            if (w->size() != opened)
                sizes << QStringLiteral("%1: %2 x %3").arg(where).arg(w->width()).arg(w->height());
        };
        for (const int tab : {2, 1, 2}) {
            tabs->setCurrentIndex(tab);
            sizeKept(tabs->tabText(tab));
        }
        w->findChild<QRadioButton*>(QStringLiteral("Option2"))->click();
        sizeKept(QStringLiteral("按人"));
        QVERIFY2(sizes.isEmpty(), qPrintable(sizes.join("; ")));

        // 互斥课 between the two longest courses, for every class.
        tabs->setCurrentIndex(2);
        QStringList courses;
        for (Recordset rs = db.query(QStringLiteral("select distinct kcm from rkqk")); !rs.eof(); rs.moveNext())
            courses << rs.text(QStringLiteral("kcm"));
        std::sort(courses.begin(), courses.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        QVERIFY(courses.size() >= 2);
        const QString longest = courses[0];
        w->findChild<QComboBox*>(QStringLiteral("Combo8"))->setEditText(longest);
        w->findChild<QComboBox*>(QStringLiteral("Combo7"))->setEditText(courses[1]);
        auto* names = w->findChild<QListWidget*>(QStringLiteral("List2"));
        for (int i = 1; i < std::min(names->count(), 12); ++i)
            names->item(i)->setCheckState(Qt::Checked);
        w->findChild<QPushButton*>(QStringLiteral("Command5"))->click();
        auto* rules = w->findChild<TimetableGrid*>(QStringLiteral("Mg2"));
        QVERIFY(rules->rows() > 2 && rules->textMatrix(1, 2) == longest);
        // The columns are shared out again once the new rows are in.
        QTRY_VERIFY2_WITH_TIMEOUT((namesCut(rules) + cutCaptions(w)).isEmpty(),
                                  qPrintable((namesCut(rules) + cutCaptions(w)).mid(0, 20).join("; ")), 5000);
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

int main(int argc, char** argv) {
    return test::runOnTheSmallestScreen(argc, argv, [&] {
        TestSchoolWindowsFit test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "test_school_windows_fit.moc"
