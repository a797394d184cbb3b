#pragma once
#include "core/DatabaseRelease.h"
#include "manual/OrderTable.h"
#include "timetable/LessonSwapEngine.h"
#include <QDialog>
#include <QElapsedTimer>
#include <QSet>
#include <functional>
#include <memory>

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
    // The placement run of the hidden button "确定" and one placement; the
    // template run's form places for its target alone and ends silently.
    enum class RunForm { CtrlClick, Template };
    void runPlacement(RunForm form = RunForm::CtrlClick);
    void PlaceLesson();
    // "空课" chosen: one empty lesson for the current class of List3.
    void PlaceEmptyLesson();
    // Empty lessons of the popup menu, at the grid's current cell.
    void openRenameBox();
    void ApplyEmptyLessonRename();
    void RenameEmptyLesson(int p, int d);
    void clearEmptyLessons();
    void ClearEmptyLesson(int p, int d);
    // The position-and-order table and the computer-assisted placement.
    OrderTable& order() { return m_order; }
    void paintOrder();
    void ClearOrder();        // Command15
    void MarkFullSlotsNow();  // Command17
    void AssistedPlacement(); // Command16
    bool isAssisting() const { return m_assisting; }
    int yieldEveryMs = 30; // the run lets the event loop in at most this often
    // Template scheduling.
    int RemainingLessons();
    void PlaceForChosenClasses();
    void TemplateRun(); // Command10
    bool templateUnfinished();
    bool targetFinished();
    // Backups.
    void BackUpDatabase();
    void RestoreBackup();
    void DeleteBackup();
    void readBackupList();
    // The step guide.
    enum class GuideLabel { Numeral1, Text1, Numeral2, Numeral3, Numeral4, Numeral5, Numeral6, Text };
    void guideHover(GuideLabel label, int index, double x, double y);
    void guideFullReset();
    void guideClick(int index);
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
    // Frame11 "模仿排课"
    QGroupBox* Frame11 = nullptr;
    QComboBox *Combo4 = nullptr, *Combo5 = nullptr;
    QPushButton* Command10 = nullptr;
    // Frame12 "备份文件"
    QGroupBox* Frame12 = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton *Command14 = nullptr, *Command11 = nullptr, *Command12 = nullptr;
    // Frame13 "位置和顺序", Frame14 "课程排队", Frame15 "年级排队"
    QGroupBox *Frame13 = nullptr, *Frame14 = nullptr, *Frame15 = nullptr;
    TimetableGrid* wzhsx = nullptr;
    QListWidget *List5 = nullptr, *List6 = nullptr;
    QPushButton* Command17 = nullptr;
    // Frame16 "排课步骤"
    QGroupBox* Frame16 = nullptr;
    QLabel *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr,
           *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
    QList<QLabel*> Label18, Label19;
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
    friend class WindowAssistHost;
    void buildControls();
    void buildGridFrames();
    void buildMenus();
    void buildAssistFrames();
    void buildGuide();
    // Hover and clicks of the step guide; true when the guide took the event.
    bool guideEvent(QObject* obj, QEvent* e);
    void setAssisting(bool on);
    void yieldToEvents();
    bool ctrlClickAt(int p, int d);
    void load();
    void setColumnWidths();
    void paintClassGrid();
    void chooseClass(QListWidget* list);
    void gradeClicked();
    // 锁定, 解锁, 删除 over the chosen classes or the current cell.
    // Over the chosen classes (each drawn in turn) or the class in the grid,
    // where `applies` holds for the drawn cell.
    void eachChosenCell(const std::function<void(int p, int d)>& operation,
                        const std::function<bool(int p, int d)>& applies = {});
    QString selectedText(QListWidget* list) const;
    void showStatus(const QString& sql, const QVariantList& params);

    LessonSwapEngine m_engine;
    ListShuttle* m_shuttle = nullptr;
    bool m_placing = false;
    bool m_assisting = false;
    QElapsedTimer m_yieldClock;
    OrderTable m_order;
    std::unique_ptr<DatabaseReleaseHook> m_release;
};

// A background or button colour that the window and the step guide paint
// (white, green, red, grey or none for the system's own).
void PaintBackground(QWidget* w, const QColor& colour);
QColor PaintedBackground(const QWidget* w);

// Registers the window `frmsdpk`.
void registerManualWindows();

} // namespace orv
