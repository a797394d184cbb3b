#include "scheduling/SchedulerRun.h"
#include "core/Schema.h"
#include "platform/NameBreaks.h"
#include "scheduling/ReconcileTeacherTable.h"
#include "scheduling/RepairModel.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/RuleMender.h"

namespace orv {

namespace {

bool g_running = false;

// Marks a run as under way for its lifetime; refuses a second one.
class RunGuard {
public:
    RunGuard() {
        if (g_running)
            throw SchedulerBusy();
        g_running = true;
    }
    ~RunGuard() { g_running = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
};

} // namespace

int RunOutcome::lessonsLeft() const {
    int n = 0;
    for (const UnplacedLesson& u : unplaced)
        n += u.kss;
    return n;
}

namespace {
// A closing message: what happened, the count of the given lessons the run
// moved when it moved any, then what the clerk can do.
QString withMoved(const QString& happened, int moved, const QString& advice = {}) {
    return moved == 0 ? happened + advice : happened + kGivenMovedText.arg(moved) + advice;
}
} // namespace

QString RunOutcome::unplacedMessage() const {
    QString text = QStringLiteral(" ");
    for (const UnplacedLesson& u : unplaced)
        // Each name apart and in its own direction: an Arabic teacher and
        // course neither run together nor take the count into their run.
        text += namesApart({u.bjm, u.jsm, u.kcm, QString::number(u.kss)}) + QStringLiteral("节，");
    return withMoved(text + QStringLiteral("：以上课没有排成功！"), givenMoved,
                     QStringLiteral("请调整一下上边老师的课务！"));
}

QString RunOutcome::stoppedMessage() const { return withMoved(kRunStoppedHappened, givenMoved, kRunStoppedAdvice); }

QString RunOutcome::completeMessage() const {
    if (ruleBreaks.empty())
        return withMoved(kRunCompleteText, givenMoved);
    // The lines can run to a screenful: the count of moved lessons stands
    // before them, where the clerk reads it without scrolling.
    const QString breaks = QStringLiteral("节课不符合排课条件：\n") + ruleBreakLines(ruleBreaks).join(QLatin1Char('\n'))
                           + QLatin1Char('\n') + QStringLiteral("请用“课程优化”自动调整，或修改排课条件后重新排课。");
    const QString count = QString::number(ruleBreaks.size());
    if (givenMoved == 0)
        return QStringLiteral("排课完成，但有") + count + breaks;
    return QStringLiteral("排课完成，") + kGivenMovedText.arg(givenMoved) + QStringLiteral("有") + count + breaks;
}

SchedulerRun::SchedulerRun(JetDb& db, RunProgress& progress, SchedulerOptions options, RepairBounds repair)
    : m_db(db), m_progress(progress), m_options(options), m_repair(repair) {}

bool SchedulerRun::running() { return g_running; }

SlotTables::PrepareResult SchedulerRun::prepare(std::optional<std::uint32_t> seed) {
    RunGuard guard;
    return SlotTables::PrepareSlots(m_db, m_progress, seed);
}

std::vector<UnplacedLesson> SchedulerRun::unplacedLessons(JetDb& db) {
    const Recordset rs = db.query(QStringLiteral("select bjm, jsm, kcm, kss from rktmp where kss>0 order by rowid"));
    std::vector<UnplacedLesson> out;
    for (const QVariantList& row : rs.rows())
        out.push_back({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toInt()});
    return out;
}

RunOutcome SchedulerRun::dnpk() {
    RunGuard guard;
    Schema::createAllIndexes(m_db); // files made before the indexes existed lack them
    RuleTablesInMemory rules(m_db);
    CommittedSteps steps(m_db, m_progress);
    // What the timetable holds before the phases is the clerk's: the searches
    // keep it, and only the mending moves of RuleMender change it, unless a
    // lesson can be placed no other way.
    const QSet<QString> given = RepairModel::heldLessons(m_db);
    Scheduler scheduler(m_db, steps, m_options);
    if (m_options.buildsOnTimetable)
        scheduler.hold(&given);
    scheduler.RunPhase2();
    RunOutcome outcome;
    outcome.phase3Answer = scheduler.RunPhase3();
    const auto stopped = [&] { return outcome.repair && outcome.repair->stopped; };
    // Only the search without `given` and RuleMender move given lessons.
    bool givenMayMove = false;
    // Runs the search; the figures before are those of the first.
    // Where the given lessons may move, each moves only where its rules
    // still hold (a run that builds on a timetable breaks no rule that held).
    const QSet<QString>* guarded = m_options.buildsOnTimetable ? &given : nullptr;
    const auto search = [&](const QSet<QString>* held) {
        RepairOutcome last = RepairSearch(m_db, steps, m_repair, held, held ? nullptr : guarded).run();
        if (outcome.repair) {
            last.leftBefore = outcome.repair->leftBefore;
            last.penaltyBefore = outcome.repair->penaltyBefore;
            last.steps += outcome.repair->steps;
            last.ran = last.ran || outcome.repair->ran;
        }
        outcome.repair = last;
    };
    // What the phases leave unfinished, the repair search takes up: lessons
    // left before the teacher timetable is reconciled, and whatever rules are
    // broken after it, also where the reconciliation lets lessons move that
    // the first search had to leave.
    if (outcome.phase3Answer != 0 || !unplacedLessons(m_db).empty()) {
        search(&given);
        if (!unplacedLessons(m_db).empty() && !stopped()) {
            givenMayMove = true;
            search(nullptr);
        }
    }
    const auto countMoved = [&] {
        if (m_options.buildsOnTimetable && givenMayMove)
            outcome.givenMoved = RepairModel::movedSince(m_db, given);
    };
    outcome.unplaced = unplacedLessons(m_db);
    if (!outcome.unplaced.empty()) {
        outcome.kind = outcome.phase3Answer != 0 ? RunOutcome::Stopped : RunOutcome::LessonsLeft;
        countMoved();
        return outcome;
    }
    ReconcileTeacherTable(m_db, steps);
    outcome.ruleBreaks = lessonsBreakingRules(m_db);
    if (!outcome.ruleBreaks.empty() && !stopped()) {
        search(&given);
        if (!lessonsBreakingRules(m_db).empty() && !stopped()) {
            givenMayMove = true;
            outcome.repair->stopped = RuleMender(m_db, steps).run().stopped;
        }
        outcome.ruleBreaks = lessonsBreakingRules(m_db);
    }
    outcome.kind = RunOutcome::Complete;
    countMoved();
    return outcome;
}

} // namespace orv
