#pragma once

namespace orv {
class orvane;
// Builds the menu bar of the main window.
void buildMainMenu(orvane& window);
}
