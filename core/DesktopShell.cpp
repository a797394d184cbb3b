#include "core/DesktopShell.h"
#include <QDesktopServices>
#include <QProcess>

namespace orv::DesktopShell {
namespace {
OpenHandler& openHandler() {
    static OpenHandler h;
    return h;
}
StartHandler& startHandler() {
    static StartHandler h;
    return h;
}
} // namespace

bool open(const QUrl& url) {
    if (openHandler())
        return openHandler()(url);
    return QDesktopServices::openUrl(url);
}

bool start(const QString& program) {
    if (startHandler())
        return startHandler()(program);
    return QProcess::startDetached(program, {});
}

void setOpenHandler(OpenHandler handler) { openHandler() = std::move(handler); }
void setStartHandler(StartHandler handler) { startHandler() = std::move(handler); }

} // namespace orv::DesktopShell
