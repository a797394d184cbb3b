#pragma once
#include "platform/JetDb.h"
#include "scheduling/RuleCheck.h"
#include <vector>

namespace orv {

// A placed lesson that a rule refuses where it stands.
struct RuleBreak {
    QString bjm, jsm, kcm;
    int xq = 0, jc = 0;
    RuleKind kind = RuleKind::None;
};

// Every lesson of the class timetable that the rule check refuses at its own
// slot, class by class in the timetable's order.
std::vector<RuleBreak> lessonsBreakingRules(JetDb& db);

// One line for each: class, day, period, course and the refusing rule, as
// the rule editor's tabs name it ("一(1)班 星期一 第4节 音乐（尽量不排）").
QStringList ruleBreakLines(const std::vector<RuleBreak>& breaks);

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
