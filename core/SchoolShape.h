#pragma once
#include "platform/JetDb.h"
#include <optional>

namespace orv {

// The school's week, from the first row of `xxxx`.
struct SchoolShape {
    QString xxm;    // school name
    int zskts = 0;  // teaching days per week
    int swkss = 0;  // morning periods
    int xwkss = 0;  // afternoon periods
    int wskss = 0;  // evening periods

    int days() const { return zskts; }
    int periodsPerDay() const { return swkss + xwkss + wskss; }
    int lessonsPerWeek() const { return days() * periodsPerDay(); }

    // Reads "select top 1 * from xxxx"; nothing when the table has no row.
    static std::optional<SchoolShape> read(JetDb& db);
};

} // namespace orv
