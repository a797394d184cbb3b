#pragma once

class QProgressBar;

namespace orv {

// The main window's progress bar (`kcbar`, bottom left, hidden when idle):
// long builds of other windows show their progress on it. The main window
// hands it over when it is made; without a main window it is nullptr.
namespace MainProgressBar {
QProgressBar* bar();
void setBar(QProgressBar* bar);
// Shorthands that do nothing without a bar.
void show(int minimum, int maximum);
void setValue(int value);
void hide();
} // namespace MainProgressBar

} // namespace orv
