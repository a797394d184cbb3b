/*
 * Builds the bar and repaint hooks for a window; its hint and status hooks stay empty for the
 * window to fill.
 */
#include "core/ExportProgress.h"
#include "platform/EventYield.h"
#include <QPointer>
#include <QProgressBar>

namespace orv {

ExportProgress ExportProgress::withBar(QProgressBar* bar) {
    // The guarded pointer makes each bar hook do nothing once the bar is destroyed.
    QPointer<QProgressBar> b(bar);
    ExportProgress v;
    v.barRange = [b](int lo, int hi) { if (b) b->setRange(lo, hi); };
    v.barValue = [b](int x) { if (b) b->setValue(x); };
    v.bar = [b](bool shown) { if (b) b->setVisible(shown); };
    v.repaint = [] { yieldToEventLoop(); };
    return v;
}

} // namespace orv
