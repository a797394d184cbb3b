#pragma once
#include <QString>
#include <QStringList>

namespace orv {

// The fonts the set-up installs only for the name characters the Chinese
// font lacks, in the order they are asked: BabelStone Han (𠮷, 𬌗 and the
// others of China's standard character list), then Hanazono, whose two
// faces hold CJK extension B whole. They fill in for the prints' Chinese
// font (the screen finds them among the system's fallbacks); none is a font
// text is set in.
const QStringList& NameFillInFamilies();

// Whether `family` is one of those fonts.
bool IsNameFillIn(const QString& family);

} // namespace orv
