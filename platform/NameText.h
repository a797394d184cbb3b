#pragma once
#include <QString>

namespace orv {

// The blanks around a text removed: white space (ideographic and no-break
// spaces and tabs too), the zero-width characters U+200B to U+200D, U+2060
// and U+FEFF, and the other characters that draw nothing (the soft hyphen
// U+00AD, the direction marks and embeddings U+200E, U+200F, U+202A to U+202E
// and U+2066 to U+2069), which a pasted cell may hold and no one sees. Every
// name, count and number the clerk types or an import reads is trimmed so.
QString TrimBlanks(const QString& text);

// A name as the school keeps and compares it: TrimBlanks, the characters that
// draw nothing (U+200B, U+2060, U+FEFF, U+00AD and the direction marks)
// dropped wherever they stand, and every other space inside (no-break, thin,
// a tab) made the plain blank it looks like, so two names that look alike are
// one name ("Z\u200Bed" is "Zed", "张\u00A0三" is "张 三"). The ideographic
// space, as wide as a character, stays ("张\u3000三" pads a name).
// U+200C and U+200D, which join or part the letters of Persian and Indic
// names, are kept inside a name (its ends lose them).
QString TrimName(const QString& text);

} // namespace orv
