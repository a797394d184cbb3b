/*
 * Sets up the program's application object: it names it, installs the Chinese dialogs and uses the
 * first of two CJK font families the system has, at 10 points. notify wraps each event dispatch so
 * that a DbError or a std::exception is reported as a message, and the event then counts as
 * unhandled.
 */
#include "app/Application.h"
#include "core/ErrorReport.h"
#include "platform/ChineseDialogs.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include <QFont>
#include <QFontDatabase>

namespace orv {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("orvane"));
    installChineseDialogs(*this);
    UseProgramFont();
}

void UseProgramFont() {
    for (const QString& family : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")})
        if (QFontDatabase::families().contains(family)) {
            QFont f(family);
            f.setPointSize(10);
            QApplication::setFont(f);
            break;
        }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        reportDbError(e.message());
    } catch (const std::exception& e) {
        reportDbError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace orv
