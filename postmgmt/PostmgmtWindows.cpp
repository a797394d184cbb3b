/*
 * Registers factories under "frmkc" and "Frmpkjg"; each factory call creates a new window object.
 */
#include "postmgmt/PostmgmtWindows.h"
#include "platform/WindowRegistry.h"
#include "postmgmt/Frmpkjg.h"
#include "postmgmt/frmkc.h"

namespace orv {

void registerPostmgmtWindows() {
    WindowRegistry::registerWindow(QStringLiteral("frmkc"), [] { return new frmkc; });
    WindowRegistry::registerWindow(QStringLiteral("Frmpkjg"), [] { return new Frmpkjg; });
}

} // namespace orv
