#include "platform/NameText.h"

namespace orv {

namespace {
// Characters no reader sees and no script needs inside a name.
bool isInvisible(char16_t u) { return u == 0x200B || u == 0x2060 || u == 0xFEFF; }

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
    return TrimBlanks(name);
}

} // namespace orv
