#pragma once
#include <QString>
#include <QStringView>

namespace orv {

// A sheet's limits, as spreadsheet programs of today set them.
constexpr int kSheetMaxRows = 1048576;
constexpr int kSheetMaxColumns = 16384;

// Column letters of a column number: 1 → "A", 27 → "AA", 16384 → "XFD".
QString columnName(int column);
// Column number of its letters (case ignored); 0 when they are no column of a sheet.
int columnNumber(QStringView letters);
// "B3" of row 3, column 2.
QString cellName(int row, int column);
// Reads "B3" or "$B$3"; false when the text is no cell inside the sheet's limits.
bool parseCellName(QStringView text, int& row, int& column);

// A rectangle of cells, rows and columns counted from 1 (A1 = row 1, column 1).
struct CellRange {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    CellRange() = default;
    // The corners may be given in any order.
    CellRange(int row1, int column1, int row2, int column2);
    static CellRange cell(int row, int column) { return CellRange(row, column, row, column); }
    // "A1:IV65536", "B3", "$A$1:$C$4"; an invalid text gives isValid() false.
    static CellRange fromText(QStringView text);

    bool isValid() const;
    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool intersects(const CellRange& other) const;
    bool isSingleCell() const { return top == bottom && left == right; }
    int rowCount() const { return bottom - top + 1; }
    int columnCount() const { return right - left + 1; }
    // "A1:C4", or "B3" for one cell.
    QString text() const;
    bool operator==(const CellRange&) const = default;
};

} // namespace orv
