/*
 * Formats the messages for a change of the week: a run of numbers joined by the enumeration comma,
 * and a sentence giving the old and new counts and the numbers that go or come.
 */
#include "core/WeekChangeText.h"
#include <QStringList>
#include <algorithm>

namespace orv {

QString numbersText(int from, int to) {
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    return out.join(u'、');
}

QString weekChangeLine(const QString& what, const QString& unit, int before, int after, int first,
                       const QString& beforeParts, const QString& afterParts) {
    // Example: before 3, after 1, first 4 lists 4+1+1=6 through 4+3=7. Equal counts take the
    // growing words and list no numbers.
    const bool shrinks = after < before;
    return QStringLiteral("%1由%2%3%4%5%6%3%7，%8第%9%3。")
        .arg(what, QString::number(before), unit, beforeParts, shrinks ? QStringLiteral("减为") : QStringLiteral("增为"),
             QString::number(after), afterParts, shrinks ? QStringLiteral("去掉") : QStringLiteral("新加"),
             numbersText(first + std::min(before, after) + 1, first + std::max(before, after)));
}

} // namespace orv
