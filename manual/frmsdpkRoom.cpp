// Manual scheduling by class: how the left of the window shares its room
// between the class's week, the teacher's week, the order table and the queues.
#include "manual/frmsdpk.h"
#include "platform/FittingText.h"
#include "platform/GridFill.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "timetable/CellPainting.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <optional>
#include <utility>

namespace orv {

namespace {
// The width a week's group box adds to its grid's columns: the box's own
// margins, its layout's and the grid's frame.
int boxSides(const QGroupBox& box, const TimetableGrid& grid) {
    const QMargins inside = box.layout()->contentsMargins();
    return box.width() - box.contentsRect().width() + inside.left() + inside.right() + 2 * grid.frameWidth();
}

// Puts `w` into `row` right after the row's week, out of the other row.
void standBeside(QWidget* w, QBoxLayout* row, QBoxLayout* other, int at) {
    if (row->indexOf(w) == at)
        return;
    other->removeWidget(w);
    row->removeWidget(w);
    row->insertWidget(at, w);
}
} // namespace

void frmsdpk::giveWeeksTheirRoom() {
    if (m_roomHeld) { // the assisted run lays the weeks out once, at its end
        m_roomAsked = true;
        return;
    }
    int row = m_classRow->geometry().width();
    if (row <= 0 && isVisible()) { // frames moved a moment ago: laid out again first
        layout()->activate();
        row = m_classRow->geometry().width();
    }
    if (row <= 0 || Mg->cols() <= Mg->fixedCols())
        return; // not laid out yet, or no week: the first resize or class does it
    // The class's week is where lessons are placed: every day stays in view,
    // any lesson picked at its larger size, and it is made tall enough for
    // its periods (fitClassWeekRows). The teacher's week shows every day
    // where the room allows; it may scroll down, so it keeps room for a
    // scroll bar. The order table stands by preference beside the week it
    // orders, the queues beside the teacher's week; where that costs either
    // week a day, the two change places, and where that does not help either
    // both stand beside the teacher's week, whose days then scroll. Before
    // any of that, the weeks give up the room they can spare in turn: the
    // wide column of the class's period numbers, the queues' one-line
    // entries, the teacher's period numbers, the class's larger size.
    const int gap = m_classRow->spacing();
    const int order = Frame13->sizeHint().width();
    const int queueSides = m_queues->sizeHint().width() - List5->width();
    const int queuesWhole = queueSides + std::max(LongestEntryWidth(*List5), LongestEntryWidth(*List6));
    const int queuesWrapped = queueSides + std::max(LongestWordWidth(*List5), LongestWordWidth(*List6));
    const int classSides = boxSides(*Frame6, *Mg);
    const int wideHeading = twipsToPixels(kClassHeadingTwips);
    const int narrowHeading = NarrowHeadingWidth(*Mg);
    const bool teacherShown = Mg1->cols() > Mg1->fixedCols();
    // The teacher's days at the widths its grid gives them, beside a scroll bar.
    const int teacherDays = teacherShown ? boxSides(*Frame8, *Mg1) - 2 * Mg1->frameWidth() + LeastGridWidth(*Mg1)
                                               - Mg1->columnWidth(0) + Mg1->verticalScrollBar()->sizeHint().width()
                                         : 0;
    const int teacherWide = twipsToPixels(kPreviewHeadingTwips);
    const int teacherNarrow = NarrowHeadingWidth(*Mg1);
    const double smallPoints = std::min(m_classPoints, kReadablePoints);
    struct Room {
        int heading, queues, teacherHeading;
        double points; // the class's week's size
    };
    const Room rooms[] = {{wideHeading, queuesWhole, teacherWide, m_classPoints},
                          {narrowHeading, queuesWhole, teacherWide, m_classPoints},
                          {narrowHeading, queuesWrapped, teacherWide, m_classPoints},
                          {narrowHeading, queuesWrapped, teacherNarrow, m_classPoints},
                          {narrowHeading, queuesWrapped, teacherNarrow, smallPoints}};
    // The class's days at either size, measured once.
    const int classDaysOwn = classSides + LeastSharingWidth(*Mg, kPickedLessonPoints, m_classPoints);
    const int classDaysSmall = classSides + LeastSharingWidth(*Mg, kPickedLessonPoints, smallPoints);
    enum Beside { OrderByClass, QueuesByClass, BothByTeacher };
    const auto classUse = [&](Beside b, const Room& r) {
        return (r.points == m_classPoints ? classDaysOwn : classDaysSmall) + r.heading
               + (b == OrderByClass ? gap + order : b == QueuesByClass ? gap + r.queues : 0);
    };
    const auto teacherUse = [&](Beside b, const Room& r) {
        return teacherDays + r.teacherHeading
               + (b == OrderByClass ? gap + r.queues : b == QueuesByClass ? gap + order : 2 * gap + order + r.queues);
    };
    const Beside besides[] = {OrderByClass, QueuesByClass, BothByTeacher};
    const auto choose = [&]() -> std::pair<Beside, Room> {
        // The first that shows every day of both weeks.
        for (const Room& r : rooms)
            for (Beside b : besides)
                if (classUse(b, r) <= row && (!teacherShown || teacherUse(b, r) <= row))
                    return {b, r};
        // Else the class's week whole, at its own size where it can be, the
        // teacher's with the most room left.
        for (const Room& r : {rooms[3], rooms[4]}) {
            std::optional<Beside> best;
            for (Beside b : besides)
                if (classUse(b, r) <= row && (!best || teacherUse(b, r) < teacherUse(*best, r)))
                    best = b;
            if (best)
                return {*best, r};
        }
        return {BothByTeacher, rooms[4]};
    };
    const auto [chosen, room] = choose();

    QFont classFont = Mg->font();
    if (classFont.pointSizeF() != room.points) {
        classFont.setPointSizeF(room.points);
        Mg->setFont(classFont);
    }
    if (room.heading == wideHeading)
        Mg->setColWidthTwips(0, kClassHeadingTwips);
    else
        NarrowHeadingColumn(*Mg);
    if (room.teacherHeading == teacherWide)
        Mg1->setColWidthTwips(0, kPreviewHeadingTwips);
    else
        NarrowHeadingColumn(*Mg1);
    for (QListWidget* queue : {List5, List6}) {
        queue->setWordWrap(room.queues == queuesWrapped && queuesWrapped < queuesWhole);
        queue->setFixedWidth(room.queues - queueSides);
    }
    switch (chosen) {
    case OrderByClass:
        standBeside(Frame13, m_classRow, m_previewRow, 1);
        standBeside(m_queues, m_previewRow, m_classRow, 1);
        break;
    case QueuesByClass:
        standBeside(m_queues, m_classRow, m_previewRow, 1);
        standBeside(Frame13, m_previewRow, m_classRow, 1);
        break;
    case BothByTeacher:
        standBeside(Frame13, m_previewRow, m_classRow, 1);
        standBeside(m_queues, m_previewRow, m_classRow, 2);
        break;
    }
    m_rowsFit->start();
}

void frmsdpk::fitClassWeekRows() {
    // The class's week as tall as its periods need, any lesson picked at its
    // larger size, where the teacher's row keeps the least it can stand at.
    const int need = LeastGrowingHeight(*Mg, kPickedLessonPoints) + Frame6->height() - Mg->height();
    const int column = m_classRow->geometry().height() + m_previewRow->geometry().height();
    const int room = column - m_previewRow->minimumSize().height();
    if (column > 0)
        Frame6->setMinimumHeight(std::max(0, std::min(need, room)));
}

} // namespace orv
