#pragma once
#include "core/ClerkMarks.h"
#include "exchange/ImportFailure.h"

namespace orv {

// "没有数据" without icon under the default title; every other failure with
// the information icon and the title "orvane".
void showImportFailure(const ImportFailure& f);
// "排课信息导入成功！" and what was read, so the clerk can check it against
// the sheet, the lessons left to place in a timetable holding lessons and
// the lessons the import left newly against a rule (NewRuleBreaks's text).
void showImportSuccess(int classes, int assignments, int lessons, int waiting, const QString& ruleBreaks);
// The grades' weekly counts of a course an import rewrites, as the clerk's
// marks name them ("初一的语文课时6节"): each new count of a grade and course
// whose earlier count `changes` drops (a course new to a grade is no change).
QStringList countsRewritten(const QList<ClerkMarks::Difference>& changes);
// For an import's question: those counts, headed; empty for none.
QString countsAfterLines(const QStringList& counts);

} // namespace orv
