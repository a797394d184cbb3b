#include "platform/GridFill.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <numeric>
#include <vector>

namespace orv {

namespace {

// What the columns after the headings need: each its widest name and its
// longest text on one line, headings included.
struct ColumnNeeds {
    std::vector<int> least;
    std::vector<int> oneLine;
};

ColumnNeeds columnNeeds(const TimetableGrid& grid, const FittingTextDelegate* fitting) {
    const QAbstractItemView& view = grid; // where the size hints are public
    ColumnNeeds needs;
    for (int c = grid.fixedCols(); c < grid.cols(); ++c) {
        int least = 0;
        int oneLine = 0;
        for (int r = 0; r < grid.rows() && fitting; ++r) {
            if (grid.isRowHidden(r) || grid.textMatrix(r, c).isEmpty())
                continue;
            const QModelIndex index = grid.model()->index(r, c);
            least = std::max(least, fitting->namesWidth(view, index));
            oneLine = std::max(oneLine, fitting->oneLineWidth(view, index));
        }
        if (!fitting)
            least = oneLine = view.sizeHintForColumn(c);
        needs.least.push_back(least);
        needs.oneLine.push_back(oneLine);
    }
    return needs;
}

// Widths for columns of `needs` in `room`: all on one line with the rest
// shared alike where that fits; else each its widest name, and the rest
// given by how much more each would take on one line; else the names alone.
std::vector<int> shareByNeeds(const ColumnNeeds& needs, int room) {
    const auto n = int(needs.least.size());
    std::vector<int> widths(needs.least.size());
    const auto total = [](const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); };
    const int oneLine = total(needs.oneLine);
    const int least = total(needs.least);
    for (int i = 0; i < n; ++i) {
        if (oneLine <= room)
            widths[i] = needs.oneLine[i] + (room - oneLine) / n + (i < (room - oneLine) % n ? 1 : 0);
        else if (least < room)
            widths[i] = needs.least[i]
                        + int(qint64(room - least) * (needs.oneLine[i] - needs.least[i]) / std::max(1, oneLine - least));
        else
            widths[i] = needs.least[i];
    }
    return widths;
}

// Keeps each row after the headings at its share of the view's height, or
// at its size hint where that is more, and with columns shared by their
// texts, each column at its share of the width: on every change of the
// view's size or of a column's width, and once the texts have changed.
class CellsSharingTheView : public QObject {
public:
    CellsSharingTheView(TimetableGrid& grid, GridRows rows, GridColumns columns)
        : QObject(&grid), m_grid(grid), m_rows(rows), m_columns(columns) {
        grid.viewport()->installEventFilter(this);
        connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { shareRows(); });
        // A grid filled a text at a time is measured once, when it is full.
        m_textsChanged.setSingleShot(true);
        m_textsChanged.setInterval(0);
        connect(&m_textsChanged, &QTimer::timeout, this, [this] { shareRows(); });
        const auto later = [this] { m_textsChanged.start(); };
        connect(grid.model(), &QAbstractItemModel::dataChanged, this, later);
        connect(grid.model(), &QAbstractItemModel::rowsInserted, this, later);
        connect(grid.model(), &QAbstractItemModel::rowsRemoved, this, later);
        shareRows();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            shareRows();
        return QObject::eventFilter(watched, event);
    }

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
            if (m_columns == GridColumns::ByTexts)
                shareColumns();
            if (m_rows == GridRows::GrowToTexts)
                shareRowsOnce();
            if (!m_again)
                break;
        }
        m_sharing = false;
    }

    void shareRowsOnce() {
        const QAbstractItemView& view = m_grid; // where the size hints are public
        QHeaderView* rows = m_grid.verticalHeader();
        const int fixed = std::min(m_grid.fixedRows(), m_grid.rows());
        const int count = m_grid.rows() - fixed;
        int room = m_grid.viewport()->height();
        for (int r = 0; r < fixed; ++r)
            room -= m_grid.rowHeight(r);
        room = std::max(0, room);
        for (int i = 0; i < count; ++i) {
            const int share = room / count + (i < room % count ? 1 : 0);
            rows->resizeSection(fixed + i, std::max({1, share, view.sizeHintForRow(fixed + i)}));
        }
    }

    void shareColumns() {
        const auto* fitting = dynamic_cast<const FittingTextDelegate*>(m_grid.itemDelegate());
        const int fixed = std::min(m_grid.fixedCols(), m_grid.cols());
        int room = m_grid.viewport()->width();
        for (int c = 0; c < fixed; ++c)
            room -= m_grid.columnWidth(c);
        const std::vector<int> widths = shareByNeeds(columnNeeds(m_grid, fitting), std::max(0, room));
        for (int i = 0; i < int(widths.size()); ++i)
            m_grid.horizontalHeader()->resizeSection(fixed + i, std::max(1, widths[i]));
    }

    TimetableGrid& m_grid;
    GridRows m_rows;
    GridColumns m_columns;
    QTimer m_textsChanged;
    bool m_sharing = false;
    bool m_again = false; // a change of size came while the rows were being shared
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

void FillGridView(TimetableGrid& grid, GridRows rows, GridColumns columns) {
    for (QHeaderView* h : {grid.horizontalHeader(), grid.verticalHeader()}) {
        const bool grows = h == grid.verticalHeader() ? rows == GridRows::GrowToTexts : columns == GridColumns::ByTexts;
        h->setSectionResizeMode(grows ? QHeaderView::Fixed : QHeaderView::Stretch);
        const int fixed = h == grid.horizontalHeader() ? grid.fixedCols() : grid.fixedRows();
        for (int i = 0; i < std::min(fixed, h->count()); ++i)
            h->setSectionResizeMode(i, QHeaderView::Fixed);
    }
    if (rows == GridRows::GrowToTexts || columns == GridColumns::ByTexts)
        new CellsSharingTheView(grid, rows, columns);
}

void NarrowHeadingColumn(TimetableGrid& grid) {
    if (grid.cols() < 1)
        return;
    grid.resizeColumnToContents(0);
    const int twoDigits = grid.fontMetrics().horizontalAdvance(QStringLiteral("20")) + 16;
    grid.setColumnWidth(0, std::max(grid.columnWidth(0), twoDigits));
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

void WidenForLongestEntry(QWidget& window, QAbstractItemView& list, std::initializer_list<QWidget*> around) {
    const int wider = std::max(0, LongestEntryWidth(list) - list.width());
    list.resize(list.width() + wider, list.height());
    for (QWidget* w : around)
        w->resize(w->width() + wider, w->height());
    window.resize(window.width() + wider, window.height());
}

} // namespace orv
