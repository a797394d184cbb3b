// Benchmark of the invigilation planner's random assignment: a plan of 60
// rooms, 20 exams and 150 list entries, assigned afresh with fixed seeds.
// One line: the median and the slowest of the runs.
#include "bench/BenchTargets.h"
#include "invigilation/InvigilationPlan.h"
#include "invigilation/RandomAssignment.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orv;

int main() {
    constexpr int kRooms = 60, kExams = 20, kEntries = 150, kRuns = 21;
    QVector<QStringList> records{{"考试日期"}, {"考试科目"}, {"考试时间"}};
    for (int e = 1; e <= kExams; ++e)
        for (QStringList& header : records)
            header << QString("第%1场").arg(e);
    for (int r = 1; r <= kRooms; ++r)
        records << QStringList{QString("考场%1").arg(r)};
    InvigilationPlan plan;
    plan.reload(records, kExams + 1);
    for (int i = 1; i <= kEntries; ++i)
        plan.list().append({QString("老师%1").arg(i), 0});
    plan.invigilatorCount = kEntries;

    std::vector<double> ms;
    int empty = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::mt19937 random(std::uint32_t(run + 1));
        QElapsedTimer clock;
        clock.start();
        empty += assignAtRandom(plan, random).emptyCells;
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("invigilation %d rooms x %d exams x %d entries: median %.2f ms, slowest %.2f ms over %d runs, "
                "%d cells left empty\n",
                kRooms, kExams, kEntries, ms[ms.size() / 2], ms.back(), kRuns, empty);
    bench::targets().holds("no cell left empty", empty == 0);
    return bench::targets().exitCode();
}
