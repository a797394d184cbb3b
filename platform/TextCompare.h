#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace orv {

// "The same name": texts compared as the database compares its text columns
// (the NOCASE collation registered on every connection): letter case is
// ignored by Unicode case folding, so 'Ａ' equals 'ａ' as 'A' equals 'a', and
// otherwise characters order by their code points.
int compareText(QStringView a, QStringView b);
inline bool sameText(QStringView a, QStringView b) { return a == b || compareText(a, b) == 0; }

// A key of a text for hashing and lookups: two texts have the same key
// exactly when sameText() holds for them.
QString textKey(QStringView text);

// Where the first of `texts` that is the same name as `text` (sameText())
// stands; -1 when none.
qsizetype indexOfText(const QStringList& texts, QStringView text);

// `text` LIKE `pattern` with the same meaning of "the same character": `%`
// stands for any run of characters, `_` for one, and `escape` (when given)
// makes the character after it stand for itself.
bool likeMatch(QStringView text, QStringView pattern, std::optional<char32_t> escape = std::nullopt);

// The same order on UTF-8 bytes, as the database hands them to the collation.
int compareTextUtf8(const char* a, int aBytes, const char* b, int bBytes);

} // namespace orv
