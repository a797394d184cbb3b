#pragma once
#include <QObject>
#include <QString>

class QTimer;

namespace orv {
class orvane;

// Runs the main window's announcement text `webad` leftwards through status
// panel 3, one character every 100 ms, starting again after 98 blanks.
// No announcement is fetched from anywhere, so the panel stays blank and the
// timer runs only while there is text to move.
class StatusTicker : public QObject {
    Q_OBJECT
public:
    explicit StatusTicker(orvane& window);

    // One step: the text panel 3 shows next. `counter` carries the position
    // from step to step (0 starts the text again).
    static QString step(QString& webad, int& counter);
    static QString failureText();

private:
    void tick();

    orvane& m_window;
    QTimer* m_timer;
    int m_counter = 0;
};

} // namespace orv
