// Benchmark of the two walls of timetables as the clerk opens them: the main
// window, 查询报表 › 个人课表 and 查询报表 › 各班课表, each timed from the menu
// item until the wall is built and the program idle (painted), on a scheduled
// school of 120 classes with short class names and with names of 32
// characters. Drawn on the X display when there is one, else offscreen on a
// screen of 1366 × 768. Each opening is fresh (the window of the one before
// closed and gone); the figure is the median of five, in processor time of
// the process, the wall clock beside it.
#include "app/Application.h"
#include "app/Windows.h"
#include "app/orvane.h"
#include "bench/BenchClock.h"
#include "bench/BenchIdle.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchSchool.h"
#include "bench/BenchTargets.h"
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
#include <vector>

using namespace orv;

namespace {
constexpr int kOpenings = 5;
constexpr double kTargetCpu = 1.0;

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
    out.grids = wall ? int(wall->grids().size()) : 0;
    WindowRegistry::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return out;
}

void measure(const bench::SchoolPlan& plan, const char* label) {
    QTemporaryDir folder;
    bench::useScheduledSchool(folder.path(), plan);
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
        std::sort(runs.begin(), runs.end(), [](const Opening& a, const Opening& b) { return a.cpu < b.cpu; });
        const Opening& m = runs[runs.size() / 2];
        const std::string what = std::string(w.name.toUtf8().constData()) + ", " + label;
        std::printf("%s, %s, %d classes: grids=%d cpu_seconds=%.3f (%.3f..%.3f) seconds=%.3f (target %.1f, %s)\n",
                    qPrintable(w.name), label, plan.classes, m.grids, m.cpu, runs.front().cpu, runs.back().cpu,
                    m.seconds, kTargetCpu, bench::targets().withinTime(what + " cpu seconds", m.cpu, kTargetCpu));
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
    const int classes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    try {
        measure(bench::SchoolPlan{classes}, "short class names");
        bench::SchoolPlan longNames{classes};
        longNames.classNameLength = 32;
        measure(longNames, "class names of 32 characters");
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_wall_windows: %s\n", e.what());
        return 1;
    }
    return bench::targets().exitCode();
}
