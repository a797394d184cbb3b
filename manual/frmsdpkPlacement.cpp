// Manual scheduling by class: placing the chosen course for every chosen
// class at the clicked day and period.
#include "core/MarkerNames.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "manual/frmsdpk.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "manual/AssistedPlacement.h"
#include "manual/ClassPlacement.h"
#include "manual/PlacementTally.h"
#include "timetable/EmptyLessons.h"
#include "timetable/TimetableWrites.h"
#include "platform/CurrentRowDrive.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QListWidget>
#include <QScopeGuard>

namespace orv {

namespace {

// The records of the classes a placement could not place, from `first` on,
// as the result line tells them: the record holds why (the cell's lesson, the
// teacher's class, the course that day); a long run names a few and counts the rest.
QString failuresFrom(const QListWidget* records, int first) {
    constexpr int kNamed = 3;
    QStringList failed;
    for (int i = first; i < records->count(); ++i)
        if (records->item(i)->text().contains(QStringLiteral("失败！")))
            failed << records->item(i)->text();
    QStringList lines = failed.mid(0, kNamed);
    if (failed.size() > kNamed)
        lines << QStringLiteral("……另有%1个班。").arg(failed.size() - kNamed);
    return lines.isEmpty() ? QString() : QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

} // namespace

void frmsdpk::runPlacement(RunForm form) {
    if (m_placing)
        return; // one placement run at a time
    const bool templated = form == RunForm::Template;
    // A lesson placed by hand into a file holding a marker name would read as
    // a free cell, as a run's would: refused as every run refuses (the
    // assisted and template runs asked when they began).
    if (!m_assisting && !templated && RunRefusedOverMarkerNames())
        return;
    m_placing = true;
    const auto done = qScopeGuard([this] { m_placing = false; });
    if (templated)
        TemplateRunning = true;
    if (!m_assisting) { // the assisted run counts all its courses, so its hint tells the whole run
        PlacedCount = 0;
        FailedCount = 0;
    }
    PlacedClasses.clear();
    if (List3->count() == 0) {
        if (templated)
            List3->addItem(Combo5->currentText());
        else
            Prompt::message(QStringLiteral("请先选择班级！"));
        return;
    }
    const QString course = Combo1->currentText();
    // The assisted run reads what it asks of every chosen class at once, and
    // again only after something else wrote while the event loop ran.
    const QStringList chosen = m_reads ? itemTexts(List3) : QStringList();
    const auto lessonsLeft = [&](JetDb& db, const QString& cls) {
        return m_reads ? m_reads->lessonsLeft(db, chosen, course, cls) : LessonsLeft(db, cls, course).value_or(0);
    };
    const auto hasCourseThatDay = [&](JetDb& db, const QString& cls) {
        return m_reads ? m_reads->weeks(db).classHasCourseOnDay(cls, course, Mg->col())
                       : ClassHasCourseOnDay(db, cls, course, Mg->col());
    };
    const int firstRecord = List1->count(); // the placement record is hidden: the result line tells its failures
    int last = List3->count() - 1;
    QStringList takenOut; // the classes whose course is placed, or who have none of it
    for (int i = 0; i <= last;) {
        const QString cls = List3->item(i)->text();
        if (m_assisting) // the assisted run shows the choice at its next frame
            m_runChosen = cls;
        else if (List3->currentRow() != i || !List3->item(i)->isSelected())
            ChooseRow(List3, i);
        if (m_assisting)
            m_runClass = cls;
        JetDb db = Session::db();
        if (Check3->isChecked() && hasCourseThatDay(db, cls)) {
            // The class has the course that day already: a failure, and the record says why.
            ++FailedCount;
            List1->addItem(cls + SlotSaying(Mg->col(), Mg->row(), QStringLiteral("第%1节设为")) + course + QStringLiteral("失败！这一天已有")
                           + course + QStringLiteral("。"));
            ++i;
            continue;
        }
        if (course == SlotMarkers::kEmptyLessonCourse) {
            PlaceEmptyLesson(cls);
        } else {
            if (lessonsLeft(db, cls) <= 0) {
                RemoveRowQuietly(List3, i);
                takenOut << cls;
                if (List3->count() == 0) {
                    if (templated)
                        return;
                    if (LackCourse(takenOut, course))
                        tellCourseMissing(int(takenOut.size()), course);
                    else
                        Prompt::message(course + QStringLiteral("已全部排成功！"), PromptIcon::None,
                                        QStringLiteral("orvane"));
                    return;
                }
                last = List3->count() - 1;
                continue; // the next class now stands at this position
            }
            const int placedBefore = PlacedCount;
            PlaceLesson(cls, m_reads ? m_reads->toPlace(db, chosen, course, cls) : AssignmentToPlace(db, cls, course));
            if (PlacedCount > placedBefore && m_reads)
                m_reads->placedOne(cls);
        }
        ++i;
        if (m_assisting) {
            yieldToEvents(); // a run over many classes keeps the window responsive
        } else {
            LoadClassGrid(cls);
            PreviewTeacherOfClassCourse(cls, course);
        }
    }
    const QString result = PlacementTally(PlacedCount, FailedCount, PlacementUnit::Classes);
    if (m_assisting)
        m_runResult = result; // a new line of the hints lays the window out again: drawn with the views
    else
        showResult(result + failuresFrom(List1, firstRecord), !templated);
    if (WindowRegistry::isLoaded(QStringLiteral("frmkb")))
        WindowRegistry::unload(QStringLiteral("frmkb"));
    if (m_assisting)
        m_courseLeftStale = true; // drawn at the next frame, as the classes are
    else
        ShowCourseRemaining();
    if (Check2->isChecked())
        for (const QString& cls : PlacedClasses)
            for (int i = 0; i < List3->count(); ++i)
                if (List3->item(i)->text() == cls) {
                    RemoveRowQuietly(List3, i);
                    break;
                }
}

void frmsdpk::refusePlacement(const QString& text) {
    if (!TemplateRunning)
        Prompt::message(text);
    else if (!TemplateRefusals.contains(text))
        TemplateRefusals << text;
}

void frmsdpk::PlaceEmptyLesson(const QString& cls) {
    const int day = boxNumber(Combo2, m_engine.cells().days());
    const int period = boxNumber(Combo3, m_engine.cells().periods());
    if (day == 0 || period == 0)
        return;
    const QString record = cls + SlotSaying(day, period, QStringLiteral("第%1节设为")) + Combo1->currentText();
    JetDb db = Session::db();
    switch (SetEmptyLesson(db, cls, day, period, Combo1->currentText(), TemplateRunning ? 0 : LessonsPerWeek)) {
    case EmptyLessonSet::WeekFull:
        refusePlacement(cls + QStringLiteral("不能再设空课！"));
        break;
    case EmptyLessonSet::CellLocked:
        ++FailedCount;
        List1->addItem(record + QStringLiteral("失败！这一节已被锁定。"));
        refusePlacement(LockedCellText(cls, day, period, Combo1->currentText()));
        break;
    case EmptyLessonSet::CellTaken:
        ++FailedCount;
        List1->addItem(record + QStringLiteral("失败！这一节已安排了其他课。"));
        refusePlacement(cls + SlotSaying(day, period, QStringLiteral("第%1节，已安排了其他课，不能设置空课！")));
        break;
    case EmptyLessonSet::Set:
        List1->addItem(record + QStringLiteral("成功！"));
        ++PlacedCount;
        break;
    }
}

void frmsdpk::PlaceLesson(const QString& cls, const std::optional<Assignment>& row) {
    const QString course = Combo1->currentText();
    JetDb db = Session::db();
    const int day = boxNumber(Combo2, m_engine.cells().days());
    const int period = boxNumber(Combo3, m_engine.cells().periods());
    if (day == 0 || period == 0)
        return; // the boxes name no cell of the week
    const QString record = cls + SlotSaying(day, period, QStringLiteral("第%1节设为")) + course;
    const auto overrideRules = [&](const QString& teacher) {
        return !Check5->isChecked()
               && Prompt::question(QStringLiteral("约束条件：") + cls + SlotSaying(day, period, QStringLiteral("第%1节不允许安排"))
                                       + teacher + QStringLiteral("老师的") + course
                                       + QStringLiteral("课！是否强制安排？"),
                                   PromptIcon::Information, QStringLiteral("约束条件"));
    };
    // The assisted run keeps the weeks it places into in memory.
    RuleSnapshot* weeks = m_reads ? &m_reads->weeks(db) : nullptr;
    const ClassPlacement placed = PlaceAssignment(db, row, day, period, Check4->isChecked(), overrideRules, nullptr, weeks);
    if (m_reads)
        m_reads->weeksKeptCurrent(db);
    switch (placed) {
    case ClassPlacement::NoCourse:
        refusePlacement(cls + QStringLiteral("没有这门课程！"));
        break;
    case ClassPlacement::CellLocked:
        // The assisted run passes over a reserved period as over a taken one.
        if (!m_assisting)
            refusePlacement(LockedCellText(cls, day, period, course));
        List1->addItem(record + QStringLiteral("失败！这一节已被锁定。"));
        ++FailedCount;
        break;
    case ClassPlacement::RulesRefuse:
        break;
    case ClassPlacement::NoneLeft:
        refusePlacement(cls + course + QStringLiteral("不要再排，已全部排好！"));
        break;
    case ClassPlacement::CellTaken: {
        // A cell drawn free that another window filled since: the clerk hears
        // that the timetable changed; the class is drawn afresh below.
        const bool drawnFree = m_engine.shownClass() == cls && m_engine.cells().contains(period, day)
                               && m_engine.cells().at(period, day).teacher == SlotMarkers::kFree;
        if (drawnFree && !m_assisting && ClassCellHeld(db, cls, day, period))
            refusePlacement(timetableChangedText());
        List1->addItem(record + QStringLiteral("失败！") + TakenCellReason(db, cls, row->jsm, day, period));
        if (m_assisting) // shown at the run's next frame
            m_runFailedRecord = List1->count() - 1;
        else
            List1->setCurrentRow(List1->count() - 1);
        ++FailedCount;
        break;
    }
    case ClassPlacement::Placed:
        List1->addItem(record + QStringLiteral("成功！"));
        ++PlacedCount;
        PlacedClasses.insert(cls);
        break;
    }
}

void frmsdpk::showResult(const QString& text, bool red) {
    Label6->setText(text);
    // Setting a style sheet styles the label afresh, even to the same one.
    static const QString redText = QStringLiteral("color: rgb(255,0,0);");
    if (red && Label6->styleSheet() != redText)
        Label6->setStyleSheet(redText);
}

} // namespace orv
