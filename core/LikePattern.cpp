/*
 * Escapes the backslash first, so the escapes added for % and _ stay single, then appends %.
 */
#include "core/LikePattern.h"

namespace orv {

QString LikePrefix(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return s + QLatin1Char('%');
}

} // namespace orv
