#include "core/GridSetup.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/TextRoutines.h"
#include "platform/TimetableGrid.h"
#include <QLabel>
#include <cmath>

namespace orv {

namespace {
// Nearest whole twip, a half going to the even neighbour.
int roundHalfEven(double v) { return int(std::nearbyint(v)); }
} // namespace

void SetupTimetableGrid(TimetableGrid& grid, int heightMargin, int widthMargin, QLabel* heading) {
    try {
        JetDb db = Session::db();
        const auto shape = SchoolShape::read(db);
        if (!shape)
            return;
        if (heading)
            heading->setText(shape->xxm);
        const int periods = shape->periodsPerDay();
        const int days = shape->days();
        grid.setRows(1 + periods);
        grid.setCols(days + 1);
        const int rows = grid.rows();
        const int cols = grid.cols();
        for (int p = 1; p <= periods; ++p) {
            grid.setTextMatrix(p, 0, QString::number(p));
            grid.setRowHeightTwips(p, roundHalfEven(double(grid.heightTwips() + heightMargin) / rows));
        }
        for (int d = 1; d <= days; ++d) {
            grid.setTextMatrix(0, d, WeekdayName(d));
            grid.setColWidthTwips(d, roundHalfEven(double(grid.widthTwips() + widthMargin) / cols));
        }
    } catch (const DbError&) {
        // A missing settings row or table leaves the grid as far as it got.
    }
}

} // namespace orv
