#include "platform/NameOrder.h"
#include <QCollator>
#include <QList>
#include <algorithm>
#include <utility>
#include <vector>

namespace orv {

namespace {

// A name read as a run of pieces: numbers (their digits without leading
// zeros, so any length compares without arithmetic) and the text between them.
struct Piece {
    bool number;
    QString text;
};

// Longer runs of Chinese numerals are no count a school writes; they stay text,
// so their value stays far inside a 64-bit integer.
constexpr qsizetype kLongestNumeral = 9;

// 0 to 9 for a Chinese digit, 10 for 十, else -1.
int numeral(QChar c) {
    static const QString digits = QStringLiteral("〇一二三四五六七八九十");
    if (c == QChar(u'零'))
        return 0;
    return int(digits.indexOf(c));
}

// The value of an ASCII or full-width digit, else -1.
int digit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QChar(u'０') && c <= QChar(u'９'))
        return c.unicode() - u'０';
    return -1;
}

bool isBracket(QChar c) { return QStringView(u"()（）").contains(c); }

// Chinese numerals count where a grade or a class number stands: at the
// start (七年级, 三), after a leading 初 or 高 (初一, 高二理), and before a
// class number, a bracket, 年, 级 or 班 (初中一年级, 一年级二班). Elsewhere they
// belong to a person's name (张三), which is read by its pinyin.
bool readsAsNumber(const QString& name, qsizetype begin, qsizetype end) {
    if (end - begin > kLongestNumeral)
        return false;
    if (begin == 0 || (begin == 1 && (name[0] == QChar(u'初') || name[0] == QChar(u'高'))))
        return true;
    if (end == name.size())
        return false;
    const QChar next = name[end];
    return digit(next) >= 0 || isBracket(next) || QStringView(u"年级班").contains(next);
}

QString numeralValue(QStringView run) {
    qint64 value = 0, last = -1;
    for (QChar c : run) {
        const int n = numeral(c);
        if (n == 10) {
            value += 10 * (last < 0 ? 1 : last);
            last = -1;
        } else {
            last = (last < 0 ? 0 : last * 10) + n;
        }
    }
    value += std::max<qint64>(last, 0);
    return value == 0 ? QString() : QString::number(value);
}

QList<Piece> pieces(const QString& name) {
    QList<Piece> out;
    QString text;
    const auto number = [&](QString digits) {
        if (!text.isEmpty())
            out.append({false, std::exchange(text, {})});
        out.append({true, std::move(digits)});
    };
    for (qsizetype i = 0; i < name.size();) {
        qsizetype end = i;
        if (digit(name[i]) >= 0) {
            QString digits;
            for (; end < name.size() && digit(name[end]) >= 0; ++end)
                if (!digits.isEmpty() || digit(name[end]) > 0)
                    digits += QLatin1Char(char('0' + digit(name[end])));
            number(digits);
        } else if (numeral(name[i]) >= 0) {
            while (end < name.size() && numeral(name[end]) >= 0)
                ++end;
            if (readsAsNumber(name, i, end))
                number(numeralValue(QStringView(name).sliced(i, end - i)));
            else
                text += QStringView(name).sliced(i, end - i);
        } else {
            // Brackets round a class number do not count: 初一(2)班 sits beside 初一2班.
            if (!isBracket(name[i]))
                text += name[i];
            end = i + 1;
        }
        i = end;
    }
    if (!text.isEmpty())
        out.append({false, text});
    return out;
}

int comparePieces(const Piece& a, const Piece& b, const QCollator& collator) {
    if (a.number != b.number)
        return a.number ? -1 : 1; // numbers before words
    if (!a.number)
        return collator.compare(a.text, b.text);
    if (a.text.size() != b.text.size())
        return a.text.size() < b.text.size() ? -1 : 1;
    return a.text.compare(b.text);
}

// The order of names `a` and `b`, read into their pieces `x` and `y`.
int compareRead(const QString& a, const QList<Piece>& x, const QString& b, const QList<Piece>& y) {
    // Letter case decides only between names that are otherwise alike, as in
    // the collation of whole texts: first without it, then with it.
    thread_local const QCollator withoutCase = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    thread_local const QCollator withCase{QLocale(QLocale::Chinese, QLocale::China)};
    for (const QCollator* collator : {&withoutCase, &withCase}) {
        for (qsizetype i = 0; i < x.size() && i < y.size(); ++i)
            if (const int order = comparePieces(x[i], y[i], *collator); order != 0)
                return order;
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
    }
    return a.compare(b);
}

} // namespace

int compareNames(const QString& a, const QString& b) { return compareRead(a, pieces(a), b, pieces(b)); }

QStringList sortedByName(const QStringList& names) {
    struct Read {
        QList<Piece> pieces;
        const QString* name;
    };
    std::vector<Read> read;
    read.reserve(names.size());
    for (const QString& n : names)
        read.push_back({pieces(n), &n});
    std::sort(read.begin(), read.end(),
              [](const Read& a, const Read& b) { return compareRead(*a.name, a.pieces, *b.name, b.pieces) < 0; });
    QStringList out;
    out.reserve(names.size());
    for (const Read& r : read)
        out << *r.name;
    return out;
}

} // namespace orv
