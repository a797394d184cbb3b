#include "app/Windows.h"
#include "app/editors/EditorWindows.h"
#include "platform/WindowRegistry.h"

namespace orv {

void registerWindows() {
    // Each subsystem adds its windows here as they become part of the program.
    registerEditorWindows();
}

} // namespace orv
