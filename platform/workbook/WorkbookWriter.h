#pragma once
#include "platform/workbook/Workbook.h"

namespace orv {

// Writes a new workbook file from the model (values, formulas with their
// results, styles, merges, sizes, page set-up). Throws WorkbookError (File)
// naming the target when it cannot be written.
class WorkbookWriter {
public:
    static void write(const Workbook& book, const QString& target);
};

} // namespace orv
