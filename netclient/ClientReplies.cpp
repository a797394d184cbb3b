// The client window's receiver: what each reply changes and which request follows.
#include "netclient/BlockGrid.h"
#include "netclient/ClientTexts.h"
#include "netclient/Inform.h"
#include "netclient/clnmain.h"
#include "netserver/protocol/Payloads.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include <QListWidget>
#include <QTreeWidget>

namespace orv {

namespace W = net::Word;

void clnmain::receive(const net::JointReply& reply) {
    const QString& w = reply.word;
    const QString& payload = reply.payload;
    if (w == W::Login)
        onLogin(payload);
    else if (w == W::SchoolShape)
        onShape(payload);
    else if (w == W::AllClasses)
        fillList(List1, payload);
    else if (w == W::TeachersOfClass) {
        fillList(List2, payload);
        requestClassTimetable();
    } else if (w == W::ClassesOfTeacher) {
        fillList(List3, payload);
        requestTeacherTimetable();
    } else if (w == W::RemainingLessons)
        onRemaining(payload);
    else if (w == W::ClassTimetable) {
        // A fresh class timetable ends the colours of the last rating.
        ratings.clear();
        FillBlockGrid(*Mg, net::payloadItems(payload), PeriodCount, DayCount, true);
    } else if (w == W::ClassGrid)
        FillBlockGrid(*mgbj, net::payloadItems(payload), PeriodCount, DayCount, false);
    else if (w == W::TeacherTimetable)
        FillBlockGrid(*mgjs, net::payloadItems(payload), PeriodCount, DayCount, false);
    else if (w == W::TeacherGrid)
        FillBlockGrid(*mgdz, net::payloadItems(payload), PeriodCount, DayCount, false);
    else if (w == W::SwapCandidates)
        onSwapCandidates(payload);
    else if (w == W::Place || w == W::Delete || w == W::Lock || w == W::Swap)
        onResult(w, payload);
    else if (w == W::Refusal) {
        inform(payload);
        // A log-in the server could not serve ends the attempt.
        if (m_stage == Stage::LoggingIn)
            attemptFailed(QString());
    }
}

void clnmain::onMalformed() { inform(ClientText::TooFast); }

void clnmain::onShape(const QString& payload) {
    // A grid keeps an item slot for every cell: a shape far beyond any school's
    // week (16-bit counts allow billions of cells) is dropped, not drawn.
    constexpr qint64 MaxGridCells = 1'000'000;
    const std::optional<net::SchoolShapeWire> shape = net::parseShape(payload);
    if (!shape || (3 * qint64(shape->periods) + 1) * (qint64(shape->days) + 1) > MaxGridCells)
        return;
    PeriodCount = shape->periods;
    DayCount = shape->days;
    Mg->clearContents();
    ratings.clear();
    SetupBlockGrid(*Mg, PeriodCount, DayCount, ClassGridMargins);
    for (TimetableGrid* g : {mgjs, mgdz, mgbj})
        SetupBlockGrid(*g, PeriodCount, DayCount, SideGridMargins);
    requestAllClasses();
}

void clnmain::fillList(QListWidget* list, const QString& payload) {
    list->clear();
    for (const QString& item : net::payloadItems(payload))
        if (!item.isEmpty())
            list->addItem(item);
}

void clnmain::onRemaining(const QString& payload) {
    Lv1->clear();
    const QStringList items = net::payloadItems(payload);
    const QString teacher = chosenTeacher();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].isEmpty())
            continue;
        const QString count = i + 1 < items.size() ? items[i + 1] : QString();
        Lv1->addTopLevelItem(new QTreeWidgetItem(QStringList{teacher, items[i], count}));
        ++i;
    }
    requestClassesOfTeacher();
    if (Lv1->topLevelItemCount() == 0)
        inform(chosenTeacher() + ClientText::TeacherIn + chosenClass() + ClientText::AllCoursesPlaced);
}

void clnmain::onSwapCandidates(const QString& payload) {
    const QStringList items = net::payloadItems(payload);
    FillBlockGrid(*mgdz, items, PeriodCount, DayCount, false);
    if (PeriodCount <= 0 || DayCount <= 0)
        return;
    const qsizetype slotCount = qsizetype(PeriodCount) * DayCount;
    const qsizetype first = 3 * slotCount;
    for (qsizetype i = 0; i < slotCount && first + i < items.size(); ++i) {
        const int period = int(i / DayCount) + 1;
        const int day = int(i % DayCount) + 1;
        if (ratings.rate(period, day, items[first + i]))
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
        return;
    }
    List1_Click();
}

} // namespace orv
