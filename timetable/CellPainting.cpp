#include "timetable/CellPainting.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"

namespace orv {

namespace {
// A free cell the clerk locked is a reserved period, before any pick and after.
bool reservedPeriod(const TimetableCell& c) { return c.hasRow && c.teacher == SlotMarkers::kFree && c.lock == 10; }
} // namespace

void PaintTimetableCells(TimetableGrid& grid, const TimetableCells& cells) {
    grid.clearTexts();
    grid.resetCellColors();
    grid.setRows(cells.periods() + 1);
    grid.setCols(cells.days() + 1);
    for (int p = 1; p <= cells.periods(); ++p)
        grid.setTextMatrix(p, 0, QString::number(p));
    for (int d = 1; d <= cells.days(); ++d)
        grid.setTextMatrix(0, d, WeekdayName(d));
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d) {
            const TimetableCell& c = cells.at(p, d);
            grid.setTextMatrix(p, d, c.text);
            grid.setCellReserved(p, d, reservedPeriod(c));
            if (c.colour)
                grid.setCellBackColor(p, d, *c.colour);
            // The grid's cells outlive the class shown: the pick's large font is undone elsewhere.
            grid.setCellFontSize(p, d, c.swapState == 3 ? kPickedLessonPoints : grid.font().pointSizeF());
            if (c.swapState == 3)
                grid.setCellForeColor(p, d, colorFromRgbLong(255));
        }
}

void PaintCellLock(TimetableGrid& grid, const TimetableCells& cells, int p, int d) {
    if (cells.contains(p, d))
        grid.setCellReserved(p, d, reservedPeriod(cells.at(p, d)));
}

} // namespace orv
