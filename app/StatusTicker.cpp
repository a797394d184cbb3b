#include "app/StatusTicker.h"
#include "app/orvane.h"
#include "platform/Characters.h"
#include <QTimer>

namespace orv {

StatusTicker::StatusTicker(orvane& window) : QObject(&window), m_window(window), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &StatusTicker::tick);
    if (!m_window.webad.trimmed().isEmpty())
        m_timer->start();
}

QString StatusTicker::failureText() { return QStringLiteral("网络连接失败!"); }

QString StatusTicker::step(QString& webad, int& counter) {
    if (webad.startsWith(QStringLiteral("面<")))
        webad = failureText();
    const QString text = webad + QString(98, QLatin1Char(' '));
    if (counter == 0)
        counter = text.length();
    --counter;
    // From the first whole character in the last `counter` units.
    for (const qsizetype at : characterBounds(text))
        if (at >= text.size() - counter)
            return text.mid(at);
    return {};
}

// Blanks running through the panel show nothing, yet cost a redraw every
// tick; with no text left the timer rests.
void StatusTicker::tick() {
    const QString shown = step(m_window.webad, m_counter);
    m_window.setPanelText(3, shown);
    if (m_window.webad.trimmed().isEmpty() && shown.trimmed().isEmpty())
        m_timer->stop();
}

} // namespace orv
