#pragma once
#include "platform/workbook/Workbook.h"
#include <QStringList>

namespace orv {

// Reads a workbook file (Office Open XML) as spreadsheet programs and this
// program write it: shared strings with rich-text runs, inline strings,
// numbers, booleans, errors, formulas with their cached values, styles,
// merges, sizes and page set-up. Throws WorkbookError (File) naming the file.
//
// Reading is bounded for any package the zip limits admit: everything held
// (cells, shared strings, styles, merges, sizes) counts against one budget
// for the whole workbook, cells that carry a style but no value and merges
// each against a smaller one, and the text read against kMaxTextCharacters:
// each shared string once, and every cell's text and formula again, so that
// one long shared string shown in many cells costs what it would cost written
// out in each. A file past any is refused as too large (merges
// are checked pairwise for overlap, hence their small cap). Sizes that are
// not finite and non-negative, and column ranges or merges that are reversed,
// out of the sheet, larger than Worksheet::kMaxStyledCells or overlap an
// earlier merge, are ignored.
class WorkbookReader {
public:
    static constexpr int kMaxItems = 600'000;
    static constexpr int kMaxStyledEmptyCells = 200'000;
    static constexpr int kMaxMerges = 10'000;
    static constexpr qint64 kMaxTextCharacters = 20'000'000;

    // With `lastRow` above 0, each sheet holds rows 1 to `lastRow` only
    // (Workbook::loadHead).
    static Workbook read(const QString& path, int lastRow = 0);

    // What of the file is read: every sheet whole by default.
    struct Scope {
        QStringList sheets;     // only these sheets (bounded); all when empty
        int lastRow = 0;        // loadHead: rows 1 to lastRow; bounded: the last row within
        int lastColumn = 0;     // bounded: the last column within
        bool bounded = false;   // Workbook::loadWithin
        bool namesOnly = false; // the sheets' names, no sheet read (Workbook::sheetNamesOf)
    };
    static Workbook read(const QString& path, const Scope& scope);
};

} // namespace orv
