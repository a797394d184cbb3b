#pragma once
#include "core/ExportProgress.h"
#include "exchange/ImportFailure.h"
#include <QString>
#include <variant>
#include <vector>

namespace orv {

class Worksheet;

// One teaching assignment an import reads, as it is stored in `rkqk`.
struct ImportRow {
    QString jsm, bjm, kcm;
    int kss = 0;
    bool operator==(const ImportRow&) const = default;
};
using ImportRows = std::vector<ImportRow>;

// Both layouts check what every import checks before anything is written: a
// lesson count is SchoolValues::readLessonCount's, every teacher, class and
// course name fits SchoolValues::nameFits, and the rows name at most
// SchoolLimits::kMaxClasses classes and kMaxTeachers teachers (as the database
// compares names). The cell past a limit is named.

// Both layouts read their records by checkRecord's rule, from the first row
// to the last that holds data (layoutExtent): a wholly empty record between
// others is passed over; a record with something written and a cell it needs
// left empty is a bad cell; a formula without its result in the layout's
// cells is refused by name.

// The sheet "输入方法二": from row 2, each row needs all of A to D; cells right
// of D are notes. A count that is no lesson count (0 is one: stored as it
// stands) is a bad cell. With a row to read, A1
// to D1 must hold the heads "教师名" "班级名" "课程名" "课时数" (blanks around
// them aside). Shows a status line per row, each value cut short, and yields
// now and then. A sheet without a single row is no data.
std::variant<ImportRows, ImportFailure> parseAssignmentList(const Worksheet& sheet, const ExportProgress& view);

// The sheet "输入方法一": from row 3, a class in column A and, per course named
// in row 1 over its pair of columns (B1, D1, F1, …), a pair of teacher and
// count. Every column from B on belongs to a pair, so nothing written right
// of the courses is a note: a pair filled under no course name lacks it. A
// pair with nothing written (no course name, no cell below) is passed over. A
// row with a pair filled needs its class; a pair needs its teacher, its count
// and its course; a pair whose count is 0 gives nothing. A count that is no
// lesson count is a bad cell. Row 2 holds "教师名" and "课时" over each
// course's two columns, or nothing there (the blank template). A sheet that
// yields no assignment is no data.
std::variant<ImportRows, ImportFailure> parseAssignmentMatrix(const Worksheet& sheet, const ExportProgress& view);

} // namespace orv
