#include "platform/NameBreaks.h"

namespace orv {

namespace {
constexpr QChar kWordJoiner(0x2060);
// A break the line breaker would not find by itself: before a digit.
constexpr QChar kZeroWidthSpace(0x200B);
constexpr QChar kNoBreakSpace(0x00A0);

bool latinLetter(QChar c) { return c.isLetter() && c.script() == QChar::Script_Latin; }

// Whether a name starts at character `i` of a word: where a Latin word runs
// straight into a Chinese name (a course such as "Physical Education"
// written before its class "五年级(1)班" or "7年级(1)班").
bool nameStartsAt(const QString& word, qsizetype i) {
    if (i <= 0 || i >= word.size() || word[i].isSpace() || word[i - 1].isSpace())
        return false;
    if (!latinLetter(word[i - 1]))
        return false;
    qsizetype han = i;
    while (han < word.size() && word[han].isDigit())
        ++han;
    return han < word.size() && word[han].script() == QChar::Script_Han;
}
} // namespace

QStringList namesOf(const QString& text) {
    QStringList names;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        qsizetype from = 0;
        for (qsizetype i = 1; i < word.size(); ++i)
            if (nameStartsAt(word, i)) {
                names << word.mid(from, i - from);
                from = i;
            }
        names << word.mid(from);
    }
    return names;
}

bool holdsSeveralNames(const QString& text) { return namesOf(text).size() > 1; }

QString namesJoined(const QString& text) {
    QString joined;
    joined.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        joined += text[i];
        if (i + 1 < text.size() && !text[i].isSpace() && !text[i + 1].isSpace())
            joined += nameStartsAt(text, i + 1) ? kZeroWidthSpace : kWordJoiner;
    }
    return joined;
}

QString entriesJoined(const QString& text, const std::function<bool(const QString& part)>& fits) {
    QString joined = namesJoined(text);
    for (qsizetype i = 1; i + 1 < joined.size(); ++i)
        if (joined[i] == u' ' && latinLetter(joined[i - 1]) && latinLetter(joined[i + 1]))
            joined[i] = kNoBreakSpace;
    QStringList entries = joined.split(u' ');
    for (QString& entry : entries) {
        if (fits(entry))
            continue;
        QStringList words = entry.split(kNoBreakSpace);
        for (QString& word : words)
            if (!fits(word))
                word.remove(kWordJoiner); // wider than the line: it breaks where the language lets it
        entry = words.join(u' ');
    }
    return entries.join(u' ');
}

} // namespace orv
