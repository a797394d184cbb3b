#pragma once
#include "platform/Twips.h"
#include <QScreen>
#include <QSizePolicy>
#include <QWidget>
#include <initializer_list>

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

// Controls shown only now and then (a progress bar, the hint it stands in
// for) keep their room while hidden: nothing around them moves or changes
// size when they show.
inline void keepRoomWhenHidden(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

} // namespace orv
