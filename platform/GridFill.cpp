#include "platform/GridFill.h"
#include "platform/TimetableGrid.h"
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace orv {

void FillGridView(TimetableGrid& grid) {
    for (QHeaderView* h : {grid.horizontalHeader(), grid.verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Stretch);
        const int fixed = h == grid.horizontalHeader() ? grid.fixedCols() : grid.fixedRows();
        for (int i = 0; i < std::min(fixed, h->count()); ++i)
            h->setSectionResizeMode(i, QHeaderView::Fixed);
    }
}

namespace {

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

void WidenForLongestEntry(QWidget& window, QAbstractItemView& list, std::initializer_list<QWidget*> around) {
    const int needed = list.sizeHintForColumn(0) + list.verticalScrollBar()->sizeHint().width() + 2 * list.frameWidth();
    const int wider = std::max(0, needed - list.width());
    list.resize(list.width() + wider, list.height());
    for (QWidget* w : around)
        w->resize(w->width() + wider, w->height());
    window.resize(window.width() + wider, window.height());
}

} // namespace orv
