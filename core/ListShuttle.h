#pragma once
#include <QObject>
#include <QString>

class QAbstractButton;
class QListWidget;

namespace orv {

// The two-list chooser: entries of a source list are chosen into a target
// list with ">", ">>>", "<" and "<<<"; a double-click on the source acts as
// ">", on the target as "<". Each window gives the two requests shown when
// nothing is selected in the source or in the target.
//
// A double-click counts only when both of its clicks fell on the list. The
// system pairs clicks wherever they fall, so the click that chose a popup
// menu's item, followed at once by one on the list beneath it, would
// otherwise choose the entry under the mouse (when it was the last entry
// pressed there) without the clerk meaning to.
class ListShuttle : public QObject {
    Q_OBJECT
public:
    ListShuttle(QListWidget* source, QListWidget* target, QString sourceRequest, QString targetRequest,
                QObject* parent = nullptr);

    // Wires the four buttons (any may be null).
    void connectButtons(QAbstractButton* add, QAbstractButton* addAll, QAbstractButton* remove,
                        QAbstractButton* removeAll);

    // ">": appends the selected source entry unless an equal entry stands in
    // the target (then the entry followed by "已添加！"). Returns whether it appended.
    bool add();
    // ">>>": the target becomes the whole source, in its order.
    void addAll();
    // "<": removes the selected target entry. Returns whether it removed one.
    bool remove();
    // "<<<": empties the target.
    void removeAll();

    static QString alreadyAddedText(const QString& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // After each button or double-click, for windows that add their own steps.
    void added();          // ">" appended an entry
    void addedAll();       // ">>>"
    void removeTried();    // "<", whether or not an entry was selected
    void removedAll();     // "<<<"

private:
    QListWidget* m_source;
    QListWidget* m_target;
    // The lists' viewports, kept so that events of a list being destroyed
    // are told apart without calling into it.
    QObject* m_sourceViewport;
    QObject* m_targetViewport;
    QString m_sourceRequest;
    QString m_targetRequest;
    // Times of the last two presses on each list's viewport (0: none).
    struct Presses {
        quint64 last = 0, before = 0;
    };
    Presses m_sourcePresses, m_targetPresses;
};

} // namespace orv
