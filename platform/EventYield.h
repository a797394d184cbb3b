#pragma once
#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>

namespace orv {

// Lets the event loop run (QCoreApplication::processEvents) from inside a
// long loop. Whatever the yield runs would join an open transaction of this
// thread's connections, so while one is open it does not yield: a debug
// build stops at an assertion, a release build returns false.
bool yieldToEventLoop();

// How many times yieldToEventLoop() let the event loop run on this thread.
quint64 eventLoopRuns();
// Whether the event loop runs inside yieldToEventLoop() now.
bool insideYield();

// Ending the program while long work runs (its main window closed, or 退出,
// during a run): the work ends at its next yield, what it committed stays,
// and it shows no result. The host of such work calls endIfProgramEnding()
// right after each yield and lets ProgramEnding pass silently.
struct ProgramEnding {};
void setProgramEnding(bool ending);
bool programEnding();
// Throws ProgramEnding once the program is ending.
void endIfProgramEnding();

// The frames of a long loop that shows its progress. Drawing a progress bar
// or a label at every step costs far more than the work itself, so the loop
// only records its values and draws them once a frame (about 30 ms): the
// first yield comes at once, so the window paints before the work goes on.
class FramePace {
public:
    static constexpr int kFrameMs = 30;
    explicit FramePace(int frameMs = kFrameMs) : m_frameMs(frameMs) {}
    // True when the next frame is due.
    bool due() const { return !m_clock.isValid() || m_clock.elapsed() >= m_frameMs; }
    // Marks a frame as drawn; the next is due a frame later.
    void drawn() { m_clock.start(); }
    // When a frame is due: runs `draw`, then lets the event loop run (which
    // paints what `draw` changed). True when it yielded.
    bool yield(const std::function<void()>& draw = {});

private:
    int m_frameMs;
    QElapsedTimer m_clock;
};

} // namespace orv
