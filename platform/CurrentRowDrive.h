#pragma once
#include <functional>

class QListWidget;

namespace orv {

// Who answers the mouse on a list that DriveByCurrentRow drives.
enum class ListMouse {
    Clicks, // a click chooses its row once, the row current already included
    Window, // the window handles presses itself; only other changes choose
};

// Lets the current row of a list drive what the window shows, however the
// row changes: an arrow or Page key, typing a name's first letters, the mouse
// (as `mouse` says; a row the mouse made current without a click, by
// dragging, is chosen when the button is let go). Changes made under a
// QSignalBlocker on the list run nothing.
void DriveByCurrentRow(QListWidget* list, const std::function<void(int row)>& choose,
                       ListMouse mouse = ListMouse::Clicks);

// Makes `row` current and selected and runs the list's `choose` once, also
// when the row was current already: the programmatic counterpart of a click.
void ChooseRow(QListWidget* list, int row);

// Takes a row out of the list without choosing the row that becomes
// current in its place.
void RemoveRowQuietly(QListWidget* list, int row);

} // namespace orv
