// Benchmark of the automatic scheduler: set-up, phases 2 and 3 and the
// reconciliation on generated schools of 10, 30, 60 and 120 classes, or on a
// copy of any database file holding a school. One line per school.
//
//   bench_scheduler                 the four generated schools, each in a process of its own
//   bench_scheduler --classes N     one generated school of N classes
//   bench_scheduler FILE.mdb        a copy of FILE
#include "bench/BenchSchool.h"
#include "core/Schema.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;

double peakMegabytes() {
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

int runOn(const QString& path) {
    JetDb db(path);
    const int classes = db.scalar("select count(*) from (select distinct bjm from rkqk)").toInt();
    RunProgress quiet;
    SchedulerRun run(db, quiet);
    QElapsedTimer timer;
    timer.start();
    if (run.prepare(kSeed) != SlotTables::PrepareResult::Prepared) {
        std::fprintf(stderr, "bench_scheduler: the school has no settings (xxxx)\n");
        return 1;
    }
    const RunOutcome outcome = run.dnpk();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const TimetableAudit a = TimetableAudit::of(db);
    std::printf("classes=%d lessons=%d seconds=%.3f peak_mb=%.1f placed=%d left=%d teacher_clashes=%d "
                "mirror_mismatches=%d rule_violations=%d outcome=%s\n",
                classes, a.lessonsAssigned, seconds, peakMegabytes(), a.lessonsPlaced, a.lessonsLeft,
                a.teacherClashes, a.mirrorMismatches, a.ruleViolations,
                outcome.kind == RunOutcome::Complete ? "complete"
                : outcome.kind == RunOutcome::LessonsLeft ? "lessons-left" : "stopped");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTemporaryDir dir;
    const QString copy = dir.filePath("school.mdb");
    try {
        if (args.size() == 2 && args[0] == "--classes") {
            QFile(copy).open(QIODevice::WriteOnly);
            JetDb db(copy);
            Schema::createMissing(db, false);
            bench::makeSchool(db, args[1].toInt());
            return runOn(copy);
        }
        if (args.size() == 1) {
            if (!QFile::copy(args[0], copy)) {
                std::fprintf(stderr, "bench_scheduler: cannot copy %s\n", qPrintable(args[0]));
                return 1;
            }
            QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            return runOn(copy);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_scheduler: %s\n", e.what());
        return 1;
    }
    int failed = 0;
    for (int classes : {10, 30, 60, 120}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), {"--classes", QString::number(classes)});
        child.waitForFinished(-1);
        failed += child.exitCode() != 0;
    }
    return failed ? 1 : 0;
}
