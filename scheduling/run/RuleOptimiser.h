#pragma once
#include "platform/JetDb.h"
#include "scheduling/RunProgress.h"
#include "scheduling/RunReading.h"
#include "scheduling/TimetableAudit.h"

namespace orv {

// What 课程优化 did: the lessons that now stand in another cell, and those
// that a rule still refuses where they stand.
struct RuleOptimisation {
    int adjusted = 0;
    std::vector<StandingLesson> moved; // where each adjusted lesson stood
    std::vector<RuleBreak> left;
    // "课程优化完成：N节课已调整。", or when rules stay broken
    // "…已调整，还有M节课不符合排课条件：" and one line for each; then the
    // moved lessons by name when few (RunDifference::movedNames).
    QString message() const;
};

// Moves lessons that break the rules by one swap with another unlocked
// lesson of the same class, where both teachers are free at each other's
// slot and the rule check accepts both lessons there. Writes `bjkb` and
// `jskb` in place; `rktmp` and the change stamps are left alone.
class RuleOptimiser {
public:
    // `days` and `periods` are the day and period counts the swaps walk; the
    // scheduling window keeps them, and zdyhjs replaces them.
    RuleOptimiser(JetDb& db, RunProgress& progress, int& days, int& periods);

    // The three walks below start by refusing, nothing written, a file
    // holding a name no run may place (RefuseRunOn: RunRefused).
    // Every unlocked lesson that the rule check refuses where it stands.
    void zdyhtjxz();
    // 课程优化 on a timetable the clerk may have tuned: RuleMender in place of
    // zdyhtjxz's first qualifying swap, so that only moves that mend change
    // cells, each the smallest, and nothing moves into a cell where it breaks
    // a rule. Lessons left to place stay for the run.
    RuleOptimisation mendRuleBreaks();
    // Every unlocked lesson of a same-day exclusion's first course that
    // shares its day with the second course in its class.
    void zdyhjs();
    // Moves one lesson (teacher, class, course at day xq, period jc) by the
    // first qualifying swap, days then periods; true when it moved. A slot
    // that no longer holds that lesson starts no swap.
    bool MoveLesson(const QString& jsm, const QString& bjm, const QString& kcm, int xq, int jc);

private:
    bool holdsLesson(const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm);
    bool swap(const QString& jsm, const QString& bjm, const QString& kcm, int xq, int jc,
              const QString& partnerJsm, const QString& partnerKcm, int d, int p);

    JetDb& m_db;
    RunProgress& m_progress;
    int& m_days;
    int& m_periods;
};

} // namespace orv
