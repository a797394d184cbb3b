#pragma once
#include <QString>

namespace orv {

// The line a placement run of the manual scheduling windows ends with: what it
// placed and what it could not, counted in classes ("个班") or lessons
// ("节课"). It congratulates only when something was placed.
enum class PlacementUnit { Classes, Lessons };
QString PlacementTally(int placed, int failed, PlacementUnit unit);

} // namespace orv
