#pragma once
#include "platform/workbook/Worksheet.h"
#include "reports/TimetableLessons.h"
#include <optional>

namespace orv {

// The sheet row of period n on "sheet2": 6, 8, … (2n + 4); 0 for n below 1.
// The template frames periods 1 to 14; later periods continue the rule.
int SheetRowOfPeriod(int n);
// The same rule on "sheet5" (2n + 2): period n's course row is twice it
// less 2 (4n + 2), its lower row twice it less 1 (4n + 3).
int TwoRowSheetRowOfPeriod(int n);

// Fills "sheet2" with one class's (teacher's) week: the title in A1, the
// courses of period p and day d joined into row SheetRowOfPeriod(p), column
// d + 2, and the heavy line above the first afternoon period when the
// morning has 4 (row 14) or 3 (row 12) periods. Returns the area the school's
// week covers, or nothing when there are no school settings.
std::optional<CellRange> FillTimetableSheet(Worksheet& sheet, JetDb& db, NameKind kind, const QString& name);

// Fills "sheet5" with one class's (teacher's) week in two rows a period:
// title, day names in row 3, period numbers merged over A(4p+2):A(4p+3),
// courses and the other side of each lesson joined, borders over the week,
// and the heavy line at row 22 (4 morning periods) or 18 (3).
std::optional<CellRange> FillTwoRowSheet(Worksheet& sheet, JetDb& db, NameKind kind, const QString& name);

} // namespace orv
