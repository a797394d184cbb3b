#include "tests/support/WindowFit.h"
#include "bench/BenchSchool.h"
#include "bench/EnglishNames.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/WindowHelpers.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace orv::test {

namespace {
// The entries of a list that wraps them which do not show whole in their
// rows: laid out at the row's width as the style lays them out, a line wider
// than the view (a word that does not break) or the lines taller than the
// row or than the view.
QStringList cutWrappedEntries(const QListWidget* l) {
    QStringList cut;
    for (int i = 0; i < l->count(); ++i) {
        const QModelIndex index = l->model()->index(i, 0);
        QStyleOptionViewItem option;
        option.initFrom(l);
        option.widget = l;
        option.font = l->font();
        option.features = QStyleOptionViewItem::WrapText;
        option.rect = l->visualRect(index);
        const QSize need = l->itemDelegateForIndex(index)->sizeHint(option, index);
        if (need.width() > l->viewport()->width() || need.height() > option.rect.height()
            || need.height() > l->viewport()->height())
            cut << QStringLiteral("%1 \"%2\" %3 x %4 in a row of %5 in %6 x %7").arg(nameOf(l), l->item(i)->text())
                       .arg(need.width()).arg(need.height()).arg(option.rect.height()).arg(l->viewport()->width())
                       .arg(l->viewport()->height());
    }
    return cut;
}

// The cells of a grid's column that do not show whole in their rows: laid
// out at the width the grid draws them at, as the style lays them out
// (wrapped where the grid wraps), a line wider than the cell (a word that
// does not break) or the lines taller than the cell.
QStringList cutWrappedCells(const QTableView* g, int c) {
    QStringList cut;
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        const QModelIndex index = g->model()->index(r, c);
        QStyleOptionViewItem option;
        option.initFrom(g);
        option.widget = g;
        option.font = g->font();
        option.features = g->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
        // A grid line takes a pixel of the cell's width and height.
        const int line = g->showGrid() ? 1 : 0;
        option.rect = QRect(0, 0, g->columnWidth(c) - line, g->rowHeight(r) - line);
        const QSize need = g->itemDelegateForIndex(index)->sizeHint(option, index);
        if (need.width() > option.rect.width() || need.height() > option.rect.height())
            cut << QStringLiteral("%1 column %2 \"%3\" %4 x %5 in %6 x %7").arg(nameOf(g)).arg(c)
                       .arg(index.data().toString()).arg(need.width()).arg(need.height())
                       .arg(option.rect.width()).arg(option.rect.height());
    }
    return cut;
}
} // namespace

// The entries of `w`'s lists wider than their list's view, and the columns of
// `grids` narrower than a text of theirs (a column of a pixel or two is
// hidden on purpose).
QStringList cutEntries(QWidget* w, std::initializer_list<QTableView*> grids) {
    QStringList cut;
    for (QListWidget* l : w->findChildren<QListWidget*>()) {
        if (!l->isVisibleTo(w) || l->count() == 0)
            continue;
        if (l->wordWrap())
            cut << cutWrappedEntries(l);
        else if (l->viewport()->width() < l->sizeHintForColumn(0))
            cut << QStringLiteral("%1 %2 < %3").arg(nameOf(l)).arg(l->viewport()->width()).arg(l->sizeHintForColumn(0));
    }
    for (QTableView* g : grids)
        for (int c = 0; g->isVisibleTo(w) && c < g->model()->columnCount(); ++c) {
            const int width = g->columnWidth(c);
            if (width <= 2)
                continue;
            const int head = g->horizontalHeader()->sectionSizeHint(c);
            if (width < head)
                cut << QStringLiteral("%1 column %2 %3 < %4").arg(nameOf(g)).arg(c).arg(width).arg(head);
            else
                cut << cutWrappedCells(g, c);
        }
    return cut;
}

QStringList cutNameBoxes(QWidget* w) {
    QStringList cut;
    for (QComboBox* box : w->findChildren<QComboBox*>()) {
        if (!box->isVisibleTo(w))
            continue;
        // An editable box draws its text in its line, inside two pixels each side.
        const int room = box->lineEdit() ? box->lineEdit()->contentsRect().width() - 4 : box->width();
        if (box->fontMetrics().horizontalAdvance(box->currentText()) > room)
            cut << QStringLiteral("%1: %2").arg(nameOf(box), box->currentText());
        QAbstractItemView* list = box->view();
        for (int i = 0; i < box->count(); ++i)
            if (list->textElideMode() != Qt::ElideNone
                || list->fontMetrics().horizontalAdvance(box->itemText(i)) > std::max(list->minimumWidth(), box->width())) {
                cut << QStringLiteral("%1 list: %2").arg(nameOf(box), box->itemText(i));
                break;
            }
    }
    return cut;
}

bool wholeInView(const TimetableGrid* g) {
    return daysInView(g) && g->verticalHeader()->length() <= g->viewport()->height();
}

bool daysInView(const TimetableGrid* g) {
    return g->horizontalHeader()->length() <= g->viewport()->width() && !g->horizontalScrollBar()->isVisible();
}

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


// The demonstration school, or a scheduled school of `classes` classes,
// with English course and teacher names where asked.
void useSchool(DemoSchool& school, int classes, bool english, int days) {
    if (classes > 0)
        bench::useScheduledSchool(school.folder.path(), bench::SchoolPlan{classes, days});
    JetDb db = Session::db();
    if (english)
        bench::useEnglishNames(db);
}

RowSchool::RowSchool() {
    QFETCH(int, classes);
    QFETCH(bool, english);
    QFETCH(int, days);
    this->classes = classes;
    this->english = english;
    this->days = days;
    useSchool(school, classes, english, days);
}

QString gridShape(const TimetableGrid* g) {
    return QStringLiteral("%1: %2 x %3 in %4 x %5").arg(nameOf(g)).arg(g->horizontalHeader()->length())
        .arg(g->verticalHeader()->length()).arg(g->viewport()->width()).arg(g->viewport()->height());
}

void addSchoolRows() {
    QTest::addColumn<int>("classes");
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("days");
    QTest::newRow("demonstration school") << 0 << false << 5;
    QTest::newRow("35 classes, English names") << 35 << true << 5;
    QTest::newRow("120 classes") << 120 << false << 5;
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
bool exposedOnTheScreen(QWidget* w) {
    return QTest::qWaitForWindowExposed(w)
           && QGuiApplication::primaryScreen()->availableGeometry().contains(w->frameGeometry());
}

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

QStringList cutTexts(QWidget* w) {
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

int runOnTheSmallestScreen(int argc, char** argv, const std::function<int()>& tests) {
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1366, "height": 768,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    QApplication app(argc, argv);
    return tests();
}

} // namespace orv::test
