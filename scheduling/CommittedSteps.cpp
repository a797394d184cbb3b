/*
 * Keeps a run's writes in one open transaction, committed at each due yield and on destruction,
 * and tells the rule tables to reload when the database changed during a yield.
 */
#include "platform/JetDb.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/RunProgress.h"

namespace orv {

CommittedSteps::CommittedSteps(JetDb& db, RunProgress& shown) : m_db(db), m_shown(shown) { m_db.begin(); }

CommittedSteps::~CommittedSteps() {
    try {
        m_db.commit();
    } catch (...) {
        try { m_db.rollback(); } catch (...) {}
    }
}

void CommittedSteps::yieldNow() {
    if (!m_shown.yieldDue())
        return;
    m_db.commit();
    // Only what runs during the yield can change the rules.
    const QString before = m_db.changeMark();
    m_shown.yieldNow();
    if (m_db.changeMark() != before)
        RuleTablesInMemory::rulesMayHaveChanged();
    // The next writes of the run are grouped in a new transaction again.
    m_db.begin();
}

} // namespace orv
