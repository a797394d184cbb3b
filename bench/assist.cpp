// Benchmark of the by-class window's longer operations on the generated
// school of 60 classes, without painting: a backup of the scheduled school,
// a template run copying one class onto another of its grade, and the
// computer-assisted placement of 8 courses over 40 numbered slots for every
// grade on an empty timetable, beside the automatic run of a school of 120
// classes as the yardstick. Reports the longest stretch without a yield.
#include "bench/BenchPrompt.h"
#include "bench/BenchSchool.h"
#include "core/DatabaseFile.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "manual/AssistedPlacement.h"
#include "manual/ClassPlacement.h"
#include "manual/TemplateSearch.h"
#include "manual/frmsdpk.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/EventYield.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "timetable/TimetableCells.h"
#include "timetable/TimetableWrites.h"
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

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
// the chosen classes read once a slot, each class placed, the class placed
// last drawn and the writes committed once a frame.
struct BenchHost : AssistedHost {
    JetDb& db;
    QStringList all, chosen;
    QString course;
    TimetableCells cells;
    FrameCommits commits;
    FramePace pace;
    QString drawn; // the class placed last, drawn at the next frame
    QElapsedTimer sinceYield;
    double longestGapMs = 0;
    int placed = 0, frames = 0;
    BenchHost(JetDb& d, QStringList classes) : db(d), all(std::move(classes)), commits(d) { sinceYield.start(); }

    void frame() {
        if (!pace.due())
            return;
        if (!drawn.isEmpty())
            LoadClassGrid(db, std::exchange(drawn, QString()), cells);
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

// Seconds the automatic run (set-up and placement) takes on a generated school
// of `classes` classes, and the lessons it placed.
std::pair<double, int> automaticRun(int classes) {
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
    run.prepare(kSeed);
    run.dnpk();
    const double s = seconds(t);
    return {s, TimetableAudit::of(db).lessonsPlaced};
}

// The same assisted run through the by-class window (offscreen), as the
// clerk starts it with the window's default options: every grade, the first
// 8 courses of its queue, the 40 slots in order. Seconds and lessons placed.
std::pair<double, int> windowRun(int classes) {
    QTemporaryDir folder;
    bench::useScheduledSchool(folder.path(), classes);
    {
        JetDb db = Session::db();
        RunProgress quiet;
        SchedulerRun(db, quiet).prepare(kSeed);
    }
    Prompt::setBackend(std::make_unique<bench::AnsweringPrompt>(true));
    registerManualWindows();
    auto* w = WindowRegistry::get<frmsdpk>(QStringLiteral("frmsdpk"));
    w->show();
    for (int i = 0; i < w->List6->count(); ++i)
        w->List6->item(i)->setCheckState(Qt::Checked);
    for (int i = 0; i < w->List5->count() && i < 8; ++i)
        w->List5->item(i)->setCheckState(Qt::Checked);
    for (int p = 1; p <= 8; ++p)
        for (int d = 1; d <= 5; ++d)
            w->order().set(p, d, (p - 1) * 5 + d);
    w->paintOrder();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    w->Command16->click();
    const double s = seconds(t);
    WindowRegistry::unloadAll();
    JetDb db = Session::db();
    return {s, TimetableAudit::of(db).lessonsPlaced};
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
    double assistS = 0;
    int placed = 0, frames = 0;
    double longestGapMs = 0;
    {
        BenchHost host(db, classes);
        t.restart();
        RunAssistedPlacement(host, order, queue);
        assistS = seconds(t);
        placed = host.placed;
        frames = host.frames;
        longestGapMs = host.longestGapMs;
    }
    const TimetableAudit audit = TimetableAudit::of(db);
    const auto [autoS, autoPlaced] = automaticRun(120);
    std::printf("classes=%d backup_s=%.3f template_s=%.3f template_lessons=%d/%d assisted_s=%.3f "
                "assisted_placed=%d frames=%d longest_gap_ms=%.1f mirror_mismatches=%d\n"
                "automatic_120_s=%.3f automatic_placed=%d assisted_to_automatic=%.2f (target 3)\n",
                int(classes.size()), backupS, templateS, templatePlaced, lessons.recordCount(), assistS, placed,
                frames, longestGapMs, audit.mirrorMismatches, autoS, autoPlaced, assistS / autoS);
    return audit.mirrorMismatches == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const auto [windowS, windowPlaced] = windowRun(60);
        std::printf("window_assisted_s=%.3f window_placed=%d\n", windowS, windowPlaced);
        bench::ScheduledSchoolFile school(60, kSeed);
        return databaseRuns(school);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_assist: %s\n", e.what());
        return 1;
    }
}
