// The adjustment windows on a 1366 x 768 screen as a clerk drives them with
// long class names and weeks of five to seven days: a click never makes a
// window grow past the screen, an empty day keeps a usable width, and a
// scrolled week keeps its headings.
#include "tests/support/TestPrelude.h"
#include "adjust/AdjustWindows.h"
#include "swapwindows/SwapWindowParts.h"
#include "adjust/frmsdtz.h"
#include "adjust/frmzdtz.h"
#include "core/NameForms.h"
#include "bench/EnglishNames.h"
#include "platform/FittingText.h"
#include "platform/NameBreaks.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "tests/support/DrawnLines.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowFit.h"
#include "tests/support/WindowHelpers.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

// The school of the row, in the program's face, its first four classes
// named with 11, 15, 24 and 32 characters; a demonstration school of more
// than five days is a copy whose last days are empty.
struct LongNamedSchool {
    ProgramFont face;
    DemoSchool school;
    LongNamedSchool() {
        QFETCH(int, classes);
        QFETCH(int, days);
        useSchool(school, classes, true, days);
        JetDb db = Session::db();
        if (classes == 0)
            db.exec(QStringLiteral("update xxxx set zskts=?"), {days});
        bench::useLongClassNames(db);
    }
};

void addLongNamedRows() {
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("days");
    QTest::newRow("demonstration school") << 0 << 5;
    QTest::newRow("7-day copy") << 0 << 7;
    QTest::newRow("35 classes, 6 days") << 35 << 6;
}

// Lets the window's layout take in what the last step changed, as the
// event loop would: a window that must grow for it grows now.
void laidOut(QWidget* w) {
    QApplication::sendPostedEvents();
    w->layout()->activate();
}

// The columns of a week narrower than a two-character course needs (an
// empty day squeezed to a sliver).
QStringList slivers(const TimetableGrid* g) {
    QStringList thin;
    const int shortCourse = g->fontMetrics().horizontalAdvance(QStringLiteral("体育")) + 6;
    for (int c = g->fixedCols(); c < g->cols(); ++c)
        if (g->columnWidth(c) < shortCourse)
            thin << QStringLiteral("%1 day %2: %3 px").arg(g->objectName()).arg(c).arg(g->columnWidth(c));
    return thin;
}

// What keeps `g` from showing a week whole: periods or days behind a scroll,
// and cells that name the class `cls` cut or, where the class is wider than
// its day, not wrapped before its remark; a cell that cannot show its text
// whole in its row keeps the course and the class up to its remark (what
// tells the classes apart) in view.
QStringList weekFaults(TimetableGrid* g, const QString& cls) {
    QStringList faults;
    if (!wholeInView(g))
        faults << gridShape(g);
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    const QString core = cls.left(remarkStart(cls));
    for (int r = 1; r < g->rows() && fitting; ++r)
        for (int c = 1; c < g->cols(); ++c) {
            const QString text = g->textMatrix(r, c);
            if (!text.contains(cls))
                continue;
            const QModelIndex index = g->model()->index(r, c);
            const FittedText shown = fitting->fittedIn(*g, index, QSize(g->columnWidth(c), g->rowHeight(r)));
            QFont smallest = g->font();
            smallest.setPointSizeF(fitting->minPoints());
            const bool wider = QFontMetrics(smallest).horizontalAdvance(cls) + 6 > g->columnWidth(c);
            const QString course = QString(text).remove(cls).trimmed();
            const bool fault = shown.text == text ? wider && !shown.shown().contains(QStringLiteral("\n("))
                                                  : !shown.text.contains(course) || !shown.text.contains(core);
            if (fault)
                faults << QStringLiteral("%1 (%2,%3): \"%4\"").arg(g->objectName()).arg(r).arg(c).arg(shown.shown());
        }
    return faults;
}

// The cells of `g` drawn with an end cut off ("…"), as the grid draws them now.
QStringList ellipsisCells(TimetableGrid* g) {
    QStringList cut;
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 1; c < g->cols(); ++c) {
            const QModelIndex index = g->model()->index(r, c);
            const QString shown = fitting ? fitting->fittedIn(*g, index, QSize(g->columnWidth(c), g->rowHeight(r))).shown()
                                          : g->textMatrix(r, c);
            if (shown.contains(QStringLiteral("…")) && !g->textMatrix(r, c).contains(QStringLiteral("…")))
                cut << QStringLiteral("%1 (%2,%3): \"%4\"").arg(g->objectName()).arg(r).arg(c).arg(shown);
        }
    return cut;
}

// The cells of `g` that name one lesson's class with a remark and draw it with its
// class broken over two lines ("7年级(2)" over "班(国际部中外合)") or with a
// line outside the cell's room (the picked cell's closing bracket under its
// frame), laid out as the grid's delegate draws them.
QStringList classesNotWhole(const TimetableGrid* g, const QStringList& classes) {
    QStringList faults;
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 2;
    for (int r = 1; r < g->rows() && fitting; ++r)
        for (int c = 1; c < g->cols(); ++c) {
            const QString text = g->textMatrix(r, c);
            if (text.contains(u'、')) // several lessons at once: a list
                continue;
            const QModelIndex index = g->model()->index(r, c);
            const FittedText shown = fitting->fittedIn(*g, index, QSize(g->columnWidth(c), g->rowHeight(r)));
            // The grid frames the cell the clerk works on inside its edges.
            const int frame = g->currentIndex() == index ? 2 * kCurrentCellFrame : 0;
            const QSize room(g->columnWidth(c) - 1 - 2 * margin - frame, g->rowHeight(r) - 1 - frame);
            const QString drawn = shown.shown();
            QStringList lines;
            qreal height = 0, widest = 0;
            for (const DrawnLine& line : drawnLines(drawn, shown.font, room.width())) {
                height += line.height;
                widest = std::max(widest, line.width);
                QString visible = drawn.mid(line.start, line.length);
                for (const QChar mark : {kNameBreak, QChar(0x2060), QChar(u'\n')})
                    visible.remove(mark);
                lines << visible;
            }
            const QString what = QStringLiteral("%1 (%2,%3) \"%4\" in %5 x %6 px").arg(g->objectName()).arg(r).arg(c)
                                     .arg(lines.join(u'/')).arg(room.width()).arg(room.height());
            if (std::ceil(height) > room.height() || std::ceil(widest) > room.width()) {
                faults << what + " (beyond its cell)";
                continue;
            }
            for (const QString& cls : classes) {
                const QString core = cls.left(remarkStart(cls));
                if (text.contains(cls) && lines.join(QString()).contains(core)
                    && std::none_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(core); }))
                    faults << what + " (its class broken)";
            }
        }
    return faults;
}

// The row of `list` that holds `text`, clicked as the mouse clicks it.
void clickEntry(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

// The first green target of the pick, clicked and the swap confirmed with 是.
void swapWithAGreenTarget(frmsdtz* w, ScriptedPrompt& prompt, int& tr, int& tc) {
    const TimetableCells& cells = w->engine().cells();
    for (int p = 1; p <= cells.periods() && !tr; ++p)
        for (int d = 1; d <= cells.days() && !tr; ++d)
            if (rgbLong(w->Mg->cellBackColor(p, d)) == 65280L && cells.at(p, d).holdsLesson())
                std::tie(tr, tc) = std::pair{p, d};
    QVERIFY(tr > 0);
    prompt.answerYes();
    w->Mg->setCell(tr, tc);
    QTest::mouseClick(w->Mg->viewport(), Qt::LeftButton, {}, cellCentre(w->Mg, tr, tc));
    QVERIFY(!w->engine().pickActive());
}

} // namespace

class TestAdjustWindowsFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAdjustWindows(); }
    void cleanup() {
        closeAllWindowsQuietly();
        WindowRegistry::state<FrmsdtzState>("frmsdtz") = {};
        WindowRegistry::state<FrmzdtzState>("frmzdtz") = {};
    }

    // 按人调整 walked by class to the 32-character class, then a lesson
    // clicked: its teacher's week draws and the window stays within the
    // screen, both weeks on it; no day of either week is a sliver.
    void theByTeacherWindowStaysOnTheScreenAfterAClick_data() { addLongNamedRows(); }

    void theByTeacherWindowStaysOnTheScreenAfterAClick() {
        LongNamedSchool school;
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Check1->click(); // 按班切换
        for (int i = 0; i < w->List1->count() && w->state().chosenClass.size() != 32; ++i)
            w->Command3->click(); // 向下
        QCOMPARE(w->state().chosenClass.size(), 32);
        const auto noSlivers = [w] {
            QTRY_VERIFY2((slivers(w->Mg) + slivers(w->Mg1)).isEmpty(),
                         qPrintable((slivers(w->Mg) + slivers(w->Mg1)).join("; ")));
        };
        noSlivers();
        laidOut(w);
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 wide").arg(w->frameGeometry().width())));

        // 三 第5节 where it holds a lesson, else the first lesson of the week.
        int row = 5, col = 3;
        const TimetableCells& cells = w->engine().cells();
        for (int p = 1; !cells.at(row, col).holdsLesson() && p <= cells.periods(); ++p)
            for (int d = 1; d <= cells.days(); ++d)
                if (cells.at(p, d).holdsLesson()) {
                    std::tie(row, col) = std::pair{p, d};
                    break;
                }
        const QString teacher = cells.at(row, col).teacher;
        w->Mg->setCell(row, col);
        QTest::mouseClick(w->Mg->viewport(), Qt::LeftButton, {}, cellCentre(w->Mg, row, col));
        QTRY_VERIFY(w->Label8->text().contains(teacher));
        laidOut(w);
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 wide").arg(w->frameGeometry().width())));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (const TimetableGrid* g : {w->Mg1, w->Mg})
            QVERIFY2(screen.contains(QRect(g->mapToGlobal(QPoint(0, 0)), g->size())),
                     qPrintable(g->objectName() + QStringLiteral(" reaches past the screen")));
        noSlivers();
    }

    // 按人调整 on the 32-character class, its lesson of 四 第5节 picked and a
    // green lesson clicked: the teacher week shows the target's teacher with
    // every day in view, the class name wrapped at its bracket, while the
    // question is open and after 否; the pick line names the pick throughout.
    void theTeacherWeekOfATargetShowsEveryDay_data() { addLongNamedRows(); }

    void theTeacherWeekOfATargetShowsEveryDay() {
        LongNamedSchool school;
        ScriptedPrompt::Scope prompt;
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Check1->click(); // 按班切换
        for (int i = 0; i < w->List1->count() && w->state().chosenClass.size() != 32; ++i)
            w->Command3->click(); // 向下
        const QString cls = w->state().chosenClass;
        QCOMPARE(cls.size(), 32);
        const TimetableCells& cells = w->engine().cells();
        // 四 第5节 where it holds a lesson to pick, else the first such lesson.
        const auto pickable = [&](int p, int d) { return cells.at(p, d).holdsLesson() && !cells.at(p, d).lock; };
        int row = 5, col = 4;
        for (int p = 1; !pickable(row, col) && p <= cells.periods(); ++p)
            for (int d = 1; d <= cells.days() && !pickable(row, col); ++d)
                std::tie(row, col) = std::pair{p, d};
        doubleClickCell(w->Mg, row, col);
        QVERIFY(w->engine().pickActive());
        const QString picked = w->Label4->text();
        QVERIFY(picked.startsWith(QStringLiteral("您选中的是") + cls));
        int tr = 0, tc = 0; // a green lesson of another teacher
        for (int p = 1; p <= cells.periods() && !tr; ++p)
            for (int d = 1; d <= cells.days() && !tr; ++d)
                if (cells.at(p, d).holdsLesson() && cells.at(p, d).teacher != cells.at(row, col).teacher
                    && rgbLong(w->Mg->cellBackColor(p, d)) == 65280L)
                    std::tie(tr, tc) = std::pair{p, d};
        QVERIFY(tr > 0);
        const QString target = cells.at(tr, tc).teacher;
        QStringList meanwhile;
        prompt->whileNextQuestionShown([&] {
            // A real message box runs the event loop: the weeks are laid out meanwhile.
            static_cast<void>(QTest::qWaitFor([&] { return weekFaults(w->Mg1, cls).isEmpty(); }, 2000));
            meanwhile << QString::number(w->Label8->text().contains(target)) << w->Label4->text()
                      << weekFaults(w->Mg1, cls);
        });
        prompt->answerNo();
        w->Mg->setCell(tr, tc);
        QTest::mouseClick(w->Mg->viewport(), Qt::LeftButton, {}, cellCentre(w->Mg, tr, tc));
        QVERIFY(prompt->lastText().startsWith(QStringLiteral("您是否真的将：")));
        QCOMPARE(meanwhile, QStringList({QStringLiteral("1"), picked}));
        QVERIFY(w->engine().pickActive());
        QCOMPARE(w->Label4->text(), picked);
        QTRY_VERIFY2(weekFaults(w->Mg1, cls).isEmpty(), qPrintable(weekFaults(w->Mg1, cls).join("; ")));
    }

    // 按人调整 on the 32-character class chosen in 班级列表: a lesson of 二 第1节
    // picked with a double-click, a green target swapped with it, another
    // lesson picked: after every click both weeks show every period and day,
    // their target colours with them, the cells that name the long class
    // shrunk or broken within their rows. The class list shows as many rows
    // as the weeks can spare the height for.
    void bothWeeksStayWholeAfterEveryClick_data() { addLongNamedRows(); }

    void bothWeeksStayWholeAfterEveryClick() {
        LongNamedSchool school;
        ScriptedPrompt::Scope prompt;
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QString cls;
        for (int i = 0; i < w->List1->count(); ++i)
            if (w->List1->item(i)->text().size() == 32)
                cls = w->List1->item(i)->text();
        QVERIFY(!cls.isEmpty());
        QTest::mouseClick(w->Command7, Qt::LeftButton); // 班级列表
        QVERIFY(w->List1->isVisible());
        // More than the four rows it keeps at least, as the weeks can spare the height.
        const auto rowsShown = [w] { return w->List1->viewport()->height() / std::max(1, w->List1->sizeHintForRow(0)); };
        QTRY_VERIFY2(rowsShown() >= std::min(w->List1->count(), 6), qPrintable(QString::number(rowsShown())));
        QVERIFY2(wholeInView(w->Mg1) && wholeInView(w->Mg), qPrintable(gridShape(w->Mg1) + "; " + gridShape(w->Mg)));
        clickEntry(w->List1, cls);
        QTRY_COMPARE(w->state().chosenClass, cls);
        const auto faults = [w, cls] { return weekFaults(w->Mg1, cls) + weekFaults(w->Mg, cls); };

        const TimetableCells& cells = w->engine().cells();
        const auto pickable = [&](int p, int d) { return cells.at(p, d).holdsLesson() && !cells.at(p, d).lock; };
        int row = 1, col = 2; // 二 第1节, else the first lesson to pick
        for (int p = 1; !pickable(row, col) && p <= cells.periods(); ++p)
            for (int d = 1; d <= cells.days() && !pickable(row, col); ++d)
                std::tie(row, col) = std::pair{p, d};
        doubleClickCell(w->Mg, row, col);
        QVERIFY(w->engine().pickActive());
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("picked: " + faults().join("; ")));

        int tr = 0, tc = 0;
        swapWithAGreenTarget(w, *prompt, tr, tc);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("swapped: " + faults().join("; ")));

        int pr = 0, pc = 0; // another lesson picked
        for (int p = 1; p <= cells.periods() && !pr; ++p)
            for (int d = 1; d <= cells.days() && !pr; ++d)
                if (pickable(p, d) && std::pair{p, d} != std::pair{tr, tc})
                    std::tie(pr, pc) = std::pair{p, d};
        doubleClickCell(w->Mg, pr, pc);
        QVERIFY(w->engine().pickActive());
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("picked again: " + faults().join("; ")));
    }

    // 按人调整 › a teacher of the 32-character class (𠮷 in its remark or in
    // a name of one run) › a double-click on her lesson in it in her week:
    // the class's week beside it shows every day, no scroll bar, and the
    // cells naming a class with a remark whole or kept to its course and
    // class; her week too.
    void aPickInTheTeacherWeekKeepsTheLongClassWeekWhole_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("name"); // the 32-character class renamed so; empty: as it is
        QTest::newRow("demonstration school") << 0 << 5 << QString();
        QTest::newRow("7-day copy") << 0 << 7 << QString();
        QTest::newRow("35 classes, 6 days") << 35 << 6 << QString();
        const QString rare = QString::fromUtf8("\U00020BB7");
        QTest::newRow("35 classes, 6 days, a rare character in the remark")
            << 35 << 6 << "初一(1)班(" + rare + "田国际部中外合作数学物理化学生物信息技术实验班)";
        QTest::newRow("35 classes, 6 days, a rare character in one run")
            << 35 << 6 << rare + "田国际部中外合作数学物理化学生物信息技术实验班级拔尖创新初一班";
    }

    void aPickInTheTeacherWeekKeepsTheLongClassWeekWhole() {
        QFETCH(QString, name);
        LongNamedSchool school;
        ScriptedPrompt::Scope prompt;
        QString cls, teacher;
        {
            JetDb db = Session::db();
            cls = db.scalar("select bjm from bjgl where length(bjm)=32").toString();
            if (!name.isEmpty()) {
                QCOMPARE(name.toUcs4().size(), 32);
                QVERIFY(!NameForms::renameClass(db, cls, name));
                cls = name;
            }
            teacher = db.scalar("select jsm from rkqk where bjm=? order by jsm", {cls}).toString();
        }
        QVERIFY(!cls.isEmpty() && !teacher.isEmpty());
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::mouseClick(w->Command6, Qt::LeftButton); // 教师列表
        QVERIFY(w->List2->isVisible());
        clickEntry(w->List2, teacher);
        QTRY_VERIFY(w->Label8->text().contains(teacher));
        int row = 0, col = 0;
        const auto lessonInTheClass = [&] {
            for (int r = 1; r < w->Mg1->rows(); ++r)
                for (int c = 1; c < w->Mg1->cols(); ++c)
                    if (w->Mg1->textMatrix(r, c).contains(cls)) {
                        std::tie(row, col) = std::pair{r, c};
                        return true;
                    }
            return false;
        };
        QTRY_VERIFY(lessonInTheClass());
        doubleClickCell(w->Mg1, row, col);
        QTRY_COMPARE(w->state().chosenClass, cls);
        laidOut(w);
        // A name of one run has no shorter form: a cell too small for it
        // cuts it and holds it whole in its tool tip.
        const bool remark = remarkStart(cls) >= 0;
        const auto faults = [w, cls, remark] {
            QStringList found;
            for (TimetableGrid* g : {w->Mg, w->Mg1}) {
                found << (remark ? weekFaults(g, cls) : QStringList());
                if (!daysInView(g))
                    found << gridShape(g);
            }
            return found;
        };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join("; ")));
    }

    // 按人调整 with 班级列表 shown and a class of 32 characters holding 𠮷
    // (with a remark in brackets, or one run of characters): after a
    // double-click on its lesson, after a swap and after another pick every
    // day of both weeks stands inside its view, and a cell drawn short of its
    // text never splits a character and carries its whole text as tool tip.
    void aLongNameWithARareCharacterKeepsEveryDayInView_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("name");
        const QString rare = QString::fromUtf8("\U00020BB7");
        QTest::newRow("remark") << 0 << 5 << "初一(1)班(" + rare + "田国际部中外合作数学物理化学生物信息技术实验班)";
        QTest::newRow("one run") << 0 << 5 << rare + "田国际部中外合作数学物理化学生物信息技术实验班级拔尖创新初一班";
    }

    void aLongNameWithARareCharacterKeepsEveryDayInView() {
        QFETCH(QString, name);
        QCOMPARE(name.toUcs4().size(), 32);
        LongNamedSchool school;
        {
            JetDb db = Session::db();
            const QString longest = db.scalar("select bjm from bjgl where length(bjm)=32").toString();
            QVERIFY(!longest.isEmpty());
            QVERIFY(!NameForms::renameClass(db, longest, name));
        }
        ScriptedPrompt::Scope prompt;
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::mouseClick(w->Command7, Qt::LeftButton); // 班级列表
        QVERIFY(w->List1->isVisible());
        clickEntry(w->List1, name);
        QTRY_COMPARE(w->state().chosenClass, name);
        // The days out of view, and the cells drawn with a character split
        // (a surrogate without its other half). The grids' fitting delegate
        // offers every cell's whole text as its tool tip.
        const auto faults = [w] {
            QStringList found;
            for (TimetableGrid* g : {w->Mg1, w->Mg}) {
                if (!daysInView(g))
                    found << gridShape(g);
                const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
                if (!fitting)
                    found << g->objectName() + " offers no tool tip";
                for (int r = 1; r < g->rows() && fitting; ++r)
                    for (int c = 1; c < g->cols(); ++c) {
                        const QModelIndex index = g->model()->index(r, c);
                        const QString shown =
                            fitting->fittedIn(*g, index, QSize(g->columnWidth(c), g->rowHeight(r))).shown();
                        for (qsizetype i = 0; i < shown.size(); ++i) {
                            const bool paired = shown[i].isHighSurrogate()
                                                    ? i + 1 < shown.size() && shown[i + 1].isLowSurrogate()
                                                    : !shown[i].isLowSurrogate() || (i > 0 && shown[i - 1].isHighSurrogate());
                            if (!paired) {
                                found << QStringLiteral("%1 (%2,%3): \"%4\"").arg(g->objectName()).arg(r).arg(c).arg(shown);
                                break;
                            }
                        }
                    }
            }
            return found;
        };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("chosen: " + faults().join("; ")));

        const TimetableCells& cells = w->engine().cells();
        const auto pickable = [&](int p, int d) { return cells.at(p, d).holdsLesson() && !cells.at(p, d).lock; };
        int row = 1, col = 1; // the first lesson to pick
        for (int p = 1; !pickable(row, col) && p <= cells.periods(); ++p)
            for (int d = 1; d <= cells.days() && !pickable(row, col); ++d)
                std::tie(row, col) = std::pair{p, d};
        doubleClickCell(w->Mg, row, col);
        QVERIFY(w->engine().pickActive());
        QTRY_VERIFY(w->Label8->text().contains(cells.at(row, col).teacher));
        laidOut(w);
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("picked: " + faults().join("; ")));

        int tr = 0, tc = 0;
        swapWithAGreenTarget(w, *prompt, tr, tc);
        if (QTest::currentTestFailed())
            return;
        laidOut(w);
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("swapped: " + faults().join("; ")));
    }

    // 按人调整 on the 35-class school of six days with English courses and
    // classes of 11, 15, 24 and 32 characters: before a pick and after one
    // in the teacher's week, no cell of either week breaks a class inside
    // its class part or draws a line beyond its cell; a cell too small for
    // the whole text leaves out the remark.
    void aClassStaysWholeInEveryCellOfAnEnglishWeek() {
        ProgramFont face;
        DemoSchool school;
        useSchool(school, 35, true, 6);
        QStringList classes;
        {
            JetDb db = Session::db();
            bench::useLongClassNames(db);
            const Recordset all = db.query("select bjm from bjgl order by Id");
            for (const QVariantList& row : all.rows())
                if (remarkStart(row.value(0).toString()) >= 0)
                    classes << row.value(0).toString();
        }
        QCOMPARE(classes.size(), 4);
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->state().currentClass, classes[0]);
        const auto faults = [w, classes] { return classesNotWhole(w->Mg1, classes) + classesNotWhole(w->Mg, classes); };
        laidOut(w);
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("before a pick: " + faults().join("; ")));
        // The class's first lesson of its longest course picked: its
        // teacher's week names the 11- and the 15-character class.
        const TimetableCells& cells = w->engine().cells();
        int row = 0, col = 0;
        for (int p = 1; p <= cells.periods() && !row; ++p)
            for (int d = 1; d <= cells.days() && !row; ++d)
                if (cells.at(p, d).holdsLesson() && !cells.at(p, d).lock
                    && cells.at(p, d).course == QStringLiteral("Communicative English"))
                    std::tie(row, col) = std::pair{p, d};
        QVERIFY(row > 0);
        doubleClickCell(w->Mg, row, col);
        QVERIFY(w->engine().pickActive());
        laidOut(w);
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("picked: " + faults().join("; ")));
    }

    // 按人调整 with English courses of several words and the 15-character class:
    // before any pick and after one, no cell of either week is cut with
    // "…"; where a text does not fit its cell whole, the class leaves out
    // its remark and the tool tip holds it all.
    void noWeekCutsANameWithAnEllipsis_data() { addLongNamedRows(); }

    void noWeekCutsANameWithAnEllipsis() {
        LongNamedSchool school;
        {
            JetDb db = Session::db();
            bench::renameCourse(db, QStringLiteral("Mathematics"), QStringLiteral("Mathematics Advanced"));
            bench::renameCourse(db, QStringLiteral("Communicative English"),
                                QStringLiteral("English Language and Literature"));
        }
        auto* w = qobject_cast<frmsdtz*>(WindowRegistry::show(QStringLiteral("frmsdtz")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Check1->click(); // 按班切换
        for (int i = 0; i < w->List1->count() && w->state().chosenClass.size() != 15; ++i)
            w->Command3->click(); // 向下
        QCOMPARE(w->state().chosenClass.size(), 15);
        const auto cut = [w] { return ellipsisCells(w->Mg) + ellipsisCells(w->Mg1); };
        laidOut(w);
        QTRY_VERIFY2(cut().isEmpty(), qPrintable("before a pick: " + cut().join("; ")));
        const TimetableCells& cells = w->engine().cells();
        int row = 0, col = 0; // a lesson of the long course, picked
        for (int p = 1; p <= cells.periods() && !row; ++p)
            for (int d = 1; d <= cells.days() && !row; ++d)
                if (cells.at(p, d).holdsLesson() && !cells.at(p, d).lock
                    && cells.at(p, d).course == QStringLiteral("Mathematics Advanced"))
                    std::tie(row, col) = std::pair{p, d};
        QVERIFY(row > 0);
        doubleClickCell(w->Mg, row, col);
        QVERIFY(w->engine().pickActive());
        laidOut(w);
        QTRY_VERIFY2(cut().isEmpty(), qPrintable("picked: " + cut().join("; ")));
    }

    // 按班调整 walked to the 32-character class, a lesson picked: the window
    // stays within the screen.
    void theByClassWindowStaysOnTheScreenWithLongNames_data() { addLongNamedRows(); }

    void theByClassWindowStaysOnTheScreenWithLongNames() {
        LongNamedSchool school;
        frmzdtz* w = frmzdtz::showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (int i = 0; i < 40 && w->state().classes.currentName.size() != 32; ++i)
            w->Command3->click(); // 向下
        QCOMPARE(w->state().classes.currentName.size(), 32);
        doubleClickCell(w->Mg, 1, 1);
        laidOut(w);
        QVERIFY2(fitsTheScreen(w), qPrintable(QStringLiteral("%1 wide").arg(w->frameGeometry().width())));
    }

    // 按班调整 on the 35-class school of six days, its week scrolling at
    // rest (made half as tall): a lesson picked, the mouse wheel turned over the week, the
    // mouse moved: the heading row 一…六 stays at the top of the week, and
    // a click there is a click on a heading, no lesson.
    void theByClassWeekKeepsItsHeadingsWhenScrolled() {
        ProgramFont face;
        DemoSchool school;
        useSchool(school, 35, true, 6);
        frmzdtz* w = frmzdtz::showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TimetableGrid* g = w->Mg;
        g->setMaximumHeight(g->height() / 2); // the week too low for its periods
        QTRY_VERIFY(g->verticalScrollBar()->maximum() > 0);
        int row = g->rows() - 1, col = 1;
        QVERIFY(!g->textMatrix(row, col).isEmpty());
        doubleClickCell(g, row, col);
        QTRY_VERIFY(w->Label4->text() != kNothingPickedHint);
        const QPoint over = cellCentre(g, 1, 1);
        const QPoint top(over.x(), 2);
        for (int turn = 0; turn < 3; ++turn) {
            QWheelEvent wheel(over, g->viewport()->mapToGlobal(over), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(g->viewport(), &wheel);
        }
        QTRY_VERIFY(g->verticalScrollBar()->value() > 0);
        QCOMPARE(g->indexAt(top).row(), 0);
        QTest::mouseMove(g->viewport(), top);
        QApplication::sendPostedEvents();
        QCOMPARE(g->indexAt(top).row(), 0);
        QCOMPARE(g->textMatrix(g->indexAt(top).row(), 1), QStringLiteral("一"));
    }
};

int main(int argc, char** argv) {
    return runOnTheSmallestScreen(argc, argv, [&] {
        TestAdjustWindowsFit test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "test_adjust_windows_fit.moc"
