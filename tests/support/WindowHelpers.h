#pragma once
#include <QPoint>
#include <QStringList>

class QAbstractItemView;
class QListWidget;

namespace orv::test {
// Runs the deferred deletions of windows closed so far, so a window closed
// in a test is gone before the next step.
void settleDeletes();
// Closes every registered window with a silent prompt (their closing
// questions are answered No) and settles the deletions.
void closeAllWindowsQuietly();
// Files the program hands to the desktop are noted in `opened` (local paths),
// as if a program had opened them; the test restores the handler.
void recordOpenedFiles(QStringList& opened);

// The centre of a cell of `view`, in its viewport's coordinates.
QPoint cellCentre(const QAbstractItemView* view, int row, int col);
// A double-click on a cell as the mouse sends it: press, release,
// double-click, release. The first release ends a click of its own; the
// last one belongs to the double-click.
void doubleClickCell(QAbstractItemView* view, int row, int col);
// Waits until a click on a swap grid that only explains a refusal has been
// explained (it waits out the double-click time first).
[[nodiscard]] bool settleClick(QAbstractItemView* grid);
// The texts of a list's entries, top to bottom.
QStringList listTexts(const QListWidget* list);
} // namespace orv::test
