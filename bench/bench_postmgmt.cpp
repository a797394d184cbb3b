// Benchmark of the management checks on the generated school of 60 classes
// scheduled with a fixed seed: the consistency check, both result checks
// (with an empty yield per group) and the repair of a damaged copy
// (duplicates, missing free rows, an over-full class); repairing the sound
// school must change no row. Each is timed as the best of a few runs. Then
// the repair of a sound school at the program's limits, 1,000 classes and
// 3,000 teachers, in processor time: the routine alone, and 修复 › 是 and 检查
// as the clerk has them in the management window, from the click until the
// program is idle again, the window's drawing included (on the X display
// where one is given, else offscreen), and 修复's question on its own; then
// 修复 › 是 on that school damaged before each click.
#include "app/Application.h"
#include "bench/BenchClock.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchSchool.h"
#include "bench/BenchTargets.h"
#include "bench/LimitSchool.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "postmgmt/ConsistencyCheck.h"
#include "postmgmt/LessonCounts.h"
#include "postmgmt/PostmgmtWindows.h"
#include "postmgmt/frmkc.h"
#include "postmgmt/TimetableRepair.h"
#include "platform/WindowRegistry.h"
#include "scheduling/TimetableAudit.h"
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;

// The best processor time of `runs` runs of a step that only reads.
double seconds(const std::function<void()>& step, int runs = 3) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double start = bench::cpuSeconds();
        step();
        best = std::min(best, bench::cpuSeconds() - start);
    }
    return best;
}

// Duplicates of a few lessons and free rows, missing free rows of classes and
// teachers, and a class with two extra free rows.
void damage(JetDb& db) {
    db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) select jsm,bjm,kcm,xq,jc,rom+1,zt from bjkb where rowid%97=0");
    db.exec("insert into jskb (jsm,bjm,kcm,xq,jc,rom,zt) select jsm,bjm,kcm,xq,jc,rom+1,zt from jskb where rowid%89=0");
    db.exec("delete from bjkb where jsm=" ORV_FREE_SLOT_SQL " and rowid%7=0");
    db.exec("delete from jskb where bjm=" ORV_FREE_SLOT_SQL " and rowid%5=0");
    db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) select " ORV_FREE_SLOT_SQL ",bjm,'x',1,1,1,0 from bjkb where rowid=1");
    db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) select " ORV_FREE_SLOT_SQL ",bjm,'y',1,1,2,0 from bjkb where rowid=1");
}

// The same damage at the limits whatever rows a repair wrote before: chosen
// by what rows hold, not by their row numbers: the cells of a hundred
// classes at one slot and of three hundred teachers at another copied, and
// the free rows of every class and of three hundred teachers at the week's
// last period gone.
void damageAtTheLimits(JetDb& db) {
    db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) select jsm,bjm,kcm,xq,jc,rom+1,zt from bjkb"
            " where xq=2 and jc=3 and bjm like '%1)班'");
    db.exec("insert into jskb (jsm,bjm,kcm,xq,jc,rom,zt) select jsm,bjm,kcm,xq,jc,rom+1,zt from jskb"
            " where xq=3 and jc=4 and jsm like '%7'");
    db.exec("delete from bjkb where jsm=" ORV_FREE_SLOT_SQL " and xq=5 and jc=8");
    db.exec("delete from jskb where bjm=" ORV_FREE_SLOT_SQL " and xq=5 and jc=8 and jsm like '%3'");
}

int overfullOrDoubled(JetDb& db) {
    return db.scalar("select count(*) from (select 1 from bjkb group by bjm,xq,jc having count(*)>1)").toInt()
           + db.scalar("select count(*) from (select 1 from jskb group by jsm,xq,jc having count(*)>1)").toInt();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor seconds of repairing that school, median of `runs`; the repair must change nothing.
double repairAtTheLimits(JetDb& db, int runs, int& changes) {
    std::vector<double> times;
    changes = 0;
    for (int i = 0; i < runs; ++i) {
        const double start = bench::cpuSeconds();
        changes += RepairTimetables(db, 8, 5).total();
        times.push_back(bench::cpuSeconds() - start);
    }
    return median(times);
}

// Lets the program run until nothing is pending: the last paint belongs to the step.
void settle() {
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    do
        QCoreApplication::sendPostedEvents();
    while (events->processEvents(QEventLoop::AllEvents));
}

// Answers 是 and notes the processor time when the question is asked.
struct QuestionClock : bench::AnsweringPrompt {
    QuestionClock() : AnsweringPrompt(true) {}
    double askedAt = -1;
    bool question(const QString& text, PromptIcon icon, const QString& title) override {
        askedAt = bench::cpuSeconds();
        return AnsweringPrompt::question(text, icon, title);
    }
};

struct ClerkFigures {
    double cpu = 0, wall = 0; // medians, seconds
    double question = 0;      // median processor seconds from the act to its question (none asked: 0)
    QString answer;           // the last text the window showed
    bool sameAnswers = true;  // every run ended with the same text
};

// Times `step` from the clerk's act until the program is idle, median of
// `runs`; `before` readies each run untimed.
ClerkFigures clerkStep(int runs, QuestionClock& prompt, const std::function<void()>& step,
                       const std::function<void()>& before = {}) {
    std::vector<double> cpu, wall, question;
    ClerkFigures figures;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        prompt.askedAt = -1;
        QElapsedTimer t;
        t.start();
        const double start = bench::cpuSeconds();
        step();
        settle();
        cpu.push_back(bench::cpuSeconds() - start);
        wall.push_back(double(t.nsecsElapsed()) / 1e9);
        question.push_back(prompt.askedAt < 0 ? 0 : prompt.askedAt - start);
        figures.sameAnswers = figures.sameAnswers && (i == 0 || prompt.last == figures.answer);
        figures.answer = prompt.last;
    }
    figures.cpu = median(cpu);
    figures.wall = median(wall);
    figures.question = median(question);
    return figures;
}

struct ClerkAtTheLimits {
    ClerkFigures repair, check, damagedRepair;
};

// 排后管理 on the school in use: 修复 › 是, then 检查 (a double-click on the
// window's own surface below its hint frame); then 修复 › 是 on the school
// damaged before each click by damageAtTheLimits.
ClerkAtTheLimits clerkAtTheLimits(int runs) {
    auto* prompt = new QuestionClock;
    Prompt::setBackend(std::unique_ptr<PromptBackend>(prompt));
    registerPostmgmtWindows();
    auto* w = WindowRegistry::get<frmkc>(QStringLiteral("frmkc"));
    w->show();
    settle();
    ClerkAtTheLimits out;
    out.repair = clerkStep(runs, *prompt, [&] { w->Command13->click(); });
    const QPoint below(w->Frame3->x() + 20, w->Frame3->geometry().bottom() + 8);
    out.check = clerkStep(runs, *prompt, [&] {
        QMouseEvent press(QEvent::MouseButtonDblClick, below, w->mapToGlobal(below), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w, &press);
    });
    out.damagedRepair = clerkStep(runs, *prompt, [&] { w->Command13->click(); }, [] {
        JetDb db = Session::db();
        damageAtTheLimits(db);
    });
    WindowRegistry::unloadAll();
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    try {
        bench::ScheduledSchoolFile school(60, kSeed);
        JetDb& db = school.db;
        const SchoolShape shape = *SchoolShape::read(db);
        const int P = shape.periodsPerDay(), D = shape.days();

        int problems = 0;
        const double check = seconds([&] { problems = CheckTimetableConsistency(db, P, D).count(); });
        int groups = 0;
        const double teachers = seconds([&] {
            CheckLessonCounts(db, CountView::Teachers, [&](int, int total) { groups = total; });
        });
        const double classes = seconds([&] { CheckLessonCounts(db, CountView::Classes, [](int, int) {}); });
        int soundChanges = 0;
        seconds([&] { soundChanges = RepairTimetables(db, P, D).total(); }, 1);

        RepairCounts counts;
        double repair = 1e9;
        for (int i = 0; i < 3; ++i) {
            damage(db);
            QElapsedTimer t;
            t.start();
            counts = RepairTimetables(db, P, D);
            repair = std::min(repair, double(t.nsecsElapsed()) / 1e9);
        }
        const TimetableAudit audit = TimetableAudit::of(db);
        const int doubled = overfullOrDoubled(db);

        // The school at the limits is the program's database for the window.
        Session::setProgramFolder(school.dir.path());
        const QString limitsPath = school.dir.filePath(QStringLiteral("pk.mdb"));
        QFile(limitsPath).open(QIODevice::WriteOnly);
        constexpr int kLimitRuns = 5, kClerkRuns = 3;
        int limitChanges = 0;
        double limits = 0;
        {
            JetDb limitsDb(limitsPath);
            bench::makeLimitSchool(limitsDb);
            limits = repairAtTheLimits(limitsDb, kLimitRuns, limitChanges);
        }
        Session::useSchoolDatabase();
        const auto [clerkRepair, clerkCheck, damagedRepair] = clerkAtTheLimits(kClerkRuns);
        const bool clerkSound = clerkRepair.answer == QStringLiteral("修复完毕，没有需要修复的地方！")
                                && clerkCheck.answer == QStringLiteral("检查完毕，没有发现问题！");
        // The damaged school mended through the window as by the routine, every run alike, and left sound.
        int damagedAfter = 0;
        QString damagedExpected;
        {
            JetDb limitsDb(limitsPath);
            damagedAfter = RepairTimetables(limitsDb, 8, 5).total() + overfullOrDoubled(limitsDb);
            damageAtTheLimits(limitsDb);
            damagedExpected = RepairTimetables(limitsDb, 8, 5).summary();
        }
        const bool damagedMended = damagedRepair.sameAnswers && damagedRepair.answer == damagedExpected && damagedAfter == 0;

        std::printf("classes=60 consistency_cpu_s=%.3f problems=%d result_teachers_cpu_s=%.3f groups=%d result_classes_cpu_s=%.3f "
                    "repair_damaged_s=%.3f removed_duplicates=%d removed_free=%d added_free=%d sound_repair_changes=%d "
                    "doubled_slots_after=%d mirror_mismatches=%d\n",
                    check, problems, teachers, groups, classes, repair, counts.duplicatesRemoved, counts.freeRowsRemoved,
                    counts.freeRowsAdded, soundChanges, doubled, audit.mirrorMismatches);
        std::printf("classes=1000 teachers=3000 sound_repair_cpu_s=%.3f (median of %d) changes=%d\n", limits, kLimitRuns,
                    limitChanges);
        std::printf("classes=1000 teachers=3000 window repair_cpu_s=%.3f (question after %.3f) repair_wall_s=%.3f "
                    "check_cpu_s=%.3f check_wall_s=%.3f (medians of %d, %s) answers_sound=%d\n",
                    clerkRepair.cpu, clerkRepair.question, clerkRepair.wall, clerkCheck.cpu, clerkCheck.wall, kClerkRuns,
                    qPrintable(QGuiApplication::platformName()), int(clerkSound));
        std::printf("classes=1000 teachers=3000 damaged window repair_cpu_s=%.3f (question after %.3f) repair_wall_s=%.3f "
                    "(medians of %d) mended_as_the_routine=%d\n",
                    damagedRepair.cpu, damagedRepair.question, damagedRepair.wall, kClerkRuns, int(damagedMended));
        bench::Targets& targets = bench::targets();
        std::printf("  targets: consistency 0.3 s processor %s, result check 0.5 s processor %s (teachers) %s (classes), "
                    "repair 1 s wall %s, repair at the limits 2 s %s, 修复 through the window 1 s %s, "
                    "检查 through the window 1 s %s, 修复's question 0.5 s %s (sound) %s (damaged), "
                    "修复 of the damaged school 1 s %s\n",
                    targets.withinTime("consistency check seconds", check, 0.3),
                    targets.withinTime("result check by teachers seconds", teachers, 0.5),
                    targets.withinTime("result check by classes seconds", classes, 0.5),
                    targets.withinTime("repair of the damaged copy seconds", repair, 1),
                    targets.withinTime("repair at the limits processor seconds", limits, 2),
                    targets.withinTime("repair through the window at the limits processor seconds", clerkRepair.cpu, 1),
                    targets.withinTime("check through the window at the limits processor seconds", clerkCheck.cpu, 1),
                    targets.withinTime("repair's question at the limits processor seconds", clerkRepair.question, 0.5),
                    targets.withinTime("repair's question at the limits, damaged, processor seconds",
                                       damagedRepair.question, 0.5),
                    targets.withinTime("repair through the window at the limits, damaged, processor seconds",
                                       damagedRepair.cpu, 1));
        const bool sound = problems == 0 && soundChanges == 0 && limitChanges == 0 && doubled == 0 && clerkSound
                           && targets.holds("damaged school at the limits mended as the routine mends it", damagedMended);
        return targets.exitCode(sound && audit.mirrorMismatches == 0 ? 0 : 1);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_postmgmt: %s\n", e.what());
        return 1;
    }
}
