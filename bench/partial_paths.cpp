// Benchmark of the runs that build on a timetable already made, on a
// generated school with bans (35 classes, 6 days of 8 periods, about 2 800
// time bans, daily limits, same-day exclusions). After a first run the rules
// change: each class's courses that stand in the last two periods of the last
// day are banned that whole day for the class. Then, each on its own copy of
// that school: 课程优化; 删除部分班级重排 of one class and of three; 电脑继续排课
// after the first class was reset and placed partly by hand (one lesson
// locked, one empty lesson); 保留原课表增加班级 with a new class that brings a
// new teacher; and each of the first four after that. One line each: lessons
// left and rules broken before and after, the broken rules that moving the
// lesson into a free cell of its class would mend, and the seconds the path
// took.
//
//   bench_partial_paths [CLASSES]
#include "bench/BenchSchool.h"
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

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;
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

const char* run(JetDb& db) {
    RunProgress quiet;
    return kindText(SchedulerRun(db, quiet).dnpk().kind);
}

const char* resetAndRun(JetDb& db, int classes) {
    for (const QString& c : firstClasses(db, classes))
        ClassReset::ResetClassForRescheduling(db, c, ClassReset::CopyForm::WholeRows);
    ClassReset::CreateMissingGrids(db);
    return run(db);
}

// The first class's assignments again under a new name, one of them taught
// by a teacher new to the school; taken over as the dialog does.
void addClass(JetDb& db) {
    const QString first = firstClasses(db, 1).value(0);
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
    RuleOptimiser(db, steps, days, periods).zdyhtjxzAndRepair();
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

void report(const char* path, JetDb& db, const TimetableAudit& before, double seconds, const char* outcome) {
    const TimetableAudit after = TimetableAudit::of(db);
    std::printf("%s: lessons=%d left=%d->%d rules_broken=%d->%d one_move_mends=%d clashes=%d mirror_mismatches=%d"
                " seconds=%.3f outcome=%s\n",
                path, after.lessonsAssigned, before.lessonsLeft, after.lessonsLeft, before.ruleViolations,
                after.ruleViolations, mendableByOneMove(db), after.teacherClashes, after.mirrorMismatches, seconds, outcome);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int classes = argc > 1 ? std::atoi(argv[1]) : 35;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    try {
        {
            JetDb db(emptyFile(base));
            Schema::createMissing(db, false);
            bench::makeSchool(db, bench::SchoolPlan{classes, 6, bench::Rules::Many});
            std::printf("school: %d classes, 6 days of 8 periods, %d time bans\n", classes,
                        db.scalar(QStringLiteral("select count(*) from xztj")).toInt());
            const TimetableAudit before = TimetableAudit::of(db);
            QElapsedTimer timer;
            timer.start();
            RunProgress quiet;
            SchedulerRun first(db, quiet);
            first.prepare(kSeed);
            const char* outcome = kindText(first.dnpk().kind);
            report("new run (删除旧课表重排)", db, before, double(timer.nsecsElapsed()) / 1e9, outcome);
            db.exec(QStringLiteral("insert into xztj (bjm,xq,jc,kcm) select distinct bjm, xq, 0, kcm from bjkb"
                                   " where xq=(select max(xq) from bjkb) and jc>=(select max(jc) from bjkb)-1"
                                   " and jsm<>" ORV_FREE_SLOT_SQL " and jsm<>' '"));
        }
        const std::vector<std::pair<const char*, std::function<const char*(JetDb&)>>> paths = {
            {"课程优化", optimise},
            {"删除部分班级重排, 1 class", [](JetDb& db) { return resetAndRun(db, 1); }},
            {"删除部分班级重排, 3 classes", [](JetDb& db) { return resetAndRun(db, 3); }},
            {"电脑继续排课 after manual placement", manualThenRun},
        };
        const auto measure = [&](const QString& name, const std::function<const char*(JetDb&)>& path) {
            static int copies = 0;
            const QString copy = dir.filePath(QStringLiteral("path%1.mdb").arg(++copies));
            QFile::copy(base, copy);
            JetDb db(copy);
            const TimetableAudit before = TimetableAudit::of(db);
            QElapsedTimer timer;
            timer.start();
            const char* outcome = path(db);
            report(name.toUtf8().constData(), db, before, double(timer.nsecsElapsed()) / 1e9, outcome);
        };
        for (const auto& [name, path] : paths)
            measure(QString::fromUtf8(name), path);
        // The same after a class was added (its week and its new teacher's
        // week carry no lock values).
        measure(QStringLiteral("保留原课表增加班级"), [](JetDb& db) { addClass(db); return run(db); });
        for (const auto& [name, path] : paths)
            measure(QStringLiteral("增加班级, then ") + QString::fromUtf8(name), [&path](JetDb& db) {
                addClass(db);
                run(db);
                return path(db);
            });
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_partial_paths: %s\n", e.what());
        return 1;
    }
    return 0;
}
