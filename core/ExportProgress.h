#pragma once
#include <QString>
#include <functional>

class QProgressBar;

namespace orv {

// What an export shows in its window while it runs: a hint, a status line,
// a progress bar, and a repaint. Each hook may be left empty. The repaint
// yields to the event loop, so the window must refuse to close and to start
// the export again while one runs.
struct ExportProgress {
    std::function<void(bool visible)> hint;
    std::function<void(const QString& text, bool visible)> status;
    std::function<void(int minimum, int maximum)> barRange;
    std::function<void(int value)> barValue;
    std::function<void(bool visible)> bar;
    std::function<void()> repaint;

    // Hooks driving a window's progress bar (while it lives) and repainting
    // through the event loop; the window adds its hint and status line.
    static ExportProgress withBar(QProgressBar* bar);

    void showHint(bool v) const { if (hint) hint(v); }
    void showStatus(const QString& t, bool v = true) const { if (status) status(t, v); }
    void setBarRange(int lo, int hi) const { if (barRange) barRange(lo, hi); }
    void setBarValue(int v) const { if (barValue) barValue(v); }
    void showBar(bool v) const { if (bar) bar(v); }
    void yield() const { if (repaint) repaint(); }
};

} // namespace orv
