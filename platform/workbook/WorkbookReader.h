#pragma once
#include "platform/workbook/Workbook.h"

namespace orv {

// Reads a workbook file (Office Open XML) as spreadsheet programs and this
// program write it: shared strings with rich-text runs, inline strings,
// numbers, booleans, errors, formulas with their cached values, styles,
// merges, sizes and page set-up. Throws WorkbookError (File) naming the file.
class WorkbookReader {
public:
    static Workbook read(const QString& path);
};

} // namespace orv
