#include "platform/EventYield.h"
#include "platform/JetDb.h"
#include <QCoreApplication>

namespace orv {

bool yieldToEventLoop() {
    if (JetDb::transactionOpenOnThisThread()) {
        Q_ASSERT_X(false, "yieldToEventLoop", "a long loop yields inside an open transaction");
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

} // namespace orv
