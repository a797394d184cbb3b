#include "reports/TeacherTimetableOpener.h"
#include "platform/WindowRegistry.h"
#include <QMetaObject>

namespace orv {

void OpenTeacherTimetable(const QString& teacher) {
    const QString name = QStringLiteral("frmjsbj");
    QWidget* w = WindowRegistry::window(name);
    if (!w) {
        WindowRegistry::showModal(name); // the registry's notice
        return;
    }
    QMetaObject::invokeMethod(w, "xsjskb", Q_ARG(QString, teacher));
    // A window shown modeless from the menu becomes modal for this call.
    if (w->isVisible())
        w->hide();
    WindowRegistry::showModal(name);
}

} // namespace orv
