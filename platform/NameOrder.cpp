#include "platform/NameOrder.h"
#include <QCollator>
#include <algorithm>

namespace orv {

namespace {

int numeral(QChar c) {
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    if (c == QChar(u'零'))
        return 0;
    return int(digits.indexOf(c));
}

// Chinese numerals in a class's grade read as numbers (初一(2)班 is 初1(2)班),
// so grades follow their count as class numbers do; other names are kept.
QString sortKey(const QString& name) {
    qsizetype open = name.indexOf(QLatin1Char('('));
    if (open < 0)
        open = name.indexOf(QChar(u'（'));
    if (open <= 0)
        return name;
    QString key;
    for (qsizetype i = 0; i < open;) {
        if (numeral(name[i]) < 0 && name[i] != QChar(u'十')) {
            key += name[i++];
            continue;
        }
        int value = 0, digit = -1;
        for (; i < open && (numeral(name[i]) >= 0 || name[i] == QChar(u'十')); ++i) {
            if (name[i] == QChar(u'十')) {
                value += 10 * (digit < 0 ? 1 : digit);
                digit = -1;
            } else {
                digit = (digit < 0 ? 0 : digit * 10) + numeral(name[i]);
            }
        }
        key += QString::number(value + std::max(digit, 0));
    }
    return key + name.mid(open);
}

} // namespace

int compareNames(const QString& a, const QString& b) {
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(true);
        return c;
    }();
    const int order = collator.compare(sortKey(a), sortKey(b));
    return order != 0 ? order : a.compare(b);
}

} // namespace orv
