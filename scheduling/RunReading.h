#pragma once
#include "platform/JetDb.h"
#include "scheduling/TimetableAudit.h"
#include <map>
#include <tuple>
#include <vector>

namespace orv {

// An assignment with lessons still waiting in `rktmp`.
struct UnplacedLesson {
    QString bjm, jsm, kcm;
    int kss = 0;
};

// A lesson where the class timetable holds it (a teacher named; a class's
// empty lesson is no lesson here: no run moves it).
struct StandingLesson {
    QString bjm, jsm, kcm;
    int xq = 0, jc = 0;
    auto key() const { return std::tie(bjm, xq, jc, jsm, kcm); }
    bool operator<(const StandingLesson& o) const { return key() < o.key(); }
    // "一年级(1)班星期一第3节张老师的数学", as the clerk's marks name a lesson.
    QString name() const;
};

// What a run did, measured from two readings of the timetable: before it
// (after its preparation freed what it was asked to place) and after it.
struct RunDifference {
    int placed = 0;                       // lessons standing now beyond those that stood before
    std::vector<UnplacedLesson> waiting;  // `rktmp` rows with lessons left, as stored
    std::vector<StandingLesson> moved;    // stood before and stand there no more
    std::vector<RuleBreak> ruleBreaks;    // every lesson now against a rule
    std::vector<RuleBreak> newRuleBreaks; // of those, each that was not against it before

    int left() const;
    // Moved lessons are named when there are at most this many.
    static constexpr int kNamedMoves = 10;
    // kGivenMovedText with the count, or nothing when none moved.
    QString movedSentence() const;
    // "\n被移动的课：" and one line per moved lesson when few; else nothing.
    QString movedNames() const;
    // "\n有N节课不符合排课条件：" and one line per lesson; nothing for none.
    static QString ruleBreakText(const std::vector<RuleBreak>& breaks);
    // What a run's own closing text does not say: the moves and, unless its
    // text names them already, every lesson it left against a rule; empty
    // when there is nothing to add.
    QString addition(bool ruleBreaksSaid) const;
    // The run's own text with that addition.
    QString appendedTo(const QString& ownText, bool ruleBreaksSaid = false) const;
};

// The timetable as a run finds or leaves it: where each lesson stands
// (counted, so two lessons at one cell are two), what waits in `rktmp`, and
// what the rule check refuses where it stands.
class RunReading {
public:
    static RunReading read(JetDb& db);

    int standingCount() const;
    const std::vector<UnplacedLesson>& waiting() const { return m_waiting; }
    const std::vector<RuleBreak>& ruleBreaks() const { return m_ruleBreaks; }

    // What `after` holds differently from this reading.
    RunDifference differenceTo(const RunReading& after) const;

private:
    std::map<StandingLesson, int> m_standing;
    std::vector<UnplacedLesson> m_waiting;
    std::vector<RuleBreak> m_ruleBreaks;
};

// `rktmp` rows with lessons left, in stored order.
std::vector<UnplacedLesson> waitingLessons(JetDb& db);

// %1: how many lessons that stood in the timetable before the run it moved.
inline const QString kGivenMovedText = QStringLiteral("另有%1节原已排好的课被移动。");

} // namespace orv
