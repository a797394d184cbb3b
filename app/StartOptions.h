#pragma once
#include <QStringList>

namespace orv {
class orvane;

// The one start option: "--invigilation" shows the hidden menu 监考安排 for
// this run, the planner's only way in. Nothing else of the command line is read.
void applyStartOptions(orvane& window, const QStringList& arguments);
} // namespace orv
