/*
 * Keeps a window's hand-placed controls in step with the window's size. The constructor records
 * the laid-out window size and each control's rectangle, then sets a minimum window size from the
 * controls' shares. It also installs the object as the window's event filter. After that, every
 * resize calls follow, which places each control at its recorded rectangle plus its share of the
 * size difference. The first show calls fitOnScreen once; that method is static and also serves
 * other shown windows.
 */
#include "platform/WindowGrowth.h"
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// How far a window may shrink along one axis before a growing control would
// fall below half its laid-out size.
int shrinkRoom(double share, int designLength, int room) {
    // Example: a control 300 wide with growX 1 allows 300/2/1 = 150 pixels of shrinking, which
    // leaves the control 150 wide. A share of 0 sets no bound and returns room unchanged.
    return share > 0 ? std::min(room, int(designLength / 2 / share)) : room;
}

} // namespace

WindowGrowth::WindowGrowth(QWidget* window, std::initializer_list<Share> shares)
    : QObject(window), m_window(window), m_designSize(window->size()) {
    // The room starts at half the window's own size, so the window stops at half its laid-out size
    // even when no control grows.
    int roomX = m_designSize.width() / 2;
    int roomY = m_designSize.height() / 2;
    for (const Share& s : shares) {
        m_placed.push_back({s, s.widget->geometry()});
        roomX = shrinkRoom(s.growX, s.widget->width(), roomX);
        roomY = shrinkRoom(s.growY, s.widget->height(), roomY);
    }
    // The minimum is the laid-out size less the smallest room found over all the controls.
    window->setMinimumSize(m_designSize.width() - roomX, m_designSize.height() - roomY);
    window->installEventFilter(this);
}

void WindowGrowth::follow() {
    // The differences are negative below the laid-out size, so the controls move back and shrink
    // by the same shares.
    const double dx = m_window->width() - m_designSize.width();
    const double dy = m_window->height() - m_designSize.height();
    for (const Placed& p : m_placed) {
        const Share& s = p.share;
        // Each place is worked out from the recorded rectangle, never from the current one, so
        // rounding does not build up over many resizes. Example: growX 0.5 with dx 101 adds
        // lround(50.5) = 51.
        p.share.widget->setGeometry(p.design.x() + int(std::lround(s.moveX * dx)),
                                    p.design.y() + int(std::lround(s.moveY * dy)),
                                    p.design.width() + int(std::lround(s.growX * dx)),
                                    p.design.height() + int(std::lround(s.growY * dy)));
    }
}

void WindowGrowth::fitOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // The title bar and borders lie outside the window's own size.
    const QRect free = screen->availableGeometry();
    const int frameX = window->frameGeometry().width() - window->width();
    // Vertically, at least 30 pixels are kept for the frame even when the frame geometry reports
    // less.
    const int frameY = std::max(window->frameGeometry().height() - window->height(), 30);
    const QSize fitting(std::min(window->width(), free.width() - frameX),
                        std::min(window->height(), free.height() - frameY));
    // The window is resized and moved to the free area's top-left corner only when it had to
    // shrink. expandedTo keeps the minimum size, even if that still overflows the screen.
    if (fitting != window->size()) {
        window->resize(fitting.expandedTo(window->minimumSize()));
        window->move(free.topLeft());
    }
}

bool WindowGrowth::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            follow();
        else if (event->type() == QEvent::Show && !m_fitted) {
            // The flag is set first, so later shows after a hide keep whatever size the window has
            // then.
            m_fitted = true;
            fitOnScreen(m_window);
        }
    }
    // Events are passed on and never consumed here.
    return QObject::eventFilter(watched, event);
}

} // namespace orv
