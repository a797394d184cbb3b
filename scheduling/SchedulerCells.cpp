// The cell lookups of the scheduler and the one way it writes a lesson.
#include "core/SlotMarkers.h"
#include "scheduling/Scheduler.h"
#include "platform/TextCompare.h"
#include <algorithm>

namespace orv {

// No table is read here: m_facts stays empty until the first facts() call, and m_factsRead is tied
// to the same database so that holds() can tell whether that reading still stands.
Scheduler::Scheduler(JetDb& db, RunProgress& progress, SchedulerOptions options)
    : m_db(db), m_progress(progress), m_options(options), m_factsRead(db) {}

QString Scheduler::phase2Text(const QString& name) {
    return QStringLiteral("第二阶段：正在给") + name + QStringLiteral("排课，请稍候……");
}

QString Scheduler::phase3Text(const QString& bjm) {
    return QStringLiteral("第三阶段：忽略一些条件，对") + bjm + QStringLiteral("未成功的课进行安排……");
}

// The snapshot is rebuilt when none exists or the mark no longer holds, then the mark is set
// again. A returned reference lasts only until m_facts is reset or rebuilt, which a failed
// placement or a later call after another write does.
RuleSnapshot& Scheduler::facts() {
    if (!m_facts || !m_factsRead.holds()) {
        m_facts = std::make_unique<RuleSnapshot>(m_db);
        m_factsRead.mark();
    }
    return *m_facts;
}

bool Scheduler::weeksCurrent() { return m_facts && m_factsRead.holds(); }

// The caller takes `wasCurrent` before its write. If the weeks were not current then, or no
// snapshot exists, nothing is patched and the next facts() reads everything. Otherwise only the
// named weeks are forgotten: SwapIn passes {C} and {U}, so every other class and teacher keeps its
// week. The mark is then renewed so the scheduler's own write does not count as a foreign one.
void Scheduler::wroteWeeks(bool wasCurrent, std::initializer_list<QString> classes,
                           std::initializer_list<QString> teachers) {
    if (!wasCurrent || !m_facts)
        return; // facts() reads everything afresh
    for (const QString& bjm : classes)
        m_facts->forgetWeek("bjkb", bjm);
    for (const QString& jsm : teachers)
        m_facts->forgetWeek("jskb", jsm);
    m_factsRead.mark();
}

namespace {
// A null `other` is never free; otherwise the text is compared with the free marker through
// sameText.
bool isFree(const RuleSnapshot::Cell& c) { return !c.other.isNull() && sameText(c.other, SlotMarkers::kFree); }
// A cell whose day is kNoNumber matches no position, even one asked for with that number.
bool at(const RuleSnapshot::Cell& c, int xq, int jc) { return c.xq == xq && c.jc == jc && xq != RuleSnapshot::kNoNumber; }
// As the database hands a day or period over to a number (a null is 0).
int number(int v) { return v == RuleSnapshot::kNoNumber ? 0 : v; }
} // namespace

// With the weeks read in day order, LatestPeriodFirst turns (1,1),(2,1),(1,3) into
// (1,3),(1,1),(2,1), and PeriodThenDay turns the same cells into (1,1),(2,1),(1,3).
std::vector<Scheduler::Cell> Scheduler::freeClassCells(const QString& bjm, CellOrder order) {
    std::vector<Cell> cells;
    // A free cell the clerk locked is his: it reserves the period.
    for (const RuleSnapshot::Cell& c : facts().classWeek(bjm))
        if (isFree(c) && !c.locked)
            cells.push_back({number(c.xq), number(c.jc)});
    // Stable: cells of one period keep their day order.
    std::stable_sort(cells.begin(), cells.end(), [order](const Cell& a, const Cell& b) {
        return order == CellOrder::PeriodThenDay ? a.jc < b.jc : a.jc > b.jc;
    });
    return cells;
}

// The teacher counts as busy unless some row of his week stands at (xq, jc) and holds the free
// marker; with no row there he is busy.
bool Scheduler::teacherFree(const QString& jsm, int xq, int jc) {
    for (const RuleSnapshot::Cell& c : facts().teacherWeek(jsm))
        if (at(c, xq, jc) && isFree(c))
            return true;
    return false;
}

// A free teacher is still refused when any row of the class on that day names him, in any period.
bool Scheduler::teacherFreeAndNotYetInClassOnDay(const Assignment& a, int xq, int jc) {
    if (!teacherFree(a.jsm, xq, jc))
        return false;
    for (const RuleSnapshot::Cell& c : facts().classWeek(a.bjm))
        if (c.xq == xq && !c.other.isNull() && sameText(c.other, a.jsm))
            return false;
    return true;
}

// Unlike the in-memory tests, this reads bjkb directly and counts locked rows too.
bool Scheduler::TeacherFreeOfClassOnDay(const QString& jsm, const QString& bjm, int xq) {
    return m_db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and jsm=? and xq=?"),
                       {bjm, jsm, xq}).toInt() == 0;
}

bool Scheduler::countPlaced(const Assignment& a) { return orv::countPlaced(m_db, a); }

// freeRows answers nothing when either cell is taken in memory, and then nothing is written. A
// failed write discards the snapshot. A successful write is copied into memory and the mark is
// renewed, so the next test sees it without a reread.
bool Scheduler::placeLesson(const Assignment& a, int xq, int jc) {
    RuleSnapshot& weeks = facts();
    const std::optional<FreeRows> rows = weeks.freeRows(a.bjm, a.jsm, xq, jc);
    if (!rows)
        return false; // a cell is taken: nothing to write
    if (!orv::placeLesson(m_db, a, xq, jc, false, rows)) {
        m_facts.reset(); // the tables are not as they were read
        return false;
    }
    weeks.lessonPlaced(*rows, a.bjm, a.jsm, a.kcm);
    m_factsRead.mark();
    return true;
}

QString Scheduler::ClassCellCourse(const QString& bjm, int xq, int jc) {
    return m_db.scalar(QStringLiteral("select kcm from bjkb where bjm=? and xq=? and jc=? order by rowid"),
                       {bjm, xq, jc}).toString();
}

// Only unlocked rows count, and the first by rowid wins. No unlocked row gives 12 blanks, and the
// empty-lesson teacher gives 6 blanks. Any other name, the free marker included, comes back as it
// stands.
QString Scheduler::ClassCellTeacher(const QString& bjm, int xq, int jc) {
    const Recordset rs = m_db.query(
        QStringLiteral("select jsm from bjkb where " ORV_UNLOCKED_SQL " and bjm=? and xq=? and jc=? order by rowid"), {bjm, xq, jc});
    if (rs.isEmpty())
        return kNoUnlockedClassRow;
    const QString jsm = rs.row(0).value(0).toString();
    return jsm == SlotMarkers::kEmptyLessonTeacher ? kClassEmptyLesson : jsm;
}

QString Scheduler::TeacherCellCourse(const QString& jsm, int xq, int jc) {
    return m_db.scalar(QStringLiteral("select kcm from jskb where jsm=? and xq=? and jc=? order by rowid"),
                       {jsm, xq, jc}).toString();
}

// This mirrors ClassCellTeacher for the teacher table, with 8 blanks when no unlocked row stands
// there.
QString Scheduler::TeacherCellClass(const QString& jsm, int xq, int jc) {
    const Recordset rs = m_db.query(
        QStringLiteral("select bjm from jskb where " ORV_UNLOCKED_SQL " and jsm=? and xq=? and jc=? order by rowid"), {jsm, xq, jc});
    return rs.isEmpty() ? kNoUnlockedTeacherRow : rs.row(0).value(0).toString();
}

// On the same day the course's lesson that day is the one being moved, so no query is needed. On
// another day any row of that course in the class, locked or not, refuses.
bool Scheduler::CourseFreeOnDay(const QString& kcm, const QString& bjm, int xq, int xq2) {
    if (xq == xq2)
        return true;
    return m_db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and kcm=? and xq=?"),
                       {bjm, kcm, xq}).toInt() == 0;
}

} // namespace orv
