#pragma once
#include "platform/JetDb.h"
#include "scheduling/RunProgress.h"

namespace orv {

struct MendOutcome {
    int brokenBefore = 0, brokenAfter = 0; // placed lessons the rules refuse where they stand
    int moved = 0;                         // lessons that stand in another cell
    bool stopped = false;                  // the clerk stopped it
};

// Mends broken rules of a timetable the clerk has tuned, changing as little
// as it can: a lesson moves only as part of a move that lowers the number of
// lessons breaking rules, and then into a cell where it breaks none, while no
// lesson that kept every rule before breaks one after. Of the moves that mend
// a lesson it takes the one that moves fewest lessons, then changes fewest
// class cells, then the earliest cell: into a free cell of its class, an
// exchange with one lesson, then a Kempe chain of a few (RepairModel).
// Locked lessons, empty lessons and cells the two tables do not mirror never
// move; what cannot be mended so stays as it was. It decides in memory,
// yielding between lessons, and writes in one transaction at the end, each
// cell re-tested; when a row changed meanwhile it decides again on the
// tables as they are.
class RuleMender {
public:
    RuleMender(JetDb& db, RunProgress& progress);
    MendOutcome run();

private:
    JetDb& m_db;
    RunProgress& m_progress;
};

} // namespace orv
