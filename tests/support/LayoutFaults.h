#pragma once
#include <QStringList>

class QWidget;

namespace orv::test {
// The faults of `w`'s layout as the clerk would see them: a wrapped text
// that a layout gives less height than its lines need (its lines then run
// into each other), or two shown controls of one parent that lie over each
// other.
QStringList layoutFaults(QWidget* w);
} // namespace orv::test
