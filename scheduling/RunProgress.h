#pragma once
#include <QString>

namespace orv {

// What a scheduler run shows while it works, and its chance to let the
// event loop run. The scheduling window implements it with its status label,
// its two progress bars and QCoreApplication::processEvents(): the value
// calls only record (they may come thousands of times a second) and the last
// values are drawn at the yields. The default shows nothing and never yields.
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
    // Whether yieldNow() would let the event loop run now (an implementation
    // may throttle); long work commits its open steps first when it would.
    virtual bool yieldDue() { return false; }
    // Called inside every long loop, between steps and never inside an open
    // exchange; lets the event loop run when a yield is due.
    virtual void yieldNow() {}
    // Whether the user asked the work to stop (work that may end early asks
    // it after its yields).
    virtual bool stopRequested() { return false; }
};

class JetDb;

// The progress of long work that writes in many small steps. It keeps one
// transaction open between yields and commits it just before each real
// yield, so that whatever the event loop runs then (another window, a
// network request) never joins the work's transaction, and a thousand steps
// cost a handful of commits. Each step inside stays whole as its own nested
// transaction. When anything changed the file during a yield, the rule
// snapshot is read afresh. Start it outside any transaction;
// it commits what was done when it ends, also on an error.
class CommittedSteps : public RunProgress {
public:
    CommittedSteps(JetDb& db, RunProgress& shown);
    ~CommittedSteps() override;
    CommittedSteps(const CommittedSteps&) = delete;
    CommittedSteps& operator=(const CommittedSteps&) = delete;

    void status(const QString& text) override { m_shown.status(text); }
    void outer(int value, int maximum) override { m_shown.outer(value, maximum); }
    void inner(int value, int maximum) override { m_shown.inner(value, maximum); }
    void showInner(bool visible) override { m_shown.showInner(visible); }
    bool yieldDue() override { return m_shown.yieldDue(); }
    void yieldNow() override;
    bool stopRequested() override { return m_shown.stopRequested(); }

private:
    JetDb& m_db;
    RunProgress& m_shown;
};

} // namespace orv
