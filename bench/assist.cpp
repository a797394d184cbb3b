// Benchmark of the computer-assisted placement as the clerk of a large school
// runs it in the program, from the main menu through the by-class window
// (every grade, every course, the demonstration order), beside the automatic
// run of the same school from the same menu item, drawn on the X display when
// there is one: on a school of 120 classes that the assisted run cannot place
// whole and on one of 35 classes over six days with thousands of time bans
// and a shared course. Then of the by-class
// window's longer operations on the generated school of 60 classes, without
// painting: a backup of the scheduled school, a template run copying one class
// onto another of its grade, and the assisted placement of 8 courses over 40
// numbered slots for every grade on an empty timetable, beside the automatic
// run of a school of 120 classes as the yardstick. Reports the longest stretch
// without a yield.
#include "app/Application.h"
#include "app/Windows.h"
#include "app/orvane.h"
#include "bench/BenchClock.h"
#include "bench/BenchIdle.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchTargets.h"
#include "bench/BenchSchool.h"
#include "core/DatabaseFile.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "manual/AssistedPlacement.h"
#include "manual/ClassPlacement.h"
#include "manual/HandOver.h"
#include "manual/TemplateSearch.h"
#include "manual/frmsdpk.h"
#include "platform/EventYield.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/frmjdt.h"
#include "timetable/TimetableCells.h"
#include "timetable/TimetableWrites.h"
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orv;

namespace {
constexpr std::uint32_t kSeed = 12345;
const auto noOverride = [](const QString&) { return false; };

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Yields every frame as the windows do (with no events to run), so the
// automatic run commits as often as it does in the scheduling window.
class FramePaced : public RunProgress {
public:
    bool yieldDue() override { return m_pace.due(); }
    void yieldNow() override { m_pace.yield(); }

private:
    FramePace m_pace;
};

// The window's work for the run, on the database alone: the lessons left of
// the chosen classes read once a slot, each class placed, the writes
// committed once a frame and the class placed last drawn at a frame once per
// so many classes tried, as the window draws.
struct BenchHost : AssistedHost {
    JetDb& db;
    QStringList all, chosen;
    QString course;
    TimetableCells cells;
    FrameCommits commits;
    FramePace pace;
    QString drawn; // the class placed last, drawn at the next frame that draws
    QElapsedTimer sinceYield;
    double longestGapMs = 0;
    int placed = 0, frames = 0, tried = 0, drawnAt = -1;
    BenchHost(JetDb& d, QStringList classes) : db(d), all(std::move(classes)), commits(d) { sinceYield.start(); }

    void frame() {
        if (!pace.due())
            return;
        if (drawnAt < 0 || tried - drawnAt >= ManualRunSettings{}.triedPerDraw) {
            drawnAt = tried;
            if (!drawn.isEmpty())
                LoadClassGrid(db, std::exchange(drawn, QString()), cells);
        }
        commits.outside([this] { pace.yield(); });
        ++frames;
        longestGapMs = std::max(longestGapMs, double(sinceYield.nsecsElapsed()) / 1e6);
        sinceYield.restart();
    }
    void markFullSlots(OrderTable& order) override { MarkFullSlots(db, all, order); }
    void chooseClassesAndCourse(const QString& c) override {
        chosen = all;
        course = c;
    }
    void courseTakenUp(int, bool) override {}
    bool courseDone() override {
        LessonsLeftByClass left;
        left.read(db, chosen, course);
        return !left.anyLeft();
    }
    bool placeAt(int p, int d) override {
        LessonsLeftByClass left;
        int leftRead = -1;
        for (int i = 0; i < chosen.size();) {
            if (leftRead != commits.openings()) {
                left.read(db, chosen, course);
                leftRead = commits.openings();
            }
            drawn = chosen[i];
            if (left.of(chosen[i]) <= 0) {
                chosen.removeAt(i);
                continue;
            }
            ++tried;
            if (PlaceCourseInClass(db, chosen[i], course, d, p, false, noOverride) == ClassPlacement::Placed) {
                ++placed;
                left.placedOne(chosen[i]);
            }
            ++i;
            frame(); // the window may yield after each class of a placement
        }
        return !chosen.isEmpty();
    }
    void yieldNow() override { frame(); }
};

// Seconds and processor seconds the automatic run (set-up and placement)
// takes on a generated school of `classes` classes, and the lessons it placed.
struct AutomaticRun {
    double seconds = 0, cpu = 0;
    int placed = 0;
};
AutomaticRun automaticRun(int classes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("auto.mdb");
    QFile(path).open(QIODevice::WriteOnly);
    JetDb db(path);
    Schema::createMissing(db, false);
    bench::makeSchool(db, classes);
    FramePaced pace;
    SchedulerRun run(db, pace);
    QElapsedTimer t;
    t.start();
    const double cpuBefore = bench::cpuSeconds();
    run.prepare(kSeed);
    run.dnpk();
    return {seconds(t), bench::cpuSeconds() - cpuBefore, TimetableAudit::of(db).lessonsPlaced};
}

// One run of the clerk's path in the program (drawing included):
// the main window at the screen's size, 开始排课 › 手动预排, 继续 in the
// scheduling window, whose question "是否真的进行人工预排" is answered 是 for
// the assisted run and 否 for the automatic one. The assisted run then goes on
// in the by-class window: ② 全选 the grades, ③ 全选 the courses, ④ 演示 for the
// order, 电脑辅助排课 and 是. The automatic run ends with its closing message
// and the scheduling window closed (否 to showing every timetable). Timed from
// the menu item until the program is idle after the last step; what the run
// left is read afterwards.
struct ClerkRun {
    double seconds = 0, cpu = 0;
    double openCpu = 0; // of it, the way into the by-class window (the assisted run)
    double handOverCpu = 0; // after it, 电脑继续排课 (the hand-over run)
    int assistedPlaced = 0, assistedLeft = 0, assistedViolations = 0; // before the hand-over
    int placed = 0, left = 0, ruleViolations = 0;
    quint64 frames = 0; // times the event loop ran during the run
};

// The clerk handing over after the assisted placement: 是 to go on, 否 to
// the backup and to showing every timetable.
struct HandOverPrompt : bench::AnsweringPrompt {
    HandOverPrompt() : AnsweringPrompt(false) {}
    bool question(const QString& text, PromptIcon icon, const QString& title) override {
        AnsweringPrompt::question(text, icon, title);
        return text.contains(QStringLiteral("是否真的让电脑继续排课"));
    }
};

enum class Path { Automatic, Assisted, HandOver };

ClerkRun clerkRun(const QString& school, Path path) {
    const bool assisted = path != Path::Automatic;
    QTemporaryDir folder;
    QFile::copy(school, folder.filePath("pk.mdb"));
    Session::setProgramFolder(folder.path());
    Prompt::setBackend(std::make_unique<bench::AnsweringPrompt>(assisted));
    ClerkRun out;
    {
        orvane main;
        Session::useSchoolDatabase();
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main.showMaximized();
        bench::Idle idle;
        idle.settle();
        idle.begin();
        QElapsedTimer t;
        t.start();
        const double cpuBefore = bench::cpuSeconds();
        const quint64 framesBefore = eventLoopRuns();
        main.findChild<QAction*>("zdpk")->trigger();
        idle.settle();
        WindowRegistry::get<frmjdt>(QStringLiteral("frmjdt"))->Command1->click();
        idle.settle();
        if (assisted) {
            auto* w = WindowRegistry::get<frmsdpk>(QStringLiteral("frmsdpk"));
            w->guideClick(2); // ② 全选 of the grades
            idle.settle();
            w->guideClick(3); // ③ 全选 of the courses
            idle.settle();
            w->guideClick(5); // ④ 演示: the demonstration order
            idle.settle();
            out.openCpu = bench::cpuSeconds() - cpuBefore;
            w->Command16->click();
            idle.settle();
        }
        out.seconds = seconds(t);
        out.cpu = bench::cpuSeconds() - cpuBefore;
        out.frames = eventLoopRuns() - framesBefore;
        if (path == Path::HandOver) {
            JetDb db = Session::db();
            const TimetableAudit a = TimetableAudit::of(db);
            out.assistedPlaced = a.lessonsPlaced;
            out.assistedLeft = a.lessonsLeft;
            out.assistedViolations = a.ruleViolations;
            Prompt::setBackend(std::make_unique<HandOverPrompt>());
            const double handOverBefore = bench::cpuSeconds();
            WindowRegistry::get<frmsdpk>(QStringLiteral("frmsdpk"))->Command1->click();
            while (HandOverBusy())
                idle.settle();
            idle.settle();
            out.handOverCpu = bench::cpuSeconds() - handOverBefore;
        }
        // Closing the windows answers 否, so the scheduling window's closing
        // question opens no timetable window for the next run to take down.
        Prompt::setBackend(std::make_unique<bench::AnsweringPrompt>(false));
        WindowRegistry::unloadAll();
        JetDb db = Session::db();
        const TimetableAudit a = TimetableAudit::of(db);
        out.placed = a.lessonsPlaced;
        out.left = a.lessonsLeft;
        out.ruleViolations = a.ruleViolations;
    }
    // The windows unloaded go now, not inside the next run's time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    JetDb::closeAll();
    return out;
}

// Both clerk runs on the same school, kPairs pairs, assisted and automatic
// taking turns to go first; the ratio is the median of the pairs' ratios of
// processor time, which holds when the machine is shared (a busy machine
// slows single runs by several times, and both runs of a pair alike). The
// figures shown are those of the median pair; a median above the target is
// a miss.
constexpr int kPairs = 7;
// Schools shaped like the clerks': 120 classes over six days with many time
// bans, more than the assisted run can place (it leaves about 300 lessons);
// 35 classes over six days shaped like a real one (courses of 1 to 8
// lessons, teachers with 2 to 4 classes, the last third of the sixth day
// banned for every class) with about 2 900 time bans and a course two
// teachers share in one class.
const bench::SchoolPlan kCrowdedSchool{120, 6, bench::Rules::Many};
const bench::SchoolPlan kBannedSchool{
    .classes = 35, .days = 6, .rules = bench::Rules::Many, .bansPerClass = 83, .sharedCourse = true, .realShape = true};
constexpr double kTargetRatio = 2;
constexpr double kHandOverRatio = 1;
void windowRuns(const bench::SchoolPlan& plan, const char* label) {
    QTemporaryDir made;
    const QString school = made.filePath("pk.mdb");
    int lessons = 0;
    {
        bench::useScheduledSchool(made.path(), plan);
        lessons = Session::db().scalar("select sum(kss) from rkqk").toInt();
        JetDb::closeAll();
    }
    struct Pair {
        ClerkRun assisted, automatic;
        double ratio() const { return assisted.cpu / automatic.cpu; }
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < kPairs; ++i) {
        Pair pair;
        if (i % 2 == 0) {
            pair.assisted = clerkRun(school, Path::HandOver);
            pair.automatic = clerkRun(school, Path::Automatic);
        } else {
            pair.automatic = clerkRun(school, Path::Automatic);
            pair.assisted = clerkRun(school, Path::HandOver);
        }
        pairs.push_back(pair);
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.ratio() < b.ratio(); });
    const Pair& median = pairs[pairs.size() / 2];
    const ClerkRun& assisted = median.assisted;
    const ClerkRun& automatic = median.automatic;
    const double ratio = median.ratio();
    const int above = int(std::count_if(pairs.begin(), pairs.end(), [](const Pair& p) { return p.ratio() > kTargetRatio; }));
    std::printf("clerk's path (median of %d pairs), %s, %d classes, %d days, %d lessons:\n"
                "  assisted_s=%.3f cpu=%.3f (opening %.3f) placed=%d left=%d rule_violations=%d frames=%d\n"
                "  automatic_s=%.3f cpu=%.3f placed=%d left=%d rule_violations=%d\n"
                "  assisted_to_automatic_cpu=%.2f (target %.0f, %s) pairs=%.2f..%.2f above_target=%d wall=%.2f\n",
                kPairs, label, plan.classes, plan.days, lessons, assisted.seconds, assisted.cpu, assisted.openCpu,
                assisted.assistedPlaced, assisted.assistedLeft, assisted.assistedViolations, int(assisted.frames), automatic.seconds,
                automatic.cpu, automatic.placed, automatic.left, automatic.ruleViolations, ratio, kTargetRatio,
                bench::targets().atMost(std::string("assisted to automatic cpu, ") + label, ratio, kTargetRatio),
                pairs.front().ratio(), pairs.back().ratio(), above, assisted.seconds / automatic.seconds);
    // 电脑继续排课 after it places what the assisted run left, on the
    // timetable built so far: no more work than the whole automatic run.
    std::vector<double> handOver;
    for (const Pair& p : pairs)
        handOver.push_back(p.assisted.handOverCpu / p.automatic.cpu);
    std::sort(handOver.begin(), handOver.end());
    const double handOverRatio = handOver[handOver.size() / 2];
    std::printf("  hand_over cpu=%.3f placed=%d left=%d rule_violations=%d hand_over_to_automatic_cpu=%.2f "
                "(target %.0f, %s) pairs=%.2f..%.2f\n",
                assisted.handOverCpu, assisted.placed, assisted.left, assisted.ruleViolations, handOverRatio,
                kHandOverRatio,
                bench::targets().atMost(std::string("hand-over to automatic cpu, ") + label, handOverRatio,
                                        kHandOverRatio),
                handOver.front(), handOver.back());
    std::fflush(stdout);
}

// The database runs on the scheduled school: backup, template, assisted
// placement, and the automatic run of the larger school beside it.
int databaseRuns(bench::ScheduledSchoolFile& school) {
    JetDb& db = school.db;
    const QStringList& classes = school.classes;
    RunProgress quiet;
    SchedulerRun run(db, quiet);

    QElapsedTimer t;
    t.start();
    FileCopyEx(school.path, school.dir.filePath("backup.bak"));
    const double backupS = seconds(t);

    // Template: the second class emptied and copied from the first.
    const QString model = classes[0], target = classes[1];
    TimetableCells cells;
    LoadClassGrid(db, target, cells);
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d) {
            const TimetableCell& c = cells.at(p, d);
            if (c.hasRow && c.teacher != SlotMarkers::kFree)
                TimetableWrites::deleteLesson(db, target, {p, d, c.teacher, c.course, 0});
        }
    const auto left = [&](const QString& course) {
        return db.scalar("select sum(kss) from rktmp where bjm=? and kcm=?", {target, course}).toInt();
    };
    t.restart();
    int templatePlaced = 0;
    const Recordset lessons = TemplateLessons(db, model);
    for (const QVariantList& r : lessons.rows()) {
        const QString course = r.value(2).toString();
        const int before = left(course);
        SearchTemplateSlots(
            r.value(0).toInt(), r.value(1).toInt(), cells.days(), cells.periods(),
            [&](int d, int p) {
                if (LessonsLeft(db, target, course).value_or(0) > 0)
                    PlaceCourseInClass(db, target, course, d, p, false, noOverride);
                LoadClassGrid(db, target, cells);
                return left(course) != before;
            },
            [&](int d, int p) { return cells.at(p, d).text.trimmed().isEmpty(); });
        templatePlaced += left(course) != before;
    }
    const double templateS = seconds(t);

    // Assisted placement on an empty timetable.
    run.prepare(kSeed);
    OrderTable order(8, 5);
    for (int p = 1; p <= 8; ++p)
        for (int d = 1; d <= 5; ++d)
            order.set(p, d, (p - 1) * 5 + d);
    QVector<QueuedCourse> queue;
    const Recordset courses = db.query("select kcm from rktmp group by kcm order by max(kss) desc, min(rowid)");
    for (const QVariantList& r : courses.rows())
        queue.append({r.value(0).toString(), queue.size() < 8});
    double assistS = 0, assistCpu = 0;
    int placed = 0, frames = 0;
    double longestGapMs = 0;
    {
        BenchHost host(db, classes);
        t.restart();
        const double cpuBefore = bench::cpuSeconds();
        RunAssistedPlacement(db, host, order, queue);
        assistS = seconds(t);
        assistCpu = bench::cpuSeconds() - cpuBefore;
        placed = host.placed;
        frames = host.frames;
        longestGapMs = host.longestGapMs;
    }
    const TimetableAudit audit = TimetableAudit::of(db);
    const AutomaticRun automatic = automaticRun(120);
    const double ratio = assistCpu / automatic.cpu;
    std::printf("classes=%d backup_s=%.3f template_s=%.3f template_lessons=%d/%d assisted_s=%.3f cpu=%.3f "
                "assisted_placed=%d frames=%d longest_gap_ms=%.1f mirror_mismatches=%d\n"
                "automatic_120_s=%.3f cpu=%.3f automatic_placed=%d assisted_to_automatic_cpu=%.2f (target %.0f, %s)\n",
                int(classes.size()), backupS, templateS, templatePlaced, lessons.recordCount(), assistS, assistCpu,
                placed, frames, longestGapMs, audit.mirrorMismatches, automatic.seconds, automatic.cpu,
                automatic.placed, ratio, kTargetRatio,
                bench::targets().atMost("assisted to automatic cpu, database runs", ratio, kTargetRatio));
    return audit.mirrorMismatches == 0 ? 0 : 1;
}

// "school FOLDER bans|crowded" writes that school, scheduled, as FOLDER/pk.mdb
// for the real program to open (scripts/assist-window-ratio.sh).
int writeSchool(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool crowded = argc > 3 && qstrcmp(argv[3], "crowded") == 0;
    try {
        bench::useScheduledSchool(QString::fromLocal8Bit(argv[2]), crowded ? kCrowdedSchool : kBannedSchool);
        JetDb::closeAll();
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_assist: %s\n", e.what());
        return 1;
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "school") == 0) {
        if (argc > 2)
            return writeSchool(argc, argv);
        std::fprintf(stderr, "usage: bench_assist school FOLDER [bans|crowded]\n");
        return 2;
    }
    const bench::WindowPlatform platform;
    if (!platform.ready())
        return 1;
    Application app(argc, argv);
    registerWindows();
    std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
    try {
        // "bans" runs the school with bans alone (for a profile of it).
        const bool bansAlone = argc > 1 && qstrcmp(argv[1], "bans") == 0;
        if (!bansAlone)
            windowRuns(argc > 1 ? bench::SchoolPlan{std::max(1, std::atoi(argv[1]))} : kCrowdedSchool, "crowded");
        windowRuns(kBannedSchool, "many bans");
        if (bansAlone)
            return bench::targets().exitCode();
        bench::ScheduledSchoolFile school(60, kSeed);
        return bench::targets().exitCode(databaseRuns(school));
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_assist: %s\n", e.what());
        return 1;
    }
}
