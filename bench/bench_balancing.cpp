// Benchmark of the adjust-by-class window's school-wide tools without
// windows, on the generated schools of 30, 60 and 120 classes scheduled with
// a fixed seed: the day balancing (empty draw and yield), each of the six
// questions about the timetable, and the rule optimisation `zdyhtjxz`. Every
// run must leave the tables mirrored and without teacher clashes. The day
// balancing runs again as the clerk waits for it, from "课时平衡" of the
// adjust-by-class window (offscreen) on a twin of the school, with its
// drawing and yields, on the school as it comes from disk (saved without the
// lookup indexes, opened the program's way); its targets are window <= 2 x
// engine + 0.25 s and at most 1 s at 120 classes. Then through the window at
// the program's limits (1,000 classes, 3,000 teachers, 30,000 lessons), at
// most 2 s. Every target is one of processor time, which holds
// on a machine shared with other work. The doubled days (a class with two or
// more lessons of a course on one day) are counted before and after: the
// balancing never adds any.
#include "adjust/ConflictQueries.h"
#include "adjust/AdjustWindows.h"
#include "adjust/DayBalancing.h"
#include "adjust/frmzdtz.h"
#include "bench/BenchClock.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchTargets.h"
#include "bench/BenchSchool.h"
#include "bench/LimitSchool.h"
#include "core/Session.h"
#include "core/DatabaseFile.h"
#include "core/SlotMarkers.h"
#include "platform/WindowRegistry.h"
#include "core/SchoolShape.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/RuleOptimiser.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;
constexpr int kBalancingRuns = 5;

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

bool sound(JetDb& db, const char* step) {
    const TimetableAudit a = TimetableAudit::of(db);
    std::printf("  %s audit: placed=%d mirror_mismatches=%d teacher_clashes=%d rule_violations=%d\n", step,
                a.lessonsPlaced, a.mirrorMismatches, a.teacherClashes, a.ruleViolations);
    return a.mirrorMismatches == 0 && a.teacherClashes == 0;
}

int doubledDays(JetDb& db) {
    return db.scalar("select count(*) from (select 1 from bjkb where " ORV_TEACHER_LESSON_SQL("jsm")
                     " group by bjm, kcm, xq having count(*) >= 2)")
        .toInt();
}

// Seconds and processor seconds of a step.
struct Took {
    double wall = 0, cpu = 0;
};
template <class Step>
Took timed(Step&& step) {
    QElapsedTimer t;
    t.start();
    const double cpu = bench::cpuSeconds();
    step();
    return {seconds(t), bench::cpuSeconds() - cpu};
}

// The program's database as a file saved without the lookup indexes, opened
// the program's way (which makes them again).
void reopenWithoutIndexes() {
    {
        JetDb db = Session::db();
        for (const QString& index :
             db.query("select name from sqlite_master where type='index' and name like 'ix%'").columnTexts())
            db.exec("drop index " + index);
    }
    JetDb::closeAll();
    Session::useSchoolDatabase();
}

// "课时平衡" in the adjust-by-class window on the program's database.
Took clickBalancing() {
    auto* w = WindowRegistry::get<frmzdtz>(QStringLiteral("frmzdtz"));
    w->show();
    const Took took = timed([w] { w->Command16->click(); });
    WindowRegistry::unload(QStringLiteral("frmzdtz"));
    return took;
}

// "课时平衡" on a twin of the school, as it comes from disk.
Took windowBalancing(int classes) {
    QTemporaryDir folder;
    bench::useScheduledSchool(folder.path(), classes);
    reopenWithoutIndexes();
    return clickBalancing();
}

// "课时平衡" through the window at the program's limits, on a school as it
// comes from disk: 1,000 classes, 3,000 teachers, 30,000 lessons, every
// course with a day without it and days with two or three of it.
bool balancingAtTheLimits() {
    QTemporaryDir folder;
    Session::setProgramFolder(folder.path());
    QFile(Session::schoolDbPath()).open(QIODevice::WriteOnly);
    {
        JetDb db(Session::schoolDbPath());
        bench::makeLimitSchool(db, bench::LimitSchoolPlan{true});
    }
    Session::useSchoolDatabase();
    const Took opening = timed(reopenWithoutIndexes);
    JetDb db = Session::db();
    const int doubledBefore = doubledDays(db);
    const Took took = clickBalancing();
    const int doubledAfter = doubledDays(db);
    std::printf("classes=1000 teachers=3000 lessons=%d\n  opening without the indexes: seconds=%.3f cpu=%.3f\n"
                "  balancing window at the limits: doubled_days=%d->%d seconds=%.3f cpu=%.3f (target 2, %s)\n",
                db.scalar("select count(*) from bjkb where " ORV_TEACHER_LESSON_SQL("jsm")).toInt(), opening.wall,
                opening.cpu, doubledBefore, doubledAfter, took.wall, took.cpu,
                bench::targets().withinTime("balancing window at the limits cpu", took.cpu, 2));
    const bool fewer = bench::targets().holds("balancing at the limits adds no doubled day", doubledAfter <= doubledBefore);
    const bool ok = sound(db, "balancing at the limits");
    JetDb::closeAll();
    return fewer && ok;
}

// Processor seconds per candidate of the last school's balancing, for the
// growth per doubling: the candidates themselves grow by about 2.5 times from
// one school to the next, a walk that stays linear costs the same per
// candidate, and one whose cost per candidate doubles with the school is
// quadratic.
double previousPerCandidate = 0;

bool runSchool(int classes) {
    bench::ScheduledSchoolFile school(classes, kSeed);
    JetDb& db = school.db;
    const SchoolShape s = *SchoolShape::read(db);
    const LoadedShapeValues shape{s.swkss, s.xwkss, s.wskss, s.zskts};
    std::printf("classes=%d\n", classes);
    sound(db, "scheduled");

    const int doubledBefore = doubledDays(db);
    // The balancing runs on copies of the school as scheduled, each through
    // a connection of its own, and then on the school; a run takes a few
    // hundredths of a second, so the median of the copies' runs stands for
    // it, not one run that the machine happened to interrupt.
    QStringList copies;
    for (int i = 0; i < kBalancingRuns; ++i) {
        copies << school.dir.filePath(QStringLiteral("copy%1.mdb").arg(i));
        FileCopyEx(school.path, copies.last());
    }
    const auto balance = [](JetDb& on) {
        DayBalancing::Result result;
        const Took took = timed([&] { result = DayBalancing(on, [](const QString&, int, int) {}, [] {}).run(); });
        return std::pair{result, took};
    };
    std::vector<double> cpu;
    for (const QString& copy : copies) {
        JetDb copyDb(copy);
        cpu.push_back(balance(copyDb).second.cpu);
    }
    const auto [r, took] = balance(db);
    std::sort(cpu.begin(), cpu.end());
    const double engine = cpu[cpu.size() / 2];
    const Took window = windowBalancing(classes);
    const double target = 2 * engine + 0.25 * bench::timeScale();
    std::printf("  balancing: candidates=%d exchanges=%d doubled_days=%d->%d seconds=%.3f cpu=%.3f (median of %d)\n"
                "  balancing window: seconds=%.3f cpu=%.3f (target %.3f, %s)\n",
                r.candidates, r.exchanges, doubledBefore, doubledDays(db), took.wall, engine, kBalancingRuns, window.wall, window.cpu,
                target, bench::targets().atMost("balancing window " + std::to_string(classes) + " classes", window.cpu, target));
    const std::string balancingAt = "balancing " + std::to_string(classes) + " classes";
    if (classes == 60)
        std::printf("  balancing at 60 classes: cpu=%.3f (target 1.5, %s)\n", engine,
                    bench::targets().withinTime(balancingAt, engine, 1.5));
    if (classes == 120)
        std::printf("  balancing window at 120 classes: cpu=%.3f (target 1, %s)\n", window.cpu,
                    bench::targets().withinTime("balancing window 120 classes cpu", window.cpu, 1));
    const double perCandidate = engine / std::max(1, r.candidates);
    if (previousPerCandidate > 0)
        std::printf("  balancing growth per doubling, per candidate: %.2f (target 2, %s)\n",
                    perCandidate / previousPerCandidate,
                    bench::targets().atMost(balancingAt + " growth per doubling per candidate",
                                            perCandidate / previousPerCandidate, 2));
    previousPerCandidate = perCandidate;
    bool ok = sound(db, "balancing");

    const QString course = db.scalar("select kcm from rkqk order by rowid limit 1").toString();
    const QString teacher = db.scalar("select jsm from rkqk order by rowid limit 1").toString();
    const DayPart morning = DayPartPeriods(QStringLiteral("上午"), shape);
    const struct {
        const char* name;
        std::function<QStringList()> run;
    } queries[] = {
        {"course at period", [&] { return ConflictQueries::courseAtPeriod(db, course, 1); }},
        {"course n or more", [&] { return ConflictQueries::courseAtLeast(db, course, 1); }},
        {"teacher more than n", [&] { return ConflictQueries::teacherMoreThan(db, 2); }},
        {"teacher free part", [&] { return ConflictQueries::teacherFreePart(db, morning); }},
        {"class course in part", [&] { return ConflictQueries::classCourseInPart(db, 1, morning, course); }},
        {"teacher lessons in part", [&] { return ConflictQueries::teacherLessonsInPart(db, teacher, 1, morning); }},
    };
    for (const auto& q : queries) {
        qsizetype found = 0;
        const Took took = timed([&] { found = q.run().size(); });
        std::printf("  query %-24s names=%lld seconds=%.4f cpu=%.4f (target 0.1, %s)\n", q.name,
                    static_cast<long long>(found), took.wall, took.cpu,
                    bench::targets().withinTime(std::string("query ") + q.name, took.cpu, 0.1));
    }

    RunProgress quiet;
    int days = s.days(), periods = s.periodsPerDay();
    const Took optimised = timed([&] { RuleOptimiser(db, quiet, days, periods).zdyhtjxz(); });
    std::printf("  zdyhtjxz: seconds=%.3f cpu=%.3f\n", optimised.wall, optimised.cpu);
    return sound(db, "zdyhtjxz") && ok;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Prompt::setBackend(std::make_unique<bench::AnsweringPrompt>(false));
    registerAdjustWindows();
    try {
        bool ok = true;
        // "--limits": the balancing at the limits alone (for a profile).
        if (argc < 2 || std::string(argv[1]) != "--limits")
            for (int classes : {30, 60, 120})
                ok = runSchool(classes) && ok;
        ok = balancingAtTheLimits() && ok;
        return bench::targets().exitCode(ok ? 0 : 1);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_balancing: %s\n", e.what());
        return 1;
    }
}
