/*
 * Gives each report window a factory under its window name, so the registry can build a window
 * when that name is asked for. Each lambda returns a new window with no parent.
 */
#include "reports/ReportWindows.h"
#include "platform/WindowRegistry.h"
#include "reports/TimetableReports.h"
#include "reports/TimetableWalls.h"
#include "reports/frmqxkc.h"
#include "reports/frmrkb.h"

namespace orv {
void registerReportWindows() {
    // For the four windows defined in TimetableReports, this name matches the window name their
    // constructor passes to ReportFrame.
    WindowRegistry::registerWindow(QStringLiteral("frmbjkb"), [] { return new frmbjkb; });
    WindowRegistry::registerWindow(QStringLiteral("frmgrkb"), [] { return new frmgrkb; });
    WindowRegistry::registerWindow(QStringLiteral("frmbjjs"), [] { return new frmbjjs; });
    WindowRegistry::registerWindow(QStringLiteral("frmjsbj"), [] { return new frmjsbj; });
    WindowRegistry::registerWindow(QStringLiteral("frmrkb"), [] { return new frmrkb; });
    WindowRegistry::registerWindow(QStringLiteral("frmqxkc"), [] { return new frmqxkc; });
    WindowRegistry::registerWindow(QStringLiteral("frmkb"), [] { return new frmkb; });
    WindowRegistry::registerWindow(QStringLiteral("frmkbr"), [] { return new frmkbr; });
}
} // namespace orv
