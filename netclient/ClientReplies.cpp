// The client window's receiver: what each reply changes and which request follows.
#include "netclient/BlockGrid.h"
#include "netclient/ClientTexts.h"
#include "netclient/Inform.h"
#include "netclient/LessonColumns.h"
#include "netclient/clnmain.h"
#include "netserver/protocol/Payloads.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>

namespace orv {

namespace W = net::Word;

void clnmain::receive(const net::JointReply& reply) {
    const QString& w = reply.word;
    const QString& payload = reply.payload;
    // Only the log-in's answer is awaited while logging in; nothing at all once the connection is over.
    if (m_stage == Stage::Idle || (m_stage == Stage::LoggingIn && w != W::Login && w != W::Refusal))
        return;
    if (w == W::Login) {
        if (m_stage == Stage::LoggingIn)
            onLogin(payload);
    } else if (w == W::SchoolShape)
        onShape(payload);
    else if (w == W::AllClasses) {
        fillList(List1, payload);
        layoutFrames(); // the lists make room for the widest name
    }
    else if (w == W::TeachersOfClass) {
        fillList(List2, payload);
        layoutFrames(); // the teachers' list takes the width of its longest word
        requestClassTimetable();
    } else if (w == W::ClassesOfTeacher) {
        fillList(List3, payload);
        requestTeacherTimetable();
    } else if (w == W::RemainingLessons)
        onRemaining(payload);
    else if (w == W::ClassTimetable) {
        // A fresh class timetable ends the colours of the last rating.
        ratings.clear();
        if (!fillGrid(*Mg, payload, true))
            SwapArmed = false; // the armed lesson is no longer drawn
        layoutFrames(); // the lists leave the class grid room for its longest words
    } else if (w == W::ClassGrid)
        fillGrid(*mgbj, payload, false);
    else if (w == W::TeacherTimetable) {
        fillGrid(*mgjs, payload, false);
        m_weekCells = net::parseTimetable(payload, PeriodCount, DayCount).value_or(QList<net::TimetableCell>());
        m_weekReplies = std::max(0, m_weekReplies - 1);
        if (m_weekReplies == 0 && m_pendingDelete && m_pendingDelete->teacher == WeekTeacher) {
            const LessonChoice choice = *m_pendingDelete;
            m_pendingDelete.reset();
            deleteLesson(choice);
        }
    }
    else if (w == W::TeacherGrid)
        fillGrid(*mgdz, payload, false);
    else if (w == W::SwapCandidates)
        onSwapCandidates(payload);
    else if (w == W::Place || w == W::Delete || w == W::Lock || w == W::Swap)
        onResult(w, payload);
    else if (w == W::Refusal) {
        // A log-in the server could not serve ends the attempt, and its text is
        // the one message: the close that follows the refusal says nothing more.
        if (m_stage == Stage::LoggingIn)
            attemptFailed(payload);
        else
            inform(payload);
    }
}

void clnmain::onMalformed() { inform(ClientText::TooFast); }

void clnmain::onShape(const QString& payload) {
    const std::optional<net::SchoolShapeWire> shape = net::parseShape(payload);
    if (!shape)
        return;
    PeriodCount = shape->periods;
    DayCount = shape->days;
    shapeGrids();
    requestAllClasses();
}

void clnmain::shapeGrids() {
    Mg->clearContents();
    ratings.clear();
    // The side grids are emptied: no week of theirs is drawn again after a change.
    WeekTeacher.clear();
    ArmedTeacher.clear();
    m_weekCells.clear();
    m_pendingDelete.reset();
    m_weekReplies = 0;
    SetupBlockGrid(*Mg, PeriodCount, DayCount, ClassGridMargins);
    for (TimetableGrid* g : {mgjs, mgdz, mgbj})
        SetupBlockGrid(*g, PeriodCount, DayCount, SideGridMargins);
}

bool clnmain::fillGrid(TimetableGrid& grid, const QString& payload, bool classGrid) {
    const std::optional<QList<net::TimetableCell>> cells = net::parseTimetable(payload, PeriodCount, DayCount);
    drawWeek(grid, cells, classGrid);
    return bool(cells);
}

void clnmain::drawWeek(TimetableGrid& grid, const std::optional<QList<net::TimetableCell>>& cells, bool classGrid) {
    // A reply that does not fit the school's week leaves no lesson of the last one to act on.
    FillBlockGrid(grid, cells.value_or(QList<net::TimetableCell>(qsizetype(PeriodCount) * DayCount)), PeriodCount,
                  DayCount, classGrid);
    // The new courses may need wider days than the last.
    FitBlockGrid(grid, PeriodCount, DayCount, &grid == Mg ? ClassGridMargins : SideGridMargins);
}

void clnmain::fillList(QListWidget* list, const QString& payload) {
    list->clear();
    for (const QString& item : net::payloadItems(payload).value_or(QStringList()))
        if (!item.isEmpty())
            list->addItem(item);
}

void clnmain::onRemaining(const QString& payload) {
    Lv1->clear();
    const QStringList items = net::payloadItems(payload).value_or(QStringList());
    const QString teacher = chosenTeacher();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].isEmpty())
            continue;
        const QString count = i + 1 < items.size() ? items[i + 1] : QString();
        Lv1->addTopLevelItem(new QTreeWidgetItem(QStringList{teacher, items[i], count}));
        ++i;
    }
    FitLessonColumns(*Lv1);
    requestClassesOfTeacher();
    if (Lv1->topLevelItemCount() == 0)
        inform(chosenTeacher() + ClientText::TeacherIn + chosenClass() + ClientText::AllCoursesPlaced);
}

void clnmain::onSwapCandidates(const QString& payload) {
    const std::optional<net::SwapCandidates> c = net::parseSwapCandidates(payload, PeriodCount, DayCount);
    drawWeek(*mgdz, c ? std::optional(c->teacher) : std::nullopt, false);
    if (!c) {
        SwapArmed = false; // no ratings to go by
        return;
    }
    for (qsizetype i = 0; i < c->statuses.size(); ++i) {
        const int period = int(i / DayCount) + 1;
        const int day = int(i % DayCount) + 1;
        if (ratings.rate(period, day, c->statuses[i]))
            ratings.paint(*Mg, period, day);
    }
}

void clnmain::onResult(const QString& word, const QString& payload) {
    inform(payload);
    if (word == W::Place) {
        if (payload != ClientText::Placed && payload != ClientText::SlotTaken)
            return;
        List1_Click();
        Lv1->clear();
    } else {
        List1_Click();
    }
    // Every grid that may show a changed cell is drawn again, not the class grid alone.
    if (payload == ClientText::Placed || payload == ClientText::Deleted || payload == ClientText::Locked
        || payload == ClientText::Swapped)
        redrawSideGrids();
}

} // namespace orv
