#pragma once
#include "platform/JetDb.h"
#include <QString>

namespace orv {

// Blank weeks for a class (teacher) that owns no timetable rows yet: one
// free row per period and day, added period by period, with teacher (class)
// 'null' and the free cell's course (SlotMarkers.h); order key and lock are
// never set. A class (teacher) with any row gets nothing.
enum class BlankGridOutcome { Created, AlreadyHasRows, NoSchoolSettings };

// What the caller shows, once per name, when `xxxx` holds no row.
QString noSchoolSettingsText();

BlankGridOutcome CreateBlankClassGrid(JetDb& db, const QString& bjm);
BlankGridOutcome CreateBlankTeacherGrid(JetDb& db, const QString& jsm);

} // namespace orv
