#include "app/Windows.h"
#include "platform/WindowRegistry.h"

namespace orv {

void registerWindows() {
    // Each subsystem adds its windows here as they become part of the program.
}

} // namespace orv
