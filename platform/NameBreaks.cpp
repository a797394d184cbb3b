#include "platform/NameBreaks.h"

namespace orv {

namespace {
constexpr QChar kWordJoiner(0x2060);
// A break the line breaker would not find by itself: before a digit.
constexpr QChar kZeroWidthSpace = kNameBreak;
constexpr QChar kNoBreakSpace(0x00A0);

// Where one name ends and the next begins, whatever else the text holds.
bool separates(QChar c) { return c.isSpace() || c == kNameBreak; }

bool latinLetter(QChar c) { return c.isLetter() && c.script() == QChar::Script_Latin; }

// Whether a name starts at character `i` of a word: where a Latin word runs
// straight into a Chinese name (a course such as "Physical Education"
// written before its class "五年级(1)班" or "7年级(1)班").
bool nameStartsAt(const QString& word, qsizetype i) {
    if (i <= 0 || i >= word.size() || separates(word[i]) || separates(word[i - 1]))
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
    QString spaced = text;
    spaced.replace(kNameBreak, u' ');
    for (const QString& word : spaced.split(u' ', Qt::SkipEmptyParts)) {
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
        if (i + 1 < text.size() && !separates(text[i]) && !separates(text[i + 1]))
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
        if (const QString whole = QString(entry).replace(kZeroWidthSpace, kWordJoiner); fits(whole)) {
            entry = whole;
            continue;
        }
        // The words of the entry, each with the mark that ends it: a Latin
        // word's blank, or the break between two names.
        QString broken;
        qsizetype from = 0;
        for (qsizetype i = 0; i <= entry.size(); ++i) {
            if (i < entry.size() && entry[i] != kNoBreakSpace && entry[i] != kZeroWidthSpace)
                continue;
            QString word = entry.mid(from, i - from);
            if (!fits(word))
                word.remove(kWordJoiner); // wider than the line: it breaks where the language lets it
            broken += word;
            if (i < entry.size())
                broken += entry[i] == kNoBreakSpace ? QChar(u' ') : kZeroWidthSpace;
            from = i + 1;
        }
        entry = broken;
    }
    return entries.join(u' ');
}

} // namespace orv
