#pragma once
#include "timetable/TimetableCells.h"

namespace orv {
class TimetableGrid;

// The size a picked lesson is drawn at, larger than the rest of its week.
constexpr double kPickedLessonPoints = 14;

// Draws a week of cells into a timetable grid: its shape with the period
// numbers and weekday names, every cell's text, the judging's back colours,
// and the picked lesson in red at kPickedLessonPoints.
void PaintTimetableCells(TimetableGrid& grid, const TimetableCells& cells);

} // namespace orv
