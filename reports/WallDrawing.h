#pragma once
#include "core/SchoolShape.h"
#include "platform/workbook/Worksheet.h"
#include "reports/ReportNames.h"
#include "reports/TimetableLessons.h"
#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace orv {
class RuleFacts;
class TimetableGrid;

// The walls of timetables: one small grid per class (teacher), side by side.

// Lets the event loop run between two steps of a wall; false ends the work
// there (the window is closing).
using WallYield = std::function<bool()>;

// One timetable of a wall as drawn, without a widget: a wall of thousands
// draws every timetable but makes grids only for those the clerk sees, and
// its sheet is written from these.
struct WallTimetable {
    int rows = 0, cols = 0;
    QStringList texts; // row by row
    // The cells of lessons a rule refuses, with the rule's colour; the last is the current cell.
    struct Refused {
        int row, col;
        std::optional<QColor> colour;
    };
    QList<Refused> refused;

    QString text(int r, int c) const { return r < rows && c < cols ? texts.value(r * cols + c) : QString(); }
    void setText(int r, int c, const QString& text) { texts[r * cols + c] = text; }
    // Gives the timetable `rows` × `cols` cells, keeping the texts of the cells that stay.
    void reshape(int rows, int cols);
    // What a grid shows, and the grid showing it.
    static WallTimetable of(const TimetableGrid& grid);
    void showIn(TimetableGrid& grid) const;
};

// Gives the wall's first timetable the school's shape and heads.
void ShapeFirstWallGrid(WallTimetable& timetable, const SchoolShape& shape);
void ShapeFirstWallGrid(TimetableGrid& grid, const SchoolShape& shape);

// Draws one timetable into a grid of the wall, in the school's shape. A name
// without rows leaves the grid with its shape only. Each row adds its text in
// front of what the cell shows: a class wall the course, a teacher wall a
// blank, the class and the course (nothing for a free slot). On a class wall
// every row is tested with the rule check at its own slot and a refused
// lesson takes the colour of the refusing rule; `rules` answers the check (a
// snapshot taken for the whole wall; nullptr asks the database at each row).
// Lessons outside the week are skipped. Yields before each row; false when
// the yield ended it.
bool DrawTimetableGrid(WallTimetable& timetable, JetDb& db, NameKind kind, const QString& name,
                       const SchoolShape& shape, const WallYield& yield, RuleFacts* rules = nullptr);
// The same from the name's rows as read (ReadLessons).
bool DrawTimetableGrid(WallTimetable& timetable, const QList<LessonRow>& rows, JetDb& db, NameKind kind,
                       const QString& name, const SchoolShape& shape, const WallYield& yield,
                       RuleFacts* rules = nullptr);
bool DrawTimetableGrid(TimetableGrid& grid, JetDb& db, NameKind kind, const QString& name, const SchoolShape& shape,
                       const WallYield& yield, RuleFacts* rules = nullptr);

// The back colour of a lesson refused by the rule of kind `cbcolor`: green for
// a time ban, red for a same-day exclusion, blue for a daily limit.
std::optional<QColor> RuleColour(const QString& cbcolor);

// No text of a wall's sheet prints smaller than this, in points on paper.
inline constexpr double kWallPrintPoints = 9;

// Sheet "kb": every grid as a block one under the other. Block i starts at
// row i·(R + 2) + 1 (R = rows of the first grid): the title (school name,
// the grid's name, "课程表") merged over the block's columns in 黑体 16, then
// the grid row by row with its corner cell left empty, then an empty row;
// thin lines between all its rows and between its columns and on its right.
// Every written cell is centred. The sheet is laid out for paper: every
// lesson on one line where the page allows it at kWallPrintPoints, the page
// sideways when that takes it, and a page break before any block that would
// not fit whole on its page. Yields after each cell; nothing when the
// yield ended it, else the area written. From the timetables, or from grids.
std::optional<CellRange> FillWallSheetWith(Worksheet& sheet, const QString& schoolName,
                                           const QList<WallTimetable>& timetables, const WallYield& yield,
                                           const std::function<void(int i)>& blockStarted = {});
std::optional<CellRange> FillWallSheet(Worksheet& sheet, const QString& schoolName,
                                       const QList<const TimetableGrid*>& grids, const WallYield& yield,
                                       const std::function<void(int i)>& blockStarted = {});

} // namespace orv
