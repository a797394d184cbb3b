#pragma once
#include <QStringList>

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
} // namespace orv::test
