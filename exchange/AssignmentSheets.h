#pragma once
#include "core/ExportProgress.h"
#include "exchange/ImportFailure.h"
#include <QString>
#include <optional>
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

// A lesson count as typed: blanks trimmed, full-width digits made ASCII; a
// whole number from 0 to the most the course-hours editor accepts ("3.0" is
// 3). Nothing for a fraction, a negative, a larger number or a text.
std::optional<int> lessonCount(const QString& text);

// The sheet "输入方法二": rows from 2 down to the first row with an empty cell
// among A to D (blanks only is not empty). A count below 1 or not a lesson
// count, or a teacher of blanks only, is a bad cell. Shows a status line per
// row and yields now and then. A sheet without a single row is no data.
std::variant<ImportRows, ImportFailure> parseAssignmentList(const Worksheet& sheet, const ExportProgress& view);

// The sheet "输入方法一": classes in column A from row 3 down to the first
// empty cell; courses in B1 (always, even empty), then D1, F1, … up to the
// first empty one; a pair whose count is empty or 0 gives nothing. A count
// that is no lesson count, or one without a teacher, is a bad cell. A sheet
// that yields no assignment is no data.
std::variant<ImportRows, ImportFailure> parseAssignmentMatrix(const Worksheet& sheet, const ExportProgress& view);

} // namespace orv
