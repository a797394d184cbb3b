/*
 * Carries out the main-menu items that do more than open a window: row checks before a window
 * opens, the scheduling start, the database-copy mode, help pages and the About box.
 */
#include "app/MenuActions.h"
#include "about/frmAbout.h"
#include "app/orvane.h"
#include "core/DesktopShell.h"
#include "core/ErrorReport.h"
#include "core/RequireRows.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"
#include <QDir>

namespace orv::MenuActions {

void openGuarded(const QString& table, const QString& message, const QString& window) {
    if (RequireRows(table, message))
        WindowRegistry::show(window);
}

void startScheduling() {
    if (!RequireRows(QStringLiteral("rkqk"), GuardText::noAssignmentsSchedule))
        return;
    // The scheduling window opens before the settings check, so the settings editor opens after
    // it.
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
    // drdc is set before the window opens: -1 for export, 0 for import.
    w.drdc = exportMode ? -1 : 0;
    WindowRegistry::showModal(QStringLiteral("frmdrdc"));
}

QString helpPagePath(const QString& page) { return Session::programFolder() + QStringLiteral("/help/") + page; }

QString helpNotOpenedText(const QString& path) {
    return QStringLiteral("帮助页在：\n") + QDir::toNativeSeparators(path)
           + QStringLiteral("\n这台电脑上没有能打开它的浏览器，请在装有浏览器的电脑上打开这个文件。");
}

void openHelpPage(const QString& page) {
    const QString path = helpPagePath(page);
    // When no browser opens the page, the message gives its path with native separators.
    if (!DesktopShell::open(QUrl::fromLocalFile(path)))
        Prompt::message(helpNotOpenedText(path), PromptIcon::Information, QStringLiteral("orvane"));
}

void showAbout(orvane& w) {
    frmAbout box(ProgramIdentity::mainProgram(), &w);
    Prompt::exec(&box);
}

} // namespace orv::MenuActions
