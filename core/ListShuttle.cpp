/*
 * Moves entries from a source list to a target list and back on button clicks or double-clicks,
 * and filters the mouse events of both lists' viewports. The filter records the time of each press
 * per list. When a double-click arrives whose first press was not on the same list within the
 * double-click interval, it swallows the event so that itemDoubleClicked never fires. add refuses
 * an entry whose text already stands in the target, and remove leaves nothing selected. Each
 * action emits its own signal for windows that add steps.
 */
#include "core/ListShuttle.h"
#include "platform/CurrentRowDrive.h"
#include "platform/Prompt.h"
#include <QAbstractButton>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyleHints>

namespace orv {

namespace {
const QString kTitle = QStringLiteral("友情提示");

// The selected entry's row, or -1 when nothing is selected.
int selectedRow(const QListWidget& list) {
    const QListWidgetItem* item = list.currentItem();
    // An item that is current but not selected counts as no selection. This is how the cleared
    // selection after remove makes the next "<" ask again.
    return item && item->isSelected() ? list.row(item) : -1;
}
} // namespace

ListShuttle::ListShuttle(QListWidget* source, QListWidget* target, QString sourceRequest, QString targetRequest,
                         QObject* parent)
    : QObject(parent), m_source(source), m_target(target), m_sourceViewport(source->viewport()),
      m_targetViewport(target->viewport()), m_sourceRequest(std::move(sourceRequest)),
      m_targetRequest(std::move(targetRequest)) {
    connect(m_source, &QListWidget::itemDoubleClicked, this, [this] { add(); });
    connect(m_target, &QListWidget::itemDoubleClicked, this, [this] { remove(); });
    // The filter sits on the viewports because a scroll area receives its mouse events there.
    m_sourceViewport->installEventFilter(this);
    m_targetViewport->installEventFilter(this);
}

bool ListShuttle::eventFilter(QObject* watched, QEvent* event) {
    const bool source = watched == m_sourceViewport;
    if (!source && watched != m_targetViewport)
        return false;
    Presses& presses = source ? m_sourcePresses : m_targetPresses;
    if (event->type() == QEvent::MouseButtonPress) {
        const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
        // A press with the same timestamp as the last one is not recorded twice, so `before` stays
        // the genuinely earlier press.
        if (at != presses.last) {
            presses.before = presses.last;
            presses.last = at;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The double-click's own second press comes with its time; the first must be here too.
        const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
        // For example, with presses at 1000 and 1200, a double-click at 1200 and an interval of
        // 400, the first press is 1000 and the gap is 200, so the event passes. If the list saw
        // only the second press, the first is 0 or too old, and the event is swallowed.
        const quint64 first = presses.last == at ? presses.before : presses.last;
        const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (first == 0 || at - first > interval)
            return true; // a lone click on the list: its press and release stand
    }
    return false;
}

void ListShuttle::connectButtons(QAbstractButton* add, QAbstractButton* addAll, QAbstractButton* remove,
                                 QAbstractButton* removeAll) {
    if (add)
        connect(add, &QAbstractButton::clicked, this, [this] { this->add(); });
    if (addAll)
        connect(addAll, &QAbstractButton::clicked, this, [this] { this->addAll(); });
    if (remove)
        connect(remove, &QAbstractButton::clicked, this, [this] { this->remove(); });
    if (removeAll)
        connect(removeAll, &QAbstractButton::clicked, this, [this] { this->removeAll(); });
}

QString ListShuttle::alreadyAddedText(const QString& entry) { return entry + QStringLiteral("已添加！"); }

bool ListShuttle::add() {
    const int row = selectedRow(*m_source);
    if (row < 0) {
        Prompt::message(m_sourceRequest, PromptIcon::Information, kTitle);
        return false;
    }
    const QString text = m_source->item(row)->text();
    for (int i = 0; i < m_target->count(); ++i) {
        // The comparison is exact and case-sensitive.
        if (m_target->item(i)->text() == text) {
            Prompt::message(alreadyAddedText(text), PromptIcon::Information, kTitle);
            return false;
        }
    }
    m_target->addItem(text);
    emit added();
    return true;
}

void ListShuttle::addAll() {
    // The target is cleared first, so entries already there are not doubled.
    m_target->clear();
    for (int i = 0; i < m_source->count(); ++i)
        m_target->addItem(m_source->item(i)->text());
    emit addedAll();
}

bool ListShuttle::remove() {
    const int row = selectedRow(*m_target);
    if (row < 0) {
        Prompt::message(m_targetRequest, PromptIcon::Information, kTitle);
        // removeTried is emitted even when nothing was selected.
        emit removeTried();
        return false;
    }
    RemoveRowQuietly(m_target, row);
    // As after removing an entry from a list box, nothing stays selected, so
    // a second "<" asks again instead of taking the neighbour.
    m_target->setCurrentRow(-1);
    m_target->clearSelection();
    emit removeTried();
    return true;
}

void ListShuttle::removeAll() {
    m_target->clear();
    emit removedAll();
}

} // namespace orv
