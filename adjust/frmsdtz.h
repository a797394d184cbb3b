#pragma once
#include <vector>
#include "adjust/AdjustState.h"
#include "timetable/LessonSwapEngine.h"
#include <QDialog>
#include <QTimer>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace orv {

class TimetableGrid;

// Adjustment by teacher ("按人调整"): one teacher's week beside one class's
// week, with the class's lesson distributions below. A lesson is picked in
// either grid and moved or exchanged by a click in either grid; the teacher
// grid follows every lesson clicked and mirrors the targets' colours.
class frmsdtz : public QDialog, public SwapHost {
    Q_OBJECT
public:
    explicit frmsdtz(QWidget* parent = nullptr);
    ~frmsdtz() override;

    // Manual scheduling by teacher shows the window modally and waits; a
    // window open modeless from the menu is made modal for that call.
    static int showModally();

    FrmsdtzState& state() { return m_state; }
    LessonSwapEngine& engine() { return m_engine; }
    const TimetableCells& teacherCells() const { return m_teacherCells; }

    // Grid loads (DbError goes to the caller).
    void LoadClassGrid(const QString& cls);
    void LoadTeacherGrid(const QString& teacher);
    // A list's walk: shows its p-th entry; outside the list nothing happens.
    void ShowTimetableAt(NameKind list, int p);
    void RefreshGrids();
    void CompareClassRowCounts();

    // The grids' events at a cell (period r, day c).
    void classDoubleClick(int r, int c);
    void teacherDoubleClick(int r, int c);
    void classClick(int r, int c);
    void teacherClick(int r, int c);
    void GridModifierClick(int r, int c, Qt::KeyboardModifiers modifiers);

    // SwapHost
    void redrawClass() override;
    void lockChanged(int p, int d) override;
    bool allowSwap(const SwapMove& move) override;
    void swapCommitted(const SwapMove& move) override;
    void openTeacherTable(const QString& teacher) override;

    QGroupBox *FrameTeacher = nullptr, *FrameButtons = nullptr, *FrameTeachers = nullptr, *FrameClasses = nullptr,
              *FrameClass = nullptr, *FrameDays = nullptr, *FramePeriods = nullptr, *FrameLog = nullptr,
              *FrameTips = nullptr;
    QLabel *Label8 = nullptr, *Label1 = nullptr, *Label4 = nullptr;
    TimetableGrid *Mg1 = nullptr, *Mg = nullptr, *Mgfb = nullptr, *mgwzfb = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *cmdClose = nullptr,
                *Command8 = nullptr, *Command9 = nullptr;
    QCheckBox* Check1 = nullptr;
    QListWidget *List1 = nullptr, *List2 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QTabWidget* Tabs = nullptr; // the two distribution grids and the swap log, one at a time

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void buildTips();
    void fillLists();
    void widenButtonColumn();
    // The list shown takes as many rows as the window has room for.
    void fitListRows();
    void load();
    void walk(int button);
    void refresh();
    void resort(bool periodGrid);
    void mirrorTargetColours();
    void afterPick(int r, int c);
    // The line that names the lesson picked.
    QString pickLine();
    void keepWeeksWhole();

    FrmsdtzState& m_state;
    LessonSwapEngine m_engine;
    TimetableCells m_teacherCells;
    bool m_clickSwap = false;
    bool m_fitted = false; // made to fit its screen when first shown
    QTimer m_listFit; // fitListRows on the next turn of the event loop
    bool m_listMayGrow = false; // the list may take height from the weeks at the next fit
};

} // namespace orv
