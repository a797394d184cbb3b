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

signals:
    // After each button or double-click, for windows that add their own steps.
    void added();          // ">" appended an entry
    void addedAll();       // ">>>"
    void removeTried();    // "<", whether or not an entry was selected
    void removedAll();     // "<<<"

private:
    QListWidget* m_source;
    QListWidget* m_target;
    QString m_sourceRequest;
    QString m_targetRequest;
};

} // namespace orv
