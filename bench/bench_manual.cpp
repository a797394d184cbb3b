// Benchmark of manual scheduling's lesson swap engine on the generated
// school of 60 classes, scheduled with a fixed seed: every lesson of ten
// classes picked (the class drawn again and every cell judged), one swap of
// each kind, and one CTRL+click placing a course for all 60 classes, without
// painting. Judgements are checked against the rule check cell by cell.
#include "bench/BenchCells.h"
#include "bench/BenchSchool.h"
#include "core/SlotMarkers.h"
#include "manual/ClassPlacement.h"
#include "manual/TeacherPlacement.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "timetable/LessonSwapEngine.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace orv;

namespace {

constexpr std::uint32_t kSeed = 12345;

struct Host : SwapHost {
    JetDb& db;
    LessonSwapEngine engine;
    explicit Host(JetDb& d) : db(d), engine(*this) {}
    void redrawClass() override { engine.load(db, engine.shownClass()); }
};

using bench::isLesson;
using bench::ms;

// Rule facts of every judged cell against the rule check asked on the tables.
int judgementMismatches(JetDb& db, const TimetableCells& cells, const QString& cls, int pp, int pd) {
    const TimetableCell& pick = cells.at(pp, pd);
    int bad = 0;
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d) {
            const TimetableCell& c = cells.at(p, d);
            if ((p == pp && d == pd) || !c.hasRow)
                continue;
            bad += c.rulesRefuseHere != !checktj(db, pd, pp, cls, c.teacher, c.course, SlotRef{d, p});
            bad += c.rulesRefusePick != !checktj(db, d, p, cls, pick.teacher, pick.course, SlotRef{pd, pp});
        }
    return bad;
}

} // namespace

int main(int argc, char** argv) {
    return bench::runOnScheduledSchool(argc, argv, "bench_manual", 60, kSeed, [](bench::ScheduledSchoolFile& school) {
        JetDb& db = school.db;
        const QStringList& classes = school.classes;

        Host h(db);
        std::vector<double> picks;
        long queries = 0;
        int mismatches = 0;
        for (const QString& cls : classes.mid(0, 10)) {
            h.engine.load(db, cls);
            TimetableCells& cells = h.engine.cells();
            bench::forEachLesson(cells, [&](int p, int d) {
                QElapsedTimer t;
                t.start();
                h.engine.selectLessonAt(db, p, d);
                picks.push_back(ms(t));
                queries += h.engine.lastPickQueries() + 2; // the class drawn again: school row and class rows
                mismatches += judgementMismatches(db, cells, cls, p, d);
            });
        }
        std::sort(picks.begin(), picks.end());
        const double median = picks[picks.size() / 2];
        const double p95 = picks[std::min(picks.size() - 1, picks.size() * 95 / 100)];

        // One swap of each kind, each with the class drawn again.
        double swapMs[3] = {-1, -1, -1};
        const int kinds[3] = {10, 20, 30};
        for (int k = 0; k < 3; ++k)
            for (const QString& cls : classes) {
                h.engine.load(db, cls);
                TimetableCells& cells = h.engine.cells();
                bool done = false;
                for (int p = 1; p <= cells.periods() && !done; ++p)
                    for (int d = 1; d <= cells.days() && !done; ++d) {
                        if (!isLesson(cells.at(p, d)) || !h.engine.selectLessonAt(db, p, d))
                            continue;
                        for (int tp = 1; tp <= cells.periods() && !done; ++tp)
                            for (int td = 1; td <= cells.days() && !done; ++td)
                                if (cells.at(tp, td).swapState == kinds[k] && !cells.at(tp, td).rulesRefuseHere
                                    && !cells.at(tp, td).rulesRefusePick) {
                                    QElapsedTimer t;
                                    t.start();
                                    done = h.engine.applySwap(db, tp, td) == LessonSwapEngine::Click::Swapped;
                                    swapMs[k] = ms(t);
                                }
                    }
                if (done)
                    break;
            }

        // CTRL+click: every class's first slot freed and one 语文 lesson given
        // back, then 语文 placed there for all 60 classes (unticked balance option).
        const QString course = QStringLiteral("语文");
        TimetableCells cells;
        for (const QString& cls : classes) {
            LoadClassGrid(db, cls, cells);
            const TimetableCell c = cells.at(1, 1);
            if (isLesson(c))
                TimetableWrites::deleteLesson(db, cls, {1, 1, c.teacher, c.course, c.lock});
            if (c.course != course)
                for (int p = 1; p <= cells.periods(); ++p)
                    for (int d = 1; d <= cells.days(); ++d)
                        if (cells.at(p, d).course == course && isLesson(cells.at(p, d))) {
                            const TimetableCell& x = cells.at(p, d);
                            TimetableWrites::deleteLesson(db, cls, {p, d, x.teacher, x.course, x.lock});
                            p = cells.periods() + 1;
                            break;
                        }
        }
        int placed = 0, failed = 0, refused = 0;
        QElapsedTimer t;
        t.start();
        for (const QString& cls : classes) {
            LoadClassGrid(db, cls, cells);
            // "注意课时平衡" off: 语文 stands on every day, and every class is to be tried.
            if (LessonsLeft(db, cls, course).value_or(0) <= 0)
                continue;
            const ClassPlacement r = PlaceCourseInClass(db, cls, course, 1, 1, false, [](const QString&) { return false; });
            placed += r == ClassPlacement::Placed;
            failed += r == ClassPlacement::CellTaken;
            refused += r == ClassPlacement::RulesRefuse;
            LoadClassGrid(db, cls, cells);
        }
        const double placementSeconds = double(t.nsecsElapsed()) / 1e9;

        // By teacher: every teacher's first unlocked lesson taken out, then put
        // back by a CTRL+click of its own (class found, balance tested, placed,
        // the teacher's week and the class preview drawn again).
        struct Taken { QString teacher, course; int p, d; };
        std::vector<Taken> taken;
        const Recordset teachers = db.query("select jsm from rktmp group by jsm order by min(rowid)");
        for (const QVariantList& r : teachers.rows()) {
            const QString jsm = r.value(0).toString();
            const Recordset lesson = db.query("select bjm, xq, jc, kcm from jskb where jsm=? and bjm<>" ORV_FREE_SLOT_SQL " and bjm<>''"
                                              " and zt<>1 order by rowid limit 1", {jsm});
            if (lesson.isEmpty())
                continue;
            const QVariantList l = lesson.row(0);
            const int d = l.value(1).toInt(), p = l.value(2).toInt();
            if (TimetableWrites::deleteLesson(db, l.value(0).toString(), {p, d, jsm, l.value(3).toString(), 0}))
                taken.push_back({jsm, l.value(3).toString(), p, d});
        }
        int teachersPlaced = 0;
        TimetableCells week, preview;
        t.restart();
        for (const Taken& x : taken) {
            const QString cls = FindClassForTeacherCourse(db, x.teacher, x.course);
            if (cls.isEmpty() || ClassHasCourseOnDay(db, cls, x.course, x.d))
                continue;
            teachersPlaced += PlaceLessonForTeacher(db, x.teacher, cls, x.course, x.d, x.p, false) == TeacherPlacement::Placed;
            LoadTeacherGrid(db, x.teacher, week, TeacherCellText::ClassOnly);
            LoadClassGrid(db, cls, preview, LeftoverFreeRows::Keep);
        }
        const double teacherSeconds = double(t.nsecsElapsed()) / 1e9;
        const TimetableAudit audit = TimetableAudit::of(db);
        std::printf("classes=%d picks=%zu pick_ms_median=%.2f pick_ms_p95=%.2f queries_per_pick=%.1f "
                    "swap_ms_move=%.2f swap_ms_exchange=%.2f swap_ms_same_teacher=%.2f placement_s=%.3f "
                    "placed=%d failed=%d rules_refused=%d by_teacher_s=%.3f teachers=%zu teachers_placed=%d "
                    "judgement_mismatches=%d mirror_mismatches=%d\n",
                    int(classes.size()), picks.size(), median, p95, double(queries) / double(picks.size()), swapMs[0],
                    swapMs[1], swapMs[2], placementSeconds, placed, failed, refused, teacherSeconds, taken.size(), teachersPlaced, mismatches,
                    audit.mirrorMismatches);
        return mismatches == 0 && audit.mirrorMismatches == 0 ? 0 : 1;
    });
}
