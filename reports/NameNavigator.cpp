/*
 * Moves the navigation to position p of a list read fresh on every move and records the chosen
 * name in the shared NavigatorState.
 */
#include "reports/NameNavigator.h"

namespace orv {

std::optional<QString> NameNavigator::showAt(JetDb& db, int p) {
    const QStringList names = ReportNames::NavigationNames(db, m_kind);
    if (p < 0 || p >= names.size())
        return std::nullopt;
    m_state.navPosition = p;
    // An empty list never gets here, so navLast is at least 0.
    m_state.navLast = int(names.size()) - 1;
    m_state.currentName = names.at(p);
    return m_state.currentName;
}

} // namespace orv
