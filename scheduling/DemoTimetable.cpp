/*
 * Runs the scheduler once over the demonstration database with no progress shown and throws
 * DbError when preparation fails or the run ends incomplete.
 */
#include "scheduling/DemoTimetable.h"
#include "scheduling/SchedulerRun.h"

namespace orv::DemoTimetable {

void fill(JetDb& db) {
    RunProgress quiet;
    SchedulerRun run(db, quiet);
    if (run.prepare(kSeed) != SlotTables::PrepareResult::Prepared)
        throw DbError(QStringLiteral("演示学校没有学校信息"));
    if (run.dnpk().kind != RunOutcome::Complete) {
        int left = 0;
        // Sums kss, so the message counts lessons left rather than assignments.
        for (const UnplacedLesson& u : SchedulerRun::unplacedLessons(db))
            left += u.kss;
        throw DbError(QStringLiteral("演示课表没有排完：还剩 %1 节").arg(left));
    }
}

} // namespace orv::DemoTimetable
