#pragma once
#include "platform/JetDb.h"
#include <vector>

namespace orv {

// A lesson of a venue course as `cdxz` recorded it.
struct VenueLesson {
    QString teacher, cls;
    int day = 0, period = 0;
};

// Rebuilds `cdxz` with the course's class rows by day and period, all or
// nothing (a failure keeps the earlier content), and answers its rows.
std::vector<VenueLesson> RebuildVenueTable(JetDb& db, const QString& course);

// True when another class's lesson of the course stands at the lesson's slot
// in the class timetable as it is now (earlier moves of a spread included).
bool VenueSlotShared(JetDb& db, const QString& course, const VenueLesson& lesson);

// The entries of a venue cell's text: cut at every blank but a leading one,
// each piece trimmed; an empty text gives one empty entry.
QStringList VenueCellEntries(const QString& text);

} // namespace orv
