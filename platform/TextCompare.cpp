#include "platform/TextCompare.h"
#include <QChar>
#include <algorithm>

namespace orv {
namespace {

char32_t fold(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    // No character from the CJK punctuation to the end of the unified
    // ideographs has a case: names in Chinese skip the table lookup.
    if (c >= 0x2CF3 && c <= 0xA63F)
        return c;
    return QChar::toCaseFolded(c);
}

// Reads the code point at p (p < end) and moves p past it; a malformed byte
// counts as itself.
char32_t utf8At(const unsigned char*& p, const unsigned char* end) {
    const unsigned char c = *p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || end - p < extra)
        return c;
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

char32_t utf16At(const QChar*& p, const QChar* end) {
    const QChar c = *p++;
    if (c.isHighSurrogate() && p < end && p->isLowSurrogate())
        return QChar::surrogateToUcs4(c, *p++);
    return c.unicode();
}

template <class It, class Next>
int compareBy(It a, It aEnd, It b, It bEnd, Next at) {
    while (a < aEnd && b < bEnd) {
        const char32_t x = fold(at(a, aEnd)), y = fold(at(b, bEnd));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a < aEnd ? 1 : b < bEnd ? -1 : 0;
}

} // namespace

int compareText(QStringView a, QStringView b) {
    return compareBy(a.data(), a.data() + a.size(), b.data(), b.data() + b.size(), utf16At);
}

QString textKey(QStringView text) {
    QString out;
    out.reserve(text.size());
    const QChar* p = text.data();
    const QChar* end = p + text.size();
    while (p < end) {
        const char32_t c = fold(utf16At(p, end));
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

int compareTextUtf8(const char* a, int aBytes, const char* b, int bBytes) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    // Equal bytes hold equal characters: folding starts at the character
    // holding the first difference (the index searches of every lookup
    // compare names that share most of their bytes).
    const int common = std::min(aBytes, bBytes);
    int same = 0;
    while (same < common && x[same] == y[same])
        ++same;
    if (same == aBytes && same == bBytes)
        return 0;
    const unsigned char* longer = same < aBytes ? x : y;
    while (same > 0 && (longer[same] & 0xC0) == 0x80)
        --same;
    return compareBy(x + same, x + aBytes, y + same, y + bBytes, utf8At);
}

} // namespace orv
