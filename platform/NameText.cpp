#include "platform/NameText.h"

namespace orv {

namespace {
// Characters no reader sees and no script needs inside a name: the zero-width
// space, word joiner and byte order mark, the soft hyphen, and the marks and
// embeddings that only steer the direction of writing.
bool isInvisible(char16_t u) {
    return u == 0x200B || u == 0x2060 || u == 0xFEFF || u == 0x00AD || u == 0x200E || u == 0x200F
           || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return c.isSpace() || isInvisible(u) || u == 0x200C || u == 0x200D;
}
} // namespace

QString TrimBlanks(const QString& text) {
    qsizetype first = 0, end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    return first == 0 && end == text.size() ? text : text.mid(first, end - first);
}

QString TrimName(const QString& text) {
    QString name = text;
    name.removeIf([](QChar c) { return isInvisible(c.unicode()); });
    // A no-break, thin or other space inside reads as the blank it looks
    // like. The ideographic space stays: it is as wide as a character, and
    // pads a two-character name to the width of a three-character one.
    for (QChar& c : name)
        if (c.isSpace() && c != QLatin1Char(' ') && c != QChar(0x3000))
            c = QLatin1Char(' ');
    return TrimBlanks(name);
}

} // namespace orv
