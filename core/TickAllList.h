#pragma once
#include <QStringList>

class QListWidget;

namespace orv {

// A tick-all list: a check-box list whose entry 0 is a caption ("全选",
// "全部选择") and whose entries 1 to n-1 are the items.

// Fills the list with the caption and the items, none ticked.
void FillTickAllList(QListWidget& list, const QString& caption, const QStringList& items);
// The rule for a click on entry `row`: entry 0 ticks or unticks every item as
// it is now ticked itself; any other entry changes only itself.
void TickAllByFirstEntry(QListWidget& list, int row);
// Applies TickAllByFirstEntry whenever the user changes a tick.
void AttachTickAll(QListWidget& list);
// The ticked items (entries 1 to n-1) in list order; entry 0 never counts.
QStringList TickedEntries(const QListWidget& list);

} // namespace orv
