// Manual scheduling by class: "电脑继续排课".
#include "manual/HandOver.h"
#include "manual/frmsdpk.h"
#include "platform/Prompt.h"
#include "core/MarkerNames.h"
#include <QGroupBox>

namespace orv {

void frmsdpk::HandOverToScheduler() {
    if (HandOverBusy() || m_placing || m_assisting || RunRefusedOverMarkerNames())
        return;
    const QString title = QStringLiteral("orvane");
    if (!Prompt::question(QStringLiteral("尽量多用电脑辅助排课才能排出自己满意的课表。是否真的让电脑继续排课？"),
                          PromptIcon::Information, title))
        return;
    if (Prompt::question(QStringLiteral("是否需要对刚才排成功的课进行备份？"), PromptIcon::Information, title))
        BackUpDatabase(); // reports its own failure; the hand-over goes on
    StartHandOver(this, Frame2, [](QWidget* stillThere) {
        // Still here: the run stopped and showed this window again.
        if (auto* w = qobject_cast<frmsdpk*>(stillThere)) {
            w->Frame2->show();
            w->LoadClassGrid(w->ChosenClass);
            // The run's closing message is the last word: the course it
            // placed is not told of again as if the clerk had placed it.
            w->ShowCourseRemaining(true, false);
        }
    });
}

} // namespace orv
