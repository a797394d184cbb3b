/*
 * Reads the rule breaks on construction and compares them later with a fresh reading. since lists
 * the new breaks, textSince formats them with a leading newline so they can be appended to another
 * message, and tellSince shows that text without the newline.
 */
#include "scheduling/NewRuleBreaks.h"
#include "platform/Prompt.h"

namespace orv {

NewRuleBreaks::NewRuleBreaks(JetDb& db) : m_before(RunReading::read(db)) {}

std::vector<RuleBreak> NewRuleBreaks::since(JetDb& db) const {
    return m_before.differenceTo(RunReading::read(db)).newRuleBreaks;
}

QString NewRuleBreaks::textSince(JetDb& db) const {
    const std::vector<RuleBreak> breaks = since(db);
    if (breaks.empty())
        return {};
    return QStringLiteral("\n这次改动使%1节课不符合排课条件：\n").arg(breaks.size())
           + ruleBreakLines(breaks).join(QLatin1Char('\n'));
}

void NewRuleBreaks::tellSince(JetDb& db) const {
    if (const QString text = textSince(db); !text.isEmpty())
        Prompt::message(text.mid(1), PromptIcon::Information, QStringLiteral("orvane"));
}

} // namespace orv
