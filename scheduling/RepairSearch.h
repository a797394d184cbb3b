#pragma once
#include "platform/JetDb.h"
#include "scheduling/RunProgress.h"
#include <QSet>
#include <cstdint>

namespace orv {

// The status text while the repair search works.
inline const QString kRepairText = QStringLiteral("正在调整课表，使每节课排上并符合排课条件……");

struct RepairBounds {
    std::uint32_t seed = 20261214;
    // Steps (one exchange or placement each) and processor-independent wall
    // time; 0 takes the defaults that grow with the school: 400 steps a
    // lesson, 1.5 s plus 20 ms a class.
    long long steps = 0;
    int milliseconds = 0;
    // Steps without a better timetable after which the search gives up: a
    // rule that held lessons leave no way to keep is searched no longer than
    // one that is mended. 0 takes the default of 2,000 steps; a search that
    // finishes mends in a few steps between one better timetable and the next.
    long long stalledSteps = 0;
};

struct RepairOutcome {
    bool ran = false;  // false: nothing was left and nothing broken
    int leftBefore = 0, leftAfter = 0;
    int penaltyBefore = 0, penaltyAfter = 0; // see RepairModel::totalPenalty
    long long steps = 0;
    bool stopped = false; // the clerk stopped it
};

// The search that finishes a timetable the placement phases left with lessons
// to place or rules broken. It works on both timetables read into memory
// (RepairModel) and moves lessons only in ways that keep every class and
// teacher clash-free:
// - a lesson left over goes to a cell where its class and teacher are free;
//   where its teacher is busy there, the Kempe chain of the two slots (the
//   lessons linked through shared classes and teachers, exchanged as one)
//   frees him; failing that it displaces a lesson of its class or of its
//   teacher, which is then placed the same way, up to a bounded depth;
// - a lesson that breaks a rule moves by the Kempe chain of its slot and
//   another (two lessons of one class exchanging places is the shortest),
//   the best chain first, with recent moves tabu so the search does not cycle;
//   at its end, the best timetable takes every chain that still lowers the
//   penalty, so no rule stays broken that one move into a free cell mends.
// Locked lessons, empty lessons and cells the two tables do not mirror never
// move. The same timetable and seed give the same result while the step bound
// ends the search before the time bound. It stops when nothing is left and
// nothing broken, at a bound, or when the progress asks it to stop. Only a
// better timetable (fewer lessons left, then fewer rules broken) is written,
// as one transaction just before each yield and at the end, each cell
// re-tested; after a yield in which anything changed the tables, it reads
// them afresh.
class RepairSearch {
public:
    // `held`, when given (RepairModel::heldLessons), names lessons the search
    // keeps where they stand, as it keeps locked ones.
    // `guarded`, when given, names lessons the search may move only where
    // their rules hold: a timetable in which one of them stands elsewhere
    // breaking a rule is never kept, so a lesson that cannot be placed
    // otherwise stays waiting. Nor is a timetable kept that does not place
    // more than the tables held placed (mending a rule alone moves none of
    // them), and of the one kept, each such lesson the placements won do not
    // need goes back where it stood.
    RepairSearch(JetDb& db, RunProgress& progress, RepairBounds bounds = {}, const QSet<QString>* held = nullptr,
                 const QSet<QString>* guarded = nullptr);
    RepairOutcome run();

private:
    JetDb& m_db;
    RunProgress& m_progress;
    RepairBounds m_bounds;
    const QSet<QString>* m_held;
    const QSet<QString>* m_guarded;
};

} // namespace orv
