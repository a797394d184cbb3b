/*
 * Names the fill-in font families and tells, ignoring letter case, whether a family is one of
 * them.
 */
#include "platform/NameFonts.h"

namespace orv {

const QStringList& NameFillInFamilies() {
    static const QStringList families = {QStringLiteral("BabelStone Han"), QStringLiteral("HanaMinA"),
                                         QStringLiteral("HanaMinB")};
    return families;
}

bool IsNameFillIn(const QString& family) { return NameFillInFamilies().contains(family, Qt::CaseInsensitive); }

} // namespace orv
