#pragma once
#include <QString>

namespace orv {

// What a scheduler run shows while it works, and its chance to let the
// event loop run. The scheduling window implements it with its status label,
// its two progress bars and QCoreApplication::processEvents(); the default
// does nothing, which is what tests and the benchmark use.
class RunProgress {
public:
    virtual ~RunProgress() = default;
    // The status line (the running phase's text).
    virtual void status(const QString& text) { (void)text; }
    // The outer bar: one step per class or teacher.
    virtual void outer(int value, int maximum) { (void)value; (void)maximum; }
    // The inner bar: lessons of the current class or teacher.
    virtual void inner(int value, int maximum) { (void)value; (void)maximum; }
    virtual void showInner(bool visible) { (void)visible; }
    // Called inside every long loop, never inside an open exchange; an
    // implementation may throttle how often it really processes events.
    virtual void yieldNow() {}
};

} // namespace orv
