#pragma once
#include "exchange/ImportFailure.h"

namespace orv {

// "没有数据" without icon under the default title; every other failure with
// the information icon and the title "orvane".
void showImportFailure(const ImportFailure& f);
// "排课信息导入成功！" and what was read, so the clerk can check it against
// the sheet, the lessons left to place in a timetable holding lessons and
// the lessons the import left newly against a rule (NewRuleBreaks's text).
void showImportSuccess(int classes, int assignments, int lessons, int waiting, const QString& ruleBreaks);
// For an import's question: the grades' weekly counts of a course it writes
// anew (as the clerk's marks name them), headed; empty for none.
QString countsAfterLines(const QStringList& counts);

} // namespace orv
