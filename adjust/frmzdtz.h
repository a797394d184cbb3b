#pragma once
#include "adjust/AdjustState.h"
#include "timetable/LessonSwapEngine.h"
#include <QDialog>

class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace orv {

class TimetableGrid;

// Adjustment by class ("按班调整"): one class's week, its lesson
// distribution and the option rows of the course tools; lessons are picked
// with a double-click and swapped with a click, locked with CTRL, and ALT
// opens a teacher's timetable. Every swap by a click enters the swap log.
class frmzdtz : public QDialog, public SwapHost {
    Q_OBJECT
public:
    explicit frmzdtz(QWidget* parent = nullptr);
    ~frmzdtz() override;

    // The window, shown (loaded with its whole opening when it was closed).
    static frmzdtz* showWindow();

    // --- Public tools of the window (the course tools and the venue view use them) ---
    // Shows the class at a position of the class list; a position outside it changes nothing.
    void sj(int position);
    // The class's position in the class list, 0 when it is absent (also the first position).
    static int fh(const QString& cls);
    // Makes the class current (when it is in the list), draws it and picks its lesson at the slot.
    void cdbj(int period, int day, const QString& cls);
    // Picks the lesson at the slot of the class shown.
    void xdkc(int period, int day);
    void SelectLessonAt(int day, int period);
    // True when the class's lesson at that slot is locked in the database.
    static bool IsSlotLocked(const QString& cls, int day, int period);
    // Draws a class (distribution, week) without touching the positions; DbError goes to the caller.
    void LoadClassView(const QString& cls);
    const LoadedShapeValues& LoadedShape() const { return m_state.loadedShape; }
    FrmzdtzState& state() { return m_state; }
    LessonSwapEngine& engine() { return m_engine; }
    // Writes a swap of the picked lesson as a click does, without the log line
    // (the course tools' moves); the click's own path logs it.
    LessonSwapEngine::Click ApplySwap(int period, int day, std::optional<int> state = std::nullopt);
    // Moves or exchanges the picked lesson with the cell (period, day) of the
    // shown class, clearing a teacher conflict first (another class's lesson
    // shifted inside that class), after the clerk's Yes; no rule test, no log line.
    void MovePickedLesson(int day, int period);
    // The course tools of the option rows.
    void courseMove();         // Command6: the course to the day and period chosen
    void BalanceCourseDays();  // Command16 "课时平衡"
    void optimiseRules();      // Command18 "课程优化"
    void FillQueryCombos();
    void runQuery(int query);  // 1 to 6: Command9 to Command13, Command14
    void spreadVenue();        // Command7: the venue course's lessons over distinct slots
    bool balancing() const { return m_balancing; }
    // Adds one entry to the swap log for the picked lesson.
    void AppendSwapLog(const QString& swapText);

    // The grid's events on its current cell.
    void gridDoubleClick();
    void gridClick();
    void GridModifierClick(Qt::KeyboardModifiers modifiers);

    // SwapHost
    void redrawClass() override;
    void lockChanged(int p, int d) override;
    void swapCommitted(const SwapMove& move) override;
    void openTeacherTable(const QString& teacher) override;

    // Frame2 "课表信息"
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    TimetableGrid* Mg = nullptr;
    // Frame1 "课表管理"
    QGroupBox* Frame1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command16 = nullptr, *Command18 = nullptr, *Command17 = nullptr, *Command5 = nullptr,
                *cmdClose = nullptr;
    // Frame6 "课时分布"
    QGroupBox* Frame6 = nullptr;
    TimetableGrid* Mgfb = nullptr;
    // Frame3 "优化选项": the nine option rows
    QGroupBox* Frame3 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo11 = nullptr, *Combo15 = nullptr,
              *Combo16 = nullptr, *Combo17 = nullptr, *Combo8 = nullptr, *Combo9 = nullptr, *Combo19 = nullptr,
              *Combo21 = nullptr, *Combo18 = nullptr, *Combo14 = nullptr, *Combo12 = nullptr, *Combo13 = nullptr,
              *Combo10 = nullptr, *Combo7 = nullptr, *Combo4 = nullptr;
    QPushButton *Command6 = nullptr, *Command15 = nullptr, *Command14 = nullptr, *Command9 = nullptr,
                *Command10 = nullptr, *Command11 = nullptr, *Command12 = nullptr, *Command13 = nullptr,
                *Command8 = nullptr, *Command7 = nullptr;
    QLabel* Label4 = nullptr;
    // Frame5 "调课情况记录" over the option rows
    QGroupBox* Frame5 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    // Frame4 "友情提示", hidden but over the option rows while the balancing runs
    QGroupBox* Frame4 = nullptr;
    QProgressBar* Bar1 = nullptr;
    QLabel* Label19 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void buildOptionRows();
    void load();
    void paintClass();
    void toggleLog();
    void showLog(bool shown);
    void resortDistribution();

    FrmzdtzState& m_state;
    LessonSwapEngine m_engine;
    bool m_clickSwap = false;
    bool m_balancing = false;
    bool m_closeAsked = false; // 关闭 during the balancing
    bool m_fitted = false; // made to fit its screen when first shown
};

} // namespace orv
