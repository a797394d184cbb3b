/*
 * Shows the hidden 监考安排 menu when "--invigilation" appears after the program name; mid(1) skips
 * the program name.
 */
#include "app/StartOptions.h"
#include "app/orvane.h"
#include <QAction>

namespace orv {

void applyStartOptions(orvane& window, const QStringList& arguments) {
    if (!arguments.mid(1).contains(QStringLiteral("--invigilation")))
        return;
    for (QAction* a : window.findChildren<QAction*>(QStringLiteral("jk")))
        a->setVisible(true);
}

} // namespace orv
