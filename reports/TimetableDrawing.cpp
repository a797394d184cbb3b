/*
 * Draws one name's timetable into an on-screen grid and its heading label. In the one-row form,
 * period p sits in row p and day d in column d. In the two-row form, the course of period p goes
 * in row 2p − 1 and the other side in row 2p. Lessons come from ReadLessons and are filtered with
 * InShape. Several lessons in one slot are merged with JoinLessonText against what the cell
 * already holds.
 */
#include "reports/TimetableDrawing.h"
#include "core/TextRoutines.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QLabel>

namespace orv {

namespace {
const QColor kLowerRowGrey(0xC0, 0xC0, 0xC0);

// Each period number goes in column 0, on the period's first row: with two rows a period, period 3
// lands in row 5.
void writeHeads(TimetableGrid& grid, const SchoolShape& shape, int rowsPerPeriod) {
    for (int p = 1; p <= shape.periodsPerDay(); ++p)
        grid.setTextMatrix(rowsPerPeriod * (p - 1) + 1, 0, QString::number(p));
    for (int d = 1; d <= shape.days(); ++d)
        grid.setTextMatrix(0, d, WeekdayName(d));
}
} // namespace

void DrawTimetable(TimetableGrid& grid, QLabel& heading, JetDb& db, NameKind kind, const QString& name) {
    grid.clearTexts();
    const QList<LessonRow> rows = ReadLessons(db, kind, name);
    if (rows.isEmpty())
        return;
    const auto shape = SchoolShape::read(db);
    if (!shape)
        return;
    heading.setText(TimetableHeading(shape->xxm, name));
    grid.setRows(shape->periodsPerDay() + 1);
    grid.setCols(shape->days() + 1);
    writeHeads(grid, *shape, 1);
    for (const LessonRow& r : rows)
        if (InShape(r, *shape))
            grid.setTextMatrix(r.period, r.day, JoinLessonText(r.course, grid.textMatrix(r.period, r.day)));
}

void ShapeTwoRowGrid(TimetableGrid& grid, const SchoolShape& shape) {
    const int n = shape.periodsPerDay();
    grid.setRows(2 * n + 1);
    grid.setCols(shape.days() + 1);
    writeHeads(grid, shape, 2);
    // The height is split into rows() + 1 shares: a 2200-twip grid with 11 rows gives 183.33,
    // rounded to 183. Row 0 keeps its height.
    const int rowHeight = roundHalfEven(double(grid.heightTwips()) / (grid.rows() + 1));
    for (int r = 1; r <= 2 * n; ++r)
        grid.setRowHeightTwips(r, rowHeight);
    // The columns share the width plus 400: a 5600-twip grid with 6 columns gives 1000 each.
    // Column 0 keeps its own width.
    const int colWidth = roundHalfEven(double(grid.widthTwips() + 400) / grid.cols());
    for (int d = 1; d <= shape.days(); ++d)
        grid.setColWidthTwips(d, colWidth);
}

void GreyTwoRowGrid(TimetableGrid& grid) {
    // For 2n + 1 rows, rows() / 2 is n, so the greyed rows are 2, 4, … 2n, the lower row of each
    // period.
    for (int c = 1; c < grid.cols(); ++c)
        for (int k = 1; k <= grid.rows() / 2; ++k)
            grid.setCellBackColor(2 * k, c, kLowerRowGrey);
}

void DrawTwoRowTimetable(TimetableGrid& grid, QLabel& heading, JetDb& db, NameKind kind, const QString& name) {
    grid.clearTexts();
    // Unlike DrawTimetable, a name without rows still gets the heading and the shaped, empty grid.
    const QList<LessonRow> rows = ReadLessons(db, kind, name);
    const auto shape = SchoolShape::read(db);
    if (!shape)
        return;
    heading.setText(TimetableHeading(shape->xxm, name));
    ShapeTwoRowGrid(grid, *shape);
    for (const LessonRow& r : rows) {
        if (!InShape(r, *shape))
            continue;
        const int upper = 2 * r.period - 1;
        grid.setTextMatrix(upper, r.day, JoinLessonText(r.course, grid.textMatrix(upper, r.day)));
        grid.setTextMatrix(upper + 1, r.day, JoinLessonText(r.partner, grid.textMatrix(upper + 1, r.day)));
    }
}

} // namespace orv
