#pragma once
#include <QObject>
#include <QRect>
#include <QSize>
#include <initializer_list>
#include <vector>

class QWidget;

namespace orv {

// Lets a window whose controls sit at fixed places follow its size. Each
// control named moves and grows by its share of the difference between the
// window's size and the size it was laid out at (1 = all of it). Below that
// size the growing controls shrink by the same shares, down to half their
// laid-out size, so a window laid out for a large screen still fits a small
// one with its grids whole (scrolling inside them). The window opens no larger
// than its screen's free area.
class WindowGrowth : public QObject {
public:
    struct Share {
        QWidget* widget;
        double moveX = 0, moveY = 0, growX = 0, growY = 0;
    };

    // Records the window's size and its controls' places as they stand now.
    WindowGrowth(QWidget* window, std::initializer_list<Share> shares);

    // Lays the controls out for the window's present size.
    void follow();

    // Shrinks `window` to its screen's free area, title bar and borders
    // included, and moves it there when it was larger; never below its
    // minimum size. For a shown window whose own layout follows its size.
    static void fitOnScreen(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        Share share;
        QRect design;
    };
    QWidget* m_window;
    QSize m_designSize;
    std::vector<Placed> m_placed;
    bool m_fitted = false;
};

} // namespace orv
