#pragma once
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <utility>

namespace orv::bench {

// The platform a benchmark of windows draws on: the X display when there is
// one (the clerk's case), else offscreen on a screen of 1366 × 768 at 96 dpi,
// the smallest the program serves. Made before the application and kept while
// it runs (it owns the screen file); a platform given in QT_QPA_PLATFORM stays.
class WindowPlatform {
public:
    WindowPlatform() {
        QFile screen(m_dir.filePath(QStringLiteral("screen.json")));
        m_ready = screen.open(QIODevice::WriteOnly)
                  && screen.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1366, "height": 768,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") > 0;
        screen.close();
        if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            return;
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        else
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toUtf8());
    }
    bool ready() const { return m_ready; }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

// Waits until the program is idle, the way a clerk sees a step end: nothing
// posted, nothing from the display, the windows painted (the display has
// answered a round trip after the last paint), and no timer started since
// `begin()` that fires within a quarter second (a layout deferred to the
// event loop, a build started from it). Timers that were running before, such
// as the main window's ticker, and slow ones, such as a caret's blink, are not
// work of the step.
class Idle {
public:
    // Notes the timers running now.
    void begin() { m_before = timers(); }
    void settle() {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        for (;;) {
            QGuiApplication::sync();
            QCoreApplication::sendPostedEvents();
            if (dispatcher->processEvents(QEventLoop::AllEvents))
                continue;
            if (!stepTimerRunning())
                return;
            dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

private:
    using Timer = std::pair<const QObject*, int>;
    static constexpr int kStepTimerMs = 250;

    static void collect(const QObject* o, QSet<Timer>& out) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            for (const QAbstractEventDispatcher::TimerInfo& t : dispatcher->registeredTimers(const_cast<QObject*>(o)))
                if (t.interval < kStepTimerMs)
                    out.insert({o, t.timerId});
        for (const QObject* child : o->children())
            collect(child, out);
    }
    static QSet<Timer> timers() {
        QSet<Timer> out;
        collect(QCoreApplication::instance(), out);
        for (const QWidget* w : QApplication::topLevelWidgets())
            collect(w, out);
        return out;
    }
    bool stepTimerRunning() const {
        const QSet<Timer> now = timers();
        for (const Timer& t : now)
            if (!m_before.contains(t))
                return true;
        return false;
    }
    QSet<Timer> m_before;
};

} // namespace orv::bench
