#include "scheduling/SchedulerRun.h"
#include "core/Schema.h"
#include "scheduling/ReconcileTeacherTable.h"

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

QString RunOutcome::unplacedMessage() const {
    QString text = QStringLiteral(" ");
    for (const UnplacedLesson& u : unplaced)
        text += u.bjm + u.jsm + u.kcm + QString::number(u.kss) + QStringLiteral("节，");
    return text + QStringLiteral("：以上课没有排成功！请调整一下上边老师的课务！");
}

SchedulerRun::SchedulerRun(JetDb& db, RunProgress& progress, SchedulerOptions options)
    : m_db(db), m_progress(progress), m_options(options) {}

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
    Scheduler scheduler(m_db, m_progress, m_options);
    scheduler.RunPhase2();
    RunOutcome outcome;
    outcome.phase3Answer = scheduler.RunPhase3();
    if (outcome.phase3Answer != 0) {
        outcome.kind = RunOutcome::Stopped;
        return outcome;
    }
    outcome.unplaced = unplacedLessons(m_db);
    if (!outcome.unplaced.empty()) {
        outcome.kind = RunOutcome::LessonsLeft;
        return outcome;
    }
    ReconcileTeacherTable(m_db, m_progress);
    outcome.kind = RunOutcome::Complete;
    return outcome;
}

} // namespace orv
