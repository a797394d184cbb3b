#include "platform/GridFill.h"
#include "platform/TimetableGrid.h"
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace orv {

namespace {

// Keeps each row after the headings at its share of the view's height, or
// at its size hint where that is more: on every change of the view's size or
// of a column's width, and once the texts have changed.
class RowsGrowingToTexts : public QObject {
public:
    explicit RowsGrowingToTexts(TimetableGrid& grid) : QObject(&grid), m_grid(grid) {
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

    TimetableGrid& m_grid;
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

void FillGridView(TimetableGrid& grid, GridRows rows) {
    for (QHeaderView* h : {grid.horizontalHeader(), grid.verticalHeader()}) {
        const bool grows = h == grid.verticalHeader() && rows == GridRows::GrowToTexts;
        h->setSectionResizeMode(grows ? QHeaderView::Fixed : QHeaderView::Stretch);
        const int fixed = h == grid.horizontalHeader() ? grid.fixedCols() : grid.fixedRows();
        for (int i = 0; i < std::min(fixed, h->count()); ++i)
            h->setSectionResizeMode(i, QHeaderView::Fixed);
    }
    if (rows == GridRows::GrowToTexts)
        new RowsGrowingToTexts(grid);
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
