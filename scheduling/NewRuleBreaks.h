#pragma once
#include "platform/JetDb.h"
#include "scheduling/RunReading.h"
#include <vector>

namespace orv {

// What a write that is not a run (a hand-over of lessons, a shift that makes
// room, an import) leaves newly against a rule: the lessons against a rule
// are read before the write, and those against a rule after it that were not
// are named as a run's closing message names them.
class NewRuleBreaks {
public:
    explicit NewRuleBreaks(JetDb& db);

    // The lessons against a rule now that were not before.
    std::vector<RuleBreak> since(JetDb& db) const;
    // "\n这次改动使N节课不符合排课条件：" and one line per lesson; empty for none.
    QString textSince(JetDb& db) const;
    // For a write with no closing message of its own: the text above shown
    // as an information message when it names anything.
    void tellSince(JetDb& db) const;

private:
    RunReading m_before;
};

} // namespace orv
