// Changing lessons on the class grid: CTRL+click places, a double-click arms a
// lesson for a swap, the next click swaps, the right-click menu deletes or locks.
#include "core/DayNames.h"
#include "core/ReservedPeriod.h"
#include "netclient/BlockGrid.h"
#include "netclient/ClientTexts.h"
#include "netclient/Inform.h"
#include "netclient/SlotRatings.h"
#include "netclient/clnmain.h"
#include "netserver/protocol/CombinedLessonText.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QTreeWidget>

namespace orv {

namespace R = net::Request;

namespace {

bool headCell(int row, int col) { return row <= 0 || col <= 0; }
} // namespace

void clnmain::Mg_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col,
                         const QPoint& globalPos) {
    if (button == Qt::RightButton && !headCell(row, col)) {
        const int course = CourseRowOfPeriod(PeriodOfRow(row));
        Mg->setCell(course, col);
        if (!Mg->textMatrix(course, col).isEmpty())
            pmenu->popup(globalPos);
    }
    if (headCell(Mg->row(), Mg->col()) || SwapArmed || modifiers != Qt::ControlModifier)
        return;
    if (!ShowsCourseRows(*Mg)) {
        ToggleBlockRows(*Mg, PeriodCount, ClassGridMargins);
        Mg->setCell(CourseRowOfPeriod(PeriodOfRow(Mg->row())), Mg->col());
    }
    if (Mg->textMatrix(Mg->row(), Mg->col()).isEmpty())
        PlaceAtCell();
}

void clnmain::PlaceAtCell() {
    const QString cls = chosenClass();
    const QString teacher = chosenTeacher();
    if (cls.isEmpty())
        return inform(ClientText::ChooseClass);
    if (teacher.isEmpty())
        return inform(ClientText::ChooseTeacherFormal);
    const QList<QTreeWidgetItem*> selected = Lv1->selectedItems();
    if (selected.isEmpty())
        return inform(teacher + ClientText::TeacherIn + cls + ClientText::AllLessonsPlaced);
    const int row = CourseRowOfPeriod(PeriodOfRow(Mg->row()));
    const int day = Mg->col();
    const int period = PeriodOfRow(row);
    // The clerk's lock on a free cell reserves the period: no lesson is asked for there.
    if (Mg->textMatrix(row + 2, day) == u'1')
        return inform(cls + SlotName(day, period) + ClientText::CellLocked);
    const QString busyCourse = mgjs->textMatrix(row, day);
    if (!busyCourse.isEmpty()) {
        Prompt::message(clipped(selected.first()->text(0) + SlotName(day, period) + ClientText::At
                                + mgjs->textMatrix(row + 1, day) + ClientText::On + busyCourse
                                + ClientText::LessonEnd),
                        PromptIcon::None, ClientText::Product);
        return;
    }
    send(R::place(cls, teacher, selected.first()->text(1), day, period));
}

void clnmain::Mg_DblClick(int row, int col) {
    // A double-click only arms: the click it began is not a swap.
    m_clickTimer.stop();
    if (headCell(row, col) || Mg->textMatrix(row, col).trimmed().isEmpty())
        return;
    const int period = PeriodOfRow(row);
    const int course = CourseRowOfPeriod(period);
    const QString teacher = Mg->textMatrix(course + 1, col);
    // The server rates a pick by its teacher: an empty lesson has none, so it
    // is refused as a target of that kind is, and an earlier pick stays.
    if (teacher.trimmed().isEmpty())
        return inform(SlotRatings::refusalText(net::SwapStatus::VDkong));
    Frame8->setTitle(teacher + ClientText::PersonalTimetable);
    layoutFrames();
    // Only a lesson the server calls unlocked ("0") is armed.
    const QString lock = Mg->textMatrix(course + 2, col);
    if (lock == u'1')
        return inform(ClientText::ArmedLocked);
    if (lock != u'0')
        return;
    ArmedPeriod = period;
    ArmedDay = col;
    ArmedTeacher = teacher;
    if (!send(R::swapCandidates(teacher, chosenClass(), Mg->textMatrix(course, col), col, period)))
        return;
    SwapArmed = true;
}

void clnmain::Mg_Click(int row, int col) {
    if (headCell(row, col) || !SwapArmed)
        return;
    m_clickRow = row;
    m_clickCol = col;
    m_clickTimer.start(m_settings.swapClickDelayMs >= 0 ? m_settings.swapClickDelayMs : QApplication::doubleClickInterval());
}

void clnmain::swapClick(int row, int col) {
    if (headCell(row, col) || !SwapArmed)
        return;
    const int period = PeriodOfRow(row);
    const int course = CourseRowOfPeriod(period);
    // A locked cell without a lesson is a period the clerk reserved.
    if (ratings.at(period, col) == net::SwapStatus::VDsuo && Mg->textMatrix(course, col).isEmpty()
        && Mg->textMatrix(course + 2, col) == u'1')
        return inform(ReservedPeriodText(chosenClass(), col, period));
    // A combined lesson goes only whole, into a period free in each of its
    // classes: where its teacher is free at a refused target, that is why.
    const QString armedClasses = mgdz->textMatrix(CourseRowOfPeriod(ArmedPeriod) + 1, ArmedDay);
    if (ratings.at(period, col) == net::SwapStatus::VDyou && !armedClasses.isEmpty() && armedClasses != chosenClass()
        && mgdz->textMatrix(course, col).isEmpty())
        return inform(net::CombinedArmedRefusal(armedClasses));
    const QString refusal = ratings.refusal(period, col);
    if (!refusal.isEmpty())
        return inform(refusal);
    const int armed = CourseRowOfPeriod(ArmedPeriod);
    send(R::swap(Mg->textMatrix(course + 1, col), Mg->textMatrix(course, col), chosenClass(), period, col,
                 ArmedPeriod, ArmedDay, Mg->textMatrix(armed, ArmedDay), Mg->textMatrix(armed + 1, ArmedDay)));
}

void clnmain::pdel_Click() { changeLesson(true); }
void clnmain::psuo_Click() { changeLesson(false); }

void clnmain::changeLesson(bool remove) {
    const int course = CourseRowOfPeriod(PeriodOfRow(Mg->row()));
    const int day = Mg->col();
    if (headCell(course, day))
        return;
    const int period = PeriodOfRow(course);
    const QString cls = chosenClass();
    const QString lesson = Mg->textMatrix(course, day);
    const QString teacher = Mg->textMatrix(course + 1, day);
    if (remove) {
        const LessonChoice choice{cls, lesson, teacher, period, day};
        // The server refuses to delete one class's share of a combined lesson:
        // the teacher's week tells, read first where it is not on show.
        if (teacher.trimmed().isEmpty() || (WeekTeacher == teacher && m_weekReplies == 0))
            return deleteLesson(choice);
        m_pendingDelete = choice;
        if (WeekTeacher == teacher)
            return; // his week is on its way
        if (send(R::teacherTimetable(teacher)))
            WeekTeacher = teacher;
        else
            m_pendingDelete.reset();
        return;
    }
    const QString question = ClientText::AskLock + cls + SlotName(day, period) + teacher + ClientText::TeachersLesson + lesson
                             + ClientText::LessonQuestionEnd;
    if (!Prompt::question(clipped(question), PromptIcon::Question, ClientText::Product))
        return;
    send(R::lock(cls, lesson, teacher, period, day));
}

void clnmain::deleteLesson(const LessonChoice& c) {
    const qsizetype at = qsizetype(c.period - 1) * DayCount + (c.day - 1);
    if (!c.teacher.trimmed().isEmpty() && at >= 0 && at < m_weekCells.size()) {
        const QString classes = m_weekCells[at].other;
        if (classes.split(QStringLiteral("、")).size() > 1)
            return inform(net::CombinedDeleteRefusal(classes));
    }
    const QString question = ClientText::AskDelete + c.cls + SlotName(c.day, c.period) + c.teacher
                             + ClientText::TeachersLesson + c.lesson + ClientText::LessonQuestionEnd;
    if (!Prompt::question(clipped(question), PromptIcon::Question, ClientText::Product))
        return;
    send(R::remove(c.cls, c.lesson, c.teacher, c.period, c.day));
}

} // namespace orv
