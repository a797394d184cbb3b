// Benchmark of the management checks on the generated school of 60 classes
// scheduled with a fixed seed: the consistency check, both result checks
// (with an empty yield per group) and the repair of a damaged copy
// (duplicates, missing free rows, an over-full class); repairing the sound
// school must change no row. Each is timed as the best of a few runs.
#include "bench/BenchSchool.h"
#include "bench/BenchTargets.h"
#include "core/SchoolShape.h"
#include "core/SlotMarkers.h"
#include "postmgmt/ConsistencyCheck.h"
#include "postmgmt/LessonCounts.h"
#include "postmgmt/TimetableRepair.h"
#include "scheduling/TimetableAudit.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;

double seconds(const std::function<void()>& step, int runs = 3) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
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

int overfullOrDoubled(JetDb& db) {
    return db.scalar("select count(*) from (select 1 from bjkb group by bjm,xq,jc having count(*)>1)").toInt()
           + db.scalar("select count(*) from (select 1 from jskb group by jsm,xq,jc having count(*)>1)").toInt();
}

} // namespace

int main(int argc, char** argv) {
    return bench::runOnScheduledSchool(argc, argv, "bench_postmgmt", 60, kSeed, [](bench::ScheduledSchoolFile& school) {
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
        std::printf("classes=60 consistency_s=%.3f problems=%d result_teachers_s=%.3f groups=%d result_classes_s=%.3f "
                    "repair_damaged_s=%.3f removed_duplicates=%d removed_free=%d added_free=%d sound_repair_changes=%d "
                    "doubled_slots_after=%d mirror_mismatches=%d\n",
                    check, problems, teachers, groups, classes, repair, counts.duplicatesRemoved, counts.freeRowsRemoved,
                    counts.freeRowsAdded, soundChanges, doubled, audit.mirrorMismatches);
        bench::Targets& targets = bench::targets();
        std::printf("  targets: consistency 0.3 s %s, result check 0.5 s %s (teachers) %s (classes), repair 1 s %s\n",
                    targets.atMost("consistency check seconds", check, 0.3),
                    targets.atMost("result check by teachers seconds", teachers, 0.5),
                    targets.atMost("result check by classes seconds", classes, 0.5),
                    targets.atMost("repair of the damaged copy seconds", repair, 1));
        return targets.exitCode(problems == 0 && soundChanges == 0 && doubled == 0 && audit.mirrorMismatches == 0 ? 0 : 1);
    });
}
