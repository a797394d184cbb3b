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

} // namespace orv
