#pragma once
#include "reports/ReportNames.h"
#include <optional>

namespace orv {

// What a browsing window remembers of its navigation; it outlives the window
// (kept by the window registry under the window's name).
struct NavigatorState {
    QString currentName; // the name shown and put out
    int navPosition = 0; // its 0-based index in the navigation list
    int navLast = 0;     // the navigation list's last index
};

// Steps through the navigation list of a class or teacher window
// (ReportNames::NavigationNames, read afresh at every move).
class NameNavigator {
public:
    NameNavigator(NameKind kind, NavigatorState& state) : m_kind(kind), m_state(state) {}

    // Makes the p-th name current and returns it for drawing. An empty list
    // or a position outside it changes nothing and returns nothing.
    std::optional<QString> showAt(JetDb& db, int p);

    // The positions of the buttons 第一, 向上, 向下 and 最后.
    int firstPosition() const { return 0; }
    int previousPosition() const { return m_state.navPosition > 0 ? m_state.navPosition - 1 : 0; }
    int nextPosition() const {
        return m_state.navPosition == m_state.navLast ? m_state.navLast : m_state.navPosition + 1;
    }
    int lastPosition() const { return m_state.navLast; }

    NameKind kind() const { return m_kind; }
    NavigatorState& state() { return m_state; }
    const NavigatorState& state() const { return m_state; }

private:
    NameKind m_kind;
    NavigatorState& m_state;
};

} // namespace orv
