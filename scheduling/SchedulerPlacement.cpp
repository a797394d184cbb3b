// Phases 2 and 3: the stride pass, its fallback and the last-resort pass.
#include "core/SchoolShape.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/Scheduler.h"

namespace orv {

namespace {

// Each row is read by column name, in the order the query gives.
std::vector<Assignment> assignments(JetDb& db, const QString& sql, const QVariantList& params) {
    const Recordset rs = db.query(sql, params);
    std::vector<Assignment> out;
    out.reserve(size_t(rs.recordCount()));
    for (int r = 0; r < rs.recordCount(); ++r)
        out.push_back({rs.at(r, QStringLiteral("rid")).toLongLong(), rs.at(r, QStringLiteral("bjm")).toString(),
                       rs.at(r, QStringLiteral("jsm")).toString(), rs.at(r, QStringLiteral("kcm")).toString(),
                       rs.at(r, QStringLiteral("kss")).toInt()});
    return out;
}

QStringList firstColumn(JetDb& db, const QString& sql) { return db.query(sql).columnTexts(); }

} // namespace

// The inner bar runs to lessons per week plus one: a shape of 40 gives 41, and no shape gives 1.
// The first positive answer returns at once, leaving the inner bar shown. `last` is 0 when no
// assignment ran.
int Scheduler::runPhase(const QString& outerSql, const QString& rowsSql, bool phase3) {
    const QStringList outer = firstColumn(m_db, outerSql);
    const std::optional<SchoolShape> shape = SchoolShape::read(m_db);
    m_innerMax = (shape ? shape->lessonsPerWeek() : 0) + 1;
    m_progress.outer(0, int(outer.size()));
    int last = 0;
    for (int i = 0; i < outer.size(); ++i) {
        m_progress.outer(i + 1, int(outer.size()));
        m_progress.showInner(true);
        m_progress.status(phase3 ? phase3Text(outer[i]) : phase2Text(outer[i]));
        m_innerValue = 0;
        m_progress.inner(0, m_innerMax);
        for (const Assignment& a : assignments(m_db, rowsSql, {outer[i]})) {
            m_progress.yieldNow();
            last = PlaceAssignment(a);
            if (last > 0)
                return last;
        }
    }
    m_progress.showInner(false);
    return last;
}

// Within a teacher or class, rows are sorted by zy, then most lessons first. By teacher, rows with
// 2 or fewer lessons wait for phase 3.
int Scheduler::RunPhase2() {
    if (m_options.byTeacher)
        return runPhase(QStringLiteral("select distinct jsm from rkqk order by jsm"),
                        QStringLiteral("select rowid as rid, * from rktmp where jsm=? and kss>2 order by zy, kss desc, rowid"), false);
    return runPhase(QStringLiteral("select distinct bjm from rkqk order by bjm"),
                    QStringLiteral("select rowid as rid, * from rktmp where bjm=? order by zy, kss desc, rowid"), false);
}

// Phase 3 reaches the relaxed pass only when every class finished. The relaxed answers are not
// kept, so this path answers 0.
int Scheduler::RunPhase3() {
    const int answer = runPhase(QStringLiteral("select distinct bjm from rkqk order by bjm"),
                                QStringLiteral("select rowid as rid, * from rktmp where bjm=? and kss>0 order by zy desc, rowid"), true);
    if (answer > 0)
        return answer;
    for (const Assignment& a :
         assignments(m_db, QStringLiteral("select rowid as rid, * from rktmp where kss>0 order by zy desc, rowid"), {})) {
        m_progress.status(phase3Text(a.bjm));
        m_progress.yieldNow();
        RelaxedPlace(a);
    }
    return answer;
}

int Scheduler::PlaceAssignment(const Assignment& a) {
    const std::vector<Cell> cells = freeClassCells(a.bjm, CellOrder::PeriodThenDay);
    const size_t stride = size_t(m_options.stride());
    size_t pos = 0;
    int k = a.kss;
    for (;;) {
        // When nothing is left at the end, the fallback is not called.
        if (pos >= cells.size()) {
            if (k <= 0)
                return k;
            const std::optional<int> r = PlaceFallback(a, k);
            if (!r)
                return 0; // no free cell left to try: phase 3 takes the lessons up
            // The fallback's placements count on the inner bar all at once.
            m_innerValue += k - *r;
            m_progress.inner(m_innerValue, m_innerMax);
            return *r;
        }
        if (k <= 0)
            return k;
        m_progress.yieldNow();
        const Cell c = cells[pos];
        // Cheapest tests first; the rule check only for cells the other two allow.
        if (teacherFreeAndNotYetInClassOnDay(a, c.xq, c.jc)
            && checktj(facts(), c.xq, c.jc, a.bjm, a.jsm, a.kcm) && placeLesson(a, c.xq, c.jc)) {
            --k;
            m_progress.inner(++m_innerValue, m_innerMax);
        }
        // The stride moves one row per step; a step taken at the end ends the
        // pass with 0, leaving the lessons to phase 3 without the fallback.
        for (size_t s = 0; s < stride; ++s) {
            // With stride 2 and 5 cells, positions 0, 2 and 4 are tried, then the second step from
            // 5 returns 0. With 6 cells, the steps reach 6 and the fallback runs. Stride 1 always
            // reaches the end exactly.
            if (pos >= cells.size())
                return 0;
            ++pos;
        }
    }
}

// The count shares the swap's transaction. When ThreeWaySwap or the count fails, tx goes out of
// scope uncommitted.
bool Scheduler::swapThreeWayAndCount(const Assignment& a, int xq, int jc) {
    Transaction tx(m_db);
    if (!ThreeWaySwap(a.jsm, a.bjm, a.kcm, xq, jc))
        return false;
    const bool current = weeksCurrent();
    const bool counted = countPlaced(a);
    wroteWeeks(current, {}, {}); // the count is no week's
    if (!counted)
        return false; // the swap is undone with the transaction: its weeks were forgotten
    tx.commit();
    return true;
}

// In the first loop each cell must pass both the teacher and the rule test. SwapIn is tried only
// at the single latest free cell, and only when the rules refuse it there. When SwapIn examined no
// candidate it answers 0, so `k` becomes 0 and the three-way pass places nothing.
std::optional<int> Scheduler::PlaceFallback(const Assignment& a, int kss) {
    int k = kss;
    for (const Cell& c : freeClassCells(a.bjm, CellOrder::LatestPeriodFirst)) {
        if (k <= 0)
            break;
        if (teacherFree(a.jsm, c.xq, c.jc) && checktj(facts(), c.xq, c.jc, a.bjm, a.jsm, a.kcm)
            && placeLesson(a, c.xq, c.jc))
            --k;
    }
    if (k > 0) {
        // This reads the cells again, since the first loop filled some of them.
        const std::vector<Cell> cells = freeClassCells(a.bjm, CellOrder::LatestPeriodFirst);
        if (cells.empty())
            return std::nullopt;
        const Cell latest = cells.front();
        if (!checktj(facts(), latest.xq, latest.jc, a.bjm, a.jsm, a.kcm))
            k = SwapIn(latest.xq, latest.jc, a, k);
    }
    return threeWayPass(a, k);
}

// The free cells are read once, before any swap. Each swap that succeeds lowers `k` by one.
int Scheduler::threeWayPass(const Assignment& a, int k) {
    for (const Cell& c : freeClassCells(a.bjm, CellOrder::LatestPeriodFirst)) {
        if (k <= 0)
            break;
        if (swapThreeWayAndCount(a, c.xq, c.jc))
            --k;
    }
    return k;
}

// Here `k` starts from the full `kss`, and the rules are not checked. An empty class goes straight
// to the three-way pass, which then finds no cell.
int Scheduler::RelaxedPlace(const Assignment& a) {
    int k = a.kss;
    for (const Cell& c : freeClassCells(a.bjm, CellOrder::LatestPeriodFirst)) {
        if (k <= 0)
            break;
        if (teacherFree(a.jsm, c.xq, c.jc) && placeLesson(a, c.xq, c.jc))
            --k;
    }
    return threeWayPass(a, k);
}

} // namespace orv
