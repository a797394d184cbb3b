#pragma once

namespace orv {
// Registers the adjustment windows `frmzdtz` and `frmsdtz`.
void registerAdjustWindows();
}
