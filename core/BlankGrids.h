#pragma once
#include "platform/JetDb.h"
#include <QString>
#include <optional>

namespace orv {

// Blank weeks for a class (teacher) that owns no timetable rows yet: one
// free row per period and day, added period by period, with teacher (class)
// 'null'. The course is left without a value unless one is given (one blank
// where a free cell must read as the set-up writes it); order key and lock
// are never set. A class (teacher) with any row gets nothing.
enum class BlankGridOutcome { Created, AlreadyHasRows, NoSchoolSettings };

// What the caller shows, once per name, when `xxxx` holds no row.
QString noSchoolSettingsText();

BlankGridOutcome CreateBlankClassGrid(JetDb& db, const QString& bjm,
                                      const std::optional<QString>& course = std::nullopt);
BlankGridOutcome CreateBlankTeacherGrid(JetDb& db, const QString& jsm,
                                        const std::optional<QString>& course = std::nullopt);

} // namespace orv
