/*
 * Adds frmxztj to the window registry, with a factory lambda that creates a new editor on each
 * call.
 */
#include "scheduling/rules/RuleWindows.h"
#include "platform/WindowRegistry.h"
#include "scheduling/rules/frmxztj.h"

namespace orv {
void registerRuleWindows() {
    WindowRegistry::registerWindow(QStringLiteral("frmxztj"), [] { return new frmxztj; });
}
} // namespace orv
