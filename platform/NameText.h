#pragma once
#include <QString>

namespace orv {

// The blanks around a text removed: white space (ideographic and no-break
// spaces and tabs too) and the zero-width characters U+200B to U+200D, U+2060
// and U+FEFF, which a pasted cell may hold and no one sees. Every name, count
// and number the clerk types or an import reads is trimmed so.
QString TrimBlanks(const QString& text);

// A name as the school keeps and compares it: TrimBlanks, and U+200B, U+2060
// and U+FEFF dropped wherever they stand, so two names that look alike are one
// name ("Z\u200Bed" is "Zed"). U+200C and U+200D, which join or part the
// letters of Persian and Indic names, are kept inside a name (its ends lose them).
QString TrimName(const QString& text);

} // namespace orv
