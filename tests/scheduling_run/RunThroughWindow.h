#pragma once
// The scheduling window driven as a clerk drives a run that builds on the timetable.
#include "platform/WindowRegistry.h"
#include "scheduling/run/ClassResetDialog.h"
#include "scheduling/run/frmjdt.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace orv::test {

// 手动预排 › `mode` (3 删除部分班级重排, 4 保留原课表增加班级) › 继续 › in its
// dialog each of `classes` chosen › 确定 › 否 (no hand-over), and 否 to the
// wall at the end; answers what was shown.
inline QStringList runThroughWindow(int mode, const QStringList& classes = {}) {
    ScriptedPrompt::Scope prompt;
    prompt->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<ClassResetDialog*>(dlg);
        for (const QString& c : classes) {
            d->List2->setCurrentRow(int(listTexts(d->List2).indexOf(c)));
            d->Command2->click();
        }
        d->Command1->click();
        return int(QDialog::Accepted);
    });
    prompt->answerNo();
    prompt->answerNo();
    auto* w = WindowRegistry::get<frmjdt>("frmjdt");
    w->show();
    (mode == 3 ? w->Option3 : w->Option4)->click();
    w->Command1->click();
    return prompt->texts();
}

} // namespace orv::test
