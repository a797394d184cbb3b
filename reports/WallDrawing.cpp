#include "reports/WallDrawing.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/TimetableGrid.h"
#include "reports/TimetableDrawing.h"
#include "reports/TimetableLessons.h"
#include "scheduling/RuleCheck.h"
#include <QRegularExpression>
#include <cmath>

namespace orv {

namespace {
int nearestTwip(double v) { return int(std::nearbyint(v)); }

void writeHeads(TimetableGrid& grid, const SchoolShape& shape) {
    for (int p = 1; p <= shape.periodsPerDay(); ++p)
        grid.setTextMatrix(p, 0, QString::number(p));
    for (int d = 1; d <= shape.days(); ++d)
        grid.setTextMatrix(0, d, WeekdayName(d));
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
} // namespace

WallGridSize WallGridSize::ofWindow(int windowWidth, int windowHeight) {
    return {nearestTwip((windowWidth - 400) / 3.0), nearestTwip((windowHeight - 400) / 3.0)};
}

void ShapeFirstWallGrid(TimetableGrid& grid, const SchoolShape& shape, const WallGridSize& size) {
    const int periods = shape.periodsPerDay();
    const int days = shape.days();
    grid.setRows(periods + 1);
    grid.setCols(days + 1);
    grid.setSizeTwips(size.width, size.height);
    grid.setColWidthTwips(0, nearestTwip(double(size.width) / (days + 1)));
    grid.setRowHeightTwips(0, nearestTwip(double(size.height + 80) / (periods + 1)));
    for (int p = 1; p <= periods; ++p)
        grid.setRowHeightTwips(p, nearestTwip(double(size.height) / (periods + 1) - 16));
    for (int d = 1; d <= days; ++d)
        grid.setColWidthTwips(d, nearestTwip(double(size.width) / (days + 1) - 19));
    writeHeads(grid, shape);
}

QString ShortClassNames(const QString& text) {
    static const QRegularExpression numberThenClass(QStringLiteral("([)）])班"));
    QString s = text;
    return s.replace(numberThenClass, QStringLiteral("\\1"));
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

bool DrawTimetableGrid(TimetableGrid& grid, const TimetableGrid& first, JetDb& db, NameKind kind,
                       const QString& name, const SchoolShape& shape, const WallYield& yield,
                       RuleFacts* rules) {
    const QList<LessonRow> rows = ReadLessons(db, kind, name);
    grid.setRows(shape.periodsPerDay() + 1);
    grid.setCols(shape.days() + 1);
    grid.setColumnWidth(0, first.columnWidth(0));
    grid.setRowHeight(0, first.rowHeight(0));
    if (rows.isEmpty())
        return true;
    for (int p = 1; p < grid.rows(); ++p)
        grid.setRowHeight(p, first.rowHeight(p));
    for (int d = 1; d < grid.cols(); ++d)
        grid.setColumnWidth(d, first.columnWidth(d));
    writeHeads(grid, shape);
    for (const LessonRow& r : rows) {
        if (!yield())
            return false;
        if (!InShape(r, shape))
            continue; // no cell of the grid holds it
        const QString present = grid.textMatrix(r.period, r.day);
        if (kind == NameKind::Teacher) {
            const QString added = r.free ? QString() : r.partner + r.course;
            grid.setTextMatrix(r.period, r.day, JoinLessonText(added, present));
            continue;
        }
        grid.setTextMatrix(r.period, r.day, JoinLessonText(r.course, present));
        // At its own slot, so the lesson is not counted twice against a daily limit.
        const QString teacher = r.free ? SlotMarkers::kFree : r.partner;
        const SlotRef own{r.day, r.period};
        if (rules ? !checktj(*rules, r.day, r.period, name, teacher, r.course, own)
                  : !checktj(db, r.day, r.period, name, teacher, r.course, own)) {
            grid.setCell(r.period, r.day);
            if (const auto colour = RuleColour(cbcolor))
                grid.setCellBackColor(r.period, r.day, *colour);
        }
    }
    grid.setTextMatrix(0, 0, name);
    return true;
}

std::optional<CellRange> FillWallSheet(Worksheet& sheet, const QString& schoolName,
                                       const QList<const TimetableGrid*>& grids, const WallYield& yield,
                                       const std::function<void(int i)>& blockStarted) {
    sheet.clear(sheet.usedRange());
    if (grids.isEmpty())
        return CellRange::cell(1, 1);
    const int rows = grids.first()->rows();
    const int cols = grids.first()->cols();
    for (int i = 0; i < grids.size(); ++i) {
        if (blockStarted)
            blockStarted(i);
        const TimetableGrid& g = *grids[i];
        const int b = i * (rows + 2);
        sheet.setValue(b + 1, 1, TimetableHeading(schoolName, g.textMatrix(0, 0)));
        sheet.merge(CellRange(b + 1, 1, b + 1, cols));
        sheet.setFont(CellRange::cell(b + 1, 1), QStringLiteral("黑体"), 16);
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                // The corner holds the grid's name, which the title already shows.
                if (r > 0 || c > 0) {
                    const QString text = r < g.rows() && c < g.cols() ? g.textMatrix(r, c) : QString();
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
    return area;
}

} // namespace orv
