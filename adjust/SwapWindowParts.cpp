// What the windows that swap lessons on a week grid share.
#include "adjust/SwapWindowParts.h"
#include "adjust/Place.h"
#include "platform/TimetableGrid.h"
#include "reports/NameNavigator.h"
#include "timetable/SwapLog.h"
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orv {

namespace {
// Selects the whole box on a mouse-up in it.
class SelectAllOnRelease : public QObject {
public:
    explicit SelectAllOnRelease(QPlainTextEdit* box) : QObject(box), m_box(box) {}
    // Returning false lets the release carry on to the box as usual, so the selection is added on
    // top of its normal handling.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease)
            m_box->selectAll();
        return false;
    }

private:
    QPlainTextEdit* m_box;
};
} // namespace

QFont swapHeadingFont() { return QFont(QStringLiteral("宋体"), 12, QFont::Bold); }

HeadedGrid addHeadedGrid(QGroupBox* frame, const char* labelName, const char* gridName, const QFont& font, int width,
                         int gridTop, int gridHeight) {
    auto* heading = new QLabel(frame);
    heading->setObjectName(QString::fromLatin1(labelName));
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    // The heading and the grid share the same left edge and width. The grid's top and height come
    // from the caller, so it can sit below the heading.
    place(heading, 120, 240, width, 300);
    auto* grid = new TimetableGrid(frame);
    grid->setObjectName(QString::fromLatin1(gridName));
    place(grid, 120, gridTop, width, gridHeight);
    return {heading, grid};
}

// Each handler is optional and is connected only when set. One `cellReleased` connection serves
// both release handlers: `leftRelease` fires only for the left button, and `release` fires for any
// button with its modifiers, after `leftRelease`.
void connectSwapGrid(TimetableGrid* grid, QObject* context, SwapGridClicks clicks) {
    if (clicks.doubleClick)
        QObject::connect(grid, &TimetableGrid::cellDoubleClicked2, context, clicks.doubleClick);
    if (clicks.leftRelease || clicks.release)
        QObject::connect(grid, &TimetableGrid::cellReleased, context,
                         [leftRelease = clicks.leftRelease, release = clicks.release](
                             int r, int c, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
                             if (leftRelease && button == Qt::LeftButton)
                                 leftRelease(r, c);
                             if (release)
                                 release(r, c, modifiers);
                         });
}

QPlainTextEdit* addSwapLogBox(QGroupBox* frame, int width, int height) {
    // The box opens with `SwapLog::kNoEntries`. The filter sits on the viewport because that is
    // where the box's mouse events arrive, and it is parented to the box, so it goes when the box
    // goes.
    auto* box = new QPlainTextEdit(SwapLog::kNoEntries, frame);
    box->setObjectName(QStringLiteral("Text1"));
    box->setToolTip(QStringLiteral("右击可以复制、剪切、删除！"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(box, 120, 240, width, height);
    box->viewport()->installEventFilter(new SelectAllOnRelease(box));
    return box;
}

void connectClassWalk(QPushButton* first, QPushButton* previous, QPushButton* next, QPushButton* last,
                      NavigatorState& state, QObject* context, const std::function<void(int position)>& show) {
    const auto walk = [&](QPushButton* b, int (NameNavigator::*position)() const) {
        // `state` is captured by reference, so it must outlive the buttons. Each click builds a
        // new navigator, so the position is computed from the state as it stands at that click.
        QObject::connect(b, &QPushButton::clicked, context, [&state, show, position] {
            const NameNavigator nav(NameKind::Class, state);
            show((nav.*position)());
        });
    };
    walk(first, &NameNavigator::firstPosition);
    walk(previous, &NameNavigator::previousPosition);
    walk(next, &NameNavigator::nextPosition);
    walk(last, &NameNavigator::lastPosition);
}

bool clickOnEscape(QKeyEvent* e, QPushButton* button) {
    // Only a bare Esc counts. True tells the caller the key was handled, so it skips the default
    // handling.
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier)
        return false;
    button->click();
    return true;
}

} // namespace orv
