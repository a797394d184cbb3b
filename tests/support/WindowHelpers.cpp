#include "tests/support/WindowHelpers.h"
#include "core/DesktopShell.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include <QCoreApplication>
#include <QEvent>

namespace orv::test {

void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void closeAllWindowsQuietly() {
    ScriptedPrompt::Scope silent(ScriptedPrompt::Scope::Quiet);
    WindowRegistry::unloadAll();
    settleDeletes();
}

void recordOpenedFiles(QStringList& opened) {
    DesktopShell::setOpenHandler([&opened](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
}

} // namespace orv::test
