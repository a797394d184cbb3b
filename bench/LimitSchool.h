#pragma once
#include "platform/JetDb.h"

namespace orv::bench {

// A sound timetable at the program's limits, written straight to the
// tables of an empty database: 1,000 classes in a week of 5 days of 8
// periods, each taught by three teachers of its own (3,000 in all), one
// course each, every lesson placed, in a school without rules.
struct LimitSchoolPlan {
    // Each class's lessons run in turn through the week (37 a class), or
    // each course leaves out one day of the week and takes two or three
    // lessons on the others (30 a class, 30,000 in all): the doubled days
    // that 课时平衡 evens out.
    bool doubledDays = false;
};
void makeLimitSchool(JetDb& db, const LimitSchoolPlan& plan = {});

} // namespace orv::bench
