#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "core/ShowWorkbook.h"
#include <QFileInfo>

namespace orv {

QString ExchangeWorkbook::fileName() { return QStringLiteral("zkb.xlsx"); }
QString ExchangeWorkbook::path() { return Session::programFolder() + QLatin1Char('/') + fileName(); }

QString ExchangeWorkbook::previousPath() {
    const QFileInfo file(path());
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".old.") + file.suffix();
}

bool tcbg_Click() {
    // By absolute path, so the working folder the program was started from does not matter.
    return ShowWorkbook::handOver(ExchangeWorkbook::path());
}

} // namespace orv
