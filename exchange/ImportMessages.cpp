#include "exchange/ImportMessages.h"
#include "platform/Prompt.h"

namespace orv {

void showImportFailure(const ImportFailure& f) {
    if (f.noData)
        Prompt::message(f.text);
    else
        Prompt::message(f.text, PromptIcon::Information, QStringLiteral("orvane"));
}

void showImportSuccess(int classes, int assignments, int lessons, int waiting, const QString& ruleBreaks) {
    const QString left = waiting > 0 ? QStringLiteral("，%1节课待排").arg(waiting) : QString();
    Prompt::message(QStringLiteral("排课信息导入成功！共%1个班、%2条任课、%3节课%4。").arg(classes).arg(assignments).arg(lessons).arg(left)
                        + ruleBreaks,
                    PromptIcon::Information, QStringLiteral("orvane"));
}

QString countsAfterLines(const QStringList& counts) {
    return counts.isEmpty() ? QString() : QStringLiteral("导入后的年级课时：\n") + counts.join(u'\n');
}

} // namespace orv
