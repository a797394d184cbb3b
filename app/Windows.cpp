/*
 * Builds the window registry by name. registerWindows calls each subsystem's own registration in
 * turn, and registers frmpkxd itself with a factory that makes a new window on each request.
 */
#include "app/Windows.h"
#include "adjust/AdjustWindows.h"
#include "app/editors/EditorWindows.h"
#include "app/frmpkxd.h"
#include "app/imports/ImportPage.h"
#include "invigilation/Frmjksz.h"
#include "manual/frmsdpk.h"
#include "netserver/frmmain.h"
#include "platform/WindowRegistry.h"
#include "postmgmt/PostmgmtWindows.h"
#include "reports/ReportWindows.h"
#include "scheduling/rules/RuleWindows.h"
#include "scheduling/run/frmjdt.h"

namespace orv {

void registerWindows() {
    // Each subsystem adds its windows here as they become part of the program.
    registerEditorWindows();
    // The only window registered here by hand; the lambda builds a fresh frmpkxd every time the
    // name is asked for.
    WindowRegistry::registerWindow(QStringLiteral("frmpkxd"), [] { return new frmpkxd; });
    registerRuleWindows();
    registerSchedulingWindows();
    registerManualWindows();
    registerServerWindows();
    registerReportWindows();
    registerAdjustWindows();
    registerPostmgmtWindows();
    registerInvigilationWindows();
    registerImportWindows();
}

} // namespace orv
