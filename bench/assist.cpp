// Benchmark of the by-class window's longer operations on the generated
// school of 60 classes, without painting: a backup of the scheduled school,
// a template run copying one class onto another of its grade, and the
// computer-assisted placement of 8 courses over 40 numbered slots for every
// grade on an empty timetable. Reports the longest stretch without a yield.
#include "bench/BenchSchool.h"
#include "core/DatabaseFile.h"
#include "core/SlotMarkers.h"
#include "manual/AssistedPlacement.h"
#include "manual/ClassPlacement.h"
#include "manual/TemplateSearch.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "timetable/TimetableCells.h"
#include "timetable/TimetableWrites.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace orv;

namespace {
constexpr std::uint32_t kSeed = 12345;
const auto noOverride = [](const QString&) { return false; };

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// The window's work for the run, on the database alone: every chosen class
// placed and drawn again at each numbered slot.
struct BenchHost : AssistedHost {
    JetDb& db;
    QStringList all, chosen;
    QString course;
    TimetableCells cells;
    QElapsedTimer sinceYield;
    double longestGapMs = 0;
    int placed = 0;
    BenchHost(JetDb& d, QStringList classes) : db(d), all(std::move(classes)) { sinceYield.start(); }

    void gap() {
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
        for (const QString& cls : chosen)
            if (LessonsLeft(db, cls, course).value_or(0) > 0)
                return false;
        return true;
    }
    bool placeAt(int p, int d) override {
        for (int i = 0; i < chosen.size();) {
            if (LessonsLeft(db, chosen[i], course).value_or(0) <= 0) {
                chosen.removeAt(i);
                continue;
            }
            placed += PlaceCourseInClass(db, chosen[i], course, d, p, false, noOverride) == ClassPlacement::Placed;
            LoadClassGrid(db, chosen[i], cells);
            ++i;
            gap(); // the window yields after each class of a placement
        }
        return !chosen.isEmpty();
    }
    void yieldNow() override { gap(); }
};
} // namespace

int main(int argc, char** argv) {
    return bench::runOnScheduledSchool(argc, argv, "bench_assist", 60, kSeed, [](bench::ScheduledSchoolFile& school) {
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
        const Recordset lessons =
            db.query("select xq, jc, kcm from bjkb where jsm<>' ' and bjm=? order by jc, xq, rowid", {model});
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
        BenchHost host(db, classes);
        t.restart();
        RunAssistedPlacement(host, order, queue);
        const double assistS = seconds(t);
        const TimetableAudit audit = TimetableAudit::of(db);
        std::printf("classes=%d backup_s=%.3f template_s=%.3f template_lessons=%d/%d assisted_s=%.2f "
                    "assisted_placed=%d longest_gap_ms=%.1f mirror_mismatches=%d\n",
                    int(classes.size()), backupS, templateS, templatePlaced, lessons.recordCount(), assistS,
                    host.placed, host.longestGapMs, audit.mirrorMismatches);
        return audit.mirrorMismatches == 0 ? 0 : 1;
    });
}
