#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace orv {

// Hands files and pages to the desktop and starts outside programs. Tests
// replace the handlers so that nothing outside the test is started.
namespace DesktopShell {
// Opens a file or page with the desktop's program for it; false when that failed.
bool open(const QUrl& url);
// Starts a program (an absolute path) beside this one; false when it did not start.
bool start(const QString& program);

using OpenHandler = std::function<bool(const QUrl&)>;
using StartHandler = std::function<bool(const QString&)>;
// Replace the handlers; an empty function restores the real one.
void setOpenHandler(OpenHandler handler);
void setStartHandler(StartHandler handler);
} // namespace DesktopShell

} // namespace orv
