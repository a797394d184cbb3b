#include "core/DesktopShell.h"
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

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

// The desktop launcher starts without waiting for a program to be found, so
// it reports success for a file nothing can open; asking the desktop's type
// registry first tells the two apart. Without a registry the launcher decides.
bool desktopHasProgramFor(const QUrl& url) {
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!url.isLocalFile() || mime.isEmpty())
        return true;
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"),
                       QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name()});
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace

bool open(const QUrl& url) {
    if (openHandler())
        return openHandler()(url);
    return desktopHasProgramFor(url) && QDesktopServices::openUrl(url);
}

bool start(const QString& program) {
    if (startHandler())
        return startHandler()(program);
    return QProcess::startDetached(program, {});
}

void setOpenHandler(OpenHandler handler) { openHandler() = std::move(handler); }
void setStartHandler(StartHandler handler) { startHandler() = std::move(handler); }

} // namespace orv::DesktopShell
