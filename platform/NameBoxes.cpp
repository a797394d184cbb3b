/*
 * Measures how wide combo boxes of names must be and fits a row of them between two edges.
 * LayOutNameBoxes takes each box's need through need and NameBoxWidth, widens its open list with
 * OpenListWhole, then narrows the widest boxes under a shared cap until the row fits, moving each
 * widget along. OrdinaryNames picks the names a control is sized for, and ShowNameStarts keeps an
 * editable box showing a name's start.
 */
#include "platform/NameBoxes.h"
#include "platform/Characters.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace orv {

namespace {
// The width a box needs to show its longest name. (A box adjusting itself to
// its contents would also resize itself later, over its neighbours.)
int need(const QComboBox* box) {
    // The current text counts too, since an editable box may hold a name that is not among its
    // items.
    QStringList names{box->currentText()};
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return NameBoxWidth(box, names);
}
} // namespace

int NameBoxWidth(const QComboBox* box, const QStringList& names) {
    const QFontMetrics metrics = box->fontMetrics();
    int widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    // Four pixels pad the widest name; the style then adds arrow and frame, and the result never
    // falls below the box's minimum width.
    const QSize text(widest + 4, metrics.height());
    return std::max(box->minimumWidth(), box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width());
}

void OpenListWhole(QComboBox* box) {
    QAbstractItemView* list = box->view();
    list->setTextElideMode(Qt::ElideNone);
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(box->itemText(i)));
    // Focus margins on both sides, the frame and some slack; the scroll bar's width is added below
    // so a list that scrolls still shows whole names.
    const int margins = 4 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2 * list->frameWidth() + 8;
    list->setMinimumWidth(widest + margins + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void ShowNameStarts(QComboBox* box) {
    const auto fromStart = [box] {
        if (box->lineEdit())
            box->lineEdit()->setCursorPosition(0);
    };
    // Runs on every change of choice, and once now for the name already shown.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, fromStart);
    fromStart();
}

QStringList OrdinaryNames(const QStringList& names) {
    QMap<qsizetype, int> lengths; // how many names have each length, in characters
    for (const QString& name : names)
        ++lengths[characterCount(name)];
    qsizetype commonest = 0;
    int most = 0;
    // Ties go to the shorter length, since the map walks lengths in ascending order and only a
    // strictly larger count replaces; counts {5:3, 6:3, 9:1} give 5, keeping names of 5 or 6
    // characters.
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    QStringList ordinary;
    for (const QString& name : names)
        if (characterCount(name) <= commonest + 1)
            ordinary << name;
    return ordinary;
}

void LayOutNameBoxes(const QList<QWidget*>& row, int left, int right, int gap) {
    QList<QComboBox*> boxes;
    QList<int> needs;
    int fixed = 0;
    for (QWidget* w : row) {
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            boxes << box;
            needs << need(box);
            OpenListWhole(box);
        } else {
            fixed += w->width();
        }
    }
    // Room left for the boxes once the other widgets and the gaps between all row members are
    // taken out.
    const int room = right - left - fixed - gap * int(row.size() - 1);
    // The widest boxes share what is left, none cut below the narrowest's need.
    int cap = needs.isEmpty() ? 0 : *std::max_element(needs.begin(), needs.end());
    const auto total = [&](int c) {
        int sum = 0;
        for (int n : needs)
            sum += std::min(n, c);
        return sum;
    };
    const int floor = needs.isEmpty() ? 0 : *std::min_element(needs.begin(), needs.end());
    // The cap drops a pixel at a time until the capped needs fit or it reaches the smallest need:
    // needs 80, 120 and 150 in room 300 stop at 110 (80+110+110).
    while (cap > floor && total(cap) > room)
        --cap;
    int x = left;
    for (QWidget* w : row) {
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            box->setGeometry(x, box->y(), std::min(needs[boxes.indexOf(box)], cap), box->height());
            // A name cut shows its start.
            if (box->lineEdit())
                box->lineEdit()->setCursorPosition(0);
        }
        else
            w->move(x, w->y());
        // Advancing by the width just set closes the row up after each narrowed box.
        x += w->width() + gap;
    }
}

} // namespace orv
