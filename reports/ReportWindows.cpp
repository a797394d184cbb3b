#include "reports/ReportWindows.h"
#include "platform/WindowRegistry.h"
#include "reports/TimetableReports.h"
#include "reports/frmrkb.h"

namespace orv {
void registerReportWindows() {
    WindowRegistry::registerWindow(QStringLiteral("frmbjkb"), [] { return new frmbjkb; });
    WindowRegistry::registerWindow(QStringLiteral("frmgrkb"), [] { return new frmgrkb; });
    WindowRegistry::registerWindow(QStringLiteral("frmbjjs"), [] { return new frmbjjs; });
    WindowRegistry::registerWindow(QStringLiteral("frmjsbj"), [] { return new frmjsbj; });
    WindowRegistry::registerWindow(QStringLiteral("frmrkb"), [] { return new frmrkb; });
}
} // namespace orv
