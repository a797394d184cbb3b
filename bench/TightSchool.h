#pragma once
#include "platform/JetDb.h"
#include <cstdint>

namespace orv::bench {

// A school without room to spare that has a timetable: one is built first
// (6 days of 8 periods, classes in pairs that share their teachers, each
// teacher one course in both classes of a pair), and the assignments come
// from it. The classes of every other pair use all 48 cells, the rest 40 with
// every course banned at their 8 free cells. With `rules`, time bans only
// where the built timetable leaves that course out, daily limits at its
// maxima for every other teacher (over all classes and in one class), and
// same-day exclusions of course pairs it never puts on one day. Fills an
// empty database (every lasting table present); the same arguments always
// give the same school.
void makeTightSchool(JetDb& db, int classes, bool rules, std::uint32_t seed = 7);

} // namespace orv::bench
