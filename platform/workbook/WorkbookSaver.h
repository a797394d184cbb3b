#pragma once
#include "platform/workbook/Workbook.h"

namespace orv {

// Saves a workbook that was read from a file: the changed sheets' parts are
// written again (cells, merges, and widths or page set-up where those
// changed), formats they need are added to the styles part, changed texts
// are stored in the cells themselves and the calculation chain is dropped;
// every other part is copied unchanged. Throws WorkbookError (File) naming
// the target when it cannot be written.
class WorkbookSaver {
public:
    static void save(const Workbook& book, const QString& target);
};

} // namespace orv
