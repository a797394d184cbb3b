#pragma once
#include "timetable/TimetableCells.h"

namespace orv {
class TimetableGrid;

// The size a picked lesson is drawn at, larger than the rest of its week.
constexpr double kPickedLessonPoints = 14;

// Draws a week of cells into a timetable grid: its shape with the period
// numbers and weekday names, every cell's text, the judging's back colours,
// the picked lesson in red at kPickedLessonPoints, and a free cell the clerk
// locked as a reserved period.
void PaintTimetableCells(TimetableGrid& grid, const TimetableCells& cells);

// Shows whether (p, d) is a reserved period after its lock changed.
void PaintCellLock(TimetableGrid& grid, const TimetableCells& cells, int p, int d);

} // namespace orv
