#include "platform/CurrentRowDrive.h"
#include <QEvent>
#include <QListWidget>
#include <QTimer>

namespace orv {

namespace {

// A press makes its row current before it selects it: the row is chosen at
// the click, when the selection is complete, or else when the button is let go.
class CurrentRowDriver : public QObject {
public:
    CurrentRowDriver(QListWidget* list, std::function<void(int)> choose, ListMouse mouse)
        : QObject(list), m_list(list), m_choose(std::move(choose)), m_mouse(mouse) {
        setObjectName(QStringLiteral("orvCurrentRowDriver"));
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this); // its keys
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
            if (m_pressing)
                m_pending = m_mouse == ListMouse::Clicks;
            else if (row >= 0)
                m_choose(row);
        });
        if (mouse == ListMouse::Clicks)
            connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
                m_pending = false;
                this->choose(m_list->row(item));
            });
    }

    void choose(int row) {
        if (m_list->currentRow() != row) {
            m_list->setCurrentRow(row);
        } else {
            m_list->setCurrentRow(row); // selects it, without a change to report
            m_choose(row);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            m_pressing = true;
            m_pending = false;
        } else if (e->type() == QEvent::KeyPress) {
            m_pressing = false; // a press whose release went elsewhere is over
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_pressing = false;
            // After the view's own release, which may bring the click.
            if (m_pending)
                QTimer::singleShot(0, this, [this] {
                    if (!m_pending)
                        return;
                    m_pending = false;
                    if (m_list->currentRow() >= 0)
                        m_choose(m_list->currentRow());
                });
        }
        return false;
    }

private:
    QListWidget* m_list;
    std::function<void(int)> m_choose;
    ListMouse m_mouse;
    bool m_pressing = false, m_pending = false;
};

} // namespace

void DriveByCurrentRow(QListWidget* list, const std::function<void(int row)>& choose, ListMouse mouse) {
    new CurrentRowDriver(list, choose, mouse);
}

void ChooseRow(QListWidget* list, int row) {
    // The driver has no meta-object of its own; its name finds it.
    if (QObject* driver = list->findChild<QObject*>(QStringLiteral("orvCurrentRowDriver"), Qt::FindDirectChildrenOnly))
        static_cast<CurrentRowDriver*>(driver)->choose(row);
}

void RemoveRowQuietly(QListWidget* list, int row) {
    const QSignalBlocker quiet(list);
    delete list->takeItem(row);
}

} // namespace orv
