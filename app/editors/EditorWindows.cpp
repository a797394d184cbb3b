/*
 * Makes the school data editors openable by name: each registered name maps to a factory that
 * builds a new window of that class on each call, so no editor window exists until the registry is
 * asked for one by its name.
 */
#include "app/editors/EditorWindows.h"
#include "app/editors/Frmkcxx.h"
#include "app/editors/Frmrkxx.h"
#include "app/editors/ListEditorWindows.h"
#include "app/editors/frmrkqk.h"
#include "app/editors/frmxxxx.h"
#include "platform/WindowRegistry.h"

namespace orv {

void registerEditorWindows() {
    WindowRegistry::registerWindow(QStringLiteral("frmxxxx"), [] { return new frmxxxx; });
    WindowRegistry::registerWindow(QStringLiteral("frmbjgl"), [] { return new frmbjgl; });
    WindowRegistry::registerWindow(QStringLiteral("frmjsgl"), [] { return new frmjsgl; });
    WindowRegistry::registerWindow(QStringLiteral("frmkcgl"), [] { return new frmkcgl; });
    WindowRegistry::registerWindow(QStringLiteral("frmrkqk"), [] { return new frmrkqk; });
    WindowRegistry::registerWindow(QStringLiteral("Frmkcxx"), [] { return new Frmkcxx; });
    WindowRegistry::registerWindow(QStringLiteral("Frmrkxx"), [] { return new Frmrkxx; });
}

} // namespace orv
