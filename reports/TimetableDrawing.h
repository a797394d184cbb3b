#pragma once
#include "reports/TimetableLessons.h"

class QLabel;

namespace orv {
class TimetableGrid;

// One-row timetable (class or teacher timetable window): clears the grid's
// texts; a name without rows leaves it empty, heads included, and the
// heading as it was; otherwise the heading, the heads and in cell (period,
// day) the courses of the slot, joined (JoinLessonText). Lessons outside the
// school's week are not drawn. Row heights and column widths stay.
void DrawTimetable(TimetableGrid& grid, QLabel& heading, JetDb& db, NameKind kind, const QString& name);

// The two-row grid: 2n + 1 rows and days + 1 columns, period p's number in
// row 2p - 1, the day names in row 0, and the sizes shared out of the grid's
// own (columns with a margin of 400 twips).
void ShapeTwoRowGrid(TimetableGrid& grid, const SchoolShape& shape);
// Greys the lower row of every period (columns 1 to the last).
void GreyTwoRowGrid(TimetableGrid& grid);

// Two-row timetable (class-teacher and teacher-class tables): clears the
// texts (colours stay), shapes the grid again and draws, for every lesson in
// the week, its course into row 2·jc − 1 and its other side (teacher or
// class; nothing for a free slot) into row 2·jc, each joined.
void DrawTwoRowTimetable(TimetableGrid& grid, QLabel& heading, JetDb& db, NameKind kind, const QString& name);

} // namespace orv
