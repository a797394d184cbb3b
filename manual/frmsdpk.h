#pragma once
#include "timetable/LessonSwapEngine.h"
#include <QDialog>
#include <QSet>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableView;

namespace orv {

class ListShuttle;
class TimetableGrid;

// Manual scheduling by class: the clerk chooses classes and a course and
// places the course with CTRL and a click on the class grid for every chosen
// class; picked lessons are swapped by colour, locked, unlocked and deleted
// from a right-click menu, and ALT with a click shows a teacher's timetable.
class frmsdpk : public QDialog, public SwapHost {
    Q_OBJECT
public:
    explicit frmsdpk(QWidget* parent = nullptr);
    ~frmsdpk() override;

    // Runs a popup menu and answers the item chosen (tests choose without a mouse).
    static std::function<QAction*(QMenu*)> popupRunner;

    // The window's values (kept while it is loaded).
    QString ShownClass, ChosenClass;
    int LessonsPerWeek = 0;
    bool TemplateRunning = false;
    bool AssistedRunning = false;
    int PlacedCount = 0, FailedCount = 0;
    QSet<QString> PlacedClasses; // classes placed by the last run

    LessonSwapEngine& engine() { return m_engine; }
    bool isPlacing() const { return m_placing; }

    // Class grid and teacher preview.
    void LoadClassGrid(QString cls);
    void ShowClass(const QString& cls);
    void ShowTeacherGrid(const QString& teacher);
    void PreviewTeacherOfClassCourse(const QString& cls, const QString& course);
    // Status grid views.
    void ShowCourseRemaining();
    int ShowClassRemaining();
    void ChooseCourse();
    int CourseInBox(const QString& course) const;
    // The placement run of the hidden button "确定" and one placement.
    void runPlacement();
    void PlaceLesson();
    // "空课" chosen: the run's step for empty lessons (built with the empty lessons).
    void placeEmptyLesson(const QString& cls);
    // Locks, unlocks and deletion of the popup menu, on the grid's current cell.
    void DeleteCellLesson(int p, int d);
    // The mouse-up on the class grid.
    void GridModifierClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // Double-click and click on the class grid's current cell.
    void SelectLessonAt();
    void SwapIntoTarget();

    // SwapHost
    void redrawClass() override;
    void swapCommitted(const SwapMove& move) override;
    void placeAt(int p, int d) override;
    void openTeacherTable(const QString& teacher) override;

    // Frame6 "课表预览"
    QGroupBox* Frame6 = nullptr;
    TimetableGrid* Mg = nullptr;
    QLineEdit* Text1 = nullptr;
    // Frame2 "班级选择"
    QGroupBox* Frame2 = nullptr;
    QListWidget* List4 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QPushButton *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    // Frame3 "课程选择"; the day and period boxes and "确定" are never seen
    QGroupBox* Frame3 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QPushButton* Command7 = nullptr;
    // Frame7 "当前状态"
    QGroupBox* Frame7 = nullptr;
    QTableView* DataGrid1 = nullptr;
    QSqlQueryModel* Adodc1 = nullptr;
    // Frame8 "个人课表预览"
    QGroupBox* Frame8 = nullptr;
    TimetableGrid* Mg1 = nullptr;
    // Frame9 "排课选项"
    QGroupBox* Frame9 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr,
              *Check6 = nullptr;
    // Frame10 "预排方式"
    QGroupBox* Frame10 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    // Frame4 "操作"
    QGroupBox* Frame4 = nullptr;
    QPushButton *Command16 = nullptr, *Command8 = nullptr, *Command1 = nullptr, *Command15 = nullptr,
                *Command9 = nullptr, *Command6 = nullptr;
    // Frame5 "友情提示"
    QGroupBox* Frame5 = nullptr;
    QLabel *Label6 = nullptr, *Label5_0 = nullptr, *Label5_1 = nullptr, *Label4 = nullptr;
    // Frame1 "排课记录" (never shown): the placement record
    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;
    // Filled by the loading for the template, order and queue frames of later steps.
    QComboBox *Combo4 = nullptr, *Combo5 = nullptr;
    TimetableGrid* wzhsx = nullptr;
    QListWidget *List5 = nullptr, *List6 = nullptr;
    // Popup menus
    QMenu* menup = nullptr;
    QMenu* menukk = nullptr;
    QAction *backup = nullptr, *rest = nullptr, *menuf = nullptr, *menuS = nullptr, *menuj = nullptr,
            *menud = nullptr, *sztj = nullptr, *rnkk = nullptr, *clkk = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void buildControls();
    void buildGridFrames();
    void buildMenus();
    void load();
    void setColumnWidths();
    void paintClassGrid();
    void chooseClass(QListWidget* list);
    void gradeClicked();
    // 锁定, 解锁, 删除 over the chosen classes or the current cell.
    void eachChosenCell(const std::function<void(int p, int d)>& operation);
    QString selectedText(QListWidget* list) const;
    void showStatus(const QString& sql, const QVariantList& params);

    LessonSwapEngine m_engine;
    ListShuttle* m_shuttle = nullptr;
    bool m_placing = false;
};

// Registers the window `frmsdpk`.
void registerManualWindows();

} // namespace orv
