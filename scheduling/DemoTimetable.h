#pragma once
#include "platform/JetDb.h"

namespace orv::DemoTimetable {
// The seed of the demonstration run, so the shipped timetable is the same on every build.
constexpr unsigned kSeed = 20260101;
// Fills `bjkb`, `jskb` and `rktmp` of the demonstration database with a
// complete automatic run (default mode and algorithm, fixed seed). Throws
// DbError when the run leaves any lesson unplaced.
void fill(JetDb& db);
} // namespace orv::DemoTimetable
