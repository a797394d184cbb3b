#pragma once
#include <QFont>
#include <functional>
#include <optional>

class QLabel;

namespace orv {

// The largest of the sizes `from`, `from` - 0.5, ... down to `floor` (points)
// at which `fits` holds; nothing where it holds at none. Found by halving the
// run of sizes, so `fits` must hold at every size below one where it holds,
// as a text's room does (it needs no more room at a smaller size): a face is
// made for each size tried, and the halves try some six sizes where a walk
// down from the top tried up to sixty.
std::optional<double> LargestFittingHalfPoints(double from, double floor, const std::function<bool(double)>& fits);

// Sets `font` on `label`, smaller by half points where the label's line is
// taller than the label (a face with more room above and below its glyphs
// than the one drawn for), down to the first step at or below `floor`, the
// size it keeps where none fits.
void SetFontWithinHeight(QLabel* label, QFont font, double floor);

} // namespace orv
