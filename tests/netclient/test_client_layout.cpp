#include "tests/support/TestPrelude.h"
#include "netclient/BlockGrid.h"
#include "netclient/CaptionFrame.h"
#include "platform/CurrentRowDrive.h"
#include "platform/Characters.h"
#include "platform/FittingText.h"
#include "platform/NameBreaks.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "tests/netclient/ClientFixture.h"
#include "tests/support/DrawnLines.h"
#include "tests/support/LayoutFaults.h"
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QToolTip>
#include <QHelpEvent>

using namespace orv;
using test::ClientUnderTest;

namespace {

// The names of the three lists that their rows do not show whole: a name
// may take more lines, each within the row's width.
QStringList cutListNames(clnmain& w) {
    QStringList cut;
    for (QListWidget* list : {w.List1, w.List2, w.List3})
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            const QRect row = list->visualItemRect(list->item(i));
            const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            const QRect lines = list->fontMetrics().boundingRect(QRect(0, 0, row.width() - margins, 10000),
                                                                 Qt::TextWordWrap, text);
            if (lines.width() > row.width() - margins || lines.height() > row.height())
                cut << list->objectName() + ": " + text;
        }
    return cut;
}

// The frames' captions not read whole: a caption wider than its frame that
// stands on one line, or one wrapped onto more lines with what the frame
// holds drawn over them.
QStringList cutCaptions(clnmain& w) {
    QStringList cut;
    for (QGroupBox* f : w.findChildren<QGroupBox*>()) {
        const auto* wrapping = dynamic_cast<const CaptionFrame*>(f);
        if (f->fontMetrics().horizontalAdvance(f->title()) + 16 <= f->width())
            continue;
        if (!wrapping || wrapping->captionHeight() == 0) {
            cut << f->objectName() + ": " + f->title();
            continue;
        }
        for (const QWidget* inside : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (inside->isVisible() && inside->y() < wrapping->captionHeight())
                cut << f->objectName() + " under " + inside->objectName() + ": " + f->title();
    }
    return cut;
}

// What the list of the teacher's lessons left does not show whole: a head
// wider than its column, an entry whose lines, wrapped between words, are
// wider than its column or taller than its row, or columns wider than the
// list, which then scrolls sideways.
QStringList cutLessonEntries(clnmain& w) {
    QStringList cut;
    QHeaderView* head = w.Lv1->header();
    if (head->length() > w.Lv1->viewport()->width() || w.Lv1->horizontalScrollBar()->isVisible())
        cut << "Lv1 wider than its view";
    const int margins = 2 * (w.Lv1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int c = 0; c < w.Lv1->columnCount(); ++c) {
        const QString heading = w.Lv1->headerItem()->text(c);
        if (head->fontMetrics().horizontalAdvance(heading) + margins + 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin)
            > head->sectionSize(c))
            cut << "Lv1 head: " + heading;
        for (int r = 0; r < w.Lv1->topLevelItemCount(); ++r) {
            const QString text = w.Lv1->topLevelItem(r)->text(c);
            const QRect cell = w.Lv1->visualItemRect(w.Lv1->topLevelItem(r));
            const QRect lines = w.Lv1->fontMetrics().boundingRect(QRect(0, 0, head->sectionSize(c) - margins, 10000),
                                                                  Qt::TextWordWrap, text);
            if (lines.width() > head->sectionSize(c) - margins || lines.height() > cell.height())
                cut << "Lv1: " + text;
        }
    }
    return cut;
}

// The texts of the client window that its controls cut: list and list-view
// entries, column heads, frame captions and status panels.
QStringList cutTexts(clnmain& w) {
    QStringList cut = cutListNames(w) + cutLessonEntries(w);
    cut << cutCaptions(w);
    for (QLabel* panel : {w.Panel1, w.Panel2, w.Panel3})
        if (panel->fontMetrics().horizontalAdvance(panel->text()) > panel->contentsRect().width())
            cut << "panel: " + panel->text();
    return cut;
}

// The grid cells whose course the fitting delegate cuts, as painted now.
QStringList cutCourses(const TimetableGrid* g) {
    QStringList cut;
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 1; c < g->cols(); ++c) {
            const QModelIndex index = g->model()->index(r, c);
            if (g->isRowHidden(r) || g->textMatrix(r, c).isEmpty())
                continue;
            QStyleOptionViewItem option;
            option.initFrom(g);
            option.widget = g;
            const QVariant font = index.data(Qt::FontRole);
            option.font = font.isValid() ? font.value<QFont>() : g->font();
            option.rect = g->visualRect(index);
            if (!fitting || fitting->fitted(option, index).text != g->textMatrix(r, c))
                cut << QStringLiteral("%1 (%2,%3)").arg(g->objectName()).arg(r).arg(c);
        }
    return cut;
}

// The courses of `g` drawn hard to read, measured in the cell's own font:
// below the readable size though the cell holds the name at it, broken
// evenly over lines of two characters at least; or broken so that a
// character stands alone on a line.
QStringList unreadableCourses(const TimetableGrid* g) {
    QStringList bad;
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    // The cell's text room: its width less the style's text margins and the grid line.
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 2) + 1;
    for (int r = 1; r < g->rows() && fitting; ++r)
        for (int c = 1; c < g->cols(); ++c) {
            const QString name = g->textMatrix(r, c);
            if (g->isRowHidden(r) || name.isEmpty())
                continue;
            const QModelIndex index = g->model()->index(r, c);
            const FittedText shown = fitting->fittedIn(*g, index, QSize(g->columnWidth(c), g->rowHeight(r)));
            const QSize room(g->columnWidth(c) - margins, g->rowHeight(r) - 1);
            const QString what = QStringLiteral("%1 (%2,%3) %4 at %5 pt in %6 x %7 px")
                                     .arg(g->objectName()).arg(r).arg(c).arg(name).arg(shown.font.pointSizeF())
                                     .arg(room.width()).arg(room.height());
            QFont readable = shown.font;
            readable.setPointSizeF(kReadablePoints);
            const QFontMetrics m(readable);
            for (int lines = 1; shown.font.pointSizeF() < kReadablePoints && 2 * lines <= name.size() + (lines == 1); ++lines) {
                const int piece = int((name.size() + lines - 1) / lines);
                if (m.horizontalAdvance(name.left(piece)) <= room.width() && lines * m.lineSpacing() <= room.height()) {
                    bad << what + QStringLiteral(" (fits at the readable size on %1 lines)").arg(lines);
                    break;
                }
            }
            const QFontMetrics drawn(shown.font);
            const int height = drawn.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, shown.shown()).height();
            if (name.size() < 4 && height > drawn.height())
                bad << what + QStringLiteral(" (a character alone on a line)");
        }
    return bad;
}

// A week of eight periods on `days` days, the courses in turn, every lesson
// the class's `other` (a teacher, or a class in a teacher's week).
QString weekOf(const QStringList& courses, const QString& other = "王丽华", int days = 5) {
    QString week;
    for (int slot = 0; slot < 8 * days; ++slot)
        week += courses[slot % courses.size()] + "," + other + ",0,";
    return week;
}

// A school of eight periods on `days` days (five unless given), logged in
// with `classes`, the class of row `chosen` chosen with a full week of
// `courses` (信息技术 unless given) and the teachers `teachers`, the window
// at `size`. With `teacher`, her lessons in that class and that class among
// hers are chosen too.
struct LaidOut : ClientUnderTest {
    bool ready = false;
    LaidOut(const QStringList& classes, int chosen, const QSize& size, bool teacher = false,
            const QStringList& courses = {"信息技术"}, int days = 5, const QString& teachers = "王丽华,欧阳晓明,") {
        const QString week = weekOf(courses, "王丽华", days);
        if (!logIn("王丽华", 8, days, classes.join(',') + ','))
            return;
        ChooseRow(w.List1, chosen);
        if (!server.expect("jsm," + classes[chosen] + ","))
            return;
        server.reply("jsm", teachers);
        if (!server.expect("tckcb," + classes[chosen] + ","))
            return;
        server.reply("tckcb", week);
        if (!settled([&] { return w.Mg->textMatrix(1, 1) == courses[0]; }))
            return;
        if (teacher) {
            ChooseRow(w.List2, 0);
            if (!server.expect("kcm,王丽华," + classes[chosen] + ","))
                return;
            server.reply("kcm", courses[0] + ",4,");
            if (!server.expect("rkbj,王丽华,"))
                return;
            server.reply("rkbj", classes[chosen] + ",");
            if (!server.expect("jskcb,王丽华,"))
                return;
            server.reply("jskcb", weekOf(courses, classes[chosen], days));
            if (!settled([&] { return w.List3->count() == 1 && w.mgjs->textMatrix(1, 1) == courses[0]; }))
                return;
            ChooseRow(w.List3, 0);
            if (!server.expect("glkcb," + classes[chosen] + ","))
                return;
            server.reply("glkcb", week);
            if (!settled([&] { return w.mgbj->textMatrix(1, 1) == courses[0]; }))
                return;
        }
        w.setWindowState(Qt::WindowNoState);
        w.show();
        w.resize(size);
        ready = settled([&] { return w.size() == size; });
    }
    ~LaidOut() { w.hide(); }
};

// The grid shows all its periods and days without scrolling, and every course whole.
bool showsItsWeekWhole(const TimetableGrid* g) {
    return g->horizontalHeader()->length() <= g->viewport()->width()
           && g->verticalHeader()->length() <= g->viewport()->height() && cutCourses(g).isEmpty();
}

// The cells of `g` that do not show their text whole, as painted now: a
// text cut or drawn with "…", or wider or taller than its cell's room; and
// days out of view beside them. With `startMayShow`, a name of more than
// four characters that its period's room cannot hold at the smallest size
// may show its start, at that size, with "…" after it.
QStringList notWhole(const TimetableGrid* g, bool startMayShow = false, bool mayScrollSideways = false) {
    QStringList cut;
    if (!mayScrollSideways && g->horizontalHeader()->length() > g->viewport()->width())
        cut << QStringLiteral("%1 scrolls sideways").arg(g->objectName());
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 1; c < g->cols(); ++c) {
            const QString text = g->textMatrix(r, c);
            if (g->isRowHidden(r) || text.isEmpty())
                continue;
            const FittedText shown = fitting->fittedIn(*g, g->model()->index(r, c), {g->columnWidth(c), g->rowHeight(r)});
            const bool whole = shown.text == text && !shown.shown().contains(u'…');
            const QString start = shown.text.endsWith(u'…') ? shown.text.chopped(1) : QString();
            const bool itsStart = startMayShow && shown.cut && text.size() > 4 && start.size() >= 2 && text.startsWith(start);
            if ((!whole && !itsStart) || shown.font.pointSizeF() < std::min(fitting->minPoints(), kLeastPoints))
                cut << QStringLiteral("%1 (%2,%3) \"%4\" at %5 pt in %6 x %7").arg(g->objectName()).arg(r).arg(c)
                           .arg(shown.shown()).arg(shown.font.pointSizeF()).arg(g->columnWidth(c)).arg(g->rowHeight(r));
        }
    return cut;
}

// What keeps `g` from showing its week readable: periods or days out of
// view, and texts not shown whole where the cell could hold them (notWhole,
// a long name's start allowed).
QStringList notReadable(const TimetableGrid* g) {
    QStringList faults;
    if (g->verticalHeader()->length() > g->viewport()->height() || g->verticalScrollBar()->isVisible())
        faults << QStringLiteral("%1 scrolls: %2 rows in %3").arg(g->objectName()).arg(g->verticalHeader()->length())
                      .arg(g->viewport()->height());
    return faults << notWhole(g, true);
}

// The tool tip the grid shows over its cell (r, c).
QString toolTipAt(TimetableGrid* g, int r, int c) {
    g->scrollTo(g->model()->index(r, c));
    const QPoint at = g->visualRect(g->model()->index(r, c)).center();
    QHelpEvent help(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
    QApplication::sendEvent(g->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A double-click on a frame's caption as the mouse sends it: press, release,
// double-click, release.
void doubleClickCaption(QWidget* frame) {
    const QPoint at(frame->width() / 2, 4);
    QTest::mousePress(frame, Qt::LeftButton, {}, at);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, at);
    QTest::mouseDClick(frame, Qt::LeftButton, {}, at);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, at);
}

// The cells of `g` whose name is not shown whole (but where a word of it
// is wider than the cell even at the least size) or whose lines break
// inside a word of a script other than Chinese ("Mat/hem/atics", an Arabic
// word between its letters), measured in the font the cell is drawn at.
QStringList wordsNotWhole(const TimetableGrid* g) {
    QStringList bad;
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 2;
    for (int r = 1; r < g->rows() && fitting; ++r)
        for (int c = 1; c < g->cols(); ++c) {
            const QString name = g->textMatrix(r, c);
            if (g->isRowHidden(r) || name.isEmpty())
                continue;
            const FittedText shown = fitting->fittedIn(*g, g->model()->index(r, c), {g->columnWidth(c), g->rowHeight(r)});
            const QString what = QStringLiteral("%1 (%2,%3) \"%4\" at %5 pt in %6 px").arg(g->objectName()).arg(r).arg(c)
                                     .arg(shown.shown()).arg(shown.font.pointSizeF()).arg(g->columnWidth(c));
            if (shown.cut || shown.text != name || shown.shown().contains(u'…')) {
                // Only a word no line holds even at the least size may be cut.
                QFont least = shown.font;
                least.setPointSizeF(kLeastPoints);
                const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
                const int room = g->columnWidth(c) - 1 - 2 * margin;
                if (std::none_of(words.begin(), words.end(),
                                 [&](const QString& word) { return QFontMetrics(least).horizontalAdvance(word) > room; }))
                    bad << what + " (cut)";
                continue;
            }
            QString drawn = shown.shown();
            drawn.replace(u'\n', QChar::LineSeparator);
            QList<int> starts;
            for (const test::DrawnLine& line : test::drawnLines(drawn, shown.font, g->columnWidth(c) - 1 - 2 * margin))
                starts << line.start;
            const auto visible = [&](int i, int step) {
                while (i >= 0 && i < drawn.size()
                       && (drawn[i] == kNameBreak || drawn[i] == QChar(0x2060) || drawn[i] == QChar::LineSeparator))
                    i += step;
                return i >= 0 && i < drawn.size() ? QStringView(drawn).mid(i, 1) : QStringView();
            };
            for (const int at : starts.mid(1))
                if (standsApartFromChinese(visible(at - 1, -1)) && standsApartFromChinese(visible(at, 1)))
                    bad << what + " (a word broken inside)";
        }
    return bad;
}


// What keeps a week beside the class grid from showing every name whole:
// periods out of view, a name cut or a word broken. Its days may scroll
// sideways, the period numbers kept in view.
QStringList sideWeekFaults(const TimetableGrid* g) {
    QStringList faults;
    if (g->verticalHeader()->length() > g->viewport()->height() || g->verticalScrollBar()->isVisible())
        faults << QStringLiteral("%1 scrolls down").arg(g->objectName());
    return faults << notWhole(g, false, true) << wordsNotWhole(g);
}
} // namespace

class TestClientLayout : public QObject {
    Q_OBJECT
private slots:
    // A school of eighteen classes, a teacher and her lessons chosen: at the
    // smallest size the window takes, its parts lie apart and read whole.
    void theSmallestWindowKeepsItsPartsApartAndReadable() {
        ClientUnderTest c;
        QStringList classes;
        for (const char* grade : {"初一", "初二", "初三"})
            for (int i = 1; i <= 6; ++i)
                classes << QString("%1(%2)班").arg(grade).arg(i);
        QVERIFY(c.logIn("王丽华", 8, 5, classes.join(',') + ','));
        QString week;
        for (int slot = 0; slot < 40; ++slot)
            week += "信息技术,王丽华,0,";
        ChooseRow(c.w.List1, 0);
        QVERIFY(c.server.expect("jsm,初一(1)班,"));
        c.server.reply("jsm", "王丽华,欧阳晓明,");
        QVERIFY(c.server.expect("tckcb,初一(1)班,"));
        c.server.reply("tckcb", week);
        QVERIFY(c.settled([&] { return c.w.Mg->textMatrix(1, 1) == "信息技术"; }));
        ChooseRow(c.w.List2, 0);
        QVERIFY(c.server.expect("kcm,王丽华,初一(1)班,"));
        c.server.reply("kcm", "信息技术,4,语文,2,");
        QVERIFY(c.server.expect("rkbj,王丽华,"));
        c.server.reply("rkbj", "初一(1)班,初二(3)班,");
        QVERIFY(c.server.expect("jskcb,王丽华,"));
        c.server.reply("jskcb", week);
        QVERIFY(c.settled([&] { return c.w.List3->count() == 2 && c.w.Lv1->topLevelItemCount() == 2
                                       && c.w.mgjs->textMatrix(1, 1) == "信息技术"; }));
        ChooseRow(c.w.List3, 1);
        QVERIFY(c.server.expect("glkcb,初二(3)班,"));
        c.server.reply("glkcb", week);
        QVERIFY(c.settled([&] { return c.w.mgbj->textMatrix(1, 1) == "信息技术"; }));

        c.w.setWindowState(Qt::WindowNoState);
        c.w.show();
        c.w.resize(1366, 768);
        QVERIFY(c.settled([&] { return c.w.size() == QSize(1366, 768); }));
        c.w.resize(800, 560);
        QVERIFY(c.settled([&] { return c.w.size() == c.w.minimumSize(); }));
        // The timetables shown read whole as soon as the window took its size,
        // before any new timetable is drawn.
        for (TimetableGrid* g : {c.w.Mg, c.w.mgjs, c.w.mgbj})
            QVERIFY2(c.settled([&] { return showsItsWeekWhole(g); }), qPrintable(cutCourses(g).join("; ")));
        // A timetable that comes after the window took its size fits it too.
        c.server.reply("tcgljsb", week);
        QVERIFY(c.settled([&] { return c.w.mgdz->textMatrix(1, 1) == "信息技术"; }));
        // With its borders and a task bar it fits a screen of 1024 x 768.
        QVERIFY(c.w.width() <= 1010 && c.w.height() <= 680);
        QTRY_VERIFY2(test::layoutFaults(&c.w).isEmpty(), qPrintable(test::layoutFaults(&c.w).join("; ")));
        QTRY_VERIFY2(cutTexts(c.w).isEmpty(), qPrintable(cutTexts(c.w).join("; ")));
        // Every grid shows its eight periods and five days without scrolling,
        // and every course whole.
        for (TimetableGrid* g : {c.w.Mg, c.w.mgjs, c.w.mgbj, c.w.mgdz}) {
            QVERIFY2(g->horizontalHeader()->length() <= g->viewport()->width()
                         && g->verticalHeader()->length() <= g->viewport()->height(),
                     qPrintable(g->objectName()));
            QVERIFY2(cutCourses(g).isEmpty(), qPrintable(cutCourses(g).join("; ")));
        }
        c.w.hide();
    }

    // At the smallest size the class grid draws a course of four characters
    // over two lines at a readable size rather than smaller on one, and a
    // course of two characters smaller rather than a character a line.
    void theSmallestClassGridBreaksALongCourseBeforeItShrinks() {
        ClientUnderTest c;
        QVERIFY(c.logIn("王丽华", 8, 5, "初一(1)班,初一(2)班,"));
        QString week;
        const QStringList courses = {"语文", "数学", "英语", "信息技术", "体育"};
        for (int slot = 0; slot < 40; ++slot)
            week += courses[slot % courses.size()] + ",王丽华,0,";
        ChooseRow(c.w.List1, 0);
        QVERIFY(c.server.expect("jsm,初一(1)班,"));
        c.server.reply("jsm", "王丽华,");
        QVERIFY(c.server.expect("tckcb,初一(1)班,"));
        c.server.reply("tckcb", week);
        QVERIFY(c.settled([&] { return c.w.Mg->textMatrix(1, 1) == "语文"; }));
        c.w.setWindowState(Qt::WindowNoState);
        c.w.show();
        c.w.resize(800, 560);
        QVERIFY(c.settled([&] { return c.w.size() == c.w.minimumSize(); }));
        QTRY_VERIFY2(unreadableCourses(c.w.Mg).isEmpty(), qPrintable(unreadableCourses(c.w.Mg).join("; ")));
        QTRY_VERIFY2(showsItsWeekWhole(c.w.Mg), qPrintable(cutCourses(c.w.Mg).join("; ")));
        c.w.hide();
    }

    void layoutFollowsTheWindow() {
        ClientUnderTest c;
        c.w.connectDialog()->hide();
        c.w.setWindowState(Qt::WindowNoState);
        c.w.show();
        c.w.resize(1600, 900);
        QVERIFY(c.settled([&] { return c.w.size() == QSize(1600, 900); }));
        const int W = pixelsToTwips(c.w.frameGeometry().width());
        QTRY_COMPARE(c.w.Frame5->x(), twipsToPixels(0.223 * W));
        QTRY_COMPARE(c.w.Frame6->width(), twipsToPixels(0.53 * 0.494 * W));
        QTRY_COMPARE(c.w.Mg->width(), twipsToPixels(pixelsToTwips(c.w.Frame5->width()) - 250));
        QTRY_COMPARE(c.w.List3->size(), c.w.List2->size());
        c.w.hide();
    }

    // A course renamed to one word of 29 letters beside one of fifteen
    // characters, in a school whose classes have 11, 15 and 32 characters:
    // at the opening size, at the smallest and grown back again, every cell
    // of the class grid shows its name whole, smaller or broken over lines
    // between words (the long word, which no line holds even at the least
    // size, its start: a word never breaks inside); the teacher's week (its courses, then
    // its classes) and the small class grid keep every period in view and
    // show every name whole, their days scrolling sideways where they must;
    // every cell has the whole name as its tool tip.
    void aLongNameShowsWholeInEveryGrid() {
        const QString word = "ComputerScienceAndInformatics";
        const QString chinese = "地理与环境综合实践研究性学习课";
        QCOMPARE(word.size(), 29);
        const QStringList classes = {"初一(1)班(实验班)", "初一(2)班(数学物理实验班)",
                                     "初一(4)班(国际部中外合作数学物理化学生物信息技术创新实验班)"};
        QCOMPARE(classes[0].size(), 11);
        QCOMPARE(classes[2].size(), 32);
        LaidOut s(classes, 2, QSize(1366, 768), true, {word, chinese, "语文", word, "数学"});
        QVERIFY(s.ready);
        clnmain& w = s.w;
        const auto* fitting = dynamic_cast<const FittingTextDelegate*>(w.mgjs->itemDelegate());
        QVERIFY(fitting);
        // The word does not stand on one line of a day at the least size the
        // grids draw at, in the font the grids measure with.
        QFont least = w.mgjs->font();
        least.setPointSizeF(fitting->minPoints());
        QVERIFY(QFontMetrics(least).horizontalAdvance(word) > w.mgjs->columnWidth(1));
        const auto notWholeIn = [&w] { return notWhole(w.Mg, true) + sideWeekFaults(w.mgjs) + sideWeekFaults(w.mgbj); };
        const auto resized = [&w](const QSize& size) {
            w.resize(size);
            return QTest::qWaitFor([&] { return w.size() == size; }, test::Wait);
        };
        for (const QSize& size : {QSize(1366, 768), QSize(1010, 660), QSize(1366, 768)}) {
            QVERIFY(resized(size));
            QTRY_VERIFY2(notWholeIn().isEmpty(), qPrintable(QString("%1 x %2: ").arg(size.width()).arg(size.height())
                                                             + notWholeIn().join("; ")));
        }
        QCOMPARE(toolTipAt(w.mgjs, 1, 1), word);
        QCOMPARE(toolTipAt(w.mgbj, 1, 2), chinese);
        // The teacher's week shows its classes.
        doubleClickCaption(w.Frame6);
        QVERIFY(!ShowsCourseRows(*w.mgjs));
        QTRY_VERIFY2(notWholeIn().isEmpty(), qPrintable("the teacher's classes: " + notWholeIn().join("; ")));
        QCOMPARE(toolTipAt(w.mgjs, 2, 1), classes[2]);
        QVERIFY(resized(QSize(1010, 660)));
        QTRY_VERIFY2(notWholeIn().isEmpty(), qPrintable("the teacher's classes, 1010 x 660: " + notWholeIn().join("; ")));
    }

    // A school of English and Arabic courses, classes named with 11, 15 and
    // 32 characters (𠮷 among them): at the opening size and at the smallest,
    // the class grid, the teacher's week and her class's grid show every
    // course whole, drawn smaller where a day is narrow, a line breaking
    // between words and never inside one.
    void coursesOfOtherScriptsKeepTheirWordsWhole() {
        const QStringList courses = {"Mathematics", "Drawing", "Communicative English", "Physics", "الوطنية", "دين"};
        const QStringList classes = {"初一(1)班(𠮷祥班)", "初一(2)班(数学物理实验班)",
                                     "初一(4)班(国际部中外合作数学物理化学生物信息技术创新实验班)"};
        QCOMPARE(characterCount(classes[0]), 11);
        QCOMPARE(characterCount(classes[2]), 32);
        LaidOut s(classes, 2, QSize(1366, 768), true, courses);
        QVERIFY(s.ready);
        clnmain& w = s.w;
        const auto faults = [&w] { return wordsNotWhole(w.Mg) + wordsNotWhole(w.mgjs) + wordsNotWhole(w.mgbj); };
        for (const QSize& size : {QSize(1366, 768), QSize(1010, 660)}) {
            w.resize(size);
            QVERIFY(QTest::qWaitFor([&] { return w.size() == size; }, test::Wait));
            QTRY_VERIFY2(faults().isEmpty(), qPrintable(QString("%1 x %2: ").arg(size.width()).arg(size.height())
                                                        + faults().join("; ")));
        }
    }

    // On five and six days of English courses, at the window's smallest
    // size, a course that no line of its day holds even at the least size
    // is cut only at that size, where most of it shows; shorter ones stand
    // whole (the weeks beside the class grid scroll rather than cut).
    void aCourseIsDrawnAtTheLeastSizeBeforeItsEndIsCut_data() {
        QTest::addColumn<int>("days");
        QTest::newRow("5 days") << 5;
        QTest::newRow("6 days") << 6;
    }

    void aCourseIsDrawnAtTheLeastSizeBeforeItsEndIsCut() {
        QFETCH(int, days);
        const QStringList courses = {"Mathematics", "Drawing", "Communicative English", "Physics"};
        const QStringList classes = {"初一(1)班(𠮷祥班)", "初一(2)班(数学物理实验班)",
                                     "初一(4)班(国际部中外合作数学物理化学生物信息技术创新实验班)"};
        LaidOut s(classes, 2, QSize(1010, 660), true, courses, days);
        QVERIFY(s.ready);
        clnmain& w = s.w;
        const auto cutAboveTheLeast = [](const TimetableGrid* g) {
            QStringList bad;
            const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g->itemDelegate());
            for (int r = 1; r < g->rows(); ++r)
                for (int c = 1; c < g->cols(); ++c) {
                    if (g->isRowHidden(r) || g->textMatrix(r, c).isEmpty())
                        continue;
                    const FittedText shown = fitting->fittedIn(*g, g->model()->index(r, c), {g->columnWidth(c), g->rowHeight(r)});
                    if (shown.cut && shown.font.pointSizeF() > kLeastPoints)
                        bad << QStringLiteral("%1 (%2,%3) \"%4\" at %5 pt in %6 x %7").arg(g->objectName()).arg(r).arg(c)
                                   .arg(shown.text).arg(shown.font.pointSizeF()).arg(g->columnWidth(c)).arg(g->rowHeight(r));
                }
            return bad;
        };
        const auto faults = [&] {
            QStringList found;
            for (const TimetableGrid* g : {w.Mg, w.mgjs, w.mgbj})
                found << cutAboveTheLeast(g) << wordsNotWhole(g);
            return found;
        };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join("; ")));
    }

    // An English school of six days, at the window's smallest size, with
    // class names of the usual form: the lists leave the class grid room for
    // all six days, so it shows its week without a sideways scroll bar and
    // every course whole, no word broken; the lists' names and captions still read.
    void theClassGridKeepsSixEnglishDaysAtTheSmallestSize() {
        const QStringList courses = {"Mathematics", "Drawing", "Communicative English", "Physics"};
        LaidOut s({"初一(1)班", "初一(2)班", "高三(12)班"}, 2, QSize(1010, 660), true, courses, 6);
        QVERIFY(s.ready);
        clnmain& w = s.w;
        const auto faults = [&w] { return notWhole(w.Mg) + wordsNotWhole(w.Mg) + cutListNames(w) + cutCaptions(w); };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join("; ")));
        QVERIFY(!w.Mg->horizontalScrollBar()->isVisible());
        QTRY_VERIFY2(test::layoutFaults(&w).isEmpty(), qPrintable(test::layoutFaults(&w).join("; ")));
    }

    // The same school with teachers of long English names: the teachers'
    // list is as wide as its longest word ("Montgomery"), the class lists
    // beside it narrower, so no list scrolls sideways and every name and
    // caption reads, and the class grid keeps its whole week.
    void theTeacherListHoldsItsLongestWordAtTheSmallestSize() {
        const QStringList courses = {"Mathematics", "Drawing", "Communicative English", "Physics"};
        // More teachers than the list shows at once: it scrolls down, beside its scroll bar.
        QString teachers = "王丽华,";
        for (const QString first : {"Alexandra", "Christopher", "Elizabeth", "Josephine"})
            for (const QString last : {"Montgomery", "Williamson", "Richardson"})
                teachers += first + ' ' + last + ',';
        LaidOut s({"初一(1)班", "初一(2)班", "高三(12)班"}, 2, QSize(1010, 660), true, courses, 6, teachers);
        QVERIFY(s.ready);
        clnmain& w = s.w;
        const auto faults = [&w] {
            QStringList found = notWhole(w.Mg) + wordsNotWhole(w.Mg) + cutListNames(w) + cutCaptions(w);
            for (QListWidget* list : {w.List1, w.List2, w.List3})
                if (list->horizontalScrollBar()->isVisible())
                    found << list->objectName() + " scrolls sideways";
            return found;
        };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join("; ")));
        QTRY_VERIFY2(test::layoutFaults(&w).isEmpty(), qPrintable(test::layoutFaults(&w).join("; ")));
    }

    // The same school with the teacher's week and her class's week beside the
    // class grid: their share of the window cannot hold six days of
    // "Mathematics" even at the least size, so they scroll sideways, the
    // period numbers kept in view, rather than cut a name or break a word;
    // every period stays in view, and the class grid keeps its whole week.
    void theSideWeeksScrollSidewaysRatherThanCutANameAtTheSmallestSize() {
        const QStringList courses = {"Mathematics", "Physical Education", "Communicative English", "Chinese Literature"};
        LaidOut s({"初一(1)班", "初一(2)班", "高三(12)班"}, 2, QSize(1010, 660), true, courses, 6);
        QVERIFY(s.ready);
        clnmain& w = s.w;
        const auto faults = [&w] {
            return notWhole(w.Mg) + wordsNotWhole(w.Mg) + sideWeekFaults(w.mgjs) + sideWeekFaults(w.mgbj);
        };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join("; ")));
        for (TimetableGrid* g : {w.mgjs, w.mgbj}) {
            QVERIFY(g->horizontalScrollBar()->isVisible());
            g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
            const QRect saturday = g->visualRect(g->model()->index(CourseRowOfPeriod(8), 6));
            QVERIFY2(g->viewport()->rect().contains(saturday), qPrintable(g->objectName()));
            QCOMPARE(g->indexAt(QPoint(2, saturday.center().y())).column(), 0);
            QCOMPARE(g->indexAt(QPoint(2, saturday.center().y())).data().toString(), "8");
        }
    }

    // At the smallest size with six English days the lists narrow for the
    // class grid: the teacher's lessons left lay their columns out across
    // their list, which does not scroll sideways, every head and entry whole
    // (a course wrapped between its words where its column is narrow).
    void theLessonsLeftFitTheirListAtTheSmallestSize_data() {
        QTest::addColumn<QString>("course");
        QTest::newRow("one line") << "Communicative English";
        QTest::newRow("wrapped") << "Communicative English Literature and Drama Studies";
    }

    void theLessonsLeftFitTheirListAtTheSmallestSize() {
        QFETCH(QString, course);
        const QStringList courses = {course, "Mathematics"};
        LaidOut s({"初一(1)班", "初一(2)班", "高三(12)班"}, 2, QSize(1010, 660), true, courses, 6);
        QVERIFY(s.ready);
        QCOMPARE(s.w.Lv1->topLevelItem(0)->text(1), courses[0]);
        QTRY_VERIFY2(cutLessonEntries(s.w).isEmpty(), qPrintable(cutLessonEntries(s.w).join("; ")));
    }

    // A teacher whose course has a long name ("信息技术与人工智能综合实践"):
    // at the opening size and at the smallest the window takes, every grid
    // shows all eight periods without a scroll bar; the class grid its five
    // days and every course whole, the teacher's week and the small class
    // grid every course whole too, their days scrolling sideways where they
    // must; the long one is whole in its tool tip. So do the teacher's classes.
    void everyPeriodInViewWithALongCourse() {
        const QString course = "信息技术与人工智能综合实践";
        const QStringList classes = {"初一(1)班", "初一(2)班", "高三(12)班"};
        LaidOut s(classes, 2, QSize(1366, 768), true, {course, "语文", "数学", course, "英语"});
        QVERIFY(s.ready);
        clnmain& w = s.w;
        const auto faults = [&w] {
            return notReadable(w.Mg) + notWhole(w.Mg) + sideWeekFaults(w.mgjs) + sideWeekFaults(w.mgbj);
        };
        for (const QSize& size : {QSize(1366, 768), QSize(1010, 660)}) {
            w.resize(size);
            QVERIFY(QTest::qWaitFor([&] { return w.size() == size; }, test::Wait));
            QTRY_VERIFY2(faults().isEmpty(), qPrintable(QString("%1 x %2: ").arg(size.width()).arg(size.height())
                                                        + faults().join("; ")));
        }
        QCOMPARE(toolTipAt(w.mgjs, CourseRowOfPeriod(8), 1), course);
        // The teacher's classes in the same room.
        doubleClickCaption(w.Frame6);
        QVERIFY(!ShowsCourseRows(*w.mgjs));
        QTRY_VERIFY2(faults().isEmpty(), qPrintable("the teacher's classes: " + faults().join("; ")));
    }

    // Class names as schools give them, up to the 32 characters a name may
    // have: the lists wrap them, and the class grid keeps the room it has
    // with names of the usual form, at the smallest size and on a 1366 x 768 screen.
    void longClassNamesWrapAndLeaveTheClassGridItsRoom() {
        const QStringList usual = {"初一(1)班", "初一(2)班", "高三(12)班"};
        const QStringList named = {"初一(1)班", "初一(1)班(实验班)", "初一(2)班(数学物理实验班)",
                                   "初一(3)班(国际部中外合作数学物理化学实验班)",
                                   "初一(4)班(国际部中外合作数学物理化学生物信息技术创新实验班)"};
        QCOMPARE(named[4].size(), 32);
        for (const QSize& size : {QSize(1010, 660), QSize(1366, 768)}) {
            const QByteArray at = QString("%1 x %2").arg(size.width()).arg(size.height()).toUtf8();
            int usualWidth = 0;
            {
                LaidOut s(usual, 2, size);
                QVERIFY2(s.ready, at.constData());
                usualWidth = s.w.Mg->width();
            }
            // The school's longest name of 11, 15 or 32 characters, chosen
            // with a teacher of it: every caption naming it reads whole.
            for (const int longest : {1, 2, 4}) {
                LaidOut s(named.mid(0, longest + 1), longest, size, true);
                QVERIFY2(s.ready, at.constData());
                // The layout follows the window: the side grids stand where the window's width puts them.
                const int W = pixelsToTwips(s.w.frameGeometry().width());
                QVERIFY2(s.w.Frame6->x() == twipsToPixels(0.724 * W), at.constData());
                QVERIFY2(s.w.Mg->width() >= usualWidth, at.constData());
                // The lists lay their rows out on a later turn of the event loop.
                QTRY_VERIFY2(showsItsWeekWhole(s.w.Mg), at.constData());
                QTRY_VERIFY2(cutListNames(s.w).isEmpty(), qPrintable(at + ": " + cutListNames(s.w).join("; ")));
                QTRY_VERIFY2(cutCaptions(s.w).isEmpty(), qPrintable(at + ": " + cutCaptions(s.w).join("; ")));
                QCOMPARE(s.w.Frame4->title(), "王丽华在" + named[longest] + "的课程");
                QTRY_VERIFY2(!s.w.List1->horizontalScrollBar()->isVisible(), at.constData());
                QTRY_VERIFY2(test::layoutFaults(&s.w).isEmpty(), qPrintable(test::layoutFaults(&s.w).join("; ")));
            }
        }
    }
};

QTEST_MAIN(TestClientLayout)
#include "test_client_layout.moc"
