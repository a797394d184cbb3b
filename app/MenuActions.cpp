#include "app/MenuActions.h"
#include "about/frmAbout.h"
#include "app/orvane.h"
#include "core/DesktopShell.h"
#include "core/ErrorReport.h"
#include "core/RequireRows.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"

namespace orv::MenuActions {

void openGuarded(const QString& table, const QString& message, const QString& window) {
    if (RequireRows(table, message))
        WindowRegistry::show(window);
}

void startScheduling() {
    if (!RequireRows(QStringLiteral("rkqk"), GuardText::noAssignmentsSchedule))
        return;
    WindowRegistry::show(QStringLiteral("frmjdt"));
    bool haveSettings = false;
    try {
        JetDb db = Session::db();
        haveSettings = HasRows(db, QStringLiteral("xxxx"));
    } catch (const DbError& e) {
        reportDbError(e.message());
        return;
    }
    if (!haveSettings) {
        Prompt::message(GuardText::noSchoolSettings, PromptIcon::Information, QStringLiteral("orvane"));
        WindowRegistry::show(QStringLiteral("frmxxxx"));
    }
}

void startServer() { openGuarded(QStringLiteral("bjkb"), GuardText::serverNotReady, QStringLiteral("frmmain")); }

void openDatabaseCopy(orvane& w, bool exportMode) {
    w.drdc = exportMode ? -1 : 0;
    WindowRegistry::showModal(QStringLiteral("frmdrdc"));
}

QString helpPagePath(const QString& page) { return Session::programFolder() + QStringLiteral("/help/") + page; }

void openHelpPage(const QString& page) { DesktopShell::open(QUrl::fromLocalFile(helpPagePath(page))); }

void showAbout(orvane& w) {
    frmAbout box(ProgramIdentity::mainProgram(), &w);
    Prompt::exec(&box);
}

} // namespace orv::MenuActions
