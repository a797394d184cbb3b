#pragma once
#include <QString>
#include <functional>
#include <random>

namespace orv {

class InvigilationPlan;

// 电脑安排: every cell of the counted rooms and exams gets an entry of the
// list, drawn uniformly among those admissible, room by room and within a
// room exam by exam, every count starting at 0. Admissible, in widening
// tiers: count not above the cap (rooms x exams / entries, whole part) and
// the name in no cell of the exam; then only the cells filled in this run
// compared; then no cap. A cell no tier admits stays empty. No entry ever
// stands twice in one exam of the run. The work grows with the cells, not
// with cells times entries: a pick tries random entries within the cap
// first and counts its choices only when those tries find none.
struct AssignmentResult {
    int emptyCells = 0;
    bool emptyList = false; // nothing was drawn: the list has no entry
    bool noRooms = false;   // nothing was drawn: the plan has no room
    bool noExams = false;   // nothing was drawn: the plan has no exam
};

// Called after each room with the rooms done and the rooms in all; what it
// throws ends the run there (the rooms done keep their draws).
using RoomDone = std::function<void(int done, int rooms)>;

AssignmentResult assignAtRandom(InvigilationPlan& plan, std::mt19937& random, const RoomDone& roomDone = {});

// The message after a run that left cells empty or had nothing to fill or
// to draw from, naming what is missing; empty when the run filled every cell.
QString assignmentMessage(const AssignmentResult& result);

} // namespace orv
