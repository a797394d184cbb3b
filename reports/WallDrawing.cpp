#include "reports/WallDrawing.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/NameBreaks.h"
#include "platform/TimetableGrid.h"
#include "platform/workbook/SheetPainter.h"
#include "reports/TimetableDrawing.h"
#include "reports/TimetableLessons.h"
#include "scheduling/RuleCheck.h"
#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// A teacher's lesson, its class and course, in front of what its cell shows,
// a blank where a course of another script meets a class. The sheet gets the cell's text
// as shown, with no mark in it: a clerk searches and copies the file's cells;
// the print finds where a lesson may break (NameBreaks).
void addTeacherLesson(WallTimetable& t, const LessonRow& r) {
    const QString lesson = r.free ? QString() : namesSideBySide({r.partner, r.course});
    const QString present = t.text(r.period, r.day);
    t.setText(r.period, r.day, JoinLessonText(namesSideBySide({lesson, present.trimmed()}), QString()));
}

void writeHeads(WallTimetable& t, const SchoolShape& shape) {
    for (int p = 1; p <= shape.periodsPerDay(); ++p)
        t.setText(p, 0, QString::number(p));
    for (int d = 1; d <= shape.days(); ++d)
        t.setText(0, d, WeekdayName(d));
}

// Thin lines of one block: between all rows from the title to the empty row,
// between the grid's columns and along its right edge.
void lineBlock(Worksheet& sheet, int b, int rows, int cols) {
    const QString thin = QStringLiteral("thin");
    for (int r = b + 2; r <= b + rows + 2; ++r) {
        sheet.setEdge(CellRange(r, 1, r, cols), Worksheet::Edge::Top, thin);
        sheet.setEdge(CellRange(r - 1, 1, r - 1, cols), Worksheet::Edge::Bottom, thin);
    }
    const CellRange grid(b + 2, 1, b + rows + 1, cols);
    sheet.setInsideLines(grid, thin);
    sheet.setEdge(grid, Worksheet::Edge::Right, thin);
}
// Lays the blocks out for paper: the day columns alike, as wide as nineteen
// lessons in twenty need to show on one line, so no usual name breaks (a rare
// longer one wraps in its cell, its row growing); the page turned sideways
// when the table would otherwise print below kWallPrintPoints, and the day
// columns narrowed to that bound when even that is too narrow; a page break
// wherever the next block would not fit whole under the last.
void fitWallPrint(Worksheet& sheet, int rows, int cols, int blocks) {
    const int lastRow = blocks * (rows + 2);
    QList<double> widths;
    for (int r = 1; r <= lastRow; ++r)
        for (int c = 2; c <= cols; ++c)
            if (const Cell* cell = sheet.cell(r, c); cell && !cell->text().isEmpty() && !sheet.mergeAt(r, c))
                widths << SheetPainter::widthToHold(cell->style, cell->text());
    std::sort(widths.begin(), widths.end());
    const double usual = widths.isEmpty() ? 0 : widths[(widths.size() - 1) * 19 / 20];
    for (int c = 2; c <= cols; ++c)
        sheet.setColumnWidth(c, std::max(sheet.columnWidth(c), usual));
    sheet.setWrap(CellRange(1, 2, lastRow, cols), true);
    const double least = kWallPrintPoints / 11; // the cells print at the sheet's 11 points
    auto tableWidth = [&] {
        double points = 0;
        for (int c = 1; c <= cols; ++c)
            points += SheetPainter::columnPoints(sheet.columnWidth(c));
        return points;
    };
    auto paperWidth = [&] { return SheetPainter(sheet).pageLayout().paintRect(QPageLayout::Point).width(); };
    PageSetup page = sheet.pageSetup();
    page.fitToPage = true;
    page.fitWidth = 1;
    page.fitHeight = 0;
    page.orientation = PageSetup::Orientation::Portrait;
    sheet.setPageSetup(page);
    if (tableWidth() * least > paperWidth()) {
        page.orientation = PageSetup::Orientation::Landscape;
        sheet.setPageSetup(page);
    }
    if (const double room = paperWidth() / least; tableWidth() > room) {
        const double perDay = (room - SheetPainter::columnPoints(sheet.columnWidth(1))) / (cols - 1);
        const double width = std::floor((perDay / 0.75 - 5) / 7);
        for (int c = 2; c <= cols; ++c)
            sheet.setColumnWidth(c, std::min(sheet.columnWidth(c), width));
    }
    QVector<SheetPainter::Band> blockRows;
    for (int i = 0; i < blocks; ++i)
        blockRows.append({i * (rows + 2) + 1, (i + 1) * (rows + 2)});
    page.rowBreaks = SheetPainter(sheet, CellRange(1, 1, lastRow, cols)).breaksKeeping(blockRows);
    sheet.setPageSetup(page);
}
} // namespace

void WallTimetable::reshape(int newRows, int newCols) {
    if (newRows == rows && newCols == cols)
        return;
    QStringList reshaped;
    reshaped.reserve(newRows * newCols);
    for (int r = 0; r < newRows; ++r)
        for (int c = 0; c < newCols; ++c)
            reshaped << (r < rows && c < cols ? text(r, c) : QString());
    texts = reshaped;
    rows = newRows;
    cols = newCols;
}

WallTimetable WallTimetable::of(const TimetableGrid& grid) {
    WallTimetable t;
    t.reshape(grid.rows(), grid.cols());
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c)
            t.setText(r, c, grid.textMatrix(r, c));
    return t;
}

void WallTimetable::showIn(TimetableGrid& grid) const {
    grid.setRows(rows);
    grid.setCols(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (const QString t = text(r, c); !t.isEmpty() || !grid.textMatrix(r, c).isEmpty())
                grid.setTextMatrix(r, c, t);
    for (const Refused& cell : refused) {
        grid.setCell(cell.row, cell.col);
        if (cell.colour)
            grid.setCellBackColor(cell.row, cell.col, *cell.colour);
    }
}

void ShapeFirstWallGrid(WallTimetable& timetable, const SchoolShape& shape) {
    timetable.reshape(shape.periodsPerDay() + 1, shape.days() + 1);
    writeHeads(timetable, shape);
}

void ShapeFirstWallGrid(TimetableGrid& grid, const SchoolShape& shape) {
    WallTimetable t = WallTimetable::of(grid);
    ShapeFirstWallGrid(t, shape);
    t.showIn(grid);
}

std::optional<QColor> RuleColour(const QString& cbcolor) {
    if (cbcolor == QLatin1String("tj"))
        return QColor(0, 255, 0);
    if (cbcolor == QLatin1String("hc"))
        return QColor(255, 0, 0);
    if (cbcolor == QLatin1String("js"))
        return QColor(0, 0, 255);
    return std::nullopt;
}

bool DrawTimetableGrid(WallTimetable& grid, JetDb& db, NameKind kind, const QString& name, const SchoolShape& shape,
                       const WallYield& yield, RuleFacts* rules) {
    return DrawTimetableGrid(grid, ReadLessons(db, kind, name), db, kind, name, shape, yield, rules);
}

bool DrawTimetableGrid(WallTimetable& grid, const QList<LessonRow>& rows, JetDb& db, NameKind kind,
                       const QString& name, const SchoolShape& shape, const WallYield& yield, RuleFacts* rules) {
    grid.reshape(shape.periodsPerDay() + 1, shape.days() + 1);
    if (rows.isEmpty())
        return true;
    writeHeads(grid, shape);
    for (const LessonRow& r : rows) {
        if (!yield())
            return false;
        if (!InShape(r, shape))
            continue; // no cell of the grid holds it
        if (kind == NameKind::Teacher) {
            addTeacherLesson(grid, r);
            continue;
        }
        grid.setText(r.period, r.day, JoinLessonText(r.course, grid.text(r.period, r.day)));
        // At its own slot, so the lesson is not counted twice against a daily limit.
        const QString teacher = r.free ? SlotMarkers::kFree : r.partner;
        const SlotRef own{r.day, r.period};
        if (rules ? !checktj(*rules, r.day, r.period, name, teacher, r.course, own)
                  : !checktj(db, r.day, r.period, name, teacher, r.course, own))
            grid.refused.append({r.period, r.day, RuleColour(cbcolor)});
    }
    grid.setText(0, 0, name);
    return true;
}

bool DrawTimetableGrid(TimetableGrid& grid, JetDb& db, NameKind kind, const QString& name, const SchoolShape& shape,
                       const WallYield& yield, RuleFacts* rules) {
    WallTimetable t = WallTimetable::of(grid);
    const bool drawn = DrawTimetableGrid(t, db, kind, name, shape, yield, rules);
    t.showIn(grid);
    return drawn;
}

std::optional<CellRange> FillWallSheet(Worksheet& sheet, const QString& schoolName,
                                       const QList<const TimetableGrid*>& grids, const WallYield& yield,
                                       const std::function<void(int i)>& blockStarted) {
    QList<WallTimetable> timetables;
    for (const TimetableGrid* g : grids)
        timetables << WallTimetable::of(*g);
    return FillWallSheetWith(sheet, schoolName, timetables, yield, blockStarted);
}

std::optional<CellRange> FillWallSheetWith(Worksheet& sheet, const QString& schoolName,
                                           const QList<WallTimetable>& grids, const WallYield& yield,
                                           const std::function<void(int i)>& blockStarted) {
    sheet.clear(sheet.usedRange());
    if (grids.isEmpty())
        return CellRange::cell(1, 1);
    const int rows = grids.first().rows;
    const int cols = grids.first().cols;
    for (int i = 0; i < grids.size(); ++i) {
        if (blockStarted)
            blockStarted(i);
        const WallTimetable& g = grids[i];
        const int b = i * (rows + 2);
        sheet.setValue(b + 1, 1, TimetableHeading(schoolName, g.text(0, 0)));
        sheet.merge(CellRange(b + 1, 1, b + 1, cols));
        sheet.setFont(CellRange::cell(b + 1, 1), QStringLiteral("黑体"), 16);
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                // The corner holds the grid's name, which the title already shows.
                if (r > 0 || c > 0) {
                    const QString text = g.text(r, c);
                    // A period number goes in as the number it is.
                    if (!text.isEmpty())
                        sheet.setValue(b + 2 + r, c + 1, c == 0 ? QVariant(text.toInt()) : QVariant(text));
                }
                if (!yield())
                    return std::nullopt;
            }
        lineBlock(sheet, b, rows, cols);
    }
    const CellRange area(1, 1, int(grids.size()) * (rows + 2), cols);
    sheet.setAlignment(area, QStringLiteral("center"), QStringLiteral("center"));
    fitWallPrint(sheet, rows, cols, int(grids.size()));
    return area;
}

} // namespace orv
