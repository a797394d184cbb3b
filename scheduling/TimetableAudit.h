#pragma once
#include "platform/JetDb.h"

namespace orv {

// Figures that tell whether the timetable tables are sound: what the
// benchmark prints and what the tests hold a run to.
struct TimetableAudit {
    int lessonsAssigned = 0;    // sum of `rkqk`.`kss`
    int lessonsPlaced = 0;      // `bjkb` rows naming a teacher
    int lessonsLeft = 0;        // sum of `rktmp`.`kss` above 0
    int teacherClashes = 0;     // class lessons beyond the first of one teacher at one slot
    int mirrorMismatches = 0;   // class lessons without their teacher cell, and teacher cells naming a class without its lesson
    int ruleViolations = 0;     // lessons that the rule check refuses where they stand

    static TimetableAudit of(JetDb& db);
};

} // namespace orv
