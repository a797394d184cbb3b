#pragma once
#include "platform/JetDb.h"
#include <functional>

namespace orv {

// The slots tried for one template lesson at (day x, period p) of a week of
// `days` days and `periods` periods a day: (x, p) itself; then every free
// period of day x from period 1 on; then period p of the later days whose cell
// is free, the same-day search of day x again after each failed attempt; the
// days before x only after an attempt on the last day failed, up to the first
// day already tried. `attempt(day, period)` answers whether the lesson is
// placed (after which nothing more is tried); `isFree(day, period)` whether
// the target's cell shows nothing.
void SearchTemplateSlots(int x, int p, int days, int periods, const std::function<bool(int day, int period)>& attempt,
                         const std::function<bool(int day, int period)>& isFree);

// Where a template run starts: the model class's lessons to copy (day xq,
// period jc, course kcm; its empty lessons left out), by period, day and row.
// Refused first, nothing read or written, while the file holds a name no run
// may place (RefuseRunOn throws RunRefused).
Recordset TemplateLessons(JetDb& db, const QString& model);

} // namespace orv
