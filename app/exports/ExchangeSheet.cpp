/*
 * Shows an export's workbook failure as an information message under the program's title.
 */
#include "app/exports/ExchangeSheet.h"
#include "platform/Prompt.h"
#include "platform/workbook/WorkbookError.h"

namespace orv {

void reportWorkbookError(const WorkbookError& e) {
    Prompt::message(e.message(), PromptIcon::Information, QStringLiteral("orvane"));
}

} // namespace orv
