#pragma once
#include "timetable/LessonSwapEngine.h"
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace orv {

class TimetableGrid;

// What the class query results window keeps beyond its closing.
struct FrmcxjgState {
    int cxlx = 0;            // 1 pick the matched lesson, 2 mark the matched day
    int currentClassPos = 0; // position in the classes of `cxjg`
    QString currentClass;
};

// "查询结果" of the class questions: the classes of `cxjg`, the chosen
// class's week, and the swap engine without rules: a double-click picks
// (empty lessons too), a click swaps after one question and offers to lock
// the lesson moved, CTRL locks and unlocks, ALT opens the teacher's timetable.
class frmcxjg : public QDialog, public SwapHost {
    Q_OBJECT
public:
    explicit frmcxjg(QWidget* parent = nullptr);
    ~frmcxjg() override;

    // A class query's result: the window loaded (its opening sees the new
    // `cxjg`), the list refilled, `cxlx` set, the result's first class drawn
    // without a pick; shown modeless when `show`.
    static void showResult(const QStringList& classes, int cxlx, bool show);

    // Draws the class at a position of the result; outside it nothing changes.
    void ShowTimetableAt(int position);
    // A click on a list entry: the class drawn, then its first matched lesson
    // picked (cxlx 1) or its matched day marked (cxlx 2).
    void listClicked(int index);
    void SelectLessonAt(int period, int day);

    // The grid's events on its current cell.
    void gridDoubleClick();
    void gridClick();
    void GridModifierClick(Qt::KeyboardModifiers modifiers);

    LessonSwapEngine& engine() { return m_engine; }
    FrmcxjgState& state() { return m_state; }

    // SwapHost
    void redrawClass() override;
    void lockChanged(int p, int d) override;
    void openTeacherTable(const QString& teacher) override;

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    TimetableGrid* Mg = nullptr;
    QListWidget* List1 = nullptr;

private:
    void paint();

    FrmcxjgState& m_state;
    LessonSwapEngine m_engine;
};

// "查询结果" of the teacher questions: the teachers of `cxjg` and the chosen
// teacher's week in two rows a period (course above class); a double-click on
// a lesson picks it in the adjust-by-class window.
class Frmcxjgjs : public QDialog {
    Q_OBJECT
public:
    explicit Frmcxjgjs(QWidget* parent = nullptr);

    // A teacher query's result: the list refilled, the first teacher drawn, the window shown.
    static void showResult(const QStringList& teachers);

    void ShowTimetableAt(int position);
    void DrawTeacherTwoRows(const QString& teacher);
    void listClicked(int index);
    void gridDoubleClick();

    QLabel* Label1 = nullptr;
    TimetableGrid* Mg = nullptr;
    QListWidget* List1 = nullptr;

private:
    bool m_hasShape = false;
};

// "场地限制": one course's lessons over all classes, teachers above classes
// in two rows a period; a click tells the slot and offers its classes, 确定
// picks the lesson in the adjust-by-class window.
class frmcdxz : public QDialog {
    Q_OBJECT
public:
    explicit frmcdxz(QWidget* parent = nullptr);

    void FillVenueGrid(const QString& course);
    void FillVenueClassChoice(int row, int column);
    void gridClick();
    void jump(); // Command2 "确定"

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    TimetableGrid* Mg = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command2 = nullptr;
    int ChosenPeriod = 0;
    int ChosenDay = 0;
};

// Ends the program at once where a window finds no school settings.
void EndProgramForMissingSchool();

} // namespace orv
