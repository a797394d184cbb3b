/*
 * Takes readings of the timetable before and after a scheduler run and turns their difference into
 * text for the clerk. RunReading::read counts the lessons standing in `bjkb`, the `rktmp` rows
 * still waiting and the lessons the rule check refuses. differenceTo compares two readings into a
 * RunDifference, whose text methods build what is appended to the run's own closing text.
 */
#include "scheduling/RunReading.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include <algorithm>

namespace orv {

namespace {
// A break after the run is new only when no break before has an equal key.
auto breakKey(const RuleBreak& r) { return std::tie(r.bjm, r.xq, r.jc, r.jsm, r.kcm, r.kind); }
} // namespace

QString StandingLesson::name() const {
    return bjm + DayName(xq) + QStringLiteral("第") + QString::number(jc) + QStringLiteral("节") + jsm
           + QStringLiteral("的") + kcm;
}

std::vector<UnplacedLesson> waitingLessons(JetDb& db) {
    const Recordset rs = db.query(QStringLiteral("select bjm, jsm, kcm, kss from rktmp where kss>0 order by rowid"));
    std::vector<UnplacedLesson> out;
    for (const QVariantList& row : rs.rows())
        out.push_back({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toInt()});
    return out;
}

RunReading RunReading::read(JetDb& db) {
    RunReading r;
    const Recordset rs = db.query(QStringLiteral("select bjm, xq, jc, jsm, kcm from bjkb where ")
                                  + QStringLiteral(ORV_TEACHER_LESSON_SQL("jsm")));
    // Equal rows at one cell fold into one key and the count keeps them apart, so two such rows
    // count 2.
    for (const QVariantList& row : rs.rows())
        ++r.m_standing[StandingLesson{row.value(0).toString(), row.value(3).toString(), row.value(4).toString(),
                                      row.value(1).toInt(), row.value(2).toInt()}];
    r.m_waiting = waitingLessons(db);
    r.m_ruleBreaks = lessonsBreakingRules(db);
    return r;
}

int RunReading::standingCount() const {
    int n = 0;
    for (const auto& [lesson, count] : m_standing)
        n += count;
    return n;
}

RunDifference RunReading::differenceTo(const RunReading& after) const {
    RunDifference d;
    // Clamped at zero: a run that leaves fewer lessons standing reports none placed.
    d.placed = std::max(0, after.standingCount() - standingCount());
    d.waiting = after.m_waiting;
    for (const auto& [lesson, count] : m_standing) {
        const auto now = after.m_standing.find(lesson);
        // Example: a lesson that stood twice at a cell and stands there once now adds one entry to
        // moved; one standing there more often gives a negative count and adds none.
        const int gone = count - (now == after.m_standing.end() ? 0 : now->second);
        for (int i = 0; i < gone; ++i)
            d.moved.push_back(lesson);
    }
    d.ruleBreaks = after.m_ruleBreaks;
    for (const RuleBreak& r : after.m_ruleBreaks)
        if (std::none_of(m_ruleBreaks.begin(), m_ruleBreaks.end(),
                         [&](const RuleBreak& b) { return breakKey(b) == breakKey(r); }))
            d.newRuleBreaks.push_back(r);
    return d;
}

int RunDifference::left() const {
    int n = 0;
    for (const UnplacedLesson& u : waiting)
        n += u.kss;
    return n;
}

QString RunDifference::movedSentence() const {
    return moved.empty() ? QString() : kGivenMovedText.arg(moved.size());
}

QString RunDifference::movedNames() const {
    // With 11 moves only the count sentence is said.
    if (moved.empty() || int(moved.size()) > kNamedMoves)
        return {};
    QString text = QStringLiteral("\n被移动的课：");
    for (const StandingLesson& l : moved)
        text += QLatin1Char('\n') + l.name();
    return text;
}

QString RunDifference::ruleBreakText(const std::vector<RuleBreak>& breaks) {
    if (breaks.empty())
        return {};
    return QStringLiteral("\n有%1节课不符合排课条件：\n").arg(breaks.size()) + ruleBreakLines(breaks).join(QLatin1Char('\n'));
}

QString RunDifference::addition(bool ruleBreaksSaid) const {
    // Joined in this order; the names and the break list each begin with a newline.
    return movedSentence() + movedNames() + (ruleBreaksSaid ? QString() : ruleBreakText(ruleBreaks));
}

QString RunDifference::appendedTo(const QString& ownText, bool ruleBreaksSaid) const {
    return ownText + addition(ruleBreaksSaid);
}

} // namespace orv
