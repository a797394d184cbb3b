// Adjustment by teacher: the two grids' loads, picks in either grid, clicks
// in either grid, the mirroring of target colours, the gate and the log.
#include "adjust/LessonDistribution.h"
#include "swapwindows/SwapWindowParts.h"
#include "adjust/frmsdtz.h"
#include "core/SchoolShape.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/GridFill.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/TimetableGrid.h"
#include "reports/TeacherTimetableOpener.h"
#include "timetable/CellPainting.h"
#include "timetable/SlotChecks.h"
#include "timetable/SwapLog.h"
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace orv {

void frmsdtz::LoadClassGrid(const QString& cls) {
    JetDb db = Session::db();
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    if (shape) {
        const int width = shape->periodsPerDay() * 70;
        FramePeriods->setTitle(cls + QStringLiteral("位置分布"));
        PaintDistribution(*mgwzfb,
                          ReadDistribution(db, cls, DistributionAxis::Period, shape->periodsPerDay(),
                                           m_state.periodGridOrderFlipped),
                          DistributionAxis::Period, width);
        FrameDays->setTitle(cls + QStringLiteral("课时分布"));
        PaintDistribution(*Mgfb,
                          ReadDistribution(db, cls, DistributionAxis::Day, shape->days(), !m_state.dayGridOrderFlipped),
                          DistributionAxis::Day, width);
    }
    Label4->setText(kNothingPickedHint);
    m_engine.load(db, cls);
    m_state.chosenClass = cls;
    if (shape)
        Label1->setText(ShownHeading(shape->xxm, cls));
    PaintTimetableCells(*Mg, m_engine.cells());
    keepWeeksWhole();
}

void frmsdtz::LoadTeacherGrid(const QString& teacher) {
    JetDb db = Session::db();
    // A pick outlives a teacher's week drawn for a target: the line names it
    // while its question is open and after 否.
    Label4->setText(m_engine.pickActive() ? pickLine() : kNothingPickedHint);
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    orv::LoadTeacherGrid(db, teacher, m_teacherCells, TeacherCellText::CourseAndClass);
    if (shape)
        Label8->setText(teacher == SlotMarkers::kFree
                            ? ShownHeading(shape->xxm, QStringLiteral("空白"))
                            : ShownHeading(shape->xxm, teacher, QStringLiteral("的课程表")));
    PaintTimetableCells(*Mg1, m_teacherCells);
    m_state.currentTeacher = teacher;
    keepWeeksWhole();
}

void frmsdtz::keepWeeksWhole() {
    // Each week is at least as wide as its names need; the other takes the
    // rest (a teacher's cells name a class as well, a class's only a course).
    // Names too long for both weeks to stand whole on the screen leave the
    // window within the screen: the wider week then scrolls, never the other
    // week out of sight, and when both are too wide they share the width.
    int teacher = LeastGridWidth(*Mg1), cls = LeastGridWidth(*Mg);
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // The weeks stand side by side across the whole window: what is not
    // theirs of its width (the title bar's borders included) stands beside them.
    const int besideWeeks = isVisible() ? std::max(0, frameGeometry().width() - Mg1->width() - Mg->width()) : 0;
    constexpr int leastBesideWeeks = 48; // frames, spacing and borders, before the window was first laid out
    const int room = shown->availableGeometry().width() - std::max(besideWeeks, leastBesideWeeks);
    if (teacher + cls > room) {
        if (cls <= room / 2)
            teacher = room - cls;
        else if (teacher <= room / 2)
            cls = room - teacher;
        else
            teacher = cls = room / 2;
    }
    Mg1->setMinimumWidth(teacher);
    Mg->setMinimumWidth(cls);
    // A list shown beside the weeks gives back the height their new names need.
    m_listFit.start();
}

void frmsdtz::mirrorTargetColours() {
    const TimetableCells& cells = m_engine.cells();
    Mg1->resetCellColors();
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d)
            if (cells.at(p, d).colour && p < Mg1->rows() && d < Mg1->cols())
                Mg1->setCellBackColor(p, d, *cells.at(p, d).colour);
}

void frmsdtz::classDoubleClick(int r, int c) {
    reportingDbErrors([&] {
        JetDb db = Session::db();
        if (!m_engine.cells().contains(r, c) || !m_engine.selectLessonAt(db, r, c))
            return;
        afterPick(r, c);
    });
}

QString frmsdtz::pickLine() {
    const int r = m_engine.pickedPeriod(), c = m_engine.pickedDay();
    const TimetableCell& cell = m_engine.cells().at(r, c);
    return QStringLiteral("您选中的是") + m_engine.shownClass() + DayName(c)
           + QStringLiteral("第") + QString::number(r) + QStringLiteral("节，") + cell.teacher + QStringLiteral("的")
           + cell.course + QStringLiteral("课。");
}

void frmsdtz::afterPick(int r, int c) {
    m_state.currentClass = m_engine.shownClass();
    LoadTeacherGrid(m_engine.cells().at(r, c).teacher);
    PaintTimetableCells(*Mg, m_engine.cells());
    Mg->setCell(r, c);
    mirrorTargetColours();
    Mg1->setCell(r, c);
}

void frmsdtz::teacherDoubleClick(int r, int c) {
    // A slot without a lesson (free, or the teacher's empty lesson) picks
    // nothing, with or without a pick.
    if (!m_teacherCells.contains(r, c) || !m_teacherCells.at(r, c).holdsLesson())
        return;
    m_state.classFollowsTeacherGrid = false;
    const QString cls = m_teacherCells.at(r, c).cls;
    reportingDbErrors([&] {
        m_state.currentClass = cls;
        LoadClassGrid(cls);
        Mg->setCell(r, c);
    });
    classDoubleClick(r, c);
}

void frmsdtz::classClick(int r, int c) {
    // With nothing picked only a lesson answers, by drawing its teacher; a
    // free cell or an empty lesson changes nothing.
    if (!m_engine.cells().contains(r, c) || (!m_engine.pickActive() && !m_engine.cells().at(r, c).holdsLesson()))
        return;
    reportingDbErrors([&] {
        // A free cell or an empty lesson has no teacher: the teacher's week
        // shown (the pick's, while its question is open) stays.
        if (m_engine.cells().at(r, c).holdsLesson())
            LoadTeacherGrid(m_engine.cells().at(r, c).teacher);
        if (!m_engine.pickActive())
            return;
        JetDb db = Session::db();
        m_clickSwap = true;
        const auto done = qScopeGuard([this] { m_clickSwap = false; });
        m_engine.swapIntoTarget(db, r, c);
        if (m_engine.pickActive())
            return; // refused, declined or the picked cell: the pick stays
        // The swap reached its write (done or not): the class is drawn again,
        // and the teacher grid shows the teacher of the lesson now there.
        if (m_engine.cells().contains(r, c) && m_engine.cells().at(r, c).holdsLesson())
            LoadTeacherGrid(m_engine.cells().at(r, c).teacher);
        m_state.classFollowsTeacherGrid = true;
    });
}

void frmsdtz::teacherClick(int r, int c) {
    if (!m_teacherCells.contains(r, c))
        return;
    const bool lesson = m_teacherCells.at(r, c).holdsLesson();
    if (!lesson && !m_engine.pickActive())
        return;
    Mg->setCell(r, c);
    const QString cls = m_teacherCells.at(r, c).cls;
    // A slot without a lesson names no class: the class grid stays as it is.
    // A lesson of the class shown is the pick's target there, coloured as
    // such: drawing the class again would drop the pick without a word. The
    // teacher's row may spell the class in another letter case.
    const bool shownClassTarget = m_engine.pickActive() && sameText(cls, m_engine.shownClass());
    if (lesson && m_state.classFollowsTeacherGrid && !shownClassTarget)
        reportingDbErrors([&] { LoadClassGrid(cls); });
    classClick(r, c);
}

void frmsdtz::GridModifierClick(int r, int c, Qt::KeyboardModifiers modifiers) {
    reportingDbErrors([&] {
        JetDb db = Session::db();
        m_engine.modifierClick(db, r, c, modifiers);
    });
}

void frmsdtz::redrawClass() { LoadClassGrid(m_engine.shownClass()); }

void frmsdtz::lockChanged(int p, int d) { PaintCellLock(*Mg, m_engine.cells(), p, d); }

bool frmsdtz::allowSwap(const SwapMove& move) {
    JetDb db = Session::db();
    if (!CheckTargetAssignment(db, move.cls, move.target.teacher))
        return true;
    Prompt::message(m_engine.options().swapFailedText, PromptIcon::Information, m_engine.options().swapFailedTitle);
    return false;
}

void frmsdtz::swapCommitted(const SwapMove& move) {
    if (!m_clickSwap)
        return;
    Text1->setPlainText(SwapLog::prepend(
        Text1->toPlainText(),
        SwapLog::entry(SwapLog::clock(), m_engine.pickDescription(),
                       LessonSwapEngine::swapLogText(move, move.cls, LessonSwapEngine::LogForm::ByTeacher))));
}

void frmsdtz::openTeacherTable(const QString& teacher) { OpenTeacherTimetable(teacher); }

} // namespace orv
