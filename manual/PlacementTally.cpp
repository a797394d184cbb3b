/*
 * Picks one of four fixed lines by whether anything was placed and by the unit, then puts the
 * placed count into %1 and the failed count into %2.
 */
#include "manual/PlacementTally.h"

namespace orv {

QString PlacementTally(int placed, int failed, PlacementUnit unit) {
    const bool classes = unit == PlacementUnit::Classes;
    const QString line = placed > 0 ? (classes ? QStringLiteral("●恭喜你！成功%1个班，失败%2个班。")
                                               : QStringLiteral("●恭喜你！成功%1节课，失败%2节课。"))
                                    : (classes ? QStringLiteral("●成功%1个班，失败%2个班。")
                                               : QStringLiteral("●成功%1节课，失败%2节课。"));
    return line.arg(placed).arg(failed);
}

} // namespace orv
