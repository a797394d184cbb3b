/*
 * Shows the teacher-class window for one teacher and blocks until the user closes it. The window
 * comes from the registry and is told which teacher to draw through its invokable `xsjskb`. A
 * QDialog then runs through Prompt::exec; any other widget runs under a local event loop that
 * HideWatch or the window's destruction ends. A window that was showing before is hidden first and
 * shown again afterwards.
 */
#include "reports/TeacherTimetableOpener.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace orv {

namespace {
const QString kWindow = QStringLiteral("frmjsbj");

// Ends a local event loop when the watched window hides or goes away.
class HideWatch : public QObject {
public:
    explicit HideWatch(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            m_loop.quit();
        // Returning false lets the hide event still reach the window.
        return false;
    }

private:
    QEventLoop& m_loop;
};
} // namespace

void OpenTeacherTimetable(const QString& teacher) {
    // QPointer becomes null if the window is deleted, which the checks after the invoke and after
    // the loop depend on.
    QPointer<QWidget> w = WindowRegistry::window(kWindow);
    if (!w) {
        Prompt::message(WindowRegistry::unavailableText(), PromptIcon::Information);
        return;
    }
    QMetaObject::invokeMethod(w, "xsjskb", Q_ARG(QString, teacher));
    if (!w)
        return;
    const bool wasOpen = w->isVisible();
    if (wasOpen)
        w->hide(); // a window shown modeless cannot become modal while it shows
    if (auto* dialog = qobject_cast<QDialog*>(w.data())) {
        Prompt::exec(dialog);
    } else {
        QEventLoop loop;
        HideWatch watch(loop);
        w->installEventFilter(&watch);
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        loop.exec();
        if (w) {
            w->removeEventFilter(&watch);
            w->setWindowModality(Qt::NonModal);
        }
    }
    if (w && wasOpen && !w->isVisible())
        w->show();
}

} // namespace orv
