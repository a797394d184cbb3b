#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <vector>

namespace orv {
class TimetableGrid;

// How the lessons of one class spread over the days (or the periods) of the
// week: one column per course of its grade, one row per day (period), a
// count of lessons per cell. Drawn under the adjustment windows' timetables.
enum class DistributionAxis { Day, Period };

struct CourseCount {
    QString course;
    int at = 0;    // day or period
    int count = 0;
};

struct LessonDistribution {
    QStringList courses;                 // column 1.. in order
    int rows = 0;                        // days or periods (row 1..rows)
    std::vector<std::vector<int>> count; // [row - 1][column - 1]

    int at(int row, int column) const { return count[size_t(row - 1)][size_t(column - 1)]; }
    // Two lessons or more in one cell.
    bool repeated(int row, int column) const { return at(row, column) >= 2; }
    // The first column whose course equals the course, blanks trimmed; 0 for none.
    int columnOf(const QString& course) const;
};

// The pure model: courses in their order and the counts of the class's rows.
// A free cell's blank course, a course outside the list and a day or period
// beyond the rows show nowhere.
LessonDistribution BuildDistribution(const QStringList& courses, const std::vector<CourseCount>& counts, int rows);

// Reads the grade's courses of `kcgl` (by weekly lessons, descending or
// ascending, then by name) and the class's `bjkb` lessons per day or period.
LessonDistribution ReadDistribution(JetDb& db, const QString& cls, DistributionAxis axis, int rows, bool descending);

// Paints a model: weekday names (days) or numbers (periods) in column 0, the
// courses in row 0, each column `columnTwips` wide or as wide as its texts
// need, the mark repeated per lesson in red, cells of two marks or more
// yellow.
void PaintDistribution(TimetableGrid& grid, const LessonDistribution& model, DistributionAxis axis, int columnTwips);

// Shapes a distribution grid, its rows set, to show them all whole in the
// least height: the heading row and each row one line of the grid's font,
// the grid exactly that tall; the courses share its width by their names,
// which shrink to the readable size before a column scrolls out of view.
void FitDistributionGrid(TimetableGrid& grid);

} // namespace orv
