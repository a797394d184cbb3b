// Benchmark of the invigilation planner's random assignment, assigned afresh
// with fixed seeds on two plans: 60 rooms, 20 exams and 150 list entries,
// and the program's limits, 1,000 rooms, 32 exams and 3,000 entries. One
// line each: the median and the slowest run in processor time, and the time
// per cell, so that the growth with the cells shows. Then the plan at the
// limits is saved, and 工作量表 is opened until it has drawn and its table
// exported, each in processor time. Every limit case must stay within its
// target; a miss says "MISSED" and the exit status is 1.
#include "bench/BenchClock.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchTargets.h"
#include "core/DesktopShell.h"
#include "core/Session.h"
#include "core/ShowWorkbook.h"
#include "invigilation/Frmgzzl.h"
#include "invigilation/InvigilationPlan.h"
#include "invigilation/PlanStore.h"
#include "invigilation/RandomAssignment.h"
#include "platform/DbError.h"
#include "platform/JetDb.h"
#include "platform/TimetableGrid.h"
#include "tools/makedb/DatabaseFiles.h"
#include "tools/makedb/WorkbookFiles.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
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
                    bench::targets().withinMs("invigilation at the limits, slowest ms", ms.back(), k.targetMs));
    std::printf("\n");
    bench::targets().holds("no cell left empty", empty == 0);
}

// What the clerk waits at most for 工作量表 to show, and for its export.
constexpr double kWorkloadTargetMs = 1000;

// Processor and wall time of one step, printed against its target.
template <class Step> void timeStep(const char* what, double targetMs, Step&& step) {
    QElapsedTimer wall;
    wall.start();
    const double start = bench::cpuSeconds();
    step();
    const double ms = (bench::cpuSeconds() - start) * 1e3;
    std::printf("%s: %.0f ms processor time, %.0f ms wall (target %.0f ms, %s)\n", what, ms,
                double(wall.nsecsElapsed()) / 1e6, targetMs, bench::targets().withinMs(what, ms, targetMs));
}

// 工作量表 of a plan at the limits, saved: opened by the menu until it has
// drawn, then 导到EXCEL, the copy saved into a temporary folder.
void measureWorkload(const Case& k) {
    QTemporaryDir dir;
    DatabaseFiles::createSchoolDatabase(dir.filePath(QStringLiteral("pk.mdb")));
    WorkbookFiles::createMissing(dir.path());
    Session::setProgramFolder(dir.path());
    Session::useSchoolDatabase();
    ShowWorkbook::setExportFolder(dir.path());
    DesktopShell::setOpenHandler([](const QUrl&) { return true; });
    Prompt::setBackend(std::make_unique<bench::AnsweringPrompt>(false));
    {
        InvigilationPlan plan = planOf(k);
        std::mt19937 random(1);
        assignAtRandom(plan, random);
        JetDb db = Session::db();
        PlanStore::save(db, plan.rowsToSave(), plan.examCount);
    }
    std::printf("工作量表 of %d rooms x %d exams x %d entries, saved:\n", k.rooms, k.exams, k.entries);
    Frmgzzl* w = nullptr;
    timeStep("  opened and drawn", kWorkloadTargetMs, [&] {
        w = new Frmgzzl;
        w->show();
        w->mg->viewport()->repaint();
        QApplication::processEvents();
    });
    bench::targets().holds("workload rows", w->mg->rows() == k.entries + 3);
    timeStep("  导到EXCEL", kWorkloadTargetMs, [&] { w->Command5->click(); });
    bench::targets().holds("export handed over", QDir(dir.path()).entryList({QStringLiteral("工作量表-*")}).size() == 1);
    delete w;
    JetDb::closeAll();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    measure({60, 20, 150, 21, 0});
    const Case limits{1000, 32, 3000, 7, 300};
    measure(limits);
    try {
        measureWorkload(limits);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_invigilation: %s\n", e.what());
        return bench::targets().exitCode(2);
    }
    return bench::targets().exitCode();
}
