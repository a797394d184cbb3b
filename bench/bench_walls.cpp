// Benchmark of the walls of timetables and the master timetable on generated
// schools with their timetables scheduled (5 days of 8 periods): the class
// wall built (one rule check per lesson row) for 60 and 120 classes, the
// master timetable of 60 classes drawn, and the "kb" export of the 60-class
// wall written and handed over. One line each.
#include "bench/BenchPrompt.h"
#include "bench/BenchSchool.h"
#include "bench/BenchTargets.h"
#include "core/DesktopShell.h"
#include "core/Session.h"
#include "core/ShowWorkbook.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "reports/ReportWindows.h"
#include "reports/TimetableWalls.h"
#include "reports/frmqxkc.h"
#include "tools/makedb/WorkbookFiles.h"
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace orv;

namespace {
double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Processor time of this process, which a busy machine does not inflate.
struct CpuClock {
    std::clock_t start = std::clock();
    double seconds() const { return double(std::clock() - start) / CLOCKS_PER_SEC; }
    void restart() { start = std::clock(); }
};

// A scheduled school in its own program folder, the database in use.
void scheduledSchool(const QTemporaryDir& dir, int classes) {
    bench::useScheduledSchool(dir.path(), classes);
    WorkbookFiles::createMissing(dir.path());
}

TimetableWall* buildWall(QApplication& app, int classes, double target) {
    QElapsedTimer t;
    t.start();
    CpuClock cpu;
    auto* w = qobject_cast<TimetableWall*>(WindowRegistry::show("frmkb"));
    while (!w->isBuilt())
        app.processEvents();
    const double used = cpu.seconds();
    const int rows = Session::db().scalar("select count(*) from bjkb").toInt();
    std::printf("wall classes=%d grids=%lld rule_checks=%d seconds=%.3f cpu_seconds=%.3f (target %.1f, %s)\n", classes,
                qlonglong(w->gridCount()), rows, seconds(t), used, target,
                bench::targets().withinTime("wall of " + std::to_string(classes) + " classes cpu seconds", used, target));
    return w;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerReportWindows();
    // The export names its file in a message: answered, so the run never waits.
    Prompt::setBackend(std::make_unique<bench::AnsweringPrompt>(false));
    try {
        {
            QTemporaryDir dir;
            scheduledSchool(dir, 60);
            TimetableWall* wall = buildWall(app, 60, 1.0);

            QElapsedTimer t;
            t.start();
            CpuClock cpu;
            QTemporaryDir exports;
            ShowWorkbook::setExportFolder(exports.path());
            DesktopShell::setOpenHandler([](const QUrl&) { return true; });
            wall->dce->trigger();
            const double exportCpu = cpu.seconds();
            std::printf("kb_export blocks=%lld seconds=%.3f cpu_seconds=%.3f (target 1.0, %s)\n",
                        qlonglong(wall->gridCount()), seconds(t), exportCpu,
                        bench::targets().withinTime("kb_export cpu seconds", exportCpu, 1.0));
            WindowRegistry::unloadAll();

            t.restart();
            cpu.restart();
            auto* master = qobject_cast<frmqxkc*>(WindowRegistry::show("frmqxkc"));
            app.processEvents();
            const double masterCpu = cpu.seconds();
            std::printf("master_timetable classes=60 columns=%d seconds=%.3f cpu_seconds=%.3f (target 0.5, %s)\n",
                        master->Mg->cols(), seconds(t), masterCpu,
                        bench::targets().withinTime("master_timetable cpu seconds", masterCpu, 0.5));
            WindowRegistry::unloadAll();
            app.processEvents();
        }
        {
            QTemporaryDir dir;
            scheduledSchool(dir, 120);
            buildWall(app, 120, 2.0);
            WindowRegistry::unloadAll();
            app.processEvents();
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_walls: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return bench::targets().exitCode();
}
