#pragma once
#include "exchange/ImportFailure.h"

namespace orv {

// "没有数据" without icon under the default title; every other failure with
// the information icon and the title "orvane".
void showImportFailure(const ImportFailure& f);
// "排课信息导入成功！" and what was read, so the clerk can check it against
// the sheet, and the lessons left to place in a timetable holding lessons.
void showImportSuccess(int classes, int assignments, int lessons, int waiting);

} // namespace orv
