#include "platform/GridFill.h"
#include "platform/FittingText.h"
#include "platform/NameBreaks.h"
#include "platform/TimetableGrid.h"
#include <QEvent>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QAbstractItemDelegate>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace orv {

namespace {

// What a column's texts ask of its width: the longest word (a run between
// blanks or line ends) and the longest line, each at its cell's font or, with
// `points` given, the cells after the headings at that size (`byNames`: a
// word that runs from a name of another script into a Chinese one counts as two, and a
// class's remark as the parts the language breaks it into, where a fitting
// delegate lets the line break); the style's
// text margin on both sides (a fitting delegate's is a pixel more), the grid
// line and a pixel for a part pixel's rounding included. `headingsToo`
// measures the headings at `points` as well.
struct Need {
    int least = 0; // the longest word
    int full = 0;  // the longest line
    int line = 0;  // the longest line at the smallest size a fitting delegate draws; else `full`
};

// The style's text margin on both sides of a cell, the grid line and a pixel
// for a part pixel's rounding.
int cellMargin(const TimetableGrid& grid) {
    return 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 2) + 2;
}

Need columnNeed(const TimetableGrid& grid, int c, double points = 0, bool byNames = false, bool headingsToo = false) {
    const int margin = cellMargin(grid);
    Need n;
    for (int r = 0; r < grid.rows(); ++r) {
        const QString text = grid.textMatrix(r, c);
        if (text.isEmpty() || grid.columnSpan(r, c) > 1)
            continue;
        const QVariant cellFont = grid.model()->index(r, c).data(Qt::FontRole);
        QFont font = cellFont.isValid() ? cellFont.value<QFont>() : grid.font();
        if (points > 0 && (r >= grid.fixedRows() || headingsToo))
            font.setPointSizeF(points);
        const QFontMetricsF metrics(font);
        const auto widest = [&](const QStringList& parts) {
            qreal w = 0;
            for (const QString& part : parts)
                w = std::max(w, metrics.horizontalAdvance(part));
            return int(std::ceil(w)) + margin;
        };
        static const QRegularExpression blanks(QStringLiteral("\\s+")); // compiled once, not for every cell
        QStringList words = text.split(blanks, Qt::SkipEmptyParts);
        if (byNames) {
            QStringList names;
            for (const QString& word : words)
                names << leastPartsOf(word);
            words = names;
        }
        n.least = std::max(n.least, widest(words));
        n.full = std::max(n.full, widest(text.split(u'\n')));
    }
    return n;
}

// What a column of a grid after the headings asks as its grid shares the
// width by texts. A grid that shrinks a text to fit its cell is measured at
// its own size: a lesson drawn larger (a pick) moves no column, and a word
// needs no more than the smallest size the cell may draw it at, broken
// where the delegate breaks lines between names.
Need textNeed(const TimetableGrid& grid, int c) {
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(grid.itemDelegate());
    if (!fitting) {
        // A grid that wraps its words breaks a Chinese class's remark between
        // its characters as any line of Chinese: only the class before it
        // and each word stay whole.
        Need n = columnNeed(grid, c, 0, grid.wordWrap());
        n.line = n.full;
        return n;
    }
    const double points = grid.font().pointSizeF();
    const double smallest = std::min(points, fitting->minPoints());
    Need n = columnNeed(grid, c, points);
    n.least = columnNeed(grid, c, smallest, true).least;
    n.line = std::min(n.full, columnNeed(grid, c, smallest, false, true).full);
    return n;
}

// A column with nothing after its headings (a day without lessons) still
// asks the width of its heading and of a short course, so that a lesson
// moved there, or a target's colour, shows in a cell, not a sliver.
Need withEmptyFloor(const TimetableGrid& grid, int c, Need n) {
    for (int r = grid.fixedRows(); r < grid.rows(); ++r)
        if (!grid.textMatrix(r, c).isEmpty())
            return n;
    const int shortCourse = int(std::ceil(QFontMetricsF(grid.font()).horizontalAdvance(QStringLiteral("课程")))) + cellMargin(grid);
    return {std::max(n.least, shortCourse), std::max(n.full, shortCourse), std::max(n.line, shortCourse)};
}

// What a column after the headings asks, an empty one included.
Need sharingNeed(const TimetableGrid& grid, int c) { return withEmptyFloor(grid, c, textNeed(grid, c)); }

// The least a column after the headings is squeezed to where the names of
// its row do not all fit: a short course, so a name breaks between its
// characters (or is cut with "…") rather than a day going out of view.
int squeezedFloor(const TimetableGrid& grid) {
    return int(std::ceil(QFontMetricsF(grid.font()).horizontalAdvance(QStringLiteral("课程")))) + cellMargin(grid);
}

// Widths between `lower` and `upper` that add up to `room`: every column at
// `upper` but the widest, which give up alike down to one width, none below
// its `lower` (water filling). Where even the lowers exceed the room, the
// lowers.
std::vector<double> waterFilled(const std::vector<int>& lower, const std::vector<int>& upper, int room) {
    const auto sumAt = [&](double cap) {
        double sum = 0;
        for (size_t i = 0; i < lower.size(); ++i)
            sum += std::clamp(cap, double(lower[i]), double(std::max(lower[i], upper[i])));
        return sum;
    };
    double low = 0, high = 0;
    for (int u : upper)
        high = std::max(high, double(u));
    for (int l : lower)
        high = std::max(high, double(l));
    for (int round = 0; round < 60; ++round) { // the widest cap the room holds
        const double mid = (low + high) / 2;
        (sumAt(mid) <= room ? low : high) = mid;
    }
    std::vector<double> widths;
    for (size_t i = 0; i < lower.size(); ++i)
        widths.push_back(std::clamp(low, double(lower[i]), double(std::max(lower[i], upper[i]))));
    return widths;
}

// Shares the views of one or more grids out again on every change of a
// view's size and once their texts have changed (a grid filled a text at a
// time is measured once, when it is full).
class FollowingTexts : public QObject {
public:
    explicit FollowingTexts(std::vector<TimetableGrid*> grids)
        : QObject(grids.front()), m_grid(*grids.front()), m_grids(std::move(grids)) {
        m_textsChanged.setSingleShot(true);
        m_textsChanged.setInterval(0);
        connect(&m_textsChanged, &QTimer::timeout, this, [this] { shareUnlessHeld(); });
        const auto later = [this] { shareLater(); };
        for (TimetableGrid* g : m_grids) {
            g->viewport()->installEventFilter(this);
            connect(g->model(), &QAbstractItemModel::dataChanged, this, later);
            connect(g->model(), &QAbstractItemModel::rowsInserted, this, later);
            connect(g->model(), &QAbstractItemModel::rowsRemoved, this, later);
            connect(g->model(), &QAbstractItemModel::columnsInserted, this, later);
        }
    }

    // While held, every change waits; the release shares once if any came.
    void hold(bool held) {
        m_held = held;
        if (!held && std::exchange(m_heldChange, false)) {
            m_textsChanged.stop();
            share();
        }
    }

protected:
    virtual void share() = 0;
    // Shares once the event loop turns again, after every change that came meanwhile.
    void shareLater() {
        if (m_held)
            m_heldChange = true;
        else
            m_textsChanged.start();
    }
    void shareUnlessHeld() {
        if (m_held)
            m_heldChange = true;
        else
            share();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            shareUnlessHeld();
        return QObject::eventFilter(watched, event);
    }

    TimetableGrid& m_grid;                // the first grid
    std::vector<TimetableGrid*> m_grids; // every grid followed

private:
    QTimer m_textsChanged;
    bool m_held = false;
    bool m_heldChange = false; // something asked for a share while held
};

// Keeps each row after the headings at its size hint where that is more than
// an even share of the view's height, the others sharing the rest alike,
// also when a column's width changes.
// Grids that stand side by side share one height per row: each row as tall
// as the tallest of them asks, so their rows stay level.
// Grids whose rows do not grow (`grow` false) share the least of their views
// alike, level all the same.
class RowsGrowingToTexts : public FollowingTexts {
public:
    explicit RowsGrowingToTexts(std::vector<TimetableGrid*> grids, bool grow = true)
        : FollowingTexts(std::move(grids)), m_grow(grow) {
        for (TimetableGrid* g : m_grids)
            connect(g->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { shareUnlessHeld(); });
        shareRows();
    }

protected:
    void share() override { shareRows(); }

private:
    // The scroll bar that taller rows bring narrows the columns, which only
    // raises the hints: the rows are shared once more at the narrower
    // columns, and never shrink back to hide the bar again.
    void shareRows() {
        if (m_sharing) {
            m_again = true;
            return;
        }
        m_sharing = true;
        for (int round = 0; round < 3; ++round) {
            m_again = false;
            shareRowsOnce();
            if (!m_again)
                break;
        }
        m_sharing = false;
    }

    void shareRowsOnce() {
        const int fixed = std::min(m_grid.fixedRows(), m_grid.rows());
        int rowsAll = m_grid.rows();
        int room = m_grid.viewport()->height();
        for (const TimetableGrid* g : m_grids) {
            rowsAll = std::min(rowsAll, g->rows());
            int own = g->viewport()->height();
            for (int r = 0; r < std::min(fixed, g->rows()); ++r)
                own -= g->rowHeight(r);
            room = std::min(room, own);
        }
        room = std::max(0, room);
        const int count = rowsAll - fixed;
        std::vector<int> asks; // what each row's texts ask, the most of the grids
        for (int i = 0; i < count; ++i) {
            int ask = 1;
            for (const QAbstractItemView* view : m_grids) // where the size hints are public
                if (m_grow)
                    ask = std::max(ask, view->sizeHintForRow(fixed + i));
            asks.push_back(ask);
        }
        // A row that asks more than an even share takes it and the others
        // share what is left alike, so the grid scrolls only when the rows
        // together ask more than its view.
        std::vector<bool> takes(size_t(count), false);
        int left = room;
        int sharing = count;
        for (bool more = true; more && sharing > 0;) {
            more = false;
            const int share = left / sharing;
            for (int i = 0; i < count; ++i)
                if (!takes[size_t(i)] && asks[size_t(i)] > share) {
                    takes[size_t(i)] = true;
                    left -= asks[size_t(i)];
                    --sharing;
                    more = true;
                }
        }
        left = std::max(0, left);
        for (int i = 0, k = 0; i < count; ++i) {
            int height = asks[size_t(i)];
            if (!takes[size_t(i)]) {
                height = std::max(height, left / sharing + (k < left % sharing ? 1 : 0));
                ++k;
            }
            for (TimetableGrid* g : m_grids)
                g->verticalHeader()->resizeSection(fixed + i, height);
        }
    }

    bool m_grow;
    bool m_sharing = false;
    bool m_again = false; // a change of size came while the rows were being shared
};

// Where the rows share the view's height whatever their texts, a fitting
// delegate's text that would not show in its row at a column's least width
// (a course of several words broken onto more lines than the row holds) asks
// the width at which it shows, whole or in its shorter form, and never has
// its end cut off.
Need withinRows(const TimetableGrid& grid, int c, Need n) {
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(grid.itemDelegate());
    if (!fitting)
        return n;
    for (int r = grid.fixedRows(); r < grid.rows(); ++r)
        if (!grid.textMatrix(r, c).isEmpty() && grid.rowSpan(r, c) == 1 && grid.columnSpan(r, c) == 1)
            n.least = fitting->uncutWidth(grid, grid.model()->index(r, c), grid.rowHeight(r), n.least,
                                          std::max(n.least, n.full));
    n.line = std::max(n.line, n.least);
    n.full = std::max(n.full, n.least);
    return n;
}

// Keeps the columns after the headings at the widths their texts ask
// (GridCols::ByTexts); with `rowsShared`, at least as wide as their texts
// need in their rows' heights (withinRows).
class ColumnsByTexts : public FollowingTexts {
public:
    explicit ColumnsByTexts(TimetableGrid& grid, bool rowsShared)
        : FollowingTexts({&grid}), m_rowsShared(rowsShared) {
        // Rows shared anew (the view grown or shrunk) leave the texts more or less height.
        if (rowsShared)
            connect(grid.verticalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
                if (section >= m_grid.fixedRows())
                    shareLater();
            });
        // A heading column narrowed or widened leaves the others more or less room.
        connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
            if (section < m_grid.fixedCols())
                shareUnlessHeld();
        });
        shareColumns();
    }

protected:
    void share() override { shareColumns(); }

private:
    void shareColumns() {
        if (m_sharing)
            return;
        m_sharing = true;
        const int fixed = std::min(m_grid.fixedCols(), m_grid.cols());
        const int count = m_grid.cols() - fixed;
        int room = m_grid.viewport()->width();
        for (int c = 0; c < fixed; ++c)
            room -= m_grid.columnWidth(c);
        std::vector<Need> needs;
        std::vector<int> names, uncut; // each column's longest name; the width its texts show uncut at in their rows
        long least = 0, full = 0, line = 0;
        for (int i = 0; i < count; ++i) {
            const Need own = sharingNeed(m_grid, fixed + i);
            needs.push_back(m_rowsShared ? withinRows(m_grid, fixed + i, own) : own);
            names.push_back(own.least);
            uncut.push_back(needs.back().least);
            least += needs.back().least;
            full += needs.back().full;
            line += needs.back().line;
        }
        std::vector<double> widths;
        const long namesAll = std::accumulate(names.begin(), names.end(), 0L);
        const int longestName = count > 0 ? *std::max_element(names.begin(), names.end()) : 0;
        const bool squeezed = namesAll > room && count > 0 && longestName > 2 * room / count && m_grid.isVisible();
        if (squeezed) {
            // Every day stays in view where a name is too long for any week
            // (more than two even shares of the room): the columns whose
            // longest names the room cannot hold give up alike what it lacks
            // (a name breaks between its characters, or is cut with "…" where
            // its row is too low), down to a short course. Names of a common
            // length scroll, as a week too narrow for them does; a grid not
            // yet shown is shared again when it shows, at its real size.
            widths = waterFilled(std::vector<int>(size_t(count), squeezedFloor(m_grid)), names, room);
        }
        for (const Need& n : needs) {
            if (squeezed)
                break;
            if (full <= room) // every text on one line, the rest alike
                widths.push_back(n.full + double(room - full) / count);
            else if (line <= room) // every text on one line, smaller where it must
                widths.push_back(n.line + double(room - line) * (n.full - n.line) / double(full - line));
            else if (least < room) // the room above the least widths where lines would wrap
                widths.push_back(n.least + double(room - least) * (n.line - n.least) / double(line - least));
            else // names whole, their texts too wide for their rows: the grid scrolls (a window gives it height)
                widths.push_back(n.least);
        }
        // Whole pixels that add up to the room, so no part pixel brings a scroll bar.
        double sum = 0;
        int given = 0;
        for (int i = 0; i < count; ++i) {
            sum += widths[size_t(i)];
            const int upTo = int(std::floor(sum + 1e-6));
            m_grid.horizontalHeader()->resizeSection(fixed + i, std::max(1, upTo - given));
            given = upTo;
        }
        m_sharing = false;
    }

    bool m_rowsShared;
    bool m_sharing = false;
};

// The length the sections of one axis need: the fixed ones as they are, the
// others each as long as the longest text among them asks.
template <class Size, class Hint>
int neededLength(int count, int fixed, Size size, Hint hint) {
    int length = 0;
    int largest = 0;
    for (int i = 0; i < count; ++i) {
        if (i < fixed)
            length += size(i);
        else
            largest = std::max(largest, hint(i));
    }
    return length + std::max(0, count - fixed) * largest;
}

} // namespace

namespace {
void setSectionModes(TimetableGrid& grid, GridRows rows, GridCols cols) {
    for (QHeaderView* h : {grid.horizontalHeader(), grid.verticalHeader()}) {
        const bool grows = h == grid.verticalHeader() ? rows == GridRows::GrowToTexts : cols == GridCols::ByTexts;
        const bool own = h == grid.verticalHeader() && rows == GridRows::Own;
        h->setSectionResizeMode(own ? QHeaderView::ResizeToContents : grows ? QHeaderView::Fixed : QHeaderView::Stretch);
        const int fixed = h == grid.horizontalHeader() ? grid.fixedCols() : grid.fixedRows();
        for (int i = 0; i < std::min(fixed, h->count()); ++i)
            h->setSectionResizeMode(i, QHeaderView::Fixed);
    }
}
} // namespace

void FillGridView(TimetableGrid& grid, GridRows rows, GridCols cols) {
    setSectionModes(grid, rows, cols);
    if (cols == GridCols::ByTexts)
        new ColumnsByTexts(grid, false);
    if (rows == GridRows::GrowToTexts)
        new RowsGrowingToTexts({&grid});
}

void FillLevelGridViews(std::initializer_list<TimetableGrid*> grids, GridRows rows, GridCols cols) {
    for (TimetableGrid* g : grids) {
        // Level rows are sized here, never stretched by each grid alone.
        setSectionModes(*g, GridRows::GrowToTexts, cols);
        if (cols == GridCols::ByTexts)
            new ColumnsByTexts(*g, rows == GridRows::Share);
    }
    new RowsGrowingToTexts(grids, rows == GridRows::GrowToTexts);
}

GridSharingHeld::GridSharingHeld(std::initializer_list<TimetableGrid*> grids) : m_grids(grids) { hold(true); }

GridSharingHeld::~GridSharingHeld() { hold(false); }

void GridSharingHeld::hold(bool held) {
    for (TimetableGrid* g : m_grids)
        for (QObject* child : g->children())
            if (auto* following = dynamic_cast<FollowingTexts*>(child))
                following->hold(held);
}

void NarrowHeadingColumn(TimetableGrid& grid) {
    if (grid.cols() >= 1)
        grid.setColumnWidth(0, NarrowHeadingWidth(grid));
}

int NarrowHeadingWidth(const TimetableGrid& grid) {
    const QAbstractItemView& view = grid; // where the size hints are public
    const int twoDigits = grid.fontMetrics().horizontalAdvance(QStringLiteral("20")) + 16;
    return std::max(grid.cols() >= 1 ? view.sizeHintForColumn(0) : 0, twoDigits);
}

int LeastSharingWidth(const TimetableGrid& grid, double largerPoints, double points) {
    int width = 0;
    int larger = 0; // the most one cell drawn larger adds to its column
    for (int c = grid.fixedCols(); c < grid.cols(); ++c) {
        const int least = columnNeed(grid, c, points > 0 ? points : grid.font().pointSizeF()).least;
        width += withEmptyFloor(grid, c, {least, least}).least;
        larger = std::max(larger, columnNeed(grid, c, largerPoints).least - least);
    }
    return width + larger;
}

int LeastGrowingHeight(const TimetableGrid& grid, double largerPoints) {
    const QAbstractItemView& view = grid; // where the size hints are public
    int height = 2 * grid.frameWidth();
    int larger = 0; // the most one cell drawn larger adds to its row
    for (int r = 0; r < grid.rows(); ++r) {
        if (r < grid.fixedRows()) {
            height += grid.rowHeight(r);
            continue;
        }
        const int own = view.sizeHintForRow(r);
        height += own;
        for (int c = grid.fixedCols(); c < grid.cols(); ++c) {
            const QModelIndex index = grid.model()->index(r, c);
            if (grid.textMatrix(r, c).isEmpty() || grid.isColumnHidden(c))
                continue;
            QStyleOptionViewItem option;
            option.initFrom(&grid);
            option.font = grid.font();
            option.font.setPointSizeF(largerPoints);
            option.features |= QStyleOptionViewItem::WrapText;
            option.rect = QRect(0, 0, grid.columnWidth(c), 0);
            larger = std::max(larger, grid.itemDelegateForIndex(index)->sizeHint(option, index).height() - own);
        }
    }
    return height + larger;
}

int LeastGridWidth(const TimetableGrid& grid) {
    int width = 2 * grid.frameWidth();
    for (int c = 0; c < grid.cols(); ++c)
        width += c < grid.fixedCols() ? grid.columnWidth(c) : sharingNeed(grid, c).least;
    return width;
}

QSize GridShortfall(const TimetableGrid& grid) {
    const QAbstractItemView& view = grid; // where the size hints are public
    const int width = neededLength(
        grid.cols(), grid.fixedCols(), [&](int c) { return grid.columnWidth(c); },
        [&](int c) { return view.sizeHintForColumn(c); });
    const int height = neededLength(
        grid.rows(), grid.fixedRows(), [&](int r) { return grid.rowHeight(r); },
        [&](int r) { return view.sizeHintForRow(r); });
    // The view is the grid less its frame; the headings of the view are hidden.
    const int frame = 2 * grid.frameWidth();
    return QSize(std::max(0, width + frame - grid.width()), std::max(0, height + frame - grid.height()));
}

int LongestEntryWidth(const QAbstractItemView& list) {
    return list.sizeHintForColumn(0) + list.verticalScrollBar()->sizeHint().width() + 2 * list.frameWidth();
}

int LongestEntryWidthAmong(const QAbstractItemView& list, const QStringList& among) {
    const QSet<QString> counted(among.begin(), among.end());
    int widest = 0;
    const QAbstractItemModel* model = list.model();
    for (int r = 0; r < model->rowCount(list.rootIndex()); ++r) {
        const QModelIndex index = model->index(r, 0, list.rootIndex());
        if (counted.contains(index.data().toString()))
            widest = std::max(widest, list.sizeHintForIndex(index).width());
    }
    return widest + list.verticalScrollBar()->sizeHint().width() + 2 * list.frameWidth();
}

int LongestEntryWidth(const QAbstractItemView& list, const QStringList& entries) {
    // An entry's text, the style's text margin on both sides and a pixel for a part pixel's rounding.
    const QFontMetricsF metrics(list.font());
    qreal widest = 0;
    for (const QString& entry : entries)
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    const int margin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1) + 1;
    return std::max(LongestEntryWidth(list),
                    int(std::ceil(widest)) + margin + list.verticalScrollBar()->sizeHint().width() + 2 * list.frameWidth());
}

int LongestWordWidth(const QAbstractItemView& list) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QFontMetricsF metrics(list.font());
    qreal line = 0, word = 0;
    for (int r = 0; r < list.model()->rowCount(); ++r) {
        const QString text = list.model()->index(r, 0).data().toString();
        line = std::max(line, metrics.horizontalAdvance(text));
        for (const QString& part : text.split(blanks, Qt::SkipEmptyParts))
            word = std::max(word, metrics.horizontalAdvance(part));
    }
    // What an entry shows besides its text (check box, margins), as the
    // longest entry shows it, and a pixel for a part pixel's rounding.
    return LongestEntryWidth(list) - int(std::floor(line)) + int(std::ceil(word)) + 1;
}

void WidenForLongestEntry(QWidget& window, QAbstractItemView& list, std::initializer_list<QWidget*> around) {
    const int wider = std::max(0, LongestEntryWidth(list) - list.width());
    list.resize(list.width() + wider, list.height());
    for (QWidget* w : around)
        w->resize(w->width() + wider, w->height());
    window.resize(window.width() + wider, window.height());
}

} // namespace orv
