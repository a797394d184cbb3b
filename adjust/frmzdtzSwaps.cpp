// Adjustment by class: the grid's picks, swaps, locks and the swap log.
#include "adjust/frmzdtz.h"
#include "timetable/CellPainting.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include "reports/TeacherTimetableOpener.h"
#include "timetable/SwapLog.h"
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace orv {

// The column is passed first as the day and the row second as the period, the same order
// courseMove uses in SelectLessonAt(D, P).
void frmzdtz::gridDoubleClick() { SelectLessonAt(Mg->col(), Mg->row()); }

void frmzdtz::gridClick() {
    reportingDbErrors([this] {
        JetDb db = Session::db();
        // Only a swap made by a click enters the log.
        m_clickSwap = true;
        // The guard clears the flag on every way out of the lambda, a thrown database error
        // included, so a swap started later by a tool is not logged.
        const auto done = qScopeGuard([this] { m_clickSwap = false; });
        m_engine.swapIntoTarget(db, Mg->row(), Mg->col());
    });
}

void frmzdtz::GridModifierClick(Qt::KeyboardModifiers modifiers) {
    reportingDbErrors([&] {
        JetDb db = Session::db();
        m_engine.modifierClick(db, Mg->row(), Mg->col(), modifiers);
    });
}

LessonSwapEngine::Click frmzdtz::ApplySwap(int period, int day, std::optional<int> state) {
    JetDb db = Session::db();
    return m_engine.applySwap(db, period, day, state);
}

void frmzdtz::AppendSwapLog(const QString& swapText) {
    // Each new entry goes in front of the old text, so the newest swap is at the top; it carries
    // the clock time, the current pick's description and the swap text.
    Text1->setPlainText(SwapLog::prepend(Text1->toPlainText(),
                                         SwapLog::entry(SwapLog::clock(), m_engine.pickDescription(), swapText)));
}

void frmzdtz::redrawClass() { sj(m_state.classes.navPosition); }

void frmzdtz::lockChanged(int p, int d) { PaintCellLock(*Mg, m_engine.cells(), p, d); }

// Only gridClick raises m_clickSwap, so swaps committed through ApplySwap or MovePickedLesson
// reach here and leave the log unchanged.
void frmzdtz::swapCommitted(const SwapMove& move) {
    if (m_clickSwap)
        AppendSwapLog(LessonSwapEngine::swapLogText(move, move.cls, LessonSwapEngine::LogForm::ByClass));
}

void frmzdtz::openTeacherTable(const QString& teacher) { OpenTeacherTimetable(teacher); }

} // namespace orv
