// Benchmark of the runs that build on a timetable already made, on a
// generated school with bans (35 classes, 6 days of 8 periods, about 2 800
// time bans, daily limits, same-day exclusions), fully scheduled with no rule
// broken. First 课程优化 after rules that the timetable breaks were added: a
// daily limit of one lesson for the teacher with most lessons; a course
// banned at periods 1 to 7 every day for one class; that ban with a
// whole-week ban nobody can meet and a locked lesson at a banned cell. Then
// the rules change: each class's courses that stand in the last two periods
// of the last day are banned that whole day for the class; and each on its
// own copy of that school: 课程优化; 删除部分班级重排 of one class and of
// three; 电脑继续排课 after the first class was reset and placed partly by hand
// (one lesson locked, one empty lesson); 保留原课表增加班级 with a new class
// that brings a new teacher; and each of the first four after that; then
// 删除部分班级重排 of each class of a tight school, one at a time; last why
// each waiting row fits nowhere, with a lesson more waiting for every
// assignment of the full timetable (the closing message's reasons). One line
// each: lessons left and rules broken before and after, the broken rules that
// moving the lesson into a free cell of its class would mend, the seconds the
// path took, and what it changed of the lessons it did not free: the class
// cells changed beside the breaks mended there. A path that changes more than
// kCellsPerMend cells per break it mends misses its target, and the program
// then exits with 2.
//
//   bench_partial_paths [CLASSES]
#include "bench/BenchSchool.h"
#include "bench/BenchTargets.h"
#include "bench/TightSchool.h"
#include "core/Schema.h"
#include "core/SchoolShape.h"
#include "core/SlotMarkers.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/SlotQueries.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/ClassReset.h"
#include "scheduling/run/RuleOptimiser.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;
// A mended break may move a lesson into a free cell (two cells), exchange two
// (two to four) or take a short chain; more than this is churn.
constexpr int kCellsPerMend = 6;
const QString kNewClass = QStringLiteral("新增(1)班");

QString emptyFile(const QString& path) {
    QFile(path).open(QIODevice::WriteOnly);
    return path;
}

QStringList firstClasses(JetDb& db, int n) {
    return db.query(QStringLiteral("select distinct bjm from rkqk where bjm<>? order by bjm limit ?"), {kNewClass, n})
        .columnTexts();
}

const char* kindText(RunOutcome::Kind kind) {
    return kind == RunOutcome::Complete ? "complete" : kind == RunOutcome::LessonsLeft ? "lessons-left" : "stopped";
}

// The run as the scheduling window starts it after the preparation of
// any mode but "删除旧课表重排".
RunOutcome runOnTimetable(JetDb& db) {
    RunProgress quiet;
    SchedulerOptions options;
    options.buildsOnTimetable = true;
    return SchedulerRun(db, quiet, options).dnpk();
}

const char* run(JetDb& db) { return kindText(runOnTimetable(db).kind); }

void resetClasses(JetDb& db, const QStringList& classes) {
    for (const QString& c : classes)
        ClassReset::ResetClassForRescheduling(db, c, ClassReset::CopyForm::WholeRows);
    ClassReset::CreateMissingGrids(db);
}

const char* resetAndRun(JetDb& db, int classes) {
    resetClasses(db, firstClasses(db, classes));
    return run(db);
}

// The first class's assignments again under a new name, one of them taught
// by a teacher new to the school; taken over as the dialog does.
void addClass(JetDb& db) {
    const QString first = firstClasses(db, 1).value(0);
    // Listed first, as the clerk adds them in 班级 and 教师: a run refuses
    // lessons of a class or teacher no list holds.
    db.exec(QStringLiteral("insert into bjgl (bjm,bzr,riqi) values (?,'','')"), {kNewClass});
    db.exec(QStringLiteral("insert into jsgl (jsm,xb,riqi) values ('新老师','女','')"));
    db.exec(QStringLiteral("insert into rkqk (jsm,bjm,kcm,kss) select jsm, ?, kcm, kss from rkqk where bjm=? order by rowid"),
            {kNewClass, first});
    db.exec(QStringLiteral("update rkqk set jsm='新老师' where rowid=(select min(rowid) from rkqk where bjm=?)"), {kNewClass});
    ClassReset::ResetClassForRescheduling(db, kNewClass, ClassReset::CopyForm::CountsOnly);
    ClassReset::CreateMissingGrids(db);
}

// The first class reset, one lesson of its first assignment placed and locked
// by hand where class and teacher are free, and an empty lesson in the next
// free cell; then the hand-over.
const char* manualThenRun(JetDb& db) {
    const QString c = firstClasses(db, 1).value(0);
    ClassReset::ResetClassForRescheduling(db, c, ClassReset::CopyForm::WholeRows);
    ClassReset::CreateMissingGrids(db);
    const Recordset a = db.query(QStringLiteral("select rowid, jsm, kcm from rktmp where bjm=? and kss>0 order by rowid limit 1"), {c});
    const QString jsm = a.at(0, "jsm").toString(), kcm = a.at(0, "kcm").toString();
    const Recordset cell = db.query(QStringLiteral("select b.xq, b.jc from bjkb b join jskb t on t.xq=b.xq and t.jc=b.jc"
                                                   " where b.bjm=? and b.jsm=" ORV_FREE_SLOT_SQL " and t.jsm=? and t.bjm=" ORV_FREE_SLOT_SQL
                                                   " order by b.xq, b.jc limit 1"), {c, jsm});
    const int xq = cell.at(0, "xq").toInt(), jc = cell.at(0, "jc").toInt();
    db.exec(QStringLiteral("update bjkb set jsm=?, kcm=?, zt=1 where bjm=? and xq=? and jc=?"), {jsm, kcm, c, xq, jc});
    db.exec(QStringLiteral("update jskb set bjm=?, kcm=?, zt=1 where jsm=? and xq=? and jc=?"), {c, kcm, jsm, xq, jc});
    db.exec(QStringLiteral("update rktmp set kss=kss-1 where rowid=?"), {a.at(0, "rowid")});
    db.exec(QStringLiteral("update bjkb set jsm=' ', kcm='空课', zt=1 where rowid=(select rowid from bjkb"
                           " where bjm=? and jsm=" ORV_FREE_SLOT_SQL " order by xq desc, jc desc limit 1)"), {c});
    return run(db);
}

const char* optimise(JetDb& db) {
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    int days = shape->days(), periods = shape->periodsPerDay();
    RunProgress quiet;
    RuleTablesInMemory rules(db);
    CommittedSteps steps(db, quiet);
    RuleOptimiser(db, steps, days, periods).mendRuleBreaks();
    return "optimised";
}

// Unlocked lessons that break a rule where moving them into a free cell of
// their class, where their teacher is free, would satisfy every rule.
int mendableByOneMove(JetDb& db) {
    int n = 0;
    for (const RuleBreak& r : lessonsBreakingRules(db)) {
        if (db.scalar(QStringLiteral("select ifnull(zt,0) from bjkb where bjm=? and xq=? and jc=?"), {r.bjm, r.xq, r.jc}).toInt())
            continue;
        const Recordset free = db.query(QStringLiteral("select xq, jc from bjkb where bjm=? and jsm=" ORV_FREE_SLOT_SQL " and ifnull(zt,0)=0"),
                                        {r.bjm});
        for (const QVariantList& cell : free.rows()) {
            const int xq = cell.value(0).toInt(), jc = cell.value(1).toInt();
            if (TeacherFreeAt(db, r.jsm, xq, jc) && checktj(db, xq, jc, r.bjm, r.jsm, r.kcm, SlotRef{r.xq, r.jc})) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Every class cell of the classes a path did not free: what it holds, a
// free cell as one text whatever its course.
std::map<QString, QString> keptCells(JetDb& db, const QStringList& freed) {
    std::map<QString, QString> cells;
    const Recordset rs = db.query(QStringLiteral("select bjm, xq, jc, jsm, kcm from bjkb order by rowid"));
    for (const QVariantList& r : rs.rows()) {
        if (freed.contains(r.value(0).toString()))
            continue;
        const QString jsm = r.value(3).toString();
        cells[r.value(0).toString() + '|' + r.value(1).toString() + '|' + r.value(2).toString()] =
            jsm == SlotMarkers::kFree ? jsm : jsm + '|' + r.value(4).toString();
    }
    return cells;
}

int breaksOutside(JetDb& db, const QStringList& freed) {
    int n = 0;
    for (const RuleBreak& r : lessonsBreakingRules(db))
        n += !freed.contains(r.bjm);
    return n;
}

// What a path did to the lessons it did not free.
struct Kept {
    std::map<QString, QString> cells;
    int breaks = 0;
    static Kept of(JetDb& db, const QStringList& freed) { return {keptCells(db, freed), breaksOutside(db, freed)}; }
};

int cellsChanged(const Kept& before, const Kept& now) {
    int changed = 0;
    for (const auto& [cell, held] : before.cells)
        changed += now.cells.count(cell) && now.cells.at(cell) != held;
    return changed;
}

void report(const char* path, JetDb& db, const TimetableAudit& before, double seconds, const char* outcome,
            const Kept& kept, const QStringList& freed) {
    const TimetableAudit after = TimetableAudit::of(db);
    const Kept now = Kept::of(db, freed);
    const int changed = cellsChanged(kept, now);
    const int mended = std::max(0, kept.breaks - now.breaks);
    std::printf("%s: lessons=%d left=%d->%d rules_broken=%d->%d one_move_mends=%d clashes=%d mirror_mismatches=%d"
                " seconds=%.3f outcome=%s kept_cells_changed=%d breaks_mended=%d (target %d a mended break, %s)\n",
                path, after.lessonsAssigned, before.lessonsLeft, after.lessonsLeft, before.ruleViolations,
                after.ruleViolations, mendableByOneMove(db), after.teacherClashes, after.mirrorMismatches, seconds, outcome,
                changed, mended, kCellsPerMend,
                bench::targets().atMost(std::string(path) + " kept cells changed a mended break",
                                        double(changed), double(kCellsPerMend * mended)));
    bench::targets().holds(std::string(path) + " ends without clashes or mirror mismatches",
                           after.teacherClashes == 0 && after.mirrorMismatches == 0);
    std::fflush(stdout);
}

// Rules the finished timetable breaks, added before 课程优化 (the reproduction
// of a clerk's changes to a tuned timetable).
void limitOneTeacher(JetDb& db) {
    const QString busiest = db.scalar(QStringLiteral("select jsm from rkqk group by jsm order by sum(kss) desc, jsm limit 1")).toString();
    db.exec(QStringLiteral("insert into xztjjs (jsm,bjm,kss) values (?,'班级不限',1)"), {busiest});
}

// A course of the first class with four lessons in periods 1 to 7 (or as
// near as there is), banned there every day.
void banEarlyPeriods(JetDb& db) {
    const QString c = firstClasses(db, 1).value(0);
    const QString kcm = db.scalar(QStringLiteral("select kcm from bjkb where bjm=? and jc<8 and jsm<>" ORV_FREE_SLOT_SQL
                                                 " and jsm<>' ' group by kcm order by abs(count(*)-4), kcm limit 1"), {c}).toString();
    for (int jc = 1; jc <= 7; ++jc)
        db.exec(QStringLiteral("insert into xztj (bjm,xq,jc,kcm) values (?,0,?,?)"), {c, jc, kcm});
}

// The early ban, a course of the second class banned all week, and a locked
// lesson of the third class at a cell banned for it.
void unmendableToo(JetDb& db) {
    banEarlyPeriods(db);
    const QStringList classes = firstClasses(db, 3);
    const QString course = db.scalar(QStringLiteral("select kcm from bjkb where bjm=? and jsm<>" ORV_FREE_SLOT_SQL
                                                    " and jsm<>' ' order by rowid limit 1"), {classes.value(1)}).toString();
    db.exec(QStringLiteral("insert into xztj (bjm,xq,jc,kcm) values (?,0,0,?)"), {classes.value(1), course});
    const Recordset l = db.query(QStringLiteral("select xq, jc, jsm, kcm from bjkb where bjm=? and jsm<>" ORV_FREE_SLOT_SQL
                                                " and jsm<>' ' order by rowid limit 1"), {classes.value(2)});
    const QVariant xq = l.at(0, "xq"), jc = l.at(0, "jc");
    db.exec(QStringLiteral("update bjkb set zt=1 where bjm=? and xq=? and jc=?"), {classes.value(2), xq, jc});
    db.exec(QStringLiteral("update jskb set zt=1 where jsm=? and xq=? and jc=?"), {l.at(0, "jsm"), xq, jc});
    db.exec(QStringLiteral("insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)"), {classes.value(2), xq, jc, l.at(0, "kcm")});
}

// Each class of a tight school (every other pair of classes uses all 48
// cells) rescheduled alone on its own copy of the school scheduled whole:
// the cells of the other classes that changed, the lessons the runs said
// they moved, and the seconds of the runs. A run that changes another
// class's cell without saying so misses its target.
void tightResets(QTemporaryDir& dir) {
    constexpr int kTightClasses = 36;
    const QString whole = dir.filePath(QStringLiteral("tight.mdb"));
    QStringList classes;
    {
        JetDb db(emptyFile(whole));
        Schema::createMissing(db, false);
        bench::makeTightSchool(db, kTightClasses, true);
        RunProgress quiet;
        SchedulerRun first(db, quiet);
        first.prepare(kSeed);
        first.dnpk();
        classes = db.query(QStringLiteral("select distinct bjm from rkqk order by bjm")).columnTexts();
    }
    int complete = 0, changed = 0, moved = 0, unsaid = 0;
    double seconds = 0;
    for (const QString& c : classes) {
        const QString copy = dir.filePath(QStringLiteral("tight-reset%1.mdb").arg(classes.indexOf(c)));
        QFile::copy(whole, copy);
        JetDb db(copy);
        const Kept kept = Kept::of(db, {c});
        resetClasses(db, {c});
        QElapsedTimer timer;
        timer.start();
        const RunOutcome outcome = runOnTimetable(db);
        seconds += double(timer.nsecsElapsed()) / 1e9;
        const int n = cellsChanged(kept, Kept::of(db, {c}));
        complete += outcome.kind == RunOutcome::Complete;
        changed += n;
        moved += outcome.givenMoved;
        unsaid += n > 0 && outcome.givenMoved == 0;
    }
    std::printf("删除部分班级重排 of each class of a tight school of %d classes: resets=%d complete=%d kept_cells_changed=%d"
                " given_moved=%d seconds=%.3f (%s)\n",
                kTightClasses, int(classes.size()), complete, changed, moved, seconds,
                bench::targets().holds("a tight school's resets change other classes' cells only saying so", unsaid == 0));
    std::fflush(stdout);
}

// A path: what it does, and the classes whose lessons it frees.
struct Path {
    const char* name;
    std::function<const char*(JetDb&)> run;
    std::function<QStringList(JetDb&)> freed = [](JetDb&) { return QStringList(); };
};

} // namespace

// Why each waiting lesson fits nowhere, as a run's closing message says it,
// with hundreds left: every assignment of the full timetable waits for one
// lesson more.
void whyLeft(const QString& base, QTemporaryDir& dir) {
    const QString copy = dir.filePath(QStringLiteral("whyleft.mdb"));
    QFile::copy(base, copy);
    JetDb db(copy);
    db.exec(QStringLiteral("update rktmp set kss=kss+1"));
    const std::vector<UnplacedLesson> left = waitingLessons(db);
    QElapsedTimer timer;
    timer.start();
    int fitsNowhere = 0;
    for (const UnplacedLesson& u : left)
        fitsNowhere += !whyUnplaced(db, u).isEmpty();
    std::printf("why %zu waiting rows fit nowhere (%d do): %.3f s\n", left.size(), fitsNowhere,
                double(timer.nsecsElapsed()) / 1e9);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int classes = argc > 1 ? std::atoi(argv[1]) : 35;
    QTemporaryDir dir;
    const QString tuned = dir.filePath(QStringLiteral("tuned.mdb"));
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    try {
        {
            JetDb db(emptyFile(tuned));
            Schema::createMissing(db, false);
            bench::makeSchool(db, bench::SchoolPlan{classes, 6, bench::Rules::Many});
            std::printf("school: %d classes, 6 days of 8 periods, %d time bans\n", classes,
                        db.scalar(QStringLiteral("select count(*) from xztj")).toInt());
            const Kept kept = Kept::of(db, {});
            const TimetableAudit before = TimetableAudit::of(db);
            QElapsedTimer timer;
            timer.start();
            RunProgress quiet;
            SchedulerRun first(db, quiet);
            first.prepare(kSeed);
            const char* outcome = kindText(first.dnpk().kind);
            report("new run (删除旧课表重排)", db, before, double(timer.nsecsElapsed()) / 1e9, outcome, kept, {});
        }
        QFile::copy(tuned, base);
        {
            JetDb db(base);
            db.exec(QStringLiteral("insert into xztj (bjm,xq,jc,kcm) select distinct bjm, xq, 0, kcm from bjkb"
                                   " where xq=(select max(xq) from bjkb) and jc>=(select max(jc) from bjkb)-1"
                                   " and jsm<>" ORV_FREE_SLOT_SQL " and jsm<>' '"));
        }
        const auto firstFreed = [](int n) { return [n](JetDb& db) { return firstClasses(db, n); }; };
        const std::vector<Path> paths = {
            {"课程优化", optimise},
            {"删除部分班级重排, 1 class", [](JetDb& db) { return resetAndRun(db, 1); }, firstFreed(1)},
            {"删除部分班级重排, 3 classes", [](JetDb& db) { return resetAndRun(db, 3); }, firstFreed(3)},
            {"电脑继续排课 after manual placement", manualThenRun, firstFreed(1)},
        };
        // Each path on its own copy of `from`, after `setUp` (not measured).
        const auto measure = [&](const QString& from, const QString& name, const Path& path,
                                 const std::function<void(JetDb&)>& setUp) {
            static int copies = 0;
            const QString copy = dir.filePath(QStringLiteral("path%1.mdb").arg(++copies));
            QFile::copy(from, copy);
            JetDb db(copy);
            setUp(db);
            const QStringList freed = path.freed(db);
            const Kept kept = Kept::of(db, freed);
            const TimetableAudit before = TimetableAudit::of(db);
            QElapsedTimer timer;
            timer.start();
            const char* outcome = path.run(db);
            report(name.toUtf8().constData(), db, before, double(timer.nsecsElapsed()) / 1e9, outcome, kept, freed);
        };
        const auto nothing = [](JetDb&) {};
        measure(tuned, QStringLiteral("课程优化, daily limit of 1 for one teacher"), paths[0], limitOneTeacher);
        measure(tuned, QStringLiteral("课程优化, a course banned at periods 1-7"), paths[0], banEarlyPeriods);
        measure(tuned, QStringLiteral("课程优化, that ban, a whole-week ban and a locked lesson banned"), paths[0],
                unmendableToo);
        for (const Path& path : paths)
            measure(base, QString::fromUtf8(path.name), path, nothing);
        // The same after a class was added (its week and its new teacher's
        // week carry no lock values).
        measure(base, QStringLiteral("保留原课表增加班级"),
                Path{"", [](JetDb& db) { addClass(db); return run(db); }, [](JetDb&) { return QStringList{kNewClass}; }},
                nothing);
        for (const Path& path : paths)
            measure(base, QStringLiteral("增加班级, then ") + QString::fromUtf8(path.name), path, [](JetDb& db) {
                addClass(db);
                run(db);
            });
        tightResets(dir);
        whyLeft(base, dir);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_partial_paths: %s\n", e.what());
        return 1;
    }
    return bench::targets().exitCode();
}
