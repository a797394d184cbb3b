#pragma once
#include <QDateTime>
#include <QString>

namespace orv {

// A date and time as the program shows it, in the Chinese form whatever the
// machine's locale: "2026-12-14 12:35:28".
QString ShownDateTime(const QDateTime& when);

} // namespace orv
