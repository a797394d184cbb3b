#include "exchange/SheetRecords.h"
#include "platform/workbook/Worksheet.h"

namespace orv {

RecordCheck checkRecord(const Worksheet& s, const QList<RequiredCell>& required, bool othersFilled) {
    const RequiredCell* missing = nullptr;
    bool filled = othersFilled;
    for (const RequiredCell& c : required) {
        if (!s.text(c.row, c.column).isEmpty())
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

bool anyFilledInRow(const Worksheet& s, int row, int first, int last) {
    bool found = false;
    s.forEachCellInRow(row, [&](int column, const Cell& cell) {
        found = found || (column >= first && column <= last && !cell.text().isEmpty());
    });
    return found;
}

} // namespace orv
