#pragma once
#include <QList>
#include <QStringList>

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

// The names a control of names is sized for: those of the commonest length
// among `names` or one character longer (a class number of one digit more).
// A longer name is the exception, shown wrapped or, in a closed box, from
// its start.
QStringList OrdinaryNames(const QStringList& names);

// The width `box` needs to show each of `names` whole, its arrow and frame
// included.
int NameBoxWidth(const QComboBox* box, const QStringList& names);

// The open list of `box` shows every name whole, however narrow the box.
void OpenListWhole(QComboBox* box);

// An editable `box` shows the start of a name too long for it, whichever
// name is chosen (a line shows the end of a text it is given).
void ShowNameStarts(QComboBox* box);

} // namespace orv
