#pragma once
#include "exchange/ImportFailure.h"
#include <QList>
#include <functional>
#include <variant>

namespace orv {

class Worksheet;

// A cell that a record of an exchange sheet needs, named for the clerk when
// it is left empty.
struct RequiredCell {
    int row = 0, column = 0;
    QString what; // "教师名", "课时数", …
};

// Whether a cell's text holds something to read. Every value an import reads
// is trimmed first (a name to the form it is stored in, NameForms; a count; a
// period number), so a cell of blanks, ideographic ones included, is an empty
// cell: a name of blanks is a missing name, never an empty one.
bool isFilled(const QString& text);

struct RecordCheck {
    bool empty = false;                   // nothing filled: a blank record
    std::optional<ImportFailure> failure; // something filled, a required cell empty
};

// The one rule every import reads its sheets by, so that a sheet is read
// whole or not at all: a record (a row of the list, a class row or a course
// pair of the matrix) with nothing filled is blank, and the import passes it
// over and reads on to the end of the data (layoutExtent); a record with
// something filled and a required cell empty is refused, naming the first
// such cell. `othersFilled` tells whether a cell of the record that may stay
// empty (a course pair of a class, a lesson of a period) holds something.
// Cells are filled or empty by isFilled.
RecordCheck checkRecord(const Worksheet& sheet, const QList<RequiredCell>& required, bool othersFilled = false);

// Where the data of a layout ends: the last row and the last column that
// are filled among the cells `inLayout(row, column)` takes (0 when none). The
// other cells are notes, never read. A cell of the layout holding a formula
// saved without its result cannot be read: the first one (by row, then
// column) is refused by name.
struct LayoutExtent {
    int lastRow = 0, lastColumn = 0;
};
std::variant<LayoutExtent, ImportFailure> layoutExtent(const Worksheet& sheet,
                                                       const std::function<bool(int row, int column)>& inLayout);

// Whether a cell of `row` from column `first` to `last` is filled.
bool anyFilledInRow(const Worksheet& sheet, int row, int first, int last);

} // namespace orv
