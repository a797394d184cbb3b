#pragma once
#include "timetable/SwapJudge.h"
#include "timetable/TimetableWrites.h"
#include <Qt>
#include <functional>
#include <optional>

namespace orv {

// What the windows that swap lessons do differently.
struct SwapOptions {
    QString pickLockedText = QStringLiteral("这节课已被锁定，不能参加对调。可以右击解锁！！");
    QString targetLockedText = QStringLiteral("这节课已被锁定，不能对调。可以右击解锁！！");
    bool emptyLessonPicks = false;  // an empty lesson (teacher one blank) can be picked
    bool ruleCheck = true;          // judge and ask with the rules
    bool targetNeedsAssignment = false; // a target's teacher must teach the class (JudgeOptions)
    bool ctrlLocks = false;         // CTRL with a click toggles the lock; else the host places
    bool altOnFreeAnswered = true;  // ALT on a free cell says so; else 'null' goes to the teacher's table
    bool unlockNamesSlot = true;    // the unlock message names day and period
    bool lockQuestionAfterSwap = false; // "对调成功！是否锁定这一节课？" before the change stamps
    // What a swap says when its rows changed since the pick (nothing is written).
    QString swapFailedText = QStringLiteral("对调失败！");
    QString swapFailedTitle = QStringLiteral("orvane");
    // How a class is drawn: the query results window keeps leftover free rows
    // and shows the course alone.
    LeftoverFreeRows loadLeftovers = LeftoverFreeRows::Delete;
    ClassCellText loadText = ClassCellText::CourseBeforeShown;
};

// The window around the engine: it draws, and adds its own steps.
class SwapHost {
public:
    virtual ~SwapHost() = default;
    // Draws the window's current class again through LessonSwapEngine::load.
    virtual void redrawClass() = 0;
    // Before a swap is written: false refuses it (the host has said why).
    virtual bool allowSwap(const SwapMove&) { return true; }
    // After a swap was committed, before the change stamps (closing the wall,
    // the swap log, the lock question with AfterSwapLock).
    virtual void swapCommitted(const SwapMove&) {}
    // CTRL with a click where CTRL places (manual scheduling).
    virtual void placeAt(int /*p*/, int /*d*/) {}
    // ALT with a click: the teacher's timetable.
    virtual void openTeacherTable(const QString& /*teacher*/) {}
    // After the lock of (p, d) was written and kept in the cells (a free
    // cell's lock is a reserved period the grid shows at once).
    virtual void lockChanged(int /*p*/, int /*d*/) {}
};

// The one lesson swap engine: a pick judges every cell of the shown class as
// a target, a click on a target explains a refusal or asks and writes the
// move or exchange; locks, unlocks and the modifier clicks. Window-free: the
// host draws the cells (texts, colours as data) and adds its steps.
class LessonSwapEngine {
public:
    LessonSwapEngine(SwapHost& host, SwapOptions options = {});

    TimetableCells& cells() { return m_cells; }
    const SwapOptions& options() const { return m_options; }

    // Draws a class into the cells (the class of every rule check and write
    // from now on); every judgement and the pick end. False without school settings.
    bool load(JetDb& db, const QString& cls);
    const QString& shownClass() const { return m_shownClass; }

    bool pickActive() const { return m_pickActive; }
    // Ends the pick without drawing (a resolution that changed the school under it).
    void dropPick() { m_pickActive = false; }
    int pickedPeriod() const { return m_pickedPeriod; }
    int pickedDay() const { return m_pickedDay; }
    const QString& pickDescription() const { return m_pickDescription; }

    // A double-click (or a caller) picks the lesson at (p, d): a locked cell
    // and a free cell (an empty lesson too, unless the host picks those) are
    // refused with their messages and an earlier pick stays; otherwise the
    // class is drawn again, every cell judged and the pick made. True when picked.
    bool selectLessonAt(JetDb& db, int p, int d);
    // Judges every cell against the lesson at (p, d) (the pick's judging alone).
    void colourSwapTargets(JetDb& db, int p, int d);

    enum class Click { Nothing, Refused, Declined, Swapped, Failed };
    // What a click on (p, d) would only explain, writing nothing: the
    // refusal of a locked target, an empty lesson or a target the pick cannot
    // go to; none while nothing is picked or where the click may swap.
    std::optional<QString> targetRefusal(int p, int d) const;
    // A click on a target: explains a lock or a refusal, asks (the rule
    // question titled "约束条件", else the confirmation) and writes.
    Click swapIntoTarget(JetDb& db, int p, int d);
    // Writes the pick into (p, d) without tests or questions, by the target's
    // state or the one given: the host's gate, the write (a row changed
    // meanwhile: the failure text and nothing written), the host's after-steps, the
    // lock question where the host asks it, the change stamps, the redraw.
    // `before` writes what the swap needs first (a conflict's resolution), in
    // the swap's transaction: false from it writes nothing and fails the swap.
    Click applySwap(JetDb& db, int p, int d, std::optional<int> state = std::nullopt,
                    const std::function<bool(JetDb&)>& before = {});

    // Why a locked target is refused: a lesson's lock, or a free cell's (a
    // reserved period), with how to unlock it (CTRL+click or the right-click menu).
    QString lockedTargetText(int p, int d) const;
    // The question's second line for a target: "调到星期…节?" or "            与“…对调？".
    QString targetText(int p, int d) const;
    // The combined classes a swap of the pick into (p, d) with `state` parts,
    // each named in a line of its own ("这节课是…的合班课，调动后不再合班。"
    // for the picked lesson, "对调的那节课是…" for the target's); empty when none.
    QString partedCombinedText(JetDb& db, int p, int d, int state) const;
    // What a swap asks before it writes: the combined classes it parts, then
    // "您是否真的将：“…”" and the target's line. Every window that confirms a swap asks it.
    QString swapQuestion(JetDb& db, int p, int d, int state) const;
    // A swap as the swap logs write it behind the picked lesson: the
    // adjust-by-class window's form (" 与 …课 对调。", " 调到星期…节。") or the
    // adjust-by-teacher window's (" 与 …课 对调", "调到星期…节").
    enum class LogForm { ByClass, ByTeacher };
    static QString swapLogText(const SwapMove& move, const QString& targetClass, LogForm form);

    // LockCell / UnlockCell with their messages (a free cell's names the
    // period as one without a lesson, which no lesson takes while it is
    // locked); a cell changed meanwhile is reported and drawn again. True when written.
    bool lockCell(JetDb& db, int p, int d);
    bool unlockCell(JetDb& db, int p, int d);
    // Locks the target of a committed swap, where the picked lesson now stands.
    bool afterSwapLock(JetDb& db, const SwapMove& move);

    // The keys of a mouse-up, compared whole (keypad and other flags ignored).
    enum class Keys { None, Ctrl, Alt, Other };
    static Keys keysOf(Qt::KeyboardModifiers modifiers);
    // CTRL (place or toggle the lock) and ALT (the teacher's table) with a click on (p, d).
    void modifierClick(JetDb& db, int p, int d, Qt::KeyboardModifiers modifiers);

    // Statements the last pick ran (the benchmark reports them).
    int lastPickQueries() const { return m_lastPickQueries; }

private:
    CellValues values(int p, int d) const;
    bool pickable(const TimetableCell& cell);
    bool writeLock(JetDb& db, const CellValues& cell, bool locked);
    QString lockText(const TimetableCell& cell, const QString& where, bool locked) const;

    SwapHost& m_host;
    SwapOptions m_options;
    TimetableCells m_cells;
    QString m_shownClass;
    bool m_pickActive = false;
    int m_pickedPeriod = 0;
    int m_pickedDay = 0;
    QString m_pickDescription;
    int m_lastPickQueries = 0;
};

} // namespace orv
