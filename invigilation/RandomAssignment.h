#pragma once
#include <QString>
#include <random>

namespace orv {

class InvigilationPlan;

// 电脑安排: every cell of the counted rooms and exams gets an entry of the
// list, drawn uniformly among those admissible, room by room and within a
// room exam by exam, every count starting at 0. Admissible, in widening
// tiers: count not above the cap (rooms x exams / entries, whole part) and
// the name in no cell of the exam; then only the cells filled in this run
// compared; then no cap. A cell no tier admits stays empty. No entry ever
// stands twice in one exam of the run.
struct AssignmentResult {
    int emptyCells = 0;
    bool emptyList = false; // nothing was drawn: the list has no entry
    bool noRooms = false;   // nothing was drawn: the plan has no room
    bool noExams = false;   // nothing was drawn: the plan has no exam
};

AssignmentResult assignAtRandom(InvigilationPlan& plan, std::mt19937& random);

// The message after a run that left cells empty or had nothing to fill or
// to draw from, naming what is missing; empty when the run filled every cell.
QString assignmentMessage(const AssignmentResult& result);

} // namespace orv
