#include "netclient/BlockGrid.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

namespace orv {

namespace {
const QColor Blue(0, 0, 255);

void hideRow(TimetableGrid& grid, int row) {
    if (row < grid.rows())
        grid.setRowHidden(row, true);
}

void showRow(TimetableGrid& grid, int row, int twips) {
    if (row >= grid.rows())
        return;
    grid.setRowHidden(row, false);
    grid.setRowHeightTwips(row, twips);
}

// Height of one shown block row: the grid's height less the margin, shared by the periods.
int blockHeight(const TimetableGrid& grid, int periods, int margin) {
    return roundHalfEven(double(grid.heightTwips() - margin) / periods);
}
// Where the day columns cut a shown text at its smallest size, they widen
// into the room the grid leaves beside them, no further.
void widenForShownTexts(TimetableGrid& grid, int days) {
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(grid.itemDelegate());
    if (!fitting)
        return;
    const int width = grid.columnWidth(1);
    int need = width;
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 1; c <= days && !grid.isRowHidden(r); ++c) {
            const QModelIndex index = grid.model()->index(r, c);
            const QString text = grid.textMatrix(r, c);
            if (!text.isEmpty() && fitting->fittedIn(grid, index, {width, grid.rowHeight(r)}).text != text)
                need = std::max(need, fitting->oneLineWidth(grid, index));
        }
    // The room is the view's without scroll bars, less a vertical one only where
    // the rows need it: scroll bars left from a larger size would otherwise
    // keep each other shown and the days narrowed.
    const QSize view = grid.maximumViewportSize();
    const bool rowsScroll = grid.verticalHeader()->length() > view.height();
    const int bar = rowsScroll ? grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) : 0;
    const int room = (view.width() - bar - grid.columnWidth(0)) / days;
    if (std::min(need, room) > width)
        for (int j = 1; j <= days; ++j)
            grid.setColumnWidth(j, std::min(need, room));
}
} // namespace

QString DayNumeral(int day) {
    static const QStringList names = {"一", "二", "三", "四", "五", "六", "七",
                                      "八", "九", "十", "十一", "十二", "十三", "十四"};
    return day >= 1 && day <= names.size() ? names[day - 1] : QString();
}

int PeriodOfRow(int row) { return (row + 2) / 3; }
int CourseRowOfPeriod(int period) { return 3 * period - 2; }

void SetupBlockGrid(TimetableGrid& grid, int periods, int days, GridMargins margins) {
    periods = std::max(0, periods);
    days = std::max(0, days);
    grid.setRows(3 * periods + 1);
    grid.setCols(days + 1);
    for (int k = 1; k <= periods; ++k) {
        const int course = CourseRowOfPeriod(k);
        for (int r = course; r < course + 3; ++r)
            grid.setTextMatrix(r, 0, QString::number(k));
        grid.setCellAlignment(course, 0, Qt::AlignCenter);
        grid.setRowHidden(course, false);
        hideRow(grid, course + 1);
        hideRow(grid, course + 2);
    }
    grid.setRowHidden(0, false);
    grid.setRowHeightTwips(0, margins.head);
    grid.setColWidthTwips(0, margins.head);
    for (int j = 1; j <= days; ++j) {
        grid.setTextMatrix(0, j, DayNumeral(j));
        grid.setCellAlignment(0, j, Qt::AlignCenter);
    }
    FitBlockGrid(grid, periods, days, margins);
}

void FitBlockGrid(TimetableGrid& grid, int periods, int days, GridMargins margins) {
    if (periods > 0 && 3 * periods < grid.rows()) {
        QFont smallest = grid.font();
        smallest.setPointSizeF(SmallestCoursePoints);
        const int line = pixelsToTwips(QFontMetrics(smallest).height() + 2);
        const int height = std::max(std::min(margins.head, line), blockHeight(grid, periods, margins.height));
        const int shown = ShowsCourseRows(grid) ? 0 : 1;
        for (int k = 1; k <= periods; ++k)
            grid.setRowHeightTwips(CourseRowOfPeriod(k) + shown, height);
    }
    if (days > 0 && days < grid.cols()) {
        const int width = std::max(margins.head, roundHalfEven(double(grid.widthTwips() - margins.width) / days));
        for (int j = 1; j <= days; ++j)
            grid.setColWidthTwips(j, width);
        widenForShownTexts(grid, days);
    }
}

void FillBlockGrid(TimetableGrid& grid, const QList<net::TimetableCell>& cells, int periods, int days, bool classGrid) {
    if (periods <= 0 || days <= 0)
        return;
    const qsizetype slotCount = std::min<qsizetype>(cells.size(), qsizetype(periods) * days);
    for (qsizetype i = 0; i < slotCount; ++i) {
        const int row = CourseRowOfPeriod(int(i / days) + 1);
        const int col = int(i % days) + 1;
        if (classGrid) {
            grid.setCellBackColor(row, col, QColor(Qt::white));
            grid.setCellFontSize(row, col, 15);
            grid.setCellItalic(row, col, false);
        }
        grid.setCellForeColor(row, col, Blue);
        grid.setCellAlignment(row, col, Qt::AlignCenter);
        grid.setTextMatrix(row, col, cells[i].course);
        grid.setTextMatrix(row + 1, col, cells[i].other);
        grid.setTextMatrix(row + 2, col, cells[i].lock);
    }
}

bool ShowsCourseRows(const TimetableGrid& grid) { return grid.rows() < 2 || !grid.isRowHidden(1); }

void ToggleBlockRows(TimetableGrid& grid, int periods, int margin) {
    if (periods <= 0)
        return;
    const bool toSecond = ShowsCourseRows(grid);
    const int height = blockHeight(grid, periods, margin);
    for (int k = 1; k <= periods; ++k) {
        const int course = CourseRowOfPeriod(k);
        hideRow(grid, toSecond ? course : course + 1);
        showRow(grid, toSecond ? course + 1 : course, height);
    }
    grid.viewport()->update();
}

} // namespace orv
