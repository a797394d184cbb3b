#pragma once

namespace orv {
class TimetableGrid;

// The rows and columns after the grid's fixed headings share its whole view,
// however many there are and however large the grid grows: nothing to scroll.
// The headings keep the size they have.
void FillGridView(TimetableGrid& grid);

} // namespace orv
