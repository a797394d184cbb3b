/*
 * Tests whether exchange-sheet cells are filled and applies that test to records, to layout
 * extents and to row spans. isFilled goes by the trimmed name form, so a cell holding only blanks
 * counts as empty in each of them.
 */
#include "exchange/SheetRecords.h"
#include "core/NameForms.h"
#include "platform/workbook/Worksheet.h"

namespace orv {

bool isFilled(const QString& text) {
    // The other forms (a class name's, a count's, a period's) convert only
    // what trimming leaves, so a text is empty in each exactly when in this one.
    return !NameForms::nameForm(text).isEmpty();
}

RecordCheck checkRecord(const Worksheet& s, const QList<RequiredCell>& required, bool othersFilled) {
    const RequiredCell* missing = nullptr;
    bool filled = othersFilled;
    // The loop goes on past the first empty required cell so that a later filled one still marks
    // the record filled. With A empty and B filled, missing stays A, filled becomes true, and the
    // failure names A.
    for (const RequiredCell& c : required) {
        if (isFilled(s.text(c.row, c.column)))
            filled = true;
        else if (!missing)
            missing = &c;
    }
    if (!filled)
        return {true, std::nullopt};
    if (missing)
        return {false, missingCell(s.name(), missing->row, missing->column, missing->what)};
    return {};
}

std::variant<LayoutExtent, ImportFailure> layoutExtent(const Worksheet& s,
                                                       const std::function<bool(int row, int column)>& inLayout) {
    LayoutExtent extent;
    std::optional<ImportFailure> unread;
    s.forEachCell([&](int row, int column, const Cell& cell) {
        // Once a formula without its result has been met, every later cell is skipped, so the one
        // reported is the first such cell visited.
        if (unread || !inLayout(row, column))
            return;
        if (cell.resultMissing)
            unread = formulaWithoutResult(s.name(), row, column);
        else if (isFilled(cell.text())) {
            // lastRow takes the row of the latest filled cell visited, while lastColumn keeps the
            // greatest column seen.
            extent.lastRow = row;
            extent.lastColumn = std::max(extent.lastColumn, column);
        }
    });
    if (unread)
        return *unread;
    return extent;
}

bool anyFilledInRow(const Worksheet& s, int row, int first, int last) {
    bool found = false;
    s.forEachCellInRow(row, [&](int column, const Cell& cell) {
        found = found || (column >= first && column <= last && isFilled(cell.text()));
    });
    return found;
}

} // namespace orv
