#pragma once
#include <QString>
#include <QStringView>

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

// The same order on UTF-8 bytes, as the database hands them to the collation.
int compareTextUtf8(const char* a, int aBytes, const char* b, int bBytes);

} // namespace orv
