#pragma once

namespace orv {
class orvane;
// Builds the menu bar of the main window, the tooltip of its background
// picture and the status-bar ticker.
void buildMainMenu(orvane& window);
}
