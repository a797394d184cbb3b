/*
 * Turns one class's lessons into a grid of counts per course and per day or period, then paints
 * and sizes that grid. ReadDistribution queries the grade's course list and the class's grouped
 * lesson counts and passes both to BuildDistribution, which places each count through columnOf.
 * PaintDistribution draws a finished model. FitDistributionGrid keeps the grid's height tied to
 * its heading row while columns are resized.
 */
#include "adjust/LessonDistribution.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/FittingText.h"
#include "platform/GridFill.h"
#include "platform/TextCompare.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QHeaderView>
#include <algorithm>

namespace orv {

// Columns count from 1 so that 0 can mean no match; with courses A and B, the text " B " gives 2,
// since both sides are trimmed before sameText.
int LessonDistribution::columnOf(const QString& course) const {
    const QString wanted = course.trimmed();
    for (int c = 0; c < courses.size(); ++c)
        if (sameText(courses.at(c).trimmed(), wanted)) // as the class's week groups its courses
            return c + 1;
    return 0;
}

LessonDistribution BuildDistribution(const QStringList& courses, const std::vector<CourseCount>& counts, int rows) {
    LessonDistribution m;
    m.courses = courses;
    // A negative row count becomes an empty model; each row starts with one zero per course, so a
    // course without lessons reads 0.
    m.rows = std::max(0, rows);
    m.count.assign(size_t(m.rows), std::vector<int>(size_t(courses.size()), 0));
    for (const CourseCount& cc : counts) {
        const int c = m.columnOf(cc.course);
        // With 5 rows, a count at 0 or at 6 is dropped; two counts that trim to the same course
        // land in one cell and the later one wins.
        if (c == 0 || cc.course == SlotMarkers::kBlankCourse || cc.at < 1 || cc.at > m.rows)
            continue;
        m.count[size_t(cc.at - 1)][size_t(c - 1)] = cc.count;
    }
    return m;
}

LessonDistribution ReadDistribution(JetDb& db, const QString& cls, DistributionAxis axis, int rows, bool descending) {
    const QStringList courses =
        db.query(QStringLiteral("select kcm from kcgl where njm=? order by kss %1, kcm, rowid")
                     .arg(descending ? QStringLiteral("desc") : QString()),
                 {GradeOfClass(cls)})
            .columnTexts();
    const QString column = axis == DistributionAxis::Day ? QStringLiteral("xq") : QStringLiteral("jc");
    // Grouping by the chosen column and the course gives one row per slot and course, read back by
    // position as count, slot, course.
    const Recordset rs = db.query(
        QStringLiteral("select count(*), %1, kcm from bjkb where bjm=? group by %1, kcm").arg(column), {cls});
    std::vector<CourseCount> counts;
    for (const QVariantList& r : rs.rows())
        counts.push_back({r.value(2).toString(), r.value(1).toInt(), r.value(0).toInt()});
    return BuildDistribution(courses, counts, rows);
}

void PaintDistribution(TimetableGrid& grid, const LessonDistribution& model, DistributionAxis axis, int columnTwips) {
    const QString mark = axis == DistributionAxis::Day ? QStringLiteral("★") : QStringLiteral("●");
    grid.clearTexts();
    grid.resetCellColors();
    grid.setRows(model.rows + 1);
    grid.setCols(int(model.courses.size()) + 1);
    for (int r = 1; r <= model.rows; ++r)
        grid.setTextMatrix(r, 0, axis == DistributionAxis::Day ? WeekdayName(r) : QString::number(r));
    for (int c = 1; c <= model.courses.size(); ++c) {
        grid.setTextMatrix(0, c, model.courses.at(c - 1));
        grid.setColWidthTwips(c, columnTwips);
    }
    for (int r = 1; r <= model.rows; ++r)
        for (int c = 1; c <= model.courses.size(); ++c) {
            // Cells without lessons keep the blank text and colours the clear and reset above left
            // them.
            if (model.at(r, c) < 1)
                continue;
            grid.setTextMatrix(r, c, mark.repeated(model.at(r, c)));
            grid.setCellForeColor(r, c, colorFromRgbLong(255));
            // A yellow background marks a course held two or more times on one day or in one
            // period, which is what the day balancing works against.
            if (model.repeated(r, c))
                grid.setCellBackColor(r, c, rgbLong(255, 255, 0));
        }
    // A long course name or many marks widen their column: nothing is cut.
    grid.widenColumnsToTexts();
}

void FitDistributionGrid(TimetableGrid& grid) {
    auto* fitting = new FittingTextDelegate({}, kReadablePoints, &grid);
    grid.setItemDelegate(fitting);
    // One line is the font's height plus 2 pixels, and every row starts at that height.
    const int line = grid.fontMetrics().height() + 2;
    for (int r = 0; r < grid.rows(); ++r)
        grid.setRowHeight(r, line);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lambda holds the grid by reference and the delegate by pointer; the delegate is parented
    // to the grid, and the connection below uses the grid as context.
    const auto fitHeight = [&grid, fitting, line] {
        // The heading row takes a second line where a course's name needs it.
        int heading = line;
        for (int c = grid.fixedCols(); c < grid.cols(); ++c)
            heading = std::max(heading, fitting->heightAt(grid, grid.model()->index(0, c), grid.columnWidth(c)));
        grid.setRowHeight(0, heading);
        // With 6 rows, a line of 20 and a heading of 36, the height is 36 + 5 × 20 plus both frame
        // edges.
        grid.setFixedHeight(heading + (grid.rows() - 1) * line + 2 * grid.frameWidth());
    };
    fitHeight();
    // The height is worked out again on each column resize, because a narrower column can wrap a
    // course name into a taller heading.
    QObject::connect(grid.horizontalHeader(), &QHeaderView::sectionResized, &grid, fitHeight);
    FillGridView(grid, GridRows::Share, GridCols::ByTexts);
}

} // namespace orv
