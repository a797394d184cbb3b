#include "exchange/ImportMessages.h"
#include "platform/Prompt.h"

namespace orv {

void showImportFailure(const ImportFailure& f) {
    if (f.noData)
        Prompt::message(f.text);
    else
        Prompt::message(f.text, PromptIcon::Information, QStringLiteral("orvane"));
}

void showImportSuccess() {
    Prompt::message(QStringLiteral("排课信息导入成功！"), PromptIcon::Information, QStringLiteral("orvane"));
}

} // namespace orv
