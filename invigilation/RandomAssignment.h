#pragma once
#include <QString>
#include <functional>
#include <random>

namespace orv {

class InvigilationPlan;

// 电脑安排: every cell of the counted rooms and exams gets an entry of the
// list, exam by exam and within an exam room by room, every count starting
// at 0. The pick takes the entries with the fewest exams so far first, so the
// counts end at most one apart whenever the list holds as many entries as an
// exam has rooms; among those it is uniform, preferring a name no cell of the
// exam holds (the cells not yet reached keep their earlier texts) to one only
// this run's cells leave free. A count above the cap (rooms x exams /
// entries, whole part) is taken only where nothing below it is free. An
// entry without a name (a blank cell's, listed by 导入) is never drawn; a
// cell nothing admits stays empty and is counted. No entry ever stands twice in one exam of the
// run. The work grows with the cells, not with cells times entries: a pick
// tries random entries of a count first and counts its choices only when
// those tries find none.
struct AssignmentResult {
    int emptyCells = 0;
    bool emptyList = false; // nothing was drawn: the list has no named entry
    bool noRooms = false;   // nothing was drawn: the plan has no room
    bool noExams = false;   // nothing was drawn: the plan has no exam
};

// Called after each exam with the exams done and the exams in all; what it
// throws ends the run there (the exams done keep their draws).
using ExamDone = std::function<void(int done, int exams)>;

AssignmentResult assignAtRandom(InvigilationPlan& plan, std::mt19937& random, const ExamDone& examDone = {});

// The message after a run that left cells empty or had nothing to fill or
// to draw from, naming what is missing; empty when the run filled every cell.
QString assignmentMessage(const AssignmentResult& result);

} // namespace orv
