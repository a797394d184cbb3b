#include "adjust/AdjustWindows.h"
#include "adjust/frmsdtz.h"
#include "adjust/frmzdtz.h"
#include "platform/WindowRegistry.h"

namespace orv {

void registerAdjustWindows() {
    WindowRegistry::registerWindow(QStringLiteral("frmzdtz"), [] { return new frmzdtz; });
    WindowRegistry::registerWindow(QStringLiteral("frmsdtz"), [] { return new frmsdtz; });
}

} // namespace orv
