/*
 * Keeps per-thread counts of event-loop yields and one program-wide ending flag. yieldToEventLoop
 * refuses while a JetDb transaction is open on this thread, and FramePace spaces its yields a
 * frame apart.
 */
#include "platform/EventYield.h"
#include "platform/JetDb.h"
#include <QCoreApplication>

namespace orv {

namespace {
// These are per thread, since each thread yields its own event loop; s_ending is a single flag for
// all threads.
thread_local quint64 t_loopRuns = 0;
thread_local int t_yieldDepth = 0;
bool s_ending = false;
} // namespace

quint64 eventLoopRuns() { return t_loopRuns; }
bool insideYield() { return t_yieldDepth > 0; }

void setProgramEnding(bool ending) { s_ending = ending; }
bool programEnding() { return s_ending; }

void endIfProgramEnding() {
    if (s_ending)
        throw ProgramEnding{};
}

bool yieldToEventLoop() {
    if (JetDb::transactionOpenOnThisThread()) {
        Q_ASSERT_X(false, "yieldToEventLoop", "a long loop yields inside an open transaction");
        return false;
    }
    ++t_loopRuns;
    // Raised around processEvents so that insideYield() is true for whatever the event loop runs
    // from here.
    ++t_yieldDepth;
    QCoreApplication::processEvents();
    --t_yieldDepth;
    return true;
}

bool FramePace::yield(const std::function<void()>& draw) {
    if (!due())
        return false;
    if (draw)
        draw();
    const bool yielded = yieldToEventLoop();
    drawn(); // the work gets a whole frame whatever the event loop took
    return yielded;
}

} // namespace orv
