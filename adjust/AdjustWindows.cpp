/*
 * Registers a factory with WindowRegistry under each of five window names. Each factory creates a
 * new parentless window: the adjust-by-class and adjust-by-teacher windows, and the three declared
 * in QueryResultWindows.h.
 */
#include "adjust/AdjustWindows.h"
#include "adjust/QueryResultWindows.h"
#include "adjust/frmsdtz.h"
#include "adjust/frmzdtz.h"
#include "platform/WindowRegistry.h"

namespace orv {

void registerAdjustWindows() {
    WindowRegistry::registerWindow(QStringLiteral("frmzdtz"), [] { return new frmzdtz; });
    WindowRegistry::registerWindow(QStringLiteral("frmsdtz"), [] { return new frmsdtz; });
    WindowRegistry::registerWindow(QStringLiteral("frmcxjg"), [] { return new frmcxjg; });
    WindowRegistry::registerWindow(QStringLiteral("Frmcxjgjs"), [] { return new Frmcxjgjs; });
    WindowRegistry::registerWindow(QStringLiteral("frmcdxz"), [] { return new frmcdxz; });
}

} // namespace orv
