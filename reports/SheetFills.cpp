#include "reports/SheetFills.h"
#include "core/DayNames.h"
#include "core/TextRoutines.h"
#include "platform/workbook/Cell.h"
#include "reports/TimetableDrawing.h"

namespace orv {

namespace {
// The afternoon's top edge, at weight 3 (the thin line is weight 2).
const QString kHeavyLine = CellStyle::lineOfWeight(3);

// The heavy line above the first afternoon period, in the sheet's row for it.
void afternoonLine(Worksheet& sheet, const SchoolShape& shape, int row4, int row3) {
    const int row = shape.swkss == 4 ? row4 : shape.swkss == 3 ? row3 : 0;
    if (row > 0)
        sheet.setEdge({row, 1, row, shape.days() + 2}, Worksheet::Edge::Top, kHeavyLine);
}

// "sheet2" heads and frames seven days, its head row above period 1 and its
// frame down to period 14: a longer week's later days take the seventh's
// width, head and frame, headed by their number, and the title spans them all.
void framePastTheSeventhDay(Worksheet& sheet, int days) {
    constexpr int kFramedDays = 7, kHeadRow = 5;
    const int seventh = kFramedDays + 2;
    if (days <= kFramedDays)
        return;
    for (int col = seventh + 1; col <= days + 2; ++col) {
        sheet.setColumnWidth(col, sheet.columnWidth(seventh));
        for (int row = kHeadRow; row <= SheetRowOfPeriod(14) + 1; ++row)
            if (const Cell* framed = sheet.cell(row, seventh))
                sheet.setStyle(row, col, framed->style);
        sheet.setValue(kHeadRow, col, DayName(col - 2));
    }
    sheet.merge({1, 1, 1, days + 2});
}

void join(Worksheet& sheet, int row, int col, const QString& text) {
    sheet.setValue(row, col, JoinLessonText(text, sheet.text(row, col)));
}
} // namespace

int SheetRowOfPeriod(int n) { return n >= 1 ? 2 * n + 4 : 0; }
int TwoRowSheetRowOfPeriod(int n) { return n >= 1 ? 2 * n + 2 : 0; }

std::optional<CellRange> FillTimetableSheet(Worksheet& sheet, JetDb& db, NameKind kind, const QString& name) {
    const auto shape = SchoolShape::read(db);
    if (!shape)
        return std::nullopt;
    sheet.setValue(1, 1, TimetableHeading(shape->xxm, name));
    framePastTheSeventhDay(sheet, shape->days());
    for (const LessonRow& r : ReadLessons(db, kind, name))
        if (InShape(r, *shape))
            join(sheet, SheetRowOfPeriod(r.period), r.day + 2, r.course);
    afternoonLine(sheet, *shape, SheetRowOfPeriod(5), SheetRowOfPeriod(4));
    return CellRange{1, 1, SheetRowOfPeriod(shape->periodsPerDay()) + 1, shape->days() + 2};
}

std::optional<CellRange> FillTwoRowSheet(Worksheet& sheet, JetDb& db, NameKind kind, const QString& name) {
    const auto shape = SchoolShape::read(db);
    if (!shape)
        return std::nullopt;
    const int n = shape->periodsPerDay();
    const int lastCol = shape->days() + 2;
    sheet.setValue(1, 1, TimetableHeading(shape->xxm, name));
    for (int p = 1; p <= n; ++p) {
        // The number goes into the lower cell; the merge keeps it.
        sheet.setValue(4 * p + 3, 1, p);
        sheet.merge({4 * p + 2, 1, 4 * p + 3, 1});
    }
    for (int d = 1; d <= shape->days(); ++d)
        sheet.setValue(3, d + 2, WeekdayName(d));
    for (const LessonRow& r : ReadLessons(db, kind, name)) {
        if (!InShape(r, *shape))
            continue;
        const int row = TwoRowSheetRowOfPeriod(r.period);
        join(sheet, 2 * row - 2, r.day + 2, r.course);
        join(sheet, 2 * row - 1, r.day + 2, r.partner);
    }
    if (n > 0)
        sheet.setBorders({4, 1, 4 * n + 3, lastCol});
    sheet.setBorders({3, 2, 3, lastCol});
    afternoonLine(sheet, *shape, 2 * TwoRowSheetRowOfPeriod(5) - 2, 2 * TwoRowSheetRowOfPeriod(4) - 2);
    return CellRange{1, 1, std::max(3, 4 * n + 3), lastCol};
}

} // namespace orv
