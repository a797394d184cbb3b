/*
 * Drives picking one lesson in a shown class's grid and moving or swapping it into a target cell,
 * as well as locking cells and modifier clicks. load fills m_cells and drops any pick.
 * selectLessonAt checks the cell, has the host redraw, judges and colours the targets, then
 * records the pick in m_pickActive, m_pickedPeriod and m_pickedDay. swapIntoTarget refuses, checks
 * the rules and asks the clerk, and applySwap writes the move in a transaction, tells the host,
 * may lock the moved lesson and logs both teachers. After a write fails or the host refuses, the
 * host is asked to redraw, so the grid is read again from the database.
 */
#include "timetable/LessonSwapEngine.h"
#include "core/MarkerNames.h"
#include "core/ChangeStamp.h"
#include "core/ClerkMarks.h"
#include "core/SlotMarkers.h"
#include "platform/NameBreaks.h"
#include "core/TextRoutines.h"
#include "platform/Prompt.h"
#include "scheduling/RuleCheck.h"

namespace orv {

namespace {
const QString kTitle = QStringLiteral("orvane");

// Every plain message shares one title and the information icon.
void say(const QString& text) { Prompt::message(text, PromptIcon::Information, kTitle); }

// A question with the lines that must be read first (the combined classes a swap parts).
QString afterLines(const QString& lines, const QString& question) {
    // Any lines go first, separated from the question by CRLF; with no lines the question stands
    // alone.
    return lines.isEmpty() ? question : lines + QStringLiteral("\r\n") + question;
}

// The refusal for one direction of a swap; swapIntoTarget joins both directions into one text.
QString refusalText(int d, int p, const QString& teacher, const QString& course) {
    return SlotSaying(d, p, QStringLiteral("第%1节不允许安排")) + nameInItsDirection(teacher) + QStringLiteral("老师的")
           + nameInItsDirection(course) + QStringLiteral("课！");
}
} // namespace

LessonSwapEngine::LessonSwapEngine(SwapHost& host, SwapOptions options) : m_host(host), m_options(std::move(options)) {}

bool LessonSwapEngine::load(JetDb& db, const QString& cls) {
    // A pick from the class shown before must not carry over into the new cells.
    m_pickActive = false;
    m_shownClass = cls;
    return LoadClassGrid(db, cls, m_cells, m_options.loadLeftovers, m_options.loadText);
}

CellValues LessonSwapEngine::values(int p, int d) const {
    const TimetableCell& c = m_cells.at(p, d);
    // A snapshot of one cell that the swap and lock writes take as input.
    return CellValues{p, d, c.teacher, c.course, c.lock};
}

bool LessonSwapEngine::pickable(const TimetableCell& cell) {
    // A free cell is said to be free first: its lock reserves a period, not a lesson.
    const bool empty = cell.teacher == SlotMarkers::kEmptyLessonTeacher && !m_options.emptyLessonPicks;
    // Emptiness is checked before the lock, so a locked free cell reports that it is empty rather
    // than that it is locked. Empty lessons count as empty unless emptyLessonPicks allows them.
    if (!cell.hasRow || cell.teacher == SlotMarkers::kFree || empty) {
        say(QStringLiteral("这儿是空的，没有老师，请选其他的！"));
        return false;
    }
    // 10 is the lock value that lockCell sets.
    if (cell.lock == 10) {
        say(m_options.pickLockedText);
        return false;
    }
    return true;
}

bool LessonSwapEngine::selectLessonAt(JetDb& db, int p, int d) {
    // The cell is checked before the redraw so that an unusable click does not redraw, and checked
    // again after it because the redraw reloads m_cells.
    if (!m_cells.contains(p, d) || !pickable(m_cells.at(p, d)))
        return false;
    m_host.redrawClass();
    // The cell as drawn again: another window may have changed it meanwhile.
    if (!m_cells.contains(p, d) || !pickable(m_cells.at(p, d)))
        return false;
    colourSwapTargets(db, p, d);
    TimetableCell& cell = m_cells.at(p, d);
    // swapState 3 marks the picked cell: targetRefusal and swapIntoTarget do nothing on a click on
    // it, and PaintTimetableCells draws it large and red.
    cell.swapState = 3;
    m_pickActive = true;
    m_pickedPeriod = p;
    m_pickedDay = d;
    // Becomes the first part of the confirmation in swapQuestion.
    m_pickDescription = nameInItsDirection(m_shownClass) + SlotName(d, p) + nameInItsDirection(cell.teacher)
                        + QStringLiteral("的") + nameInItsDirection(cell.course) + QStringLiteral("课。");
    return true;
}

void LessonSwapEngine::colourSwapTargets(JetDb& db, int p, int d) {
    if (!m_cells.contains(p, d))
        return;
    const TimetableCell& cell = m_cells.at(p, d);
    // The judging colours the targets in m_cells, and the queries it returns are kept in
    // m_lastPickQueries.
    m_lastPickQueries = JudgeSwapTargets(db, m_cells, PickedLesson{m_shownClass, cell.teacher, cell.course, p, d},
                                         JudgeOptions{m_options.ruleCheck, m_options.targetNeedsAssignment});
}

QString LessonSwapEngine::lockedTargetText(int p, int d) const {
    // A locked cell with a teacher gets the option's text. A locked free cell is a reserved
    // period, and how to unlock it depends on ctrlLocks.
    if (m_cells.at(p, d).teacher != SlotMarkers::kFree)
        return m_options.targetLockedText;
    return ReservedPeriodText(m_shownClass, d, p)
           + (m_options.ctrlLocks ? QStringLiteral("可以按住CTRL单击解锁！！") : QStringLiteral("可以右击解锁！！"));
}

QString LessonSwapEngine::targetText(int p, int d) const {
    const TimetableCell& c = m_cells.at(p, d);
    // A free target is a move; any other target is an exchange, shown indented by twelve spaces.
    if (c.teacher == SlotMarkers::kFree)
        return QStringLiteral("调到") + DayName(d) + QStringLiteral("第") + QString::number(p)
               + QStringLiteral("节?");
    return QString(12, QLatin1Char(' ')) + QStringLiteral("与“") + nameInItsDirection(c.cls) + SlotName(d, p)
           + nameInItsDirection(c.teacher) + QStringLiteral("的") + nameInItsDirection(c.course)
           + QStringLiteral("课。”\r\n对调？");
}

QString LessonSwapEngine::swapLogText(const SwapMove& m, const QString& targetClass, LogForm form) {
    const bool byClass = form == LogForm::ByClass;
    const QString slot = DayName(m.target.d) + QStringLiteral("第") + QString::number(m.target.p)
                         + QStringLiteral("节");
    // The by-class form adds a leading space and a closing full stop.
    if (m.target.teacher == SlotMarkers::kFree)
        return (byClass ? QStringLiteral(" 调到") : QStringLiteral("调到")) + slot + (byClass ? QStringLiteral("。") : QString());
    return QStringLiteral(" 与 ") + targetClass + slot + m.target.teacher + QStringLiteral("的") + m.target.course
           + QStringLiteral("课 对调") + (byClass ? QStringLiteral("。") : QString());
}

QString LessonSwapEngine::partedCombinedText(JetDb& db, int p, int d, int state) const {
    // With no pick there are no lines, so afterLines returns the question alone.
    if (!m_pickActive || !m_cells.contains(p, d))
        return {};
    QStringList lines;
    const auto parted = [&](const QString& teacher, int ld, int lp, const QString& lead) {
        // A line is added only when the lesson belongs to a combined lesson.
        if (const std::optional<CombinedLesson> l = CombinedLessonOf(db, m_shownClass, teacher, ld, lp))
            lines << lead + CombinedClassesText(l->classes) + QStringLiteral("，调动后不再合班。");
    };
    parted(m_cells.at(m_pickedPeriod, m_pickedDay).teacher, m_pickedDay, m_pickedPeriod, QStringLiteral("这节课是"));
    // For state 10, only the picked lesson is checked for a combined class.
    if (state != 10)
        parted(m_cells.at(p, d).teacher, d, p, QStringLiteral("对调的那节课是"));
    return lines.join(QStringLiteral("\r\n"));
}

QString LessonSwapEngine::swapQuestion(JetDb& db, int p, int d, int state) const {
    return afterLines(partedCombinedText(db, p, d, state),
                      QStringLiteral("您是否真的将：“") + m_pickDescription + QStringLiteral("”\r\n") + targetText(p, d));
}

std::optional<QString> LessonSwapEngine::targetRefusal(int p, int d) const {
    if (!m_pickActive || !m_cells.contains(p, d))
        return std::nullopt;
    // Checked in this order: the target's lock, the target being the picked cell, an empty lesson,
    // then a state-0 target with its stored reason. Anything else is not refused here.
    const TimetableCell& target = m_cells.at(p, d);
    if (target.lock == 10)
        return lockedTargetText(p, d);
    if (target.swapState == 3)
        return std::nullopt;
    // An empty lesson has no teacher to exchange with: white, and said so.
    if (target.swapState == 2 && target.hasRow && target.teacher == SlotMarkers::kEmptyLessonTeacher)
        return QStringLiteral("不能对调，因为：这一节是空课，没有老师。");
    if (target.swapState == 0)
        return QStringLiteral("不能对调，因为：") + target.reason;
    return std::nullopt;
}

LessonSwapEngine::Click LessonSwapEngine::swapIntoTarget(JetDb& db, int p, int d) {
    if (!m_cells.contains(p, d))
        return Click::Nothing;
    if (const std::optional<QString> refusal = targetRefusal(p, d)) {
        say(*refusal);
        return Click::Refused;
    }
    const TimetableCell& target = m_cells.at(p, d);
    if (target.swapState == 3)
        return Click::Nothing;
    const int state = target.swapState;
    // Past the refusals, only target states 10, 20 and 30 lead to a swap; any other state does
    // nothing.
    if (!m_pickActive || (state != 10 && state != 20 && state != 30))
        return Click::Nothing;
    // Checked before the rules and the question, so the clerk is not asked about a swap that
    // cannot be written.
    if (HandWriteRefusedOverMarkerNames(db))
        return Click::Refused;
    const TimetableCell& picked = m_cells.at(m_pickedPeriod, m_pickedDay);
    QString rules;
    if (m_options.ruleCheck) {
        // Each direction is checked: the target's lesson in the picked slot and the picked lesson
        // in the target slot. A refusal in either direction adds to `rules`.
        if (!checktj(db, m_pickedDay, m_pickedPeriod, m_shownClass, target.teacher, target.course, SlotRef{d, p}))
            rules = refusalText(m_pickedDay, m_pickedPeriod, target.teacher, target.course);
        if (!checktj(db, d, p, m_shownClass, picked.teacher, picked.course, SlotRef{m_pickedDay, m_pickedPeriod}))
            rules += refusalText(d, p, picked.teacher, picked.course);
    }
    // A rule refusal replaces the ordinary confirmation with a question about forcing the swap; a
    // no writes nothing.
    if (!rules.isEmpty()) {
        // The rules' question names the combined classes the swap parts first, as the confirmation does.
        if (!Prompt::question(afterLines(partedCombinedText(db, p, d, state),
                                         m_shownClass + QStringLiteral("约束条件：") + rules + QStringLiteral("是否强制安排？")),
                              PromptIcon::Information, QStringLiteral("约束条件")))
            return Click::Declined;
    } else if (!Prompt::question(swapQuestion(db, p, d, state), PromptIcon::Information, kTitle)) {
        return Click::Declined;
    }
    return applySwap(db, p, d);
}

LessonSwapEngine::Click LessonSwapEngine::applySwap(JetDb& db, int p, int d, std::optional<int> state,
                                                    const std::function<bool(JetDb&)>& before) {
    if (!m_pickActive || !m_cells.contains(p, d))
        return Click::Nothing;
    // A lesson moved while a name is read as a marker could not be told from a free cell.
    if (HandWriteRefusedOverMarkerNames(db))
        return Click::Refused;
    // The move is built from the cells as they are now; without `state` it takes the target's
    // swapState.
    const SwapMove move{m_shownClass, values(m_pickedPeriod, m_pickedDay), values(p, d),
                        state.value_or(m_cells.at(p, d).swapState)};
    // The host may veto the move; the grid is then read again.
    if (!m_host.allowSwap(move)) {
        m_host.redrawClass();
        return Click::Refused;
    }
    bool written = false;
    {
        Transaction tx(db);
        // `before` runs first, in the same transaction; a false from it or from the swap skips the
        // commit.
        written = (!before || before(db)) && TimetableWrites::swap(db, move);
        if (written)
            tx.commit();
    }
    // The failure message comes first, then the redraw so the grid matches the database again.
    if (!written) {
        Prompt::message(m_options.swapFailedText, PromptIcon::Information, m_options.swapFailedTitle);
        m_host.redrawClass();
        return Click::Failed;
    }
    // The host hears of the committed move before the lock question and the logs.
    m_host.swapCommitted(move);
    if (m_options.lockQuestionAfterSwap
        && Prompt::question(QStringLiteral("对调成功！是否锁定这一节课？"), PromptIcon::Information, kTitle))
        afterSwapLock(db, move);
    // The picked teacher is always logged; the target's teacher is logged too unless the state is
    // 10.
    logo(db, move.picked.teacher, move.cls);
    if (move.state != 10)
        logo(db, move.target.teacher, move.cls);
    m_host.redrawClass();
    return Click::Swapped;
}

bool LessonSwapEngine::writeLock(JetDb& db, const CellValues& cell, bool locked) {
    // A false write is taken to mean the timetable changed under the grid: the clerk is told and
    // the grid is read again.
    if (TimetableWrites::lock(db, m_shownClass, cell, locked))
        return true;
    say(timetableChangedText());
    m_host.redrawClass();
    return false;
}

// The lock or unlock message of a cell: a teacher's lesson by its teacher and
// course, a free cell as a period without a lesson, which the lock keeps free.
QString LessonSwapEngine::lockText(const TimetableCell& c, const QString& where, bool locked) const {
    // A free cell is described as a period without a lesson, which the lock keeps free.
    if (c.teacher == SlotMarkers::kFree)
        return m_shownClass + where + (locked ? QStringLiteral("没有课，已被锁定，这一节将不能排课和参加调整！")
                                              : QStringLiteral("没有课，已被解锁，这一节将能够排课和参加调整！"));
    return c.teacher + QStringLiteral("老师在") + m_shownClass + where + c.course
           + (locked ? QStringLiteral("课已被锁定，这一节将不能参加调整！") : QStringLiteral("课已被解锁，这一节将能够参加调整！"));
}

bool LessonSwapEngine::lockCell(JetDb& db, int p, int d) {
    // The cached lock changes only after the write succeeds; the host then repaints that one cell.
    if (!m_cells.contains(p, d) || HandWriteRefusedOverMarkerNames(db) || !writeLock(db, values(p, d), true))
        return false;
    TimetableCell& c = m_cells.at(p, d);
    c.lock = 10;
    m_host.lockChanged(p, d);
    say(lockText(c, QStringLiteral("的这一节"), true));
    return true;
}

bool LessonSwapEngine::unlockCell(JetDb& db, int p, int d) {
    if (!m_cells.contains(p, d) || HandWriteRefusedOverMarkerNames(db) || !writeLock(db, values(p, d), false))
        return false;
    TimetableCell& c = m_cells.at(p, d);
    c.lock = 0;
    m_host.lockChanged(p, d);
    // unlockNamesSlot names the slot in the message instead of saying this period.
    const QString where = m_options.unlockNamesSlot ? QStringLiteral("的") + SlotName(d, p) : QStringLiteral("的这一节");
    say(lockText(c, where, false));
    return true;
}

bool LessonSwapEngine::afterSwapLock(JetDb& db, const SwapMove& move) {
    // The target now holds the picked lesson, with the target row's lock.
    CellValues now = move.target;
    // The written values are the target's slot and lock with the picked lesson's teacher and
    // course, as that row stands after the swap.
    now.teacher = move.picked.teacher;
    now.course = move.picked.course;
    if (!writeLock(db, now, true))
        return false;
    // The cached lock is set only if the grid still holds the target cell.
    if (m_cells.contains(move.target.p, move.target.d))
        m_cells.at(move.target.p, move.target.d).lock = 10;
    say(nameInItsDirection(move.picked.teacher) + QStringLiteral("老师在") + nameInItsDirection(move.cls)
        + QStringLiteral("的这一节") + nameInItsDirection(move.picked.course)
        + QStringLiteral("课已被锁定，这一节将不能参加调整！"));
    return true;
}

LessonSwapEngine::Keys LessonSwapEngine::keysOf(Qt::KeyboardModifiers modifiers) {
    // Only Shift, Ctrl, Alt and Meta are counted. Ctrl alone or Alt alone is recognised, and any
    // mix, such as Ctrl+Shift, is Other and does nothing.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::NoModifier)
        return Keys::None;
    if (held == Qt::ControlModifier)
        return Keys::Ctrl;
    if (held == Qt::AltModifier)
        return Keys::Alt;
    return Keys::Other;
}

void LessonSwapEngine::modifierClick(JetDb& db, int p, int d, Qt::KeyboardModifiers modifiers) {
    if (!m_cells.contains(p, d))
        return;
    switch (keysOf(modifiers)) {
    case Keys::Alt: {
        // Alt opens the cell's teacher's table. A free cell gets a joke instead when
        // altOnFreeAnswered is set.
        const QString teacher = m_cells.at(p, d).teacher;
        if (teacher == SlotMarkers::kFree && m_options.altOnFreeAnswered)
            say(QStringLiteral("这儿没有老师，你也想查看？哈哈！"));
        else
            m_host.openTeacherTable(teacher);
        break;
    }
    case Keys::Ctrl:
        // Without ctrlLocks, Ctrl asks the host to place at the cell; with it, Ctrl toggles the
        // cell's lock.
        if (!m_options.ctrlLocks)
            m_host.placeAt(p, d);
        else if (m_cells.at(p, d).lock == 10)
            unlockCell(db, p, d);
        else
            lockCell(db, p, d);
        break;
    case Keys::None:
    case Keys::Other:
        break;
    }
}

} // namespace orv
