#pragma once
#include "platform/Twips.h"
#include <QScreen>
#include <QWidget>

namespace orv {

// Puts a control at left, top, width × height given in twips of its parent.
inline void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Centres a window on its screen.
inline void centreOnScreen(QWidget* w) {
    if (QScreen* s = w->screen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

} // namespace orv
