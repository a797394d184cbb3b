#pragma once
#include "core/DayNames.h"
#include <QString>

namespace orv {

// Why a swap into a free class cell the clerk locked is refused: the cell is
// a reserved period without a lesson. One text for the main program's
// windows, the network server and its client, which includes this header alone.
inline QString ReservedPeriodText(const QString& cls, int d, int p) {
    return cls + SlotName(d, p) + QStringLiteral("没有课，已被锁定，不能对调。");
}

} // namespace orv
