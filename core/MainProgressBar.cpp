/*
 * Keeps the main window's progress bar in a function-local QPointer, which becomes null when the
 * bar is destroyed, so show, setValue and hide do nothing before setBar or after the bar is gone.
 */
#include "core/MainProgressBar.h"
#include <QPointer>
#include <QProgressBar>

namespace orv::MainProgressBar {

namespace {
QPointer<QProgressBar>& held() {
    static QPointer<QProgressBar> b;
    return b;
}
} // namespace

QProgressBar* bar() { return held().data(); }
void setBar(QProgressBar* b) { held() = b; }

void show(int minimum, int maximum) {
    if (QProgressBar* b = bar()) {
        b->setRange(minimum, maximum);
        b->setValue(minimum);
        b->show();
    }
}

void setValue(int value) {
    if (QProgressBar* b = bar())
        b->setValue(value);
}

void hide() {
    if (QProgressBar* b = bar())
        b->hide();
}

} // namespace orv::MainProgressBar
