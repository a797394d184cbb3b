#pragma once
#include "platform/JetDb.h"
#include <cstdint>

namespace orv::bench {
// Fills an empty database (every lasting table present) with a generated
// school of `classes` classes: 5 days of 8 periods, three grades of 8, 9 and
// 10 courses (37 lessons a class), teachers with 12 to 20 lessons a week, and
// a few rules of each kind.
void makeSchool(JetDb& db, int classes);
// The tables made in an empty database file, the school generated and
// scheduled by the automatic scheduler with the seed given.
void makeScheduledSchool(JetDb& db, int classes, std::uint32_t seed);
} // namespace orv::bench
