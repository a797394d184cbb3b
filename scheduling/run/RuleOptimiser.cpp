/*
 * Finds unlocked lessons that break the scheduling rules and moves each by swapping it with
 * another lesson of its class. zdyhtjxz walks the placed teacher rows, zdyhjs walks the lessons
 * named by same-day exclusion rules, and both hand each offender to MoveLesson. MoveLesson scans
 * the grid for a partner and lets swap rewrite the six rows inside one transaction. mendRuleBreaks
 * leaves the moving to RuleMender and reports the difference between two readings. The day and
 * period counts are references shared with the scheduling window: zdyhjs overwrites them, and
 * MoveLesson's search is bounded by them.
 */
#include "scheduling/run/RuleOptimiser.h"
#include "core/MarkerNames.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/RuleMender.h"
#include "scheduling/RunReading.h"
#include "scheduling/SlotQueries.h"

namespace orv {

QString RuleOptimisation::message() const {
    const QString done = QStringLiteral("课程优化完成：%1节课已调整").arg(adjusted);
    // The RunDifference carries only the moved lessons, so that its movedNames formatting can be
    // reused here.
    RunDifference named;
    named.moved = moved;
    if (left.empty())
        return done + QStringLiteral("。") + named.movedNames();
    return done + QStringLiteral("，还有%1节课不符合排课条件：\n").arg(left.size())
           + ruleBreakLines(left).join(QLatin1Char('\n')) + named.movedNames();
}

RuleOptimiser::RuleOptimiser(JetDb& db, RunProgress& progress, int& days, int& periods)
    : m_db(db), m_progress(progress), m_days(days), m_periods(periods) {}

void RuleOptimiser::zdyhtjxz() {
    RefuseRunOn(m_db);
    // A snapshot: lessons moved later are visited under their old slot, where
    // MoveLesson finds they no longer stand.
    const Recordset rs = m_db.query(QStringLiteral("select * from jskb where " ORV_UNLOCKED_SQL " and bjm<>" ORV_FREE_SLOT_SQL " order by rowid"));
    const int total = rs.recordCount();
    // The outer range is one step longer than the lesson count, so the last lesson draws total of
    // total+1.
    m_progress.outer(0, total + 1);
    m_progress.showInner(false);
    for (int i = 0; i < total; ++i) {
        const QString jsm = rs.at(i, "jsm").toString();
        const QString bjm = rs.at(i, "bjm").toString();
        const QString kcm = rs.at(i, "kcm").toString();
        const int xq = rs.at(i, "xq").toInt();
        const int jc = rs.at(i, "jc").toInt();
        m_progress.status(QStringLiteral("正在对") + jsm + QStringLiteral("不符合条件的课进行自动优化……"));
        m_progress.yieldNow();
        if (i + 1 < total + 1)
            m_progress.outer(i + 1, total + 1);
        // The lesson's own slot is passed both as the target and as the slot it leaves, so the
        // check judges it where it stands now.
        if (!checktj(m_db, xq, jc, bjm, jsm, kcm, SlotRef{xq, jc}))
            MoveLesson(jsm, bjm, kcm, xq, jc);
    }
}

// Adjusted counts the lessons that stand in another cell between the two readings, not the swaps
// RuleMender made; the rule breaks of that difference are what stays unmended.
RuleOptimisation RuleOptimiser::mendRuleBreaks() {
    RefuseRunOn(m_db);
    const RunReading before = RunReading::read(m_db);
    RuleMender(m_db, m_progress).run();
    const RunDifference done = before.differenceTo(RunReading::read(m_db));
    RuleOptimisation result;
    result.left = done.ruleBreaks;
    result.adjusted = int(done.moved.size());
    result.moved = done.moved;
    return result;
}

void RuleOptimiser::zdyhjs() {
    RefuseRunOn(m_db);
    // The grid size is taken from the highest day and period in bjkb: rows reaching day 5, period
    // 8 give m_days 5 and m_periods 8, and these also change the window's counters.
    const Recordset counts = m_db.query(QStringLiteral("select max(jc) as mtjs,max(xq) as ts from bjkb"));
    // An empty bjkb has nothing to walk: the counts become 0.
    m_periods = counts.at(0, "mtjs").toInt();
    m_days = counts.at(0, "ts").toInt();

    const Recordset rules = m_db.query(QStringLiteral("select * from xztjhc order by rowid"));
    const int ruleCount = rules.recordCount();
    m_progress.outer(0, ruleCount + 1);
    for (int r = 0; r < ruleCount; ++r) {
        if (r + 1 < ruleCount + 1)
            m_progress.outer(r + 1, ruleCount + 1);
        const QString ruleClass = rules.at(r, "bjm").toString();
        const QString kcm = rules.at(r, "kcm").toString();
        const QString kcm1 = rules.at(r, "kcm1").toString();
        // A rule for "所有班" applies to the course's unlocked lessons in every class.
        const Recordset lessons = ruleClass == QStringLiteral("所有班")
            ? m_db.query(QStringLiteral("select * from bjkb where kcm=? and " ORV_UNLOCKED_SQL " order by rowid"), {kcm})
            : m_db.query(QStringLiteral("select * from bjkb where kcm=? and " ORV_UNLOCKED_SQL " and bjm=? order by rowid"),
                         {kcm, ruleClass});
        const int n = lessons.recordCount();
        m_progress.inner(0, n + 1);
        for (int i = 0; i < n; ++i) {
            const QString c = lessons.at(i, "bjm").toString();
            const QString t = lessons.at(i, "jsm").toString();
            const int d = lessons.at(i, "xq").toInt();
            const int p = lessons.at(i, "jc").toInt();
            m_progress.status(QStringLiteral("第四阶段：正在对") + c + QStringLiteral("不符合条件的课进行自动优化……"));
            m_progress.inner(i + 1, n + 1);
            // MoveLesson is tried once for each kcm1 lesson the class has that day. With two such
            // lessons, once the first call has moved the lesson, the second finds the slot no
            // longer holds it and returns false.
            const int clashes = m_db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and kcm=? and xq=?"),
                                            {c, kcm1, d}).toInt();
            for (int k = 0; k < clashes; ++k)
                MoveLesson(t, c, kcm, d, p);
        }
    }
}

bool RuleOptimiser::holdsLesson(const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm) {
    return m_db.query(QStringLiteral("select 1 from bjkb where bjm=? and xq=? and jc=? and jsm=? and kcm=?"),
                      {bjm, xq, jc, jsm, kcm}).recordCount() > 0;
}

// With a day or period count of 0 no candidate is visited and the result is false.
bool RuleOptimiser::MoveLesson(const QString& jsm, const QString& bjm, const QString& kcm, int xq, int jc) {
    for (int d = 1; d <= m_days; ++d) {
        for (int p = 1; p <= m_periods; ++p) {
            m_progress.yieldNow();
            // Checked at every candidate: the yield may have let another
            // window or a network client change the lesson's slot.
            if (!holdsLesson(bjm, xq, jc, jsm, kcm))
                return false;
            const Recordset cell = m_db.query(
                QStringLiteral("select " ORV_UNLOCKED_SQL " as unlocked from bjkb where bjm=? and xq=? and jc=? order by rowid limit 1"), {bjm, d, p});
            // Only the first row of a cell decides whether it is locked. Any candidate with the
            // lesson's own period is skipped on every day, including the lesson's own cell.
            if (cell.isEmpty() || !cell.at(0, "unlocked").toBool() || p == jc)
                continue;
            // A cell whose only unlocked rows carry the blank course offers no partner.
            const Recordset partner = m_db.query(
                QStringLiteral("select jsm,kcm from bjkb where " ORV_UNLOCKED_SQL " and kcm<>" ORV_BLANK_COURSE_SQL " and bjm=? and xq=? and jc=? order by rowid limit 1"),
                {bjm, d, p});
            if (partner.isEmpty())
                continue;
            const QString partnerJsm = partner.at(0, "jsm").toString();
            const QString partnerKcm = partner.at(0, "kcm").toString();
            // Each teacher must be free at the other's slot before the rule check is asked.
            if (!TeacherFreeAt(m_db, jsm, d, p) || !TeacherFreeAt(m_db, partnerJsm, xq, jc))
                continue;
            const bool lessonFits = checktj(m_db, d, p, bjm, jsm, kcm, SlotRef{xq, jc});
            const bool partnerFits = checktj(m_db, xq, jc, bjm, partnerJsm, partnerKcm, SlotRef{d, p});
            if (!lessonFits || !partnerFits)
                continue;
            if (swap(jsm, bjm, kcm, xq, jc, partnerJsm, partnerKcm, d, p))
                return true;
        }
    }
    return false;
}

// The four jskb updates give each teacher a row at the other's slot, where that row still holds
// the free marker, and free each teacher's old row. The two bjkb updates then exchange teacher and
// course between the class's two cells.
bool RuleOptimiser::swap(const QString& jsm, const QString& bjm, const QString& kcm, int xq, int jc,
                         const QString& partnerJsm, const QString& partnerKcm, int d, int p) {
    // Each statement changes the one row it names and only while it still
    // holds what was read; any miss undoes the whole swap.
    const QString teacherRow = QStringLiteral("where rowid=(select rowid from jskb where jsm=? and xq=? and jc=? and bjm=? order by rowid limit 1)");
    const QString taken = QStringLiteral("update jskb set bjm=?, kcm=? ") + teacherRow;
    const QString freed = QStringLiteral("update jskb set " ORV_FREED_TEACHER_ROW_SQL " ") + teacherRow;
    const QString classRow = QStringLiteral(
        "update bjkb set jsm=?, kcm=? where rowid=(select rowid from bjkb where bjm=? and xq=? and jc=? and jsm=? and kcm=?"
        " and " ORV_UNLOCKED_SQL " order by rowid limit 1)");
    const QString free = SlotMarkers::kFree;
    Transaction tx(m_db);
    // Each statement must change exactly one row. The && chain stops at the first miss, so no
    // later statement runs.
    const bool ok =
        m_db.exec(taken, {bjm, kcm, jsm, d, p, free}) == 1 &&
        m_db.exec(freed, {jsm, xq, jc, bjm}) == 1 &&
        m_db.exec(taken, {bjm, partnerKcm, partnerJsm, xq, jc, free}) == 1 &&
        m_db.exec(freed, {partnerJsm, d, p, bjm}) == 1 &&
        m_db.exec(classRow, {jsm, kcm, bjm, d, p, partnerJsm, partnerKcm}) == 1 &&
        m_db.exec(classRow, {partnerJsm, partnerKcm, bjm, xq, jc, jsm, kcm}) == 1;
    if (!ok)
        return false; // rolled back by the guard
    // Both moved lessons take the class lock before the commit, so the locks are written in the
    // same transaction as the swap.
    LessonTakesClassLock(m_db, bjm, jsm, d, p);
    LessonTakesClassLock(m_db, bjm, partnerJsm, xq, jc);
    tx.commit();
    return true;
}

} // namespace orv
