#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

namespace orv {

// "电脑继续排课" of both manual windows: the window steps aside and the
// scheduling window runs its remaining phases on what `rktmp` holds.
//
// The run starts queued, so no handler of a widget that the run may unload
// is on the stack; then `window` and its choice frame hide, the scheduling
// window shows only its progress, paints once and runs. `after` gets the
// window back when it is still loaded (the run may have unloaded it), else nullptr.
void StartHandOver(QWidget* window, QWidget* choiceFrame, std::function<void(QWidget* stillThere)> after);

// True from a hand-over's start until its run returned (and while the
// scheduling window runs by itself): no second one starts.
bool HandOverBusy();

} // namespace orv
