/*
 * Reads the model class's lessons to start a template run. It walks the slots one template lesson
 * may take, asking the caller's callbacks whether an attempt placed it and whether a cell is free.
 */
#include "manual/TemplateSearch.h"
#include "core/MarkerNames.h"
#include "core/SlotMarkers.h"
#include <vector>

namespace orv {

Recordset TemplateLessons(JetDb& db, const QString& model) {
    RefuseRunOn(db);
    return db.query(QStringLiteral("select xq, jc, kcm from bjkb where jsm<>? and bjm=? order by jc, xq, rowid"),
                    {SlotMarkers::kEmptyLessonTeacher, model});
}

void SearchTemplateSlots(int x, int p, int days, int periods, const std::function<bool(int, int)>& attempt,
                         const std::function<bool(int, int)>& isFree) {
    // Sized days+2 so that nextDay, which starts at x+1, can be days+1 while staying in range.
    // Days are counted from 1.
    std::vector<bool> usedDays(days + 2, false);
    int nextPeriod = 1;
    int nextDay = x + 1;
    int day = x, period = p;
    for (;;) {
        const bool placed = attempt(day, period);
        if (!placed) {
            // Same-day search from the first period not yet looked at.
            day = x;
            period = p;
            bool found = false;
            for (int d = nextPeriod; d <= periods; ++d)
                if (isFree(x, d)) {
                    period = d;
                    nextPeriod = d + 1;
                    found = true;
                    break;
                }
            if (found)
                continue;
        }
        // Each later day's failure restarts the same-day scan of day x from period 1.
        nextPeriod = 1;
        usedDays[day] = true;
        if (placed || usedDays[nextDay])
            return;
        // The same period on another day.
        day = x;
        period = p;
        bool found = false;
        for (int e = nextDay; e <= days; ++e) {
            if (usedDays[e])
                return;
            if (isFree(e, p)) {
                day = e;
                // After the last day the search wraps to day 1. There, the first day already tried
                // stops it through usedDays.
                nextDay = e + 1 > days ? 1 : e + 1;
                usedDays[e] = true;
                found = true;
                break;
            }
        }
        if (!found)
            return;
    }
}

} // namespace orv
