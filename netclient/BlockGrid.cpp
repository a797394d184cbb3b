#include "netclient/BlockGrid.h"
#include "platform/Characters.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QFontMetrics>
#include <QSet>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <vector>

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
// The width of a vertical scroll bar where the grid's rows are taller than its view, else 0.
int rowsBar(const TimetableGrid& grid) {
    const bool rowsScroll = grid.verticalHeader()->length() > grid.maximumViewportSize().height();
    return rowsScroll ? grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) : 0;
}

// The height of a sideways scroll bar where the days are wider than the view, else 0.
int daysBar(const TimetableGrid& grid) {
    const bool daysScroll = grid.horizontalHeader()->length() > grid.maximumViewportSize().width() - rowsBar(grid);
    return daysScroll ? grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) : 0;
}

// The width each day column has in the view, beside a vertical scroll bar
// only where the rows need it: scroll bars left from a larger size would
// otherwise keep each other shown and the days narrowed.
int dayRoom(const TimetableGrid& grid, int days) {
    return (grid.maximumViewportSize().width() - rowsBar(grid) - grid.columnWidth(0)) / days;
}

// The least width a day needs for every shown name to stand whole in its
// row as it is now, at the least size a name is drawn at, no word broken.
int wholeNamesWidth(const TimetableGrid& grid) {
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(grid.itemDelegate());
    const int least = LeastDayWidth(grid);
    if (!fitting || least == 0)
        return least;
    int widest = least;
    QSet<std::pair<QString, int>> measured; // a week repeats its courses
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 1; c < grid.cols() && !grid.isRowHidden(r); ++c) {
            const QString text = grid.textMatrix(r, c);
            if (text.isEmpty() || measured.contains({text, grid.rowHeight(r)}))
                continue;
            measured.insert({text, grid.rowHeight(r)});
            const QModelIndex index = grid.model()->index(r, c);
            const int oneLine = std::max(widest, fitting->oneLineWidth(grid, index));
            widest = std::max(widest, fitting->uncutWidth(grid, index, grid.rowHeight(r), widest, oneLine));
        }
    return widest;
}

// In a grid that scrolls sideways rather than cut a name, no day is
// narrower than its names need to stand whole in their rows at the least
// size: where the grid's share of the window cannot hold that, its days
// scroll, the period numbers standing still beside them.
void widenToWholeNames(TimetableGrid& grid, const GridMargins& margins) {
    if (!margins.scrollsSideways)
        return;
    const int least = wholeNamesWidth(grid);
    for (int j = 1; j < grid.cols(); ++j)
        if (grid.columnWidth(j) < least)
            grid.setColumnWidth(j, least);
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
    const int room = dayRoom(grid, days);
    if (std::min(need, room) > width)
        for (int j = 1; j <= days; ++j)
            grid.setColumnWidth(j, std::min(need, room));
}

// The shown rows grow to what their texts need at their day's width, at the
// smallest size and broken over lines, as far as the view holds every
// period: where all the rows' needs fit, each row gets its need; where they
// do not, each keeps its share and the room the shares leave goes to the
// rows that need more, so a name too long even then shows its start in its
// cell, whole in its tool tip, rather than push a period out of view.
void growRowsToTexts(TimetableGrid& grid) {
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(grid.itemDelegate());
    if (!fitting)
        return;
    struct Row {
        int row, share, need;
    };
    std::vector<Row> shown;
    int shares = 0, needs = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        if (grid.isRowHidden(r))
            continue;
        int need = grid.rowHeight(r);
        for (int c = 1; c < grid.cols(); ++c)
            if (!grid.textMatrix(r, c).isEmpty())
                need = std::max(need, fitting->heightAt(grid, grid.model()->index(r, c), grid.columnWidth(c)));
        shown.push_back({r, grid.rowHeight(r), need});
        shares += grid.rowHeight(r);
        needs += need;
    }
    const int room =
        grid.maximumViewportSize().height() - daysBar(grid) - (grid.isRowHidden(0) ? 0 : grid.rowHeight(0));
    if (needs <= room) {
        for (const Row& x : shown)
            grid.setRowHeight(x.row, x.need);
        return;
    }
    // The room beyond the shares, shared out evenly among the rows that need more.
    int spare = std::max(0, room - shares);
    int wanting = int(std::count_if(shown.begin(), shown.end(), [](const Row& x) { return x.need > x.share; }));
    for (const Row& x : shown) {
        if (x.need <= x.share)
            continue;
        const int more = std::min(x.need - x.share, spare / std::max(1, wanting));
        grid.setRowHeight(x.row, x.share + more);
        spare -= more;
        --wanting;
    }
}

// The rows grow to their texts within the view. Where the least rows are
// still taller than the view (a window too low for a line a period), the
// grid scrolls down and the days narrow to the room beside the scroll bar
// (none narrower than the head, nor in a grid that scrolls sideways than
// its longest word), so the week scrolls sideways only where even that
// width is too much, and the rows fit again to the narrower days.
void growToTexts(TimetableGrid& grid, const GridMargins& margins) {
    widenToWholeNames(grid, margins);
    growRowsToTexts(grid);
    const int days = grid.cols() - 1;
    if (days <= 0 || rowsBar(grid) == 0)
        return;
    const int words = margins.scrollsSideways ? LeastDayWidth(grid) : 0;
    const int room = std::max({dayRoom(grid, days), grid.columnWidth(0), words});
    bool narrowed = false;
    for (int j = 1; j <= days; ++j)
        if (grid.columnWidth(j) > room) {
            grid.setColumnWidth(j, room);
            narrowed = true;
        }
    if (narrowed)
        growRowsToTexts(grid);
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
    grid.setFirstColumnFrozen(margins.scrollsSideways); // the period numbers stay beside the days
    grid.setRowHeightTwips(0, margins.head);
    grid.setColWidthTwips(0, margins.head);
    for (int j = 1; j <= days; ++j) {
        grid.setTextMatrix(0, j, DayNumeral(j));
        grid.setCellAlignment(0, j, Qt::AlignCenter);
    }
    FitBlockGrid(grid, periods, days, margins);
}

void FitBlockGrid(TimetableGrid& grid, int periods, int days, GridMargins margins) {
    const auto shareRows = [&](int margin) {
        if (periods <= 0 || 3 * periods >= grid.rows())
            return;
        QFont smallest = grid.font();
        smallest.setPointSizeF(SmallestCoursePoints);
        const int line = pixelsToTwips(QFontMetrics(smallest).height() + 2);
        const int height = std::max(std::min(margins.head, line), blockHeight(grid, periods, margin));
        const int shown = ShowsCourseRows(grid) ? 0 : 1;
        for (int k = 1; k <= periods; ++k)
            grid.setRowHeightTwips(CourseRowOfPeriod(k) + shown, height);
    };
    shareRows(margins.height);
    if (days > 0 && days < grid.cols()) {
        const int width = std::max(margins.head, roundHalfEven(double(grid.widthTwips() - margins.width) / days));
        for (int j = 1; j <= days; ++j)
            grid.setColWidthTwips(j, width);
        widenForShownTexts(grid, days);
    }
    widenToWholeNames(grid, margins);
    // A sideways scroll bar takes its height from the periods, and lower
    // rows may need wider days.
    if (const int bar = daysBar(grid); bar > 0) {
        shareRows(margins.height + pixelsToTwips(bar));
        widenToWholeNames(grid, margins);
    }
    growToTexts(grid, margins);
}

int LeastDayWidth(const TimetableGrid& grid) {
    int widest = 0;
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 1; c < grid.cols() && !grid.isRowHidden(r); ++c) {
            const QString text = grid.textMatrix(r, c);
            if (text.isEmpty())
                continue;
            const QVariant cellFont = grid.model()->index(r, c).data(Qt::FontRole);
            QFont least = cellFont.isValid() ? cellFont.value<QFont>() : grid.font();
            least.setPointSizeF(kLeastPoints);
            const QFontMetrics m(least);
            const QList<qsizetype> bounds = lineBreakBounds(text);
            for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
                const QString word = text.mid(bounds[i], bounds[i + 1] - bounds[i]).trimmed();
                // A part pixel rounds up, or the word would wrap.
                widest = std::max(widest, m.horizontalAdvance(word) + 1);
            }
        }
    if (widest == 0)
        return 0;
    // The cell's text margins, as the fitting delegate keeps them, and its grid line.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 2;
    return widest + 2 * margin + 1;
}

void FillBlockGrid(TimetableGrid& grid, const QList<net::TimetableCell>& cells, int periods, int days, bool classGrid) {
    if (periods <= 0 || days <= 0)
        return;
    const qsizetype slotCount = std::min<qsizetype>(cells.size(), qsizetype(periods) * days);
    for (qsizetype i = 0; i < slotCount; ++i) {
        const int row = CourseRowOfPeriod(int(i / days) + 1);
        const int col = int(i % days) + 1;
        if (classGrid)
            PlainClassCourseCell(grid, row, col);
        grid.setCellForeColor(row, col, Blue);
        grid.setCellAlignment(row, col, Qt::AlignCenter);
        grid.setTextMatrix(row, col, cells[i].course);
        grid.setTextMatrix(row + 1, col, cells[i].other);
        grid.setTextMatrix(row + 2, col, cells[i].lock);
        // A free slot the clerk locked is reserved, in whichever row the block shows.
        const bool reserved = classGrid && cells[i].course.isEmpty() && cells[i].other.isEmpty()
                              && cells[i].lock == QLatin1String("1");
        grid.setCellReserved(row, col, reserved);
        grid.setCellReserved(row + 1, col, reserved);
    }
}

void PlainClassCourseCell(TimetableGrid& grid, int row, int col) {
    grid.setCellBackColor(row, col, QColor(Qt::white));
    grid.setCellForeColor(row, col, Blue);
    grid.setCellFontSize(row, col, 15);
    grid.setCellItalic(row, col, false);
}

bool ShowsCourseRows(const TimetableGrid& grid) { return grid.rows() < 2 || !grid.isRowHidden(1); }

void ToggleBlockRows(TimetableGrid& grid, int periods, GridMargins margins) {
    if (periods <= 0)
        return;
    const bool toSecond = ShowsCourseRows(grid);
    const int height = blockHeight(grid, periods, margins.height + pixelsToTwips(daysBar(grid)));
    for (int k = 1; k <= periods; ++k) {
        const int course = CourseRowOfPeriod(k);
        hideRow(grid, toSecond ? course : course + 1);
        showRow(grid, toSecond ? course + 1 : course, height);
    }
    growToTexts(grid, margins);
    grid.viewport()->update();
}

} // namespace orv
