#include "platform/Characters.h"
#include <QChar>
#include <algorithm>
#include <QTextBoundaryFinder>

namespace orv {

namespace {
// The library's boundaries of `type` but those that fall inside a surrogate
// pair: Qt 6.4's finder puts one there after some letters (a Devanagari,
// Thai or Myanmar letter followed by a character beyond the basic plane), and
// a text cut there holds half a character.
QList<qsizetype> boundsOf(QTextBoundaryFinder::BoundaryType type, QStringView text) {
    QList<qsizetype> bounds{0};
    if (text.isEmpty())
        return bounds;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        if (at == text.size() || !(text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()))
            bounds << at;
    return bounds;
}
} // namespace

QList<qsizetype> characterBounds(QStringView text) { return boundsOf(QTextBoundaryFinder::Grapheme, text); }

QList<qsizetype> lineBreakBounds(QStringView text) { return boundsOf(QTextBoundaryFinder::Line, text); }

QList<QStringView> charactersOf(QStringView text) {
    const QList<qsizetype> bounds = characterBounds(text);
    QList<QStringView> characters;
    characters.reserve(bounds.size() - 1);
    for (qsizetype i = 1; i < bounds.size(); ++i)
        characters << text.mid(bounds[i - 1], bounds[i] - bounds[i - 1]);
    return characters;
}

qsizetype characterCount(QStringView text) { return characterBounds(text).size() - 1; }

QString firstCharacters(const QString& text, qsizetype n) {
    n = std::max<qsizetype>(0, n);
    // A character takes a few units at most but in contrived texts: the start
    // of a long text (a server's reply) is enough to find where the n-th ends.
    for (qsizetype look = std::min(text.size(), 4 * n + 8);; look = std::min(text.size(), 2 * look)) {
        const QList<qsizetype> bounds = characterBounds(QStringView(text).left(look));
        const bool whole = look == text.size();
        if (n + 1 < bounds.size() && (bounds[n] < look || whole))
            return text.left(bounds[n]);
        if (whole)
            return text;
    }
}

QString withoutLastCharacter(const QString& text) {
    const QList<qsizetype> bounds = characterBounds(text);
    return bounds.size() < 3 ? QString() : text.left(bounds[bounds.size() - 2]);
}

QStringView firstCharacter(QStringView text) {
    const QList<qsizetype> bounds = characterBounds(text);
    return bounds.size() < 2 ? QStringView() : text.left(bounds[1]);
}

QStringView lastCharacter(QStringView text) {
    const QList<qsizetype> bounds = characterBounds(text);
    return bounds.size() < 2 ? QStringView() : text.mid(bounds[bounds.size() - 2]);
}

bool standsApartFromChinese(QStringView character) {
    if (character.isEmpty())
        return false;
    // The character's base: the marks after it take its script.
    const char32_t base = character.toUcs4().value(0);
    if (!QChar::isLetter(base))
        return false;
    switch (QChar::script(base)) {
    case QChar::Script_Han:
    case QChar::Script_Common:
    case QChar::Script_Inherited:
        return false;
    default:
        return true;
    }
}

} // namespace orv
