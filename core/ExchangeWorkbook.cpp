#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "core/ShowWorkbook.h"

namespace orv {

QString ExchangeWorkbook::fileName() { return QStringLiteral("zkb.xlsx"); }
QString ExchangeWorkbook::path() { return Session::programFolder() + QLatin1Char('/') + fileName(); }

bool tcbg_Click() {
    // By absolute path, so the working folder the program was started from does not matter.
    return ShowWorkbook::handOver(ExchangeWorkbook::path());
}

} // namespace orv
