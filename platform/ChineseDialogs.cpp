/*
 * Installs Qt's own Chinese translation from Qt's translations directory. The translator is
 * parented to the application, which then owns it, and it is deleted when the file does not load.
 */
#include "platform/ChineseDialogs.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace orv {

void installChineseDialogs(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace orv
