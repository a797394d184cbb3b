#pragma once
#include "exchange/ImportFailure.h"
#include <QList>

namespace orv {

class Worksheet;

// A cell that a record of an exchange sheet needs, named for the clerk when
// it is left empty.
struct RequiredCell {
    int row = 0, column = 0;
    QString what; // "教师名", "课时数", …
};

struct RecordCheck {
    bool empty = false;                   // nothing filled: the sheet's data ends here
    std::optional<ImportFailure> failure; // something filled, a required cell empty
};

// The one rule every import reads its sheets by, so that a sheet is read
// whole or not at all: the data ends at the first wholly empty record (a row
// of the list, a class row or a course pair of the matrix, a period or a class
// column of a master timetable); a record with something filled and a
// required cell empty is refused, naming the first such cell. `othersFilled`
// tells whether a cell of the record that may stay empty (a course pair of a
// class, a lesson of a period) holds something. A cell is empty when it holds
// no text at all; a cell of blanks is filled, and its value is checked as
// such.
RecordCheck checkRecord(const Worksheet& sheet, const QList<RequiredCell>& required, bool othersFilled = false);

// Whether a cell of `row` from column `first` to `last` holds text.
bool anyFilledInRow(const Worksheet& sheet, int row, int first, int last);

} // namespace orv
