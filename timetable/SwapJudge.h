#pragma once
#include "core/ReservedPeriod.h"
#include "timetable/TimetableCells.h"

namespace orv {

// The lesson a pick moves: its class, teacher, course and slot.
struct PickedLesson {
    QString cls, teacher, course;
    int p = 0; // period
    int d = 0; // day
};

// Target colours, as numbers red + 256·green + 65536·blue.
namespace SwapColours {
constexpr long kSameTeacher = 255;              // state 30
constexpr long kFree = 65280;                   // states 10 and 20
constexpr long kLocked = 200 + 200 * 256 + 200 * 65536;
constexpr long kRefusedHere = 0 + 100 * 256 + 200 * 65536;  // the target's lesson may not stand at the pick
constexpr long kRefusedPick = 0 + 255 * 256 + 200 * 65536;  // the picked lesson may not stand at the target
constexpr long kRefusedBoth = 100 + 100 * 256 + 100 * 65536;
} // namespace SwapColours

struct JudgeOptions {
    bool ruleCheck = true; // the query results window judges without the rules
    // 按人调整 exchanges only with a teacher who teaches the class: a target
    // whose teacher has no assignment there is refused (NoAssignmentReason).
    bool targetNeedsAssignment = false;
};

// Judges every cell of the class's week but the picked one as a target of
// the pick, writing `SwapState`, reason, reason code, the two rule facts,
// whether the picked teacher is busy there, and the colour of each cell:
// - another lesson of the picked teacher: 30 (the two exchange courses);
//   where he also teaches another class at either slot (a combined class):
//   0, code 50, which no shift of the other class resolves;
// - a free cell where the picked teacher is free: 10 (a move); where he is
//   busy: 0, code 10;
// - another teacher's lesson: 20 when each teacher is free at the other's
//   slot; else 0 with code 20 (only the picked teacher busy at the target),
//   30 (only the target's teacher busy at the pick) or 40 (both);
// - the reason names the busy side: teacher, "星期", weekday, "第", period,
//   "节要在", the class there, "上", its course, "课！".
// Every code and reason is cleared first, so an unjudged cell has code 0.
// A target's teacher without a row at the picked slot (an empty lesson's
// blank) leaves that cell unjudged, and the walk goes on; where the picked
// teacher has no row at the target (an empty lesson picked), the cell is
// refused (state 0, code 0) with NoTeacherRowReason. Then a locked cell turns grey, and
// the rules, each lesson tested at the other's slot with its origin passed,
// colour the unlocked cells that a click may swap (both refusing: dark grey);
// they never change the state. A locked cell stays grey, and a cell refused in
// words keeps its own colour, whatever the rules say.
// A teacher is busy at a slot where his row holds a class, or where another
// class's row holds his lesson. Reads the picked teacher's week, the rows at
// the picked slot (of both tables) and the rule tables once. Answers the number of statements it ran.
int JudgeSwapTargets(JetDb& db, TimetableCells& cells, const PickedLesson& pick, JudgeOptions options = {});

// The same judging for a lesson given by values (the network server): the
// class's week is read without writing anything, then judged. False without
// school settings.
bool JudgeClassForPick(JetDb& db, const PickedLesson& pick, TimetableCells& cells, JudgeOptions options = {});

// Why a target is refused whose teacher has no assignment in the class.
QString NoAssignmentReason(const QString& teacher, const QString& cls);

// Why a target is refused where the picked teacher has no row at its slot.
QString NoTeacherRowReason(const QString& teacher, int d, int p);

// The refusal text of a busy teacher at a slot.
QString BusyReason(const QString& teacher, int d, int p, const QString& cls, const QString& course);

} // namespace orv
