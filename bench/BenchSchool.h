#pragma once
#include "platform/JetDb.h"
#include <cstdint>

namespace orv::bench {
// Fills an empty database (every lasting table present) with a generated
// school of `classes` classes: 5 days of 8 periods, three grades of 8, 9 and
// 10 courses (37 lessons a class), teachers with 12 to 20 lessons a week, and
// a few rules of each kind.
void makeSchool(JetDb& db, int classes);
// makeSchool, then the automatic scheduler over it with a fixed seed, so
// every run works on the same timetable.
void makeScheduledSchool(JetDb& db, int classes, std::uint32_t seed = 12345);
// A scheduled school in pk.mdb of `folder`, which becomes the program folder,
// with the school's database in use.
void useScheduledSchool(const QString& folder, int classes);
} // namespace orv::bench
