#pragma once
#include "postmgmt/LessonEdits.h"
#include "reports/NameNavigator.h"
#include "timetable/LessonSwapEngine.h"
#include <QDialog>
#include <QPoint>
#include <QSet>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace orv {

class TimetableGrid;

// Post-scheduling management ("排后管理"): one class's week at a time with
// the lesson swap engine (double-click picks, click swaps, CTRL locks, ALT
// opens the teacher's timetable), single lessons added and deleted, a
// course handed to another teacher, an SQL console, the repair of the two
// timetables and (double-click on the window) their consistency check.
class frmkc : public QDialog, public SwapHost {
    Q_OBJECT
public:
    explicit frmkc(QWidget* parent = nullptr);
    ~frmkc() override;

    // The hint while no lesson is picked.
    static inline const QString kDrawHint = QStringLiteral("暂时还没有选择，双击可以选中要调的课，并能看到相关提示……");

    // Shows the class at a position of the class list; a position outside it changes nothing.
    void ShowTimetableAt(int position);
    // The refresh (刷新): the class at the stored position drawn afresh, the pick ended.
    void refresh();
    LessonSwapEngine& engine() { return m_engine; }
    const NavigatorState& navigation() const { return m_nav; }
    // The slot the add frame was confirmed for (period, day).
    QPoint addSlot() const { return m_addSlot; }

    // The grid's events on its current cell.
    void gridDoubleClick();
    void gridClick();
    void GridModifierClick(Qt::KeyboardModifiers modifiers);
    // Buttons of the other operations.
    void addClicked();      // 添加
    void AddLesson();       // 确定 of the add frame
    void deleteClicked();   // 删除
    void ShowHandoverFrame(); // 换名
    void fillClassesOfTeacher();
    void fillCoursesOfClass();
    bool CheckRenameConflict();
    void RenameTeacherAssignment();
    void runStatement();    // 执行
    void repairClicked();   // 修复
    void CheckTimetableConsistency();

    // SwapHost
    void redrawClass() override;
    void lockChanged(int p, int d) override;
    void swapCommitted(const SwapMove& move) override;
    void openTeacherTable(const QString& teacher) override;

    QGroupBox *Frame2 = nullptr, *Frame6 = nullptr, *Frame1 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr,
              *Frame5 = nullptr, *Frame7 = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label15 = nullptr;
    TimetableGrid* Mg = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr,
                *Command9 = nullptr, *Command10 = nullptr, *Command11 = nullptr, *Command12 = nullptr,
                *Command13 = nullptr, *cmdClose = nullptr;
    QProgressBar* Bar1 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr, *Combo5 = nullptr,
              *Combo6 = nullptr;
    QCheckBox* Check1 = nullptr;
    QTextEdit* Text1 = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void buildControls();
    void buildLowerFrames();
    void load();
    void paintClass();
    // The progress bar of 检查 and 修复 in the place of the help line, from
    // the start, or the help line again; drawn at once, since neither yields.
    void showCheckProgress(bool shown);
    // True where `done` begins another hundredth of `total`.
    bool showProgress(int done, int total);
    void ShowAddLessonFrame(int period, int day, AddAt at);
    void fitHandoverBoxes();
    // Fills one of 换名's boxes with its list; the text the clerk typed there
    // stays, and the first entry shows only where the box holds none.
    void fillHandoverBox(QComboBox* box, const QStringList& items);
    void listClicked();
    // A double-click on a locked lesson chooses it for 删除 (a lock keeps it
    // out of swaps, not from being deleted) and says it is locked; false
    // where (p, d) holds no locked lesson.
    bool chooseLockedLesson(int p, int d);

    NavigatorState m_nav;
    LessonSwapEngine m_engine;
    QPoint m_addSlot;
    // The locked lesson chosen for 删除 (day, period); none once the class is drawn again.
    std::optional<QPoint> m_lockedChoice;
    // The words and boxes of 换名's line, in order.
    QList<QWidget*> m_handoverRow;
    // 换名's boxes whose text the clerk typed since the frame was last filled.
    QSet<const QComboBox*> m_typedBoxes;
    AddAt m_addAt = AddAt::FreeCell;
};

} // namespace orv
