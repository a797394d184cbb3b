#pragma once
#include "platform/JetDb.h"
#include <QString>

namespace orv {

// Blank weeks for a class (teacher) that owns no timetable rows yet: one
// free row per period and day, added period by period, with teacher (class)
// 'null', the free cell's course (SlotMarkers.h) and no lock (0, as on every
// grid the program makes); the order key is never set. A class (teacher)
// with any row gets nothing.
enum class BlankGridOutcome { Created, AlreadyHasRows, NoSchoolSettings };

// What the caller shows, once per name, when `xxxx` holds no row.
QString noSchoolSettingsText();

BlankGridOutcome CreateBlankClassGrid(JetDb& db, const QString& bjm);
BlankGridOutcome CreateBlankTeacherGrid(JetDb& db, const QString& jsm);

} // namespace orv
