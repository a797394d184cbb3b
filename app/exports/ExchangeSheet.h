#pragma once
#include "platform/workbook/Workbook.h"

namespace orv {

class WorkbookError;

// Shows a workbook failure of an export (information icon, the program's title).
void reportWorkbookError(const WorkbookError& e);

} // namespace orv
