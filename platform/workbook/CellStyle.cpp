/*
 * Maps a numbered border weight to the border line name that workbook files use.
 */
#include "platform/workbook/CellStyle.h"

namespace orv {

QString CellStyle::lineOfWeight(int weight) {
    switch (weight) {
    case 1: return QStringLiteral("hair");
    case 3: return QStringLiteral("medium");
    case 4: return QStringLiteral("thick");
    // Weight 2 lands here, as does any other number, such as 0 or 7.
    default: return QStringLiteral("thin");
    }
}

} // namespace orv
