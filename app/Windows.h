#pragma once
namespace orv {
// Registers every window of the main program with the window registry.
void registerWindows();
}
