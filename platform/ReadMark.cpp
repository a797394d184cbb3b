/*
 * mark() saves the connection's change count and the event-loop run count; holds() is true only
 * while both are unchanged.
 */
#include "platform/ReadMark.h"
#include "platform/EventYield.h"

namespace orv {

void ReadMark::mark() {
    m_changes = m_db.changesMade();
    m_loopRuns = eventLoopRuns();
}

bool ReadMark::holds() { return m_db.changesMade() == m_changes && eventLoopRuns() == m_loopRuns; }

} // namespace orv
