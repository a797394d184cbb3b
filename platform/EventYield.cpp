#include "platform/EventYield.h"
#include "platform/JetDb.h"
#include <QCoreApplication>

namespace orv {

namespace {
thread_local quint64 t_loopRuns = 0;
} // namespace

quint64 eventLoopRuns() { return t_loopRuns; }

bool yieldToEventLoop() {
    if (JetDb::transactionOpenOnThisThread()) {
        Q_ASSERT_X(false, "yieldToEventLoop", "a long loop yields inside an open transaction");
        return false;
    }
    ++t_loopRuns;
    QCoreApplication::processEvents();
    return true;
}

} // namespace orv
