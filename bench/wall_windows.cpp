// Benchmark of the two walls of timetables as the clerk opens them: the main
// window, 查询报表 › 个人课表 and 查询报表 › 各班课表, each timed from the menu
// item until the wall is built and the program idle (painted), on a scheduled
// school of 120 classes with short class names and with names of 32
// characters, and at the program's limits (1,000 classes, 3,000 teachers,
// 30,000 lessons; target 2 s). Drawn on the X display when there is one, else offscreen on a
// screen of 1366 × 768. Each opening is fresh (the window of the one before
// closed and gone); the figure is the median of five, in processor time of
// the process, the wall clock beside it, and the first opening's beside the range.
#include "app/Application.h"
#include "app/Windows.h"
#include "app/orvane.h"
#include "bench/BenchClock.h"
#include "bench/BenchIdle.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchSchool.h"
#include "bench/BenchTargets.h"
#include "bench/LimitSchool.h"
#include "core/Session.h"
#include "platform/DbError.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "reports/TimetableWalls.h"
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace orv;

namespace {
constexpr int kOpenings = 5;
constexpr double kTargetCpu = 1.0;
constexpr double kLimitsTargetCpu = 2.0;

struct Opening {
    double cpu = 0, seconds = 0;
    int grids = 0;
};

Opening openWall(orvane& main, const char* action, const QString& window) {
    bench::Idle idle;
    idle.settle();
    idle.begin();
    QElapsedTimer t;
    t.start();
    const double cpuBefore = bench::cpuSeconds();
    main.findChild<QAction*>(action)->trigger();
    auto* wall = qobject_cast<TimetableWall*>(WindowRegistry::loaded(window));
    while (wall && !wall->isBuilt())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    idle.settle();
    Opening out{bench::cpuSeconds() - cpuBefore, double(t.nsecsElapsed()) / 1e9, 0};
    out.grids = wall ? int(wall->gridCount()) : 0;
    WindowRegistry::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return out;
}

// Each wall opened kOpenings times on the school `make` puts in use, printed under `label`.
void measure(const std::function<void(const QString& folder)>& make, const std::string& label, double targetCpu) {
    QTemporaryDir folder;
    make(folder.path());
    orvane main;
    Session::useSchoolDatabase();
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.showMaximized();
    struct Wall {
        const char* action;
        QString window, name;
    };
    for (const Wall& w : {Wall{"kbr", QStringLiteral("frmkbr"), QStringLiteral("个人课表")},
                          Wall{"qxkb", QStringLiteral("frmkb"), QStringLiteral("各班课表")}}) {
        std::vector<Opening> runs;
        for (int i = 0; i < kOpenings; ++i)
            runs.push_back(openWall(main, w.action, w.window));
        // The first opening is the clerk's usual one, its caches cold.
        const Opening first = runs.front();
        std::sort(runs.begin(), runs.end(), [](const Opening& a, const Opening& b) { return a.cpu < b.cpu; });
        const Opening& m = runs[runs.size() / 2];
        const std::string what = std::string(w.name.toUtf8().constData()) + ", " + label;
        std::printf("%s: grids=%d cpu_seconds=%.3f (%.3f..%.3f, first %.3f) seconds=%.3f (target %.1f, %s)\n",
                    what.c_str(), m.grids, m.cpu, runs.front().cpu, runs.back().cpu, first.cpu, m.seconds, targetCpu,
                    bench::targets().withinTime(what + " cpu seconds", m.cpu, targetCpu));
        std::fflush(stdout);
    }
    JetDb::closeAll();
}
} // namespace

int main(int argc, char** argv) {
    const bench::WindowPlatform platform;
    if (!platform.ready())
        return 1;
    Application app(argc, argv);
    registerWindows();
    Prompt::setBackend(std::make_unique<bench::AnsweringPrompt>(false));
    std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
    // "--limits": the walls at the limits alone (for a profile).
    const bool limitsOnly = argc > 1 && std::string(argv[1]) == "--limits";
    const int classes = argc > 1 && !limitsOnly ? std::max(1, std::atoi(argv[1])) : 120;
    try {
        const std::string count = ", " + std::to_string(classes) + " classes";
        bench::SchoolPlan longNames{classes};
        longNames.classNameLength = 32;
        for (const auto& planned : {std::pair{bench::SchoolPlan{classes}, "short class names"},
                                    std::pair{longNames, "class names of 32 characters"}})
            if (!limitsOnly)
                measure([&](const QString& folder) { bench::useScheduledSchool(folder, planned.first); },
                        planned.second + count, kTargetCpu);
        measure(
            [](const QString& folder) {
                Session::setProgramFolder(folder);
                QFile(Session::schoolDbPath()).open(QIODevice::WriteOnly);
                JetDb db(Session::schoolDbPath());
                bench::makeLimitSchool(db, bench::LimitSchoolPlan{true});
                Session::useSchoolDatabase();
            },
            "at the limits (1,000 classes, 3,000 teachers, 30,000 lessons)", kLimitsTargetCpu);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_wall_windows: %s\n", e.what());
        return 1;
    }
    return bench::targets().exitCode();
}
