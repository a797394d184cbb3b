#pragma once
#include "exchange/AssignmentSheets.h"
#include "exchange/MasterSheets.h"
#include <QHash>

namespace orv {

class JetDb;

// What a master-timetable import keeps of the assignments it replaces. The
// sheets carry placements, not the assignments' counts: an assignment the
// sheets place a lesson of keeps its count (or takes what they place, when
// that is more), and what they do not place waits to be placed. An
// assignment none of whose lessons stood in the timetable (all of them
// waiting) stays whole while its class stays, since no sheet can show it.
// An assignment the timetable placed and the sheets no longer hold goes.
struct HeldAssignments {
    QHash<QString, int> counts; // heldKey of class, teacher, course -> the held count
    ImportRows unplaced;        // the whole waiting ones that stay, in the held order
};

// Read before the import replaces the tables, against the cells it writes.
HeldAssignments readHeldAssignments(JetDb& db, const LessonCells& cells);

// `placed` (one row per assignment with the lessons the sheets place) with
// the held counts kept, followed by the unplaced ones that stay; `waiting`
// gets each row's lessons left to place by its heldKey.
ImportRows keepHeldCounts(const ImportRows& placed, const HeldAssignments& held, QHash<QString, int>& waiting);

// The assignments of the school as one reading: each one's count (`rkqk`)
// and its lessons waiting (`rktmp`), by heldKey of class, teacher, course.
struct AssignmentReading {
    QHash<QString, ImportRow> rows; // the count in kss
    QHash<QString, int> waiting;
    QStringList order;
    static AssignmentReading read(JetDb& db);
};

// What an import does to the assignments, for its question: each assignment
// that leaves more lessons waiting than before, with the slots its lessons
// held where the sheets put none of them now ("一(1)班语文（甲）1节待排，原在星期一第3节"),
// and each assignment added to a class the school held or raised
// ("一(1)班数学（乙）新增，每周1节";
// "一(1)班语文（甲）由6节增为7节"). `held` and `cells` are the timetable's
// lessons before and the sheets' cells.
struct AssignmentChanges {
    QStringList waiting, raised;
};
AssignmentChanges assignmentChanges(const AssignmentReading& before, const AssignmentReading& after,
                                    const LessonCells& held, const LessonCells& cells);

} // namespace orv
