#pragma once
#include <QString>

namespace orv {

// The line a placement run of the manual scheduling windows ends with: what it
// placed and what it could not, in `unit` ("个班", "节课"). It congratulates
// only when something was placed.
QString PlacementTally(int placed, int failed, const QString& unit);

} // namespace orv
