/*
 * Builds check-box lists whose row 0 toggles all the others. FillTickAllList writes every row
 * unticked, AttachTickAll runs TickAllByFirstEntry on each itemChanged, and TickedEntries reads
 * rows 1 to n-1.
 */
#include "core/TickAllList.h"
#include <QListWidget>
#include <QSignalBlocker>

namespace orv {

namespace {
QListWidgetItem* checkableItem(const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}
} // namespace

void FillTickAllList(QListWidget& list, const QString& caption, const QStringList& items) {
    // Blocking signals keeps clear() and the new rows from emitting itemChanged to an attached
    // handler.
    const QSignalBlocker block(list);
    list.clear();
    list.addItem(checkableItem(caption));
    for (const QString& s : items)
        list.addItem(checkableItem(s));
}

void TickAllByFirstEntry(QListWidget& list, int row) {
    if (row != 0 || list.count() == 0)
        return;
    // The state is read after the change, so row 0 ticked copies Checked to rows 1 to n-1.
    const Qt::CheckState state = list.item(0)->checkState();
    // Ticking the items must not set the rule off again.
    const QSignalBlocker block(list);
    for (int i = 1; i < list.count(); ++i)
        list.item(i)->setCheckState(state);
}

void AttachTickAll(QListWidget& list) {
    QObject::connect(&list, &QListWidget::itemChanged, &list,
                     [&list](QListWidgetItem* item) { TickAllByFirstEntry(list, list.row(item)); });
}

QStringList TickedEntries(const QListWidget& list) {
    QStringList out;
    for (int i = 1; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            out << list.item(i)->text();
    return out;
}

} // namespace orv
