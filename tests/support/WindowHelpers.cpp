/*
 * Helpers for window tests: they run deferred deletes, close every window under silent prompts,
 * capture files handed to the desktop, and send mouse events to the centre of an item view's cell.
 */
#include "tests/support/WindowHelpers.h"
#include <QListWidget>
#include "core/DesktopShell.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

namespace orv::test {

void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void closeAllWindowsQuietly() {
    // The quiet scope lasts until the function returns, so it covers every prompt that the unload
    // raises.
    ScriptedPrompt::Scope silent(ScriptedPrompt::Scope::Quiet);
    WindowRegistry::unloadAll();
    settleDeletes();
}

void recordOpenedFiles(QStringList& opened) {
    // The handler holds a reference to `opened`, so the list must outlive it; returning true
    // reports each open as done.
    DesktopShell::setOpenHandler([&opened](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
}

QPoint cellCentre(const QAbstractItemView* view, int row, int col) {
    return view->visualRect(view->model()->index(row, col)).center();
}

void doubleClickCell(QAbstractItemView* view, int row, int col) {
    const QPoint at = cellCentre(view, row, col);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

bool settleClick(QAbstractItemView* grid) {
    const auto* waiting = grid->findChild<QTimer*>(QStringLiteral("refusedClickWait"));
    // With no wait timer there is nothing to wait for; otherwise qWaitFor gives up after its
    // default timeout and returns false while the timer still runs.
    return !waiting || QTest::qWaitFor([waiting] { return !waiting->isActive(); });
}

QStringList listTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace orv::test
