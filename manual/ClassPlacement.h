#pragma once
#include "platform/JetDb.h"
#include "scheduling/RuleCheck.h"
#include <functional>
#include <optional>

namespace orv {

// The steps of a manual placement of one course in one class at a day and
// period, without a window: what the by-class run and its benchmark share.

// True when the class has a lesson of the course on the day (the balance option).
bool ClassHasCourseOnDay(JetDb& db, const QString& cls, const QString& course, int day);

// The most lessons any `rktmp` row of the class and course has left; none
// when the class has no such row.
std::optional<int> LessonsLeft(JetDb& db, const QString& cls, const QString& course);

enum class ClassPlacement {
    NoCourse,    // the class has no assignment of the course
    CellLocked,  // the clerk locked the class's free cell: it reserves the period
    RulesRefuse, // the rules refuse and the override said no
    NoneLeft,    // every lesson of the course is placed
    CellTaken,   // the class's or the teacher's cell is not free
    Placed,
};

// The assignment row a placement of the course in the class takes: the first
// by rowid with lessons left, else the first; none without the course.
std::optional<Assignment> AssignmentToPlace(JetDb& db, const QString& cls, const QString& course);

// What the clerk is told where a hand placement meets a free cell he locked:
// nothing is placed there until he unlocks it.
QString LockedCellText(const QString& cls, int day, int period, const QString& course);

// Why a lesson of `teacher` cannot go into the class's cell at the day and
// period, as a placement's record ends: "这一节已有张老师的语文。" where the
// class holds a lesson (or "这一节已是空课。"), "张老师这一节在一(1)班上数学。"
// where the teacher is busy; empty where both cells are free.
QString TakenCellReason(JetDb& db, const QString& cls, const QString& teacher, int day, int period);
// True where the class's cell at the day and period holds a lesson or an empty lesson.
bool ClassCellHeld(JetDb& db, const QString& cls, int day, int period);

// Places one lesson: the assignment row with lessons left (else the first),
// a free class cell the clerk locked refused before anything is asked, the
// rule check (a refusal goes to `overrideRules` with the teacher, which
// answers whether to place anyway), then the one placement write, which
// tests both cells again and counts one lesson off that row. With `weeks`,
// the lock, the rule check and the free cells are read from them and they are kept
// true: the lesson placed is written into them, and the weeks of a class and
// teacher that could not be placed as they said are read again.
ClassPlacement PlaceCourseInClass(JetDb& db, const QString& cls, const QString& course, int day, int period,
                                  bool locked, const std::function<bool(const QString& teacher)>& overrideRules,
                                  QString* teacher = nullptr, RuleSnapshot* weeks = nullptr);
// The same with the assignment row known (AssignmentToPlace, or a caller's
// copy of it kept true).
ClassPlacement PlaceAssignment(JetDb& db, const std::optional<Assignment>& row, int day, int period, bool locked,
                               const std::function<bool(const QString& teacher)>& overrideRules,
                               QString* teacher = nullptr, RuleSnapshot* weeks = nullptr);

} // namespace orv
