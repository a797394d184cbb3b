#pragma once
#include <QtGlobal>

namespace orv {

// Lets the event loop run (QCoreApplication::processEvents) from inside a
// long loop. Whatever the yield runs would join an open transaction of this
// thread's connections, so while one is open it does not yield: a debug
// build stops at an assertion, a release build returns false.
bool yieldToEventLoop();

// How many times yieldToEventLoop() let the event loop run on this thread.
quint64 eventLoopRuns();

} // namespace orv
