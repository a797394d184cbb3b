#include "manual/PlacementTally.h"

namespace orv {

QString PlacementTally(int placed, int failed, const QString& unit) {
    const QString tally = QStringLiteral("成功%1%3，失败%2%3。").arg(placed).arg(failed).arg(unit);
    return (placed > 0 ? QStringLiteral("●恭喜你！") : QStringLiteral("●")) + tally;
}

} // namespace orv
