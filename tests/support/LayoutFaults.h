#pragma once
#include <QStringList>

class QObject;
class QWidget;

namespace orv::test {
// A control's object name, or its class where it has none.
QString nameOf(const QObject* o);

// The faults of `w`'s layout as the clerk would see them: a wrapped text
// that a layout gives less height than its lines need (its lines then run
// into each other), or two shown controls of one parent that lie over each
// other.
QStringList layoutFaults(QWidget* w);

// The shown controls of `w` and of its frames that pass their parent's edge
// (a pixel's rounding aside), so the parent cuts them off.
QStringList clippedControls(QWidget* w);
} // namespace orv::test
