#include "netclient/LessonColumns.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>
#include <vector>

namespace orv {

namespace {
// The tree asks an entry's height with no width to wrap at: this one gives
// it its column's.
class WrappedEntries : public QStyledItemDelegate {
public:
    explicit WrappedEntries(QTreeWidget& list) : QStyledItemDelegate(&list), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        opt.rect.setSize({m_list.header()->sectionSize(index.column()), std::max(1, option.rect.height())});
        return QStyledItemDelegate::sizeHint(opt, index);
    }

private:
    QTreeWidget& m_list;
};
} // namespace

void SetUpLessonList(QTreeWidget& list) {
    list.setWordWrap(true);
    list.setItemDelegate(new WrappedEntries(list));
}

void FitLessonColumns(QTreeWidget& list) {
    QHeaderView* head = list.header();
    const int columns = list.columnCount();
    if (columns == 0)
        return;
    // A part pixel rounds up, or the text would wrap or end in "…".
    const int itemMargins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1) + 1;
    const int headMargins = 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head) + itemMargins;
    std::vector<int> heads(columns), needs(columns);
    for (int c = 0; c < columns; ++c) {
        heads[c] = head->fontMetrics().horizontalAdvance(list.headerItem()->text(c)) + headMargins;
        needs[c] = heads[c];
        for (int r = 0; r < list.topLevelItemCount(); ++r)
            needs[c] = std::max(needs[c], list.fontMetrics().horizontalAdvance(list.topLevelItem(r)->text(c)) + itemMargins);
    }
    const int room = list.viewport()->width();
    const int need = std::accumulate(needs.begin(), needs.end(), 0);
    const int heading = std::accumulate(heads.begin(), heads.end(), 0);
    head->setStretchLastSection(true);
    head->setMinimumSectionSize(1);
    for (int c = 0; c < columns; ++c) {
        int width = needs[c];
        if (need > room && need > heading) // the room beyond the heads, by what each needs more
            width = heads[c] + int(std::max(0, room - heading) * qint64(needs[c] - heads[c]) / (need - heading));
        head->resizeSection(c, width);
    }
    // The rows take the height of their names as wrapped at the new widths.
    list.doItemsLayout();
}

} // namespace orv
