#pragma once

namespace orv {

// Registers the management window and the result check with the window registry.
void registerPostmgmtWindows();

} // namespace orv
