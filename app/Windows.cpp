#include "app/Windows.h"
#include "platform/WindowRegistry.h"
#include "scheduling/rules/RuleWindows.h"

namespace orv {

void registerWindows() {
    // Each subsystem adds its windows here as they become part of the program.
    registerRuleWindows();
}

} // namespace orv
