/*
 * Shows failures in message boxes. reportingDbErrors turns a DbError from its step into a critical
 * box; workbook errors get an information box.
 */
#include "core/ErrorReport.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/workbook/WorkbookError.h"

namespace orv {
void reportDbError(const QString& message) { Prompt::message(message, PromptIcon::Critical); }

void reportingDbErrors(const std::function<void()>& step) {
    try {
        step();
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

void reportWorkbookError(const WorkbookError& e, const QString& printerText) {
    Prompt::message(printerText.isEmpty() ? e.message() : e.message(printerText), PromptIcon::Information,
                    QStringLiteral("orvane"));
}
}
