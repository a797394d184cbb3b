#pragma once
#include "core/SlotMarkers.h"
#include "timetable/TimetableCells.h"
#include <QElapsedTimer>

namespace orv::bench {

inline double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// A lesson that can be picked: a row of its own, unlocked, not free, not an empty lesson.
inline bool isLesson(const TimetableCell& c) {
    return c.hasRow && c.lock == 0 && c.teacher != SlotMarkers::kFree && c.teacher != SlotMarkers::kEmptyLessonTeacher;
}

// Calls `visit(p, d)` for every lesson of a drawn week that can be picked,
// period by period.
template <class Visit> void forEachLesson(const TimetableCells& cells, Visit visit) {
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d)
            if (isLesson(cells.at(p, d)))
                visit(p, d);
}

} // namespace orv::bench
