#include "core/ErrorReport.h"
#include "platform/Prompt.h"

namespace orv {
void reportDbError(const QString& message) { Prompt::message(message, PromptIcon::Critical); }
}
