#pragma once
#include <QList>
#include <QString>
#include <QStringView>

namespace orv {

// A name is read, counted, joined and cut by the characters a reader sees,
// never by the UTF-16 units a QString stores: a character beyond the basic
// plane (U+20BB7 𠮷, common in names) takes two units, and a letter with its
// accents or vowel marks is one character of several code points. A text cut
// between such units shows a broken box where the reader's character was.

// Where the characters of `text` begin, as indexes into it, and its size last:
// {0, …, text.size()} (just {0} for an empty text).
QList<qsizetype> characterBounds(QStringView text);

// Where a line may break in `text` (the library's line breaking), as indexes
// into it, and its size last: {0, …, text.size()} ({0} for an empty text).
QList<qsizetype> lineBreakBounds(QStringView text);

// The characters of `text`, each a view into it.
QList<QStringView> charactersOf(QStringView text);

// The number of characters of `text`.
qsizetype characterCount(QStringView text);

// The first `n` characters of `text` (all of it when it has no more).
QString firstCharacters(const QString& text, qsizetype n);

// `text` less its last character (empty when it has one or none).
QString withoutLastCharacter(const QString& text);

// The first and the last character of `text`; empty for an empty text.
QStringView firstCharacter(QStringView text);
QStringView lastCharacter(QStringView text);

// Whether `character` (one character as above) is a letter of a script that
// stands apart where it meets Chinese: Latin, Arabic, Cyrillic, kana and any
// other but Chinese itself. Digits, brackets and punctuation, which every
// script shares, do not; nor does a Chinese character.
bool standsApartFromChinese(QStringView character);

} // namespace orv
