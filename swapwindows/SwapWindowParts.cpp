// What the windows that swap lessons on a week grid share.
#include "swapwindows/SwapWindowParts.h"
#include "platform/Place.h"
#include "platform/FittingText.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "reports/NameNavigator.h"
#include "timetable/SwapJudge.h"
#include "timetable/SwapLog.h"
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace orv {

namespace {
// Selects the whole box on a mouse-up in it.
class SelectAllOnRelease : public QObject {
public:
    explicit SelectAllOnRelease(QPlainTextEdit* box) : QObject(box), m_box(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease)
            m_box->selectAll();
        // Returning false lets the release go on to the box as usual; the filter only adds the
        // select-all after the mouse-up.
        return false;
    }

private:
    QPlainTextEdit* m_box;
};
} // namespace

// Every notice from these windows gets the same information icon and the same title.
void adjustNotice(const QString& text) { Prompt::message(text, PromptIcon::Information, QStringLiteral("orvane")); }

QFont swapHeadingFont() { return QFont(QStringLiteral("宋体"), 12, QFont::Bold); }

// The margin is 60 twips converted to pixels. It applies to the sides, the bottom and the spacing
// between lines; the top gets half of it.
void tighten(QLayout* lines) {
    const int margin = twipsToPixels(60);
    lines->setContentsMargins(margin, margin / 2, margin, margin);
    lines->setSpacing(margin);
}

QVBoxLayout* tightLines(QWidget* frame) {
    auto* lines = new QVBoxLayout(frame);
    tighten(lines);
    return lines;
}

HeadedGrid addHeadedGrid(QGroupBox* frame, const char* labelName, const char* gridName, const QFont& font, int width,
                         int gridTop, int gridHeight) {
    // The heading and the grid are placed in twips at the frame's 120-twip left edge. The heading
    // sits at 240 and is 300 tall; the grid starts at gridTop.
    auto* heading = new FittingLabel(frame);
    heading->setObjectName(QString::fromLatin1(labelName));
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    // It fits its text into whatever width it gets: a long school or class
    // name never widens the frame, nor a window whose layout holds it.
    heading->setSizePolicy(QSizePolicy::Ignored, heading->sizePolicy().verticalPolicy());
    place(heading, 120, 240, width, 300);
    auto* grid = new TimetableGrid(frame);
    grid->setObjectName(QString::fromLatin1(gridName));
    place(grid, 120, gridTop, width, gridHeight);
    return {heading, grid};
}

void connectSwapGrid(TimetableGrid* grid, QObject* context, SwapGridClicks clicks) {
    // The refused click waiting out the double-click time, and where it was.
    auto* waiting = new QTimer(grid);
    waiting->setObjectName(QStringLiteral("refusedClickWait"));
    waiting->setSingleShot(true);
    auto cell = std::make_shared<QPoint>();
    const auto leftRelease = clicks.leftRelease;
    if (leftRelease)
        QObject::connect(waiting, &QTimer::timeout, context, [leftRelease, cell] { leftRelease(cell->y(), cell->x()); });
    if (clicks.doubleClick)
        QObject::connect(grid, &TimetableGrid::cellDoubleClicked2, context,
                         [waiting, doubleClick = clicks.doubleClick](int r, int c) {
                             waiting->stop(); // the click was the double-click's first half
                             doubleClick(r, c);
                         });
    if (clicks.leftRelease || clicks.release)
        QObject::connect(grid, &TimetableGrid::cellReleased, context,
                         [leftRelease, release = clicks.release, refusedAt = clicks.refusedAt,
                          waitable = bool(clicks.doubleClick), waiting, cell](
                             int r, int c, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                             bool endsDoubleClick) {
                             // The mouse-up that ends a double-click is skipped, so the lesson
                             // just picked is never taken as a swap target.
                             if (leftRelease && button == Qt::LeftButton && !endsDoubleClick) {
                                 // If a new left click comes while an earlier refused click still
                                 // waits, the earlier one is reported first. Refusals therefore
                                 // come out in click order and none is lost.
                                 if (waiting->isActive()) { // an earlier refusal is said first
                                     waiting->stop();
                                     leftRelease(cell->y(), cell->x());
                                 }
                                 // A click waits only when a double-click handler exists to take
                                 // it, no keys are held, and refusedAt rejects the cell. For
                                 // example, a plain click refused at row 4, column 2 stores
                                 // QPoint(2, 4) and waits the system double-click interval. A CTRL
                                 // or ALT click, or one on an accepted cell, is reported at once.
                                 if (waitable && refusedAt && modifiers == Qt::NoModifier && refusedAt(r, c)) {
                                     *cell = QPoint(c, r);
                                     waiting->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
                                 } else {
                                     leftRelease(r, c);
                                 }
                             }
                             // `release` gets every mouse-up of any button, including those that
                             // end a double-click and those whose left click is still waiting.
                             if (release)
                                 release(r, c, modifiers);
                         });
}

QPlainTextEdit* addSwapLogBox(QGroupBox* frame, int width, int height) {
    // The box opens showing the log's no-entries text.
    auto* box = new QPlainTextEdit(SwapLog::kNoEntries, frame);
    box->setObjectName(QStringLiteral("Text1"));
    box->setToolTip(QStringLiteral("右击可以复制、剪切、删除！"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(box, 120, 240, width, height);
    // Mouse releases arrive at the viewport, not at the edit itself, so the filter is installed
    // there. The filter is parented to the box and is deleted with it.
    box->viewport()->installEventFilter(new SelectAllOnRelease(box));
    return box;
}

void connectClassWalk(QPushButton* first, QPushButton* previous, QPushButton* next, QPushButton* last,
                      NavigatorState& state, QObject* context, const std::function<void(int position)>& show) {
    // `walk` is called only inside this function, so capturing by reference is fine here. The
    // click lambdas copy `show` and the member pointer but keep `state` by reference, so `state`
    // must outlive the buttons' connections.
    const auto walk = [&](QPushButton* b, int (NameNavigator::*position)() const) {
        QObject::connect(b, &QPushButton::clicked, context, [&state, show, position] {
            // A fresh navigator is built from `state` on each click, so it reads the list and
            // position as they are at that moment.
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
    // Esc with any modifier held is left to the caller.
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier)
        return false;
    button->click();
    return true;
}


namespace {
// The entries that follow a key's own: the colours the rules give a pick's
// targets (with `ruleColours`) and the reserved period.
QList<KeyEntry> ruleAndReservedKeys(bool ruleColours) {
    QList<KeyEntry> keys;
    // The rule colours, when asked for, come first; the reserved entry is always last.
    if (ruleColours)
        keys = {{SwapColours::kRefusedPick, "选中的课调来违反约束。"}, {SwapColours::kRefusedHere, "这里的课调去违反约束。"}};
    keys.append({kKeyReserved, "锁定的空节（预留）。"});
    return keys;
}
} // namespace

QLabel* keySquare(QWidget* parent, long colour, int side) {
    auto* square = new QLabel(parent);
    square->setFixedSize(side, side);
    // The reserved entry is a drawing, as in the grid, not a colour. adjusted(0, 0, -1, -1) keeps
    // the right and bottom frame lines inside the pixmap.
    if (colour == kKeyReserved) {
        QPixmap drawing(side, side);
        drawing.fill(Qt::white);
        QPainter p(&drawing);
        TimetableGrid::drawReserved(p, drawing.rect(), square->font());
        p.setPen(Qt::gray);
        p.drawRect(drawing.rect().adjusted(0, 0, -1, -1));
        p.end();
        square->setPixmap(drawing);
        return square;
    }
    // kKeyLocked takes the palette's dark colour. Any other value is read in the red + 256·green +
    // 65536·blue form.
    const QColor c = colour == kKeyLocked ? parent->palette().color(QPalette::Dark) : colorFromRgbLong(colour);
    square->setStyleSheet(QStringLiteral("background:%1;border:1px solid gray").arg(c.name()));
    return square;
}

int addSwapLegend(QGroupBox* frame, int left, int top, bool ruleColours) {
    const int start = twipsToPixels(left);
    int x = start;
    int y = twipsToPixels(top);
    const int side = twipsToPixels(255), gap = twipsToPixels(45);
    // In that form, 255 is pure red, 65280 (255·256) is pure green and 0xFFFFFF is white.
    const QList<KeyEntry> entries = QList<KeyEntry>{{255, "同一个老师的课，可以对调。"}, {65280, "没有冲突，可以对调。"},
                                                    {0xFFFFFF, "存在冲突，不可以对调。"}, {kKeyLocked, "被锁定。"}}
                                    + ruleAndReservedKeys(ruleColours);
    for (const KeyEntry& e : entries) {
        auto* text = new QLabel(QString::fromUtf8(e.text), frame);
        const QSize size = text->sizeHint();
        // An entry that would pass the frame's edge starts a row of its own.
        if (x > start && x + side + gap + size.width() > frame->width() - start) {
            x = start;
            y += side + 2 * gap;
        }
        keySquare(frame, e.colour, side)->move(x, y);
        text->setGeometry(x + side + gap, y + (side - size.height()) / 2, size.width(), size.height());
        // The next entry starts four gaps past the right edge of this text.
        x = text->geometry().right() + 4 * gap;
    }
    // The value returned is the bottom of the last row's squares.
    return y + side;
}

} // namespace orv
