#include "platform/GridFill.h"
#include "platform/TimetableGrid.h"
#include <QHeaderView>

namespace orv {

void FillGridView(TimetableGrid& grid) {
    for (QHeaderView* h : {grid.horizontalHeader(), grid.verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Stretch);
        const int fixed = h == grid.horizontalHeader() ? grid.fixedCols() : grid.fixedRows();
        for (int i = 0; i < std::min(fixed, h->count()); ++i)
            h->setSectionResizeMode(i, QHeaderView::Fixed);
    }
}

} // namespace orv
