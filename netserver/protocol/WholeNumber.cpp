/*
 * Parses a day or period field with one static regular expression, then range-checks the captured
 * whole part as a 64-bit number before narrowing it to 16 bits.
 */
#include "netserver/protocol/WholeNumber.h"
#include <QRegularExpression>
#include <limits>

namespace orv::net {

std::optional<qint16> parseWholeNumber(const QString& field) {
    // Surrounding spaces pass and "3." matches, but ".5" does not, since it has no whole digits.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)(\\.\\d*)?\\s*$"));
    const QRegularExpressionMatch m = number.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong whole = m.captured(1).toLongLong(&ok);
    if (!ok || whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(whole);
}

} // namespace orv::net
