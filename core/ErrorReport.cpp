#include "core/ErrorReport.h"
#include "platform/Prompt.h"
#include "platform/workbook/WorkbookError.h"

namespace orv {
void reportDbError(const QString& message) { Prompt::message(message, PromptIcon::Critical); }
void reportWorkbookError(const WorkbookError& e, const QString& printerText) {
    Prompt::message(printerText.isEmpty() ? e.message() : e.message(printerText), PromptIcon::Information,
                    QStringLiteral("orvane"));
}
}
