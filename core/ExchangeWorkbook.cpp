#include "core/ExchangeWorkbook.h"
#include "core/DesktopShell.h"
#include "core/Session.h"

namespace orv {

QString ExchangeWorkbook::fileName() { return QStringLiteral("zkb.xlsx"); }
QString ExchangeWorkbook::path() { return Session::programFolder() + QLatin1Char('/') + fileName(); }

bool tcbg_Click() {
    // By absolute path, so the working folder the program was started from does not matter.
    return DesktopShell::open(QUrl::fromLocalFile(ExchangeWorkbook::path()));
}

} // namespace orv
