#include "platform/NameBreaks.h"
#include "platform/Characters.h"
#include <utility>
#include <vector>

namespace orv {

namespace {
constexpr QChar kWordJoiner(0x2060);
// A break the line breaker would not find by itself: before a digit.
constexpr QChar kZeroWidthSpace = kNameBreak;
constexpr QChar kNoBreakSpace(0x00A0);
// The mark between the names of a list ("7年级(1)班、8年级(22)班").
constexpr QChar kListMark(u'、');

// Where one name ends and the next begins, whatever else the text holds.
bool separates(QStringView c) { return c.size() == 1 && (c.front().isSpace() || c.front() == kNameBreak); }

bool digit(QStringView c) { return c.size() == 1 && c.front().isDigit(); }

bool chinese(QStringView c) { return !c.isEmpty() && QChar::script(c.toUcs4().value(0)) == QChar::Script_Han; }

// Whether a name starts at character `i`: after the mark that lists names
// ("7年级(1)班、8年级(22)班", the classes of a lesson taught to several at
// once; the mark stays with the name before it), or where a word of another
// script runs straight into a Chinese name (a course such as "Physical
// Education" or "الوطنية" written before its class "五年级(1)班" or "7年级(1)班").
bool nameStartsAt(const QList<QStringView>& chars, qsizetype i) {
    if (i <= 0 || i >= chars.size() || separates(chars[i]) || separates(chars[i - 1]))
        return false;
    if (chars[i - 1] == QStringView(&kListMark, 1))
        return true;
    if (!standsApartFromChinese(chars[i - 1]))
        return false;
    qsizetype han = i;
    while (han < chars.size() && digit(chars[han]))
        ++han;
    return han < chars.size() && chinese(chars[han]);
}
// A name and what stands before it: blanks, line ends or name breaks, or
// nothing where a name of another script runs straight into a Chinese one.
struct NamePiece {
    QString before;
    QString name;
};

// The text cut into its names; the last piece holds what trails the text
// (its name empty when the text ends in a blank).
std::vector<NamePiece> piecesOf(const QString& text) {
    std::vector<NamePiece> pieces;
    NamePiece piece;
    const QList<QStringView> chars = charactersOf(text);
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (separates(chars[i]) || nameStartsAt(chars, i)) {
            if (!piece.name.isEmpty())
                pieces.push_back(std::exchange(piece, {}));
            if (separates(chars[i])) {
                piece.before += chars[i];
                continue;
            }
        }
        piece.name += chars[i];
    }
    pieces.push_back(piece);
    return pieces;
}

// The characters of a name joined, so that no line breaks inside it; a
// character of several units (beyond the basic plane, or with its marks)
// stays whole.
QString joined(const QString& name) {
    QString out;
    out.reserve(name.size() * 2);
    for (const QStringView c : charactersOf(name)) {
        if (!out.isEmpty())
            out += kWordJoiner;
        out += c;
    }
    return out;
}
} // namespace

bool scriptsMeet(QStringView before, QStringView after) {
    return !before.isEmpty() && !after.isEmpty()
        && (standsApartFromChinese(lastCharacter(before)) || standsApartFromChinese(firstCharacter(after)));
}

namespace {
// The names joined as namesSideBySide says, each written as `form` gives it;
// the blanks are found on the names as they stand.
QString sideBySide(const QStringList& names, const QString& mark, QString (*form)(const QString&)) {
    QString out;
    QString previous;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        if (!previous.isEmpty()) {
            const QChar last = previous.back();
            out += scriptsMeet(previous, name) || (last.isDigit() && last.unicode() < 0x80) ? QStringLiteral(" ") : mark;
        }
        out += form(name);
        previous = name;
    }
    return out;
}

QString asItStands(const QString& name) { return name; }

bool holdsRightToLeft(const QString& name) {
    for (const char32_t u : name.toUcs4()) {
        const QChar::Direction d = QChar::direction(u);
        if (d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}
} // namespace

QString namesSideBySide(const QStringList& names, const QString& mark) { return sideBySide(names, mark, asItStands); }

QString nameInItsDirection(const QString& name) {
    return holdsRightToLeft(name) ? QChar(0x2068) + name + QChar(0x2069) : name;
}

QString namesApart(const QStringList& names, const QString& mark) { return sideBySide(names, mark, nameInItsDirection); }

QString numbersKeptWithTheirNames(const QString& text) {
    const auto between = [](QChar c) { return c == u' ' || c == kNameBreak || c == kWordJoiner || c == kNoBreakSpace; };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto rightToLeft = [](QChar c) { return c.direction() == QChar::DirR || c.direction() == QChar::DirAL; };
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (digit(text[i]) && (i == 0 || !digit(text[i - 1]))) {
            qsizetype before = i - 1;
            while (before >= 0 && between(text[before]))
                --before;
            qsizetype after = i;
            while (after < text.size() && (digit(text[after]) || text[after] == kWordJoiner))
                ++after;
            if (before >= 0 && before < i - 1 && rightToLeft(text[before]) && after < text.size()
                && !between(text[after]) && text[after] != u'\n' && !rightToLeft(text[after]))
                out += QChar(0x200E);
        }
        out += text[i];
    }
    return out;
}

qsizetype remarkStart(const QString& name) {
    for (qsizetype i = 1; i < name.size(); ++i)
        if ((name[i] == u'(' || name[i] == u'\uFF08') && name[i - 1] == u'班')
            return i;
    return -1;
}

QStringList leastPartsOf(const QString& text) {
    QStringList parts;
    for (const QString& name : namesOf(text)) {
        const qsizetype remark = remarkStart(name);
        if (remark < 0) {
            parts << name;
            continue;
        }
        parts << name.left(remark);
        const QString words = name.mid(remark);
        const QList<qsizetype> lines = lineBreakBounds(words);
        for (qsizetype i = 1; i < lines.size(); ++i)
            parts << words.mid(lines[i - 1], lines[i] - lines[i - 1]);
    }
    return parts;
}

QString namesJoinedWhereTheyFit(const QString& text, const std::function<bool(const QString& name)>& fits) {
    QString out;
    out.reserve(text.size() * 2);
    bool apart = false; // the name before stands on lines of its own
    for (const NamePiece& piece : piecesOf(text)) {
        if (piece.name.isEmpty()) {
            out += piece.before;
            continue;
        }
        const bool whole = fits(piece.name);
        // A listed name that fits its line but for its list mark: the mark
        // starts the next line rather than the name break inside.
        const bool markApart = !whole && piece.name.endsWith(kListMark) && fits(piece.name.chopped(1));
        if (out.isEmpty())
            out += piece.before;
        else if ((!whole && !markApart) || apart)
            out += u'\n';
        else
            out += piece.before.isEmpty() ? QString(kNameBreak) : piece.before;
        apart = !whole && !markApart;
        if (markApart) {
            out += joined(piece.name.chopped(1)) + kNameBreak + kListMark;
            continue;
        }
        if (whole) {
            out += joined(piece.name);
            continue;
        }
        const qsizetype remark = remarkStart(piece.name);
        if (remark < 0) {
            out += piece.name;
            continue;
        }
        const QString cls = piece.name.left(remark);
        out += (fits(cls) ? joined(cls) : cls) + u'\n' + piece.name.mid(remark);
    }
    return out;
}

QString classesJoinedWhereTheyFit(const QString& text, const std::function<bool(const QString& cls)>& fits) {
    QString out;
    out.reserve(text.size() * 2);
    for (const NamePiece& piece : piecesOf(text)) {
        out += piece.before;
        const qsizetype remark = remarkStart(piece.name);
        const QString cls = piece.name.left(remark);
        out += remark > 0 && fits(cls) ? joined(cls) + piece.name.mid(remark) : piece.name;
    }
    return out;
}

QStringList namesOf(const QString& text) {
    QStringList names;
    QString spaced = text;
    spaced.replace(kNameBreak, u' ');
    for (const QString& word : spaced.split(u' ', Qt::SkipEmptyParts)) {
        const QList<QStringView> chars = charactersOf(word);
        QString name;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            if (nameStartsAt(chars, i))
                names << std::exchange(name, {});
            name += chars[i];
        }
        names << name;
    }
    return names;
}

bool holdsSeveralNames(const QString& text) { return namesOf(text).size() > 1; }

QString namesJoined(const QString& text) {
    return namesJoinedWhereTheyFit(text, [](const QString&) { return true; });
}

QString entriesJoined(const QString& text, const std::function<bool(const QString& part)>& fits) {
    QString joined = namesJoined(text);
    // A blank beside a word of another script belongs to its entry ("Physical
    // Education", "初一(1)班 English 5"); one after a count ends the entry.
    QList<qsizetype> kept;
    const QList<qsizetype> bounds = characterBounds(joined);
    const QList<QStringView> chars = charactersOf(joined);
    for (qsizetype i = 1; i + 1 < chars.size(); ++i)
        if (chars[i] == u" " && !digit(chars[i - 1])
            && (standsApartFromChinese(chars[i - 1]) || standsApartFromChinese(chars[i + 1])))
            kept << bounds[i];
    for (const qsizetype at : kept)
        joined[at] = kNoBreakSpace;
    QStringList entries = joined.split(u' ');
    for (QString& entry : entries) {
        if (const QString whole = QString(entry).replace(kZeroWidthSpace, kWordJoiner); fits(whole)) {
            entry = whole;
            continue;
        }
        // The words of the entry, each with the mark that ends it: the blank
        // beside a word of another script, or the break between two names.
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
