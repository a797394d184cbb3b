// Benchmark of the automatic scheduler: set-up, phases 2 and 3, the repair
// search where they leave something and the reconciliation, on generated
// schools of 10, 30, 60 and 120 classes, a rule-heavy school of 35 classes
// beside its rule-free twin, tight schools of 10, 35 and 120 classes that
// have a timetable, or on a copy of any database file holding a school. One
// line per school; the rule violations are counted after the run and again
// after the rule optimisation with its search (课程优化), which is timed too.
// Beside the engine alone, the same school runs again as the clerk waits for
// it: through the scheduling window (offscreen), with its progress drawing and
// its yields; the target is window <= 2 x engine + 0.25 s.
//
//   bench_scheduler                               every generated school, each in a process of its own
//   bench_scheduler --classes N [DAYS RULES]      one generated school of N classes (RULES: few, none, many)
//   bench_scheduler --tight N [rules|bare]        one tight school of N classes
//   bench_scheduler FILE.mdb                      a copy of FILE
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchSchool.h"
#include "bench/TightSchool.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "core/Schema.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/RuleOptimiser.h"
#include "scheduling/run/frmjdt.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;

// Yields as the scheduling window does, every 30 ms (with no events to run),
// so the run commits as often as it does there.
class WindowPace : public RunProgress {
public:
    WindowPace() { m_clock.start(); }
    bool yieldDue() override { return m_clock.elapsed() >= 30; }
    void yieldNow() override {
        if (yieldDue())
            m_clock.restart();
    }

private:
    QElapsedTimer m_clock;
};

// What the phases left to the repair search and how many steps it took.
QByteArray searchText(const RunOutcome& o) {
    if (!o.repair)
        return "none";
    return QStringLiteral("(left %1, rule penalty %2, steps %3)")
        .arg(o.repair->leftBefore).arg(o.repair->penaltyBefore).arg(o.repair->steps).toUtf8();
}


// The run of "继续" without the hand-over, from the scheduling window's own
// path, on the school database of `folder`; seconds until the window closed.
double windowRun(const QString& folder) {
    Session::setProgramFolder(folder);
    Session::useSchoolDatabase();
    registerSchedulingWindows();
    auto* w = WindowRegistry::get<frmjdt>(QStringLiteral("frmjdt"));
    w->show();
    QElapsedTimer timer;
    timer.start();
    w->zjpk();
    return double(timer.nsecsElapsed()) / 1e9;
}

// `path` is the school before any run; the window runs on a copy of it.
int runOn(const QString& path, const char* label) {
    QTemporaryDir windowFolder;
    if (!QFile::copy(path, windowFolder.filePath("pk.mdb"))) {
        std::fprintf(stderr, "bench_scheduler: cannot copy the school\n");
        return 1;
    }
    JetDb db(path);
    const int classes = db.scalar("select count(*) from (select distinct bjm from rkqk)").toInt();
    WindowPace pace;
    SchedulerRun run(db, pace);
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = bench::cpuSeconds();
    if (run.prepare(kSeed) != SlotTables::PrepareResult::Prepared) {
        std::fprintf(stderr, "bench_scheduler: the school has no settings (xxxx)\n");
        return 1;
    }
    const double setup = double(timer.nsecsElapsed()) / 1e9;
    const RunOutcome outcome = run.dnpk();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = bench::cpuSeconds() - cpuBefore;
    const TimetableAudit a = TimetableAudit::of(db);
    int days = db.scalar("select max(xq) from bjkb").toInt(), periods = db.scalar("select max(jc) from bjkb").toInt();
    timer.restart();
    const double optimisingCpuBefore = bench::cpuSeconds();
    {
        RuleTablesInMemory rules(db);
        CommittedSteps steps(db, pace);
        RuleOptimiser(db, steps, days, periods).mendRuleBreaks();
    }
    const double optimising = double(timer.nsecsElapsed()) / 1e9;
    const double optimisingCpu = bench::cpuSeconds() - optimisingCpuBefore;
    const TimetableAudit after = TimetableAudit::of(db);
    const double window = windowRun(windowFolder.path());
    const double target = 2 * seconds + 0.25 * bench::timeScale();
    std::printf("%s classes=%d lessons=%d seconds=%.3f (setup %.3f) cpu=%.3f window=%.3f (target %.3f, %s) peak_mb=%.1f "
                "placed=%d left=%d teacher_clashes=%d "
                "mirror_mismatches=%d rule_violations=%d optimising_seconds=%.3f optimising_cpu=%.3f after_optimising=%d "
                "left_after_optimising=%d outcome=%s search=%s\n",
                label, classes, a.lessonsAssigned, seconds, setup, cpu, window, target,
                bench::targets().atMost(std::string(label) + " window seconds", window, target),
                bench::peakMegabytes(), a.lessonsPlaced, a.lessonsLeft,
                a.teacherClashes, a.mirrorMismatches, a.ruleViolations, optimising, optimisingCpu, after.ruleViolations,
                after.lessonsLeft,
                outcome.kind == RunOutcome::Complete ? "complete"
                : outcome.kind == RunOutcome::LessonsLeft ? "lessons-left" : "stopped",
                searchText(outcome).constData());
    // The tight schools with rules, the figures that hold on a shared machine.
    if (std::strcmp(label, "tight rules") == 0 && (classes == 35 || classes == 120)) {
        const double limit = classes == 35 ? 0.3 : 2;
        std::printf("  tight rules classes=%d cpu=%.3f (target %.1f, %s)\n", classes, cpu, limit,
                    bench::targets().withinTime("tight rules " + std::to_string(classes) + " classes cpu", cpu, limit));
    }
    bench::targets().holds(std::string(label) + " without clashes or mirror mismatches",
                           a.teacherClashes == 0 && a.mirrorMismatches == 0);
    std::fflush(stdout);
    return bench::targets().exitCode();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Prompt::setBackend(std::make_unique<bench::AnsweringPrompt>(false)); // no hand-over, no wall
    const QStringList args = app.arguments().mid(1);
    QTemporaryDir dir;
    const QString copy = dir.filePath("school.mdb");
    try {
        if ((args.size() == 2 || args.size() == 4) && args[0] == "--classes") {
            bench::SchoolPlan plan{args[1].toInt()};
            if (args.size() == 4) {
                plan.days = args[2].toInt();
                plan.rules = args[3] == "none" ? bench::Rules::None
                             : args[3] == "many" ? bench::Rules::Many : bench::Rules::Few;
            }
            QFile(copy).open(QIODevice::WriteOnly);
            {
                JetDb db(copy);
                Schema::createMissing(db, false);
                bench::makeSchool(db, plan);
            }
            const QByteArray label = args.size() == 4 ? ("rules=" + args[3] + " days=" + args[2]).toUtf8() : "rules=few";
            return runOn(copy, label.constData());
        }
        if ((args.size() == 2 || args.size() == 3) && args[0] == "--tight") {
            const bool rules = args.size() == 2 || args[2] != "bare";
            QFile(copy).open(QIODevice::WriteOnly);
            JetDb db(copy);
            Schema::createMissing(db, false);
            bench::makeTightSchool(db, args[1].toInt(), rules);
            return runOn(copy, rules ? "tight rules" : "tight bare");
        }
        if (args.size() == 1) {
            if (!QFile::copy(args[0], copy)) {
                std::fprintf(stderr, "bench_scheduler: cannot copy %s\n", qPrintable(args[0]));
                return 1;
            }
            QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            return runOn(copy, "file");
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_scheduler: %s\n", e.what());
        return 1;
    }
    int failed = 0;
    const QList<QStringList> schools = {{"--classes", "10"}, {"--classes", "30"}, {"--classes", "60"}, {"--classes", "120"},
                                        {"--classes", "35", "6", "many"}, {"--classes", "35", "6", "none"},
                                        {"--tight", "10"}, {"--tight", "35"}, {"--tight", "120"}, {"--tight", "35", "bare"}};
    for (const QStringList& school : schools) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), school);
        child.waitForFinished(-1);
        failed += child.exitCode() != 0;
    }
    return failed ? 1 : 0;
}
