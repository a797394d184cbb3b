#pragma once
// What the windows that swap lessons on a week grid share: the heading over
// the grid, the mouse wiring of the grid, the swap log box and the walk over
// the class list. The adjustment windows and the management's week window
// use them: a folder of its own that both build on.
#include <QFont>
#include <QList>
#include <QString>
#include <functional>

class QGroupBox;
class QKeyEvent;
class QLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace orv {

class TimetableGrid;
struct NavigatorState;

// The hint while no lesson is picked.
inline const QString kNothingPickedHint = QStringLiteral("暂时还没有选择，双击可以选中要调的课，并能看到相关提示……");

// A plain notice of these windows, titled as the program.
void adjustNotice(const QString& text);

// The heading's font where a window sets none of its own.
QFont swapHeadingFont();

// Lines of controls in a frame (or the window) with narrow margins: the
// height goes to the grids.
void tighten(QLayout* lines);
QVBoxLayout* tightLines(QWidget* frame);

// A centred heading (`labelName`, 300 twips tall) over a week grid
// (`gridName`, from `gridTop`, `gridHeight` tall) in `frame`, both `width`
// twips wide at the frame's 120-twip margin.
struct HeadedGrid {
    QLabel* heading;
    TimetableGrid* grid;
};
HeadedGrid addHeadedGrid(QGroupBox* frame, const char* labelName, const char* gridName, const QFont& font, int width,
                         int gridTop, int gridHeight);

// The mouse on a swap grid: a double-click picks the lesson, a left click
// swaps it into the target cell, and every mouse-up goes to `release` with
// the keys held (CTRL locks, ALT opens a teacher's table). The mouse-up that
// ends a double-click is no click: the pick it made stays as it was drawn.
// Any of them may be left empty.
// A left click that would only explain a refusal (`refusedAt` says so) waits
// the double-click time first: when it is the first half of a double-click,
// the double-click picks the lesson there and nothing is explained; a modal
// box shown at once would swallow the second click.
struct SwapGridClicks {
    std::function<void(int row, int col)> doubleClick;
    std::function<void(int row, int col)> leftRelease; // a left click's mouse-up
    std::function<void(int row, int col, Qt::KeyboardModifiers)> release;
    std::function<bool(int row, int col)> refusedAt;
};
void connectSwapGrid(TimetableGrid* grid, QObject* context, SwapGridClicks clicks);
// The same for a window with the usual gridDoubleClick(), gridClick() and
// GridModifierClick(modifiers).
template <class Window> void connectSwapGrid(TimetableGrid* grid, Window* w) {
    connectSwapGrid(grid, w,
                    {[w](int, int) { w->gridDoubleClick(); }, [w](int, int) { w->gridClick(); },
                     [w](int, int, Qt::KeyboardModifiers m) { w->GridModifierClick(m); },
                     [w](int r, int c) { return w->engine().targetRefusal(r, c).has_value(); }});
}

// One entry of a swap grid's key: the square's colour as red + 256·green +
// 65536·blue, or kKeyLocked (the locked grey) or kKeyReserved (the drawing of
// a reserved period), and what it means.
struct KeyEntry {
    long colour;
    const char* text;
};
inline constexpr long kKeyLocked = -1;
inline constexpr long kKeyReserved = -2;
// The square of an entry, `side` pixels wide and tall.
QLabel* keySquare(QWidget* parent, long colour, int side);

// The colour key of a swap grid in `frame`, from (`left`, `top`) twips: red,
// green, white and the locked grey, the colours the rules give a pick's
// targets (with `ruleColours`) and the reserved period, each square followed
// by its text. Each entry starts after the text before
// it, however wide the font draws it, so no text runs under the next square;
// an entry that would pass the frame's right edge starts a new row. Returns
// the key's foot, in pixels.
int addSwapLegend(QGroupBox* frame, int left, int top, bool ruleColours);

// The swap log box Text1 in `frame` (`width` x `height` twips at the
// frame's margin) with its scroll bar always on; a click selects it all
// so that it can be copied.
QPlainTextEdit* addSwapLogBox(QGroupBox* frame, int width, int height);

// 第一, 向上, 向下 and 最后 walk the class list kept in `state`; each hands
// the position it names to `show`.
void connectClassWalk(QPushButton* first, QPushButton* previous, QPushButton* next, QPushButton* last,
                      NavigatorState& state, QObject* context, const std::function<void(int position)>& show);

// Esc alone clicks `button` (the window's cancel button); true when it did.
bool clickOnEscape(QKeyEvent* e, QPushButton* button);

} // namespace orv
