#pragma once
#include <QSize>

class QAbstractItemView;

namespace orv {
class TimetableGrid;

// The rows and columns after the grid's fixed headings share its whole view,
// however many there are and however large the grid grows: nothing to scroll.
// The headings keep the size they have.
void FillGridView(TimetableGrid& grid);

// How much wider and taller the grid must be for each of its sharing rows and
// columns to show its text whole (the largest one sets the share of all);
// zero along an axis where it already has the room.
QSize GridShortfall(const TimetableGrid& grid);

// How much wider a list must be for its longest entry to show whole beside a
// vertical scroll bar; 0 when it is wide enough.
int ListWidthShortfall(const QAbstractItemView& list);

} // namespace orv
