// Benchmark of the invigilation planner's random assignment, assigned afresh
// with fixed seeds on two plans: 60 rooms, 20 exams and 150 list entries,
// and the program's limits, 1,000 rooms, 32 exams and 3,000 entries. One
// line each: the median and the slowest run in processor time, and the time
// per cell, so that the growth with the cells shows. The limit case must
// stay within its target; a miss says "MISSED" and the exit status is 1.
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "invigilation/InvigilationPlan.h"
#include "invigilation/RandomAssignment.h"
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orv;

namespace {

struct Case {
    int rooms, exams, entries, runs;
    double targetMs; // the slowest run's processor time allowed; 0: none
};

InvigilationPlan planOf(const Case& k) {
    QVector<QStringList> records{{"考试日期"}, {"考试科目"}, {"考试时间"}};
    for (int e = 1; e <= k.exams; ++e)
        for (QStringList& header : records)
            header << QString("第%1场").arg(e);
    for (int r = 1; r <= k.rooms; ++r)
        records << QStringList{QString("考场%1").arg(r)};
    InvigilationPlan plan;
    plan.reload(records, k.exams + 1);
    for (int i = 1; i <= k.entries; ++i)
        plan.list().append({QString("老师%1").arg(i), 0});
    plan.invigilatorCount = k.entries;
    return plan;
}

void measure(const Case& k) {
    InvigilationPlan plan = planOf(k);
    std::vector<double> ms;
    int empty = 0;
    for (int run = 0; run < k.runs; ++run) {
        std::mt19937 random(std::uint32_t(run + 1));
        const double start = bench::cpuSeconds();
        empty += assignAtRandom(plan, random).emptyCells;
        ms.push_back((bench::cpuSeconds() - start) * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    const int cells = k.rooms * k.exams;
    std::printf("invigilation %d rooms x %d exams x %d entries (%d cells): median %.2f ms, slowest %.2f ms "
                "processor time over %d runs, %.2f us a cell, %d cells left empty",
                k.rooms, k.exams, k.entries, cells, ms[ms.size() / 2], ms.back(), k.runs,
                ms[ms.size() / 2] * 1e3 / cells, empty);
    if (k.targetMs > 0)
        std::printf(" (target %.0f ms, %s)", k.targetMs,
                    bench::targets().atMost("invigilation at the limits, slowest ms", ms.back(), k.targetMs));
    std::printf("\n");
    bench::targets().holds("no cell left empty", empty == 0);
}

} // namespace

int main() {
    measure({60, 20, 150, 21, 0});
    measure({1000, 32, 3000, 7, 300});
    return bench::targets().exitCode();
}
