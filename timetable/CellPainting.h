#pragma once
#include "timetable/TimetableCells.h"

namespace orv {
class TimetableGrid;

// Draws a week of cells into a timetable grid: its shape with the period
// numbers and weekday names, every cell's text, the judging's back colours,
// and the picked lesson in red at 14 points.
void PaintTimetableCells(TimetableGrid& grid, const TimetableCells& cells);

} // namespace orv
