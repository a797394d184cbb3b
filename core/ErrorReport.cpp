#include "core/ErrorReport.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"

namespace orv {
void reportDbError(const QString& message) { Prompt::message(message, PromptIcon::Critical); }

void reportingDbErrors(const std::function<void()>& step) {
    try {
        step();
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}
}
