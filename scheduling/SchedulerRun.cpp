#include "scheduling/SchedulerRun.h"
#include "core/MarkerNames.h"
#include "core/Schema.h"
#include "platform/NameBreaks.h"
#include "scheduling/ReconcileTeacherTable.h"
#include "scheduling/RepairModel.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/RuleMender.h"
#include "core/SlotMarkers.h"
#include <QSet>
#include <algorithm>
#include <utility>

namespace orv {

namespace {

bool g_running = false;

// Marks a run as under way for its lifetime; refuses a second one, and a
// run on a file whose names no run may place.
class RunGuard {
public:
    explicit RunGuard(JetDb& db) {
        if (g_running)
            throw SchedulerBusy();
        RefuseRunOn(db);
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
// What the two readings show beyond the message's own words: the moved
// lessons by name when few, and the lessons left against a rule.
QString tail(const RunOutcome& o, bool ruleBreaksSaid) {
    RunDifference d;
    if (int(o.moved.size()) == o.givenMoved)
        d.moved = o.moved;
    return d.movedNames() + (ruleBreaksSaid ? QString() : RunDifference::ruleBreakText(o.ruleBreaks));
}

// A closing message: what happened, the count of the given lessons the run
// moved when it moved any, then what the clerk can do, then the names.
QString withMoved(const RunOutcome& o, const QString& happened, const QString& advice = {}) {
    const QString moved = o.givenMoved == 0 ? QString() : kGivenMovedText.arg(o.givenMoved);
    return happened + moved + advice + tail(o, false);
}

bool anyFitsNowhere(const RunOutcome& o) {
    return std::any_of(o.unplacedWhy.begin(), o.unplacedWhy.end(), [](const QString& w) { return !w.isEmpty(); });
}
} // namespace

namespace {
// The first `limit` rows of the lessons left, class, teacher, course and count.
QStringList leftEntries(const RunOutcome& o, size_t limit) {
    QStringList entries;
    for (size_t i = 0; i < o.unplaced.size() && i < limit; ++i) {
        const UnplacedLesson& u = o.unplaced[i];
        // Each name apart and in its own direction: an Arabic teacher and
        // course neither run together nor take the count into their run.
        QString entry = namesApart({u.bjm, u.jsm, u.kcm, QString::number(u.kss)}) + QStringLiteral("节");
        if (i < o.unplacedWhy.size() && !o.unplacedWhy[i].isEmpty())
            entry += QStringLiteral("（") + o.unplacedWhy[i] + QStringLiteral("）");
        entries << entry;
    }
    return entries;
}
} // namespace

QString RunOutcome::unplacedMessage() const {
    return withMoved(*this,
                     QStringLiteral(" ") + leftEntries(*this, unplaced.size()).join(QStringLiteral("，"))
                         + QStringLiteral("：以上课没有排成功！"),
                     QStringLiteral("请调整一下上边老师的课务！"));
}

QString RunOutcome::stoppedMessage() const {
    if (anyFitsNowhere(*this))
        return kRunStoppedHappened + unplacedMessage().mid(1);
    if (unplaced.empty())
        return withMoved(*this, kRunStoppedHappened, kRunStoppedAdvice);
    // What the run leaves, counted and named when few, before the advice.
    QString left = QStringLiteral("还有%1节课没有排：").arg(lessonsLeft())
                   + leftEntries(*this, kNamedLeftRows).join(QStringLiteral("，"));
    if (unplaced.size() > kNamedLeftRows)
        left += QStringLiteral("等%1项").arg(unplaced.size());
    return withMoved(*this, kRunStoppedHappened + left + QStringLiteral("。"), kRunStoppedAdvice);
}

QString RunOutcome::completeMessage() const {
    if (ruleBreaks.empty())
        return withMoved(*this, kRunCompleteText);
    // The lines can run to a screenful: the count of moved lessons stands
    // before them, where the clerk reads it without scrolling.
    const QString breaks = QStringLiteral("节课不符合排课条件：\n") + ruleBreakLines(ruleBreaks).join(QLatin1Char('\n'))
                           + QLatin1Char('\n') + QStringLiteral("请用“课程优化”自动调整，或修改排课条件后重新排课。");
    const QString count = QString::number(ruleBreaks.size());
    if (givenMoved == 0)
        return QStringLiteral("排课完成，但有") + count + breaks + tail(*this, true);
    return QStringLiteral("排课完成，") + kGivenMovedText.arg(givenMoved) + QStringLiteral("有") + count + breaks
           + tail(*this, true);
}

QString whyUnplaced(JetDb& db, const UnplacedLesson& u) {
    // The free cells a run may fill: those the clerk reserved stay free.
    const Recordset cells = db.query(QStringLiteral("select xq, jc from bjkb where bjm=? and jsm=" ORV_FREE_SLOT_SQL
                                                    " and " ORV_UNLOCKED_SQL),
                                     {u.bjm});
    if (cells.isEmpty())
        return kClassFullText;
    // The teacher is busy where either timetable says so: read once, judged cell by cell.
    const Recordset busy = db.query(QStringLiteral("select xq, jc from jskb where jsm=? and bjm<>" ORV_FREE_SLOT_SQL
                                                   " union select xq, jc from bjkb where jsm=?"),
                                    {u.jsm, u.jsm});
    QSet<std::pair<int, int>> taken;
    for (const QVariantList& b : busy.rows())
        taken.insert({b.value(0).toInt(), b.value(1).toInt()});
    for (const QVariantList& c : cells.rows())
        if (!taken.contains({c.value(0).toInt(), c.value(1).toInt()}))
            return {};
    return kTeacherBusyText;
}

SchedulerRun::SchedulerRun(JetDb& db, RunProgress& progress, SchedulerOptions options, RepairBounds repair)
    : m_db(db), m_progress(progress), m_options(options), m_repair(repair) {}

bool SchedulerRun::running() { return g_running; }

SlotTables::PrepareResult SchedulerRun::prepare(std::optional<std::uint32_t> seed) {
    RunGuard guard(m_db);
    return SlotTables::PrepareSlots(m_db, m_progress, seed);
}

std::vector<UnplacedLesson> SchedulerRun::unplacedLessons(JetDb& db) { return waitingLessons(db); }

RunOutcome SchedulerRun::dnpk() {
    RunGuard guard(m_db);
    Schema::createAllIndexes(m_db); // files made before the indexes existed lack them
    // The words of the outcome come from the timetable before and after,
    // whichever mode led here and whichever branch below ran.
    const RunReading before = RunReading::read(m_db);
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
    // Runs the search; the figures before are those of the first.
    // Where the given lessons may move, each moves only where its rules
    // still hold and only for more lessons placed (a run that builds on a
    // timetable breaks no rule that held and keeps what it need not move).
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
        if (!unplacedLessons(m_db).empty() && !stopped())
            search(nullptr);
    }
    if (unplacedLessons(m_db).empty()) {
        ReconcileTeacherTable(m_db, steps);
        if (!lessonsBreakingRules(m_db).empty() && !stopped()) {
            search(&given);
            if (!lessonsBreakingRules(m_db).empty() && !stopped())
                outcome.repair->stopped = RuleMender(m_db, steps).run().stopped;
        }
    }
    const RunDifference done = before.differenceTo(RunReading::read(m_db));
    outcome.unplaced = done.waiting;
    for (const UnplacedLesson& u : outcome.unplaced)
        outcome.unplacedWhy.push_back(whyUnplaced(m_db, u));
    outcome.ruleBreaks = done.ruleBreaks;
    outcome.moved = done.moved;
    outcome.givenMoved = int(done.moved.size());
    if (outcome.unplaced.empty())
        outcome.kind = RunOutcome::Complete;
    else
        outcome.kind = outcome.phase3Answer != 0 ? RunOutcome::Stopped : RunOutcome::LessonsLeft;
    return outcome;
}

} // namespace orv
