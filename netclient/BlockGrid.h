#pragma once
#include "netserver/protocol/Payloads.h"
#include <QString>
#include <QStringList>

namespace orv {
class TimetableGrid;

// The client's timetable grids: row 0 holds the day heads, column 0 the
// period numbers, and period k owns the block of rows 3k-2 (course), 3k-1
// (teacher in a class grid, class in a teacher grid) and 3k (lock flag as the
// server sends it). Only one of a block's first two rows is shown at a time;
// the lock row never is.

// The head of day column `day`: "一" to "十四"; empty for any other number.
QString DayNumeral(int day);

// Margins (twips) the grid's height and width give up before the blocks and
// day columns share out the rest, and the size of the head row and column.
// A grid that `scrollsSideways` widens its days until every name stands
// whole at the least size, beyond its view where it must, the period
// numbers kept in view; the other shows a name its days cannot hold from
// its start. The class grid, where lessons are changed, keeps its week in
// view; the weeks beside it, too narrow at the window's smallest size for
// six days of English courses, scroll.
struct GridMargins {
    int height;
    int width;
    int head;
    bool scrollsSideways;
};
inline constexpr GridMargins ClassGridMargins{700, 750, 600, false};
inline constexpr GridMargins SideGridMargins{400, 500, 300, true};

// Shapes the grid for `periods` blocks and `days` columns and shows the
// course rows. With 0 periods or days the grid keeps only its head row or column.
void SetupBlockGrid(TimetableGrid& grid, int periods, int days, GridMargins margins);

// The least point size a name takes in a cell before it breaks over lines.
inline constexpr double SmallestCoursePoints = 7;

// Shares the grid's present size out: every shown block row gets the height
// less the margin over the periods, none lower than a line at the smallest
// course size (nor than the head, where that is lower); every day column the
// width less the margin over the days, none narrower than the head, and
// wider where a shown text would be cut, as far as the grid has room. A row
// whose name even then needs more lines than its share holds grows to them
// as far as the view still holds every period; a name the room cannot hold
// at the smallest size shows its start, whole in the cell's tool tip. So
// the cells grow with the window, and every period and day stays in view.
void FitBlockGrid(TimetableGrid& grid, int periods, int days, GridMargins margins);

// The least width a day column of `grid` needs for every shown name to stand
// with no word broken, at the least size a name is drawn at; 0 for an empty grid.
int LeastDayWidth(const TimetableGrid& grid);

// Writes timetable cells (course, other side, lock into the three rows of a
// block), period by period and within a period day by day, formatting each
// course cell first; fills as many slots as there are cells, at most the
// week's. `classGrid` gives the course cells the class grid's look (white,
// blue, size 15, upright) and shows a free slot the clerk locked as reserved;
// the other grids only blue and centred.
void FillBlockGrid(TimetableGrid& grid, const QList<net::TimetableCell>& cells, int periods, int days, bool classGrid);

// Gives a class grid's course cell its plain look: white, blue, size 15, upright.
void PlainClassCourseCell(TimetableGrid& grid, int row, int col);

// True while the grid shows the course rows of its blocks.
bool ShowsCourseRows(const TimetableGrid& grid);

// Switches every block between its course row and its second row; the shown
// rows share the grid's present height less the margin, and grow where their
// names need more lines, within the view, as FitBlockGrid's do. With no periods it changes nothing.
void ToggleBlockRows(TimetableGrid& grid, int periods, GridMargins margins);

// Block arithmetic of a grid row: its period and the row of its block's course.
int PeriodOfRow(int row);
int CourseRowOfPeriod(int period);

} // namespace orv
