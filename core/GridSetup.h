#pragma once
class QLabel;

namespace orv {
class TimetableGrid;

// Gives a timetable grid the school's shape from the first row of `xxxx`:
// rows = periods + 1, cols = days + 1, period numbers in column 0, weekday
// names in row 0; heights and widths share out the grid's size plus the
// window's margins (twips). Row 0's height and column 0's width stay as they
// are. Fails silently, leaving the grid as far as it got. `heading`, when
// given, gets the school name.
void SetupTimetableGrid(TimetableGrid& grid, int heightMargin, int widthMargin, QLabel* heading = nullptr);

} // namespace orv
