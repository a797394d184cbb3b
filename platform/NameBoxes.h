#pragma once
#include <QList>

class QComboBox;
class QWidget;

namespace orv {

// Lays a row of words and name boxes out from `left`, each word at its own
// width and each box as wide as its longest name, so that names which differ
// only at their start ("地理教师063", "物理教师063") read apart. Where the row
// would pass `right`, the widest boxes give way first, down to the width of
// the narrowest box's need; every box's open list still shows whole names.
// `row` holds the words and boxes in order; `gap` separates them (pixels).
void LayOutNameBoxes(const QList<QWidget*>& row, int left, int right, int gap);

} // namespace orv
