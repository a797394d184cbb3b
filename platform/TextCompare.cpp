#include "platform/TextCompare.h"
#include <QChar>
#include <algorithm>
#include <cstdint>
#include <vector>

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

qsizetype indexOfText(const QStringList& texts, QStringView text) {
    const auto at = std::find_if(texts.cbegin(), texts.cend(), [&](const QString& t) { return sameText(t, text); });
    return at == texts.cend() ? -1 : at - texts.cbegin();
}

bool likeMatch(QStringView text, QStringView pattern, std::optional<char32_t> escape) {
    struct Token { enum Kind { Any, One, Char } kind; char32_t c; };
    std::vector<Token> pat;
    for (const QChar *p = pattern.data(), *end = p + pattern.size(); p < end;) {
        const char32_t c = utf16At(p, end);
        if (escape && c == *escape && p < end)
            pat.push_back({Token::Char, fold(utf16At(p, end))});
        else if (c == U'%')
            pat.push_back({Token::Any, 0});
        else if (c == U'_')
            pat.push_back({Token::One, 0});
        else
            pat.push_back({Token::Char, fold(c)});
    }
    std::vector<char32_t> txt;
    for (const QChar *p = text.data(), *end = p + text.size(); p < end;)
        txt.push_back(fold(utf16At(p, end)));
    // Greedy walk that returns to the last `%` on a mismatch: linear in
    // practice, never exponential.
    size_t t = 0, k = 0, starK = SIZE_MAX, starT = 0;
    while (t < txt.size()) {
        if (k < pat.size() && pat[k].kind == Token::Any) {
            starK = k++;
            starT = t;
        } else if (k < pat.size() && (pat[k].kind == Token::One || pat[k].c == txt[t])) {
            ++k;
            ++t;
        } else if (starK != SIZE_MAX) {
            k = starK + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (k < pat.size() && pat[k].kind == Token::Any)
        ++k;
    return k == pat.size();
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
