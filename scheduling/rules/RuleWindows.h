#pragma once

namespace orv {
// Registers the rule editor `frmxztj`.
void registerRuleWindows();
}
