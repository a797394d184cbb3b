#include "manual/HandOver.h"
#include "platform/EventYield.h"
#include "platform/WindowRegistry.h"
#include "scheduling/run/frmjdt.h"
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace orv {

namespace {
bool s_pending = false;
const QString kScheduling = QStringLiteral("frmjdt");
} // namespace

bool HandOverBusy() {
    if (s_pending)
        return true;
    const auto* run = qobject_cast<frmjdt*>(WindowRegistry::loaded(kScheduling));
    return run && run->isRunning();
}

void StartHandOver(QWidget* window, QWidget* choiceFrame, std::function<void(QWidget*)> after) {
    if (HandOverBusy())
        return;
    s_pending = true;
    QPointer<QWidget> manual(window);
    QPointer<QWidget> frame(choiceFrame);
    QTimer::singleShot(0, [manual, frame, after = std::move(after)] {
        const auto done = qScopeGuard([] { s_pending = false; });
        if (!manual)
            return;
        manual->hide();
        QPointer<frmjdt> run = qobject_cast<frmjdt*>(WindowRegistry::show(kScheduling));
        if (!run) {
            manual->show(); // not in this build: the notice was shown, the clerk keeps the window
            return;
        }
        run->Frame1->hide();
        run->Command1->hide();
        if (frame)
            frame->hide();
        yieldToEventLoop(); // the scheduling window paints before the run
        if (run)
            run->dnpk();
        s_pending = false;
        // A run that unloaded the window (its deletion only pending) gets
        // nothing back: a closed window's lists must not speak any more.
        QWidget* stillThere = manual && WindowRegistry::loaded(manual->objectName()) == manual ? manual.data() : nullptr;
        if (after)
            after(stillThere);
    });
}

} // namespace orv
