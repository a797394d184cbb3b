// Benchmark of the adjustment windows' work without painting, on the
// generated school of 60 classes scheduled with a fixed seed: for every
// lesson of five classes the class is drawn (its week and both lesson
// distributions), the lesson picked with every target judged and rated (rules
// both ways), the picked teacher's week drawn and the target colours mirrored
// onto it; then one swap is written in each class. Each write must leave the
// tables mirrored.
#include "adjust/LessonDistribution.h"
#include "bench/BenchCells.h"
#include "bench/BenchClock.h"
#include "bench/BenchSchool.h"
#include "bench/BenchTargets.h"
#include "core/SchoolShape.h"
#include "scheduling/TimetableAudit.h"
#include "timetable/LessonSwapEngine.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;

// The by-teacher window's class load: both distributions, then the week.
struct Host : SwapHost {
    JetDb& db;
    SchoolShape shape;
    LessonSwapEngine engine;
    Host(JetDb& d, SchoolShape s) : db(d), shape(std::move(s)), engine(*this) {}
    void draw(const QString& cls) {
        ReadDistribution(db, cls, DistributionAxis::Period, shape.periodsPerDay(), false);
        ReadDistribution(db, cls, DistributionAxis::Day, shape.days(), true);
        engine.load(db, cls);
    }
    void redrawClass() override { draw(engine.shownClass()); }
};

using bench::isLesson;
using bench::ms;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

} // namespace

int main(int argc, char** argv) {
    return bench::runOnScheduledSchool(argc, argv, "bench_adjust", 60, kSeed, [](bench::ScheduledSchoolFile& school) {
        JetDb& db = school.db;
        const QStringList classes = db.query("select bjm from rkqk group by bjm order by min(rowid)").columnTexts();

        Host h(db, *SchoolShape::read(db));
        std::vector<double> picks, swaps;
        for (const QString& cls : classes.mid(0, 5)) {
            h.draw(cls);
            const TimetableCells& cells = h.engine.cells();
            bench::forEachLesson(cells, [&](int p, int d) {
                const double pickStart = bench::cpuSeconds();
                const QString teacher = cells.at(p, d).teacher;
                h.engine.selectLessonAt(db, p, d); // draws the class again, then judges
                TimetableCells teacherWeek;
                LoadTeacherGrid(db, teacher, teacherWeek, TeacherCellText::CourseAndClass);
                std::vector<long> mirrored;
                for (int mp = 1; mp <= cells.periods(); ++mp)
                    for (int md = 1; md <= cells.days(); ++md)
                        mirrored.push_back(cells.at(mp, md).colour.value_or(-1));
                picks.push_back((bench::cpuSeconds() - pickStart) * 1e3);
            });
            // One swap: the first lesson with a target of any kind that the rules allow.
            bool done = false;
            for (int p = 1; p <= cells.periods() && !done; ++p)
                for (int d = 1; d <= cells.days() && !done; ++d) {
                    if (!isLesson(cells.at(p, d)) || !h.engine.selectLessonAt(db, p, d))
                        continue;
                    for (int tp = 1; tp <= cells.periods() && !done; ++tp)
                        for (int td = 1; td <= cells.days() && !done; ++td) {
                            const TimetableCell& c = cells.at(tp, td);
                            if ((c.swapState == 10 || c.swapState == 20 || c.swapState == 30) && !c.rulesRefuseHere
                                && !c.rulesRefusePick) {
                                const SwapMove move{cls, {p, d, cells.at(p, d).teacher, cells.at(p, d).course, 0},
                                                    {tp, td, c.teacher, c.course, c.lock}, c.swapState};
                                QElapsedTimer t;
                                t.start();
                                done = TimetableWrites::swap(db, move);
                                swaps.push_back(ms(t));
                            }
                        }
                }
        }
        const TimetableAudit audit = TimetableAudit::of(db);
        std::printf("classes=%d picks=%zu pick_ms_median=%.2f pick_ms_max=%.2f swaps=%zu swap_ms_median=%.2f "
                    "swap_ms_max=%.2f mirror_mismatches=%d teacher_clashes=%d\n",
                    int(classes.size()), picks.size(), median(picks), worst(picks), swaps.size(), median(swaps),
                    worst(swaps), audit.mirrorMismatches, audit.teacherClashes);
        // A pick only reads and judges: processor time. A swap writes and
        // waits for the disk to take it, which the clerk waits for too: wall clock.
        std::printf("  targets: pick median 50 ms processor time %s, swap median 10 ms wall clock %s\n",
                    bench::targets().withinMs("pick median ms", median(picks), 50),
                    bench::targets().withinMs("swap median ms", median(swaps), 10));
        return bench::targets().exitCode(audit.mirrorMismatches == 0 && audit.teacherClashes == 0 ? 0 : 1);
    });
}
