// The reference workload the benchmarks' targets of time are multiples of:
// the generated school of 120 classes made and scheduled by the automatic
// scheduler with a fixed seed, in a fresh file. Prints its processor time,
// the median of five runs. scripts/bench.sh runs it on the cores a set of
// benchmarks then uses and hands the figure to each (ORV_BENCH_REFERENCE), so
// a verdict means the same on a slow machine and a fast one
// (bench/BenchTargets.h).
#include "bench/BenchClock.h"
#include "bench/BenchSchool.h"
#include "platform/DbError.h"
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orv;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<double> cpu;
    try {
        for (int run = 0; run < 5; ++run) {
            const double start = bench::cpuSeconds();
            const bench::ScheduledSchoolFile school(120);
            cpu.push_back(bench::cpuSeconds() - start);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_reference: %s\n", e.what());
        return 1;
    }
    std::sort(cpu.begin(), cpu.end());
    std::printf("reference cpu_seconds=%.3f (%.3f-%.3f over %zu runs)\n", cpu[cpu.size() / 2], cpu.front(), cpu.back(),
                cpu.size());
    return 0;
}
