#pragma once
#include "core/DatabaseRelease.h"
#include "manual/ManualWindow.h"
#include "manual/OrderTable.h"
#include "platform/EventYield.h"
#include "scheduling/LessonPlacement.h"
#include "timetable/LessonSwapEngine.h"
#include <QElapsedTimer>
#include <QHash>
#include <QRect>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QTimer;

namespace orv {

class FrameCommits;
class AssistedReads;
class ListShuttle;
class TimetableGrid;

// The class grid's column of period numbers, where the days leave room.
constexpr int kClassHeadingTwips = 1000;

// How the by-class window's assisted run paces itself: it lets the event
// loop in at most every `yieldEveryMs`, and draws its views at its first
// frame and then once per `triedPerDraw` classes tried (about five times a
// second at the pace of an ordinary machine, which tries some 25 000 classes
// a second): by the work done, not by the clock, so a slow or busy machine
// draws no more. The registry makes the window with
// the settings it holds under the window's name, the defaults unless changed.
struct ManualRunSettings {
    int yieldEveryMs = FramePace::kFrameMs;
    int triedPerDraw = 5000;
};

// Manual scheduling by class: the clerk chooses classes and a course and
// places the course with CTRL and a click on the class grid for every chosen
// class; picked lessons are swapped by colour, locked, unlocked and deleted
// from a right-click menu, and ALT with a click shows a teacher's timetable.
class frmsdpk : public ManualWindow, public SwapHost {
    Q_OBJECT
public:
    using Settings = ManualRunSettings;

    explicit frmsdpk(const Settings& settings = {}, QWidget* parent = nullptr);
    ~frmsdpk() override;

    // Runs a popup menu and answers the item chosen (tests choose without a mouse).
    static std::function<QAction*(QMenu*)> popupRunner;

    // The window's values (kept while it is loaded).
    QString ShownClass, ChosenClass;
    int LessonsPerWeek = 0;
    bool TemplateRunning = false;
    // What a template run refused, said once in the box that ends the run.
    QStringList TemplateRefusals;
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
    // Status grid views. The assisted run keeps the columns' widths while it
    // lasts: rows only go, and measuring them at every frame costs.
    void ShowCourseRemaining(bool fitColumns = true, bool tellWhenPlaced = true);
    // When the lessons-left view is empty: the course is placed in every
    // chosen class, or they lack it (not during a run).
    void tellWhenCoursePlaced();
    int ShowClassRemaining();
    // True when none of the classes (at least one) has an assignment of the course.
    static bool LackCourse(const QStringList& classes, const QString& course);
    void ChooseCourse();
    int CourseInBox(const QString& course) const;
    // The placement run of the hidden button "确定" and one placement; the
    // template run's form places for its target alone and ends silently.
    enum class RunForm { CtrlClick, Template };
    void runPlacement(RunForm form = RunForm::CtrlClick);
    // The chosen course for one class at the day and period of the boxes,
    // from the class's assignment row `row` (AssignmentToPlace).
    void PlaceLesson(const QString& cls, const std::optional<Assignment>& row);
    // "空课" chosen: one empty lesson for the class.
    void PlaceEmptyLesson(const QString& cls);
    // A placement refused: a box of its own, or in a template run one line
    // of the box that ends the run.
    void refusePlacement(const QString& text);
    // Empty lessons of the popup menu, at the grid's current cell.
    void openRenameBox();
    void ApplyEmptyLessonRename();
    void RenameEmptyLesson(int p, int d);
    void clearEmptyLessons();
    void eachEmptyLesson(const std::function<void(int p, int d)>& operation);
    void ClearEmptyLesson(int p, int d);
    // The position-and-order table and the computer-assisted placement.
    OrderTable& order() { return m_order; }
    void paintOrder();
    void ClearOrder();        // Command15
    void MarkFullSlotsNow();  // Command17
    void AssistedPlacement(); // Command16
    // True when no chosen class has a lesson of the course left.
    bool CourseLeftEmpty();
    bool isAssisting() const { return m_assisting; }
    // Template scheduling.
    int RemainingLessons();
    void PlaceForChosenClasses();
    void TemplateRun(); // Command10
    bool templateUnfinished();
    bool targetFinished();
    // "电脑继续排课": hands what is left to the scheduling window.
    void HandOverToScheduler();
    // Backups.
    void BackUpDatabase();
    void RestoreBackup();
    void DeleteBackup();
    void readBackupList();
    void wrapBackupEntries(); // each entry's school whole at the list's width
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
    void lockChanged(int p, int d) override;
    void swapCommitted(const SwapMove& move) override;
    void placeAt(int p, int d) override;
    void openTeacherTable(const QString& teacher) override;

    // Besides the shared frames: in Frame6 "课表预览" the hidden rename box
    QLineEdit* Text1 = nullptr;
    // in Frame2 "班级选择" the grade list
    QListWidget* List4 = nullptr;
    // Frame9 "排课选项"
    QGroupBox* Frame9 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr,
              *Check6 = nullptr;
    // Frame4 "操作"
    QGroupBox* Frame4 = nullptr;
    QPushButton *Command16 = nullptr, *Command8 = nullptr, *Command1 = nullptr, *Command15 = nullptr,
                *Command9 = nullptr, *Command6 = nullptr;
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
    bool runInProgress() const override { return m_placing || m_assisting; }
    // Esc drops a pick: the class is drawn again without its judgement.
    void escapePressed() override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Hidden while 按人预排 takes its turn, the window reads the file afresh
    // when it is shown again: that window placed lessons meanwhile.
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class WindowAssistHost;
    bool m_readOnShow = false; // hidden by the program: the file may have changed
    void buildControls();
    void buildGridFrames();
    void buildMenus();
    void buildAssistFrames();
    void buildGuide();
    // The guide's rows each as tall as their texts need and, where the
    // guide is taller than `height` pixels, closer and with lower numerals,
    // never below a readable floor.
    void fitGuide(int height);
    // The order table no narrower nor lower than the largest number its
    // week can hold needs, in every cell.
    void keepOrderNumbersWhole();
    // The class lists and the template's boxes as wide as the school's
    // ordinary class names: the frames on the right keep their width, a
    // longer name wraps in the lists and a closed box shows it from its
    // start, whole in its open list.
    void keepClassNamesWhole();
    static void narrowToText(QPushButton* b);
    // The backup list over a row of its buttons: the list takes the frame's
    // width, which a backup's name needs whole.
    void stackBackupFrame();
    // Hover and clicks of the step guide; true when the guide took the event.
    bool guideEvent(QObject* obj, QEvent* e);
    void setAssisting(bool on);
    // A frame of the assisted run after `classesTried` more classes tried
    // (none after a cell of the order visited): draws when its draw is due,
    // commits and lets the event loop in.
    void yieldToEvents(int classesTried = 1);
    // Draws the run's views when due (true when it drew). At the run's end
    // the course's lessons left are shown at once, with the notice when it
    // is placed.
    bool drawRunClass(bool runEnded = false);
    // Whether the class's week and the order table paint their changes:
    // during the assisted run only at its draws.
    void paintWeeks(bool on);
    bool ctrlClickAt(int p, int d);
    // The result line of a placement in the hints, in red unless `red` is false.
    void showResult(const QString& text, bool red);
    // Tells the clerk that the class (or every one of `classes`) has no such course.
    static void tellCourseMissing(int classes, const QString& course);
    void load();
    void shapeClassGrid();
    // The lists, boxes and the class drawn, read from the database file.
    void readLists();
    // Every list and grid read again from a database file that a restore or
    // an import replaced; the classes, course, queues and template classes
    // chosen stay where the file still has them.
    void reload();
    void paintClassGrid();
    // The order table and the queues each beside the week where both weeks
    // then show every day, the class's week taking the height its periods
    // need (frmsdpkRoom.cpp).
    void giveWeeksTheirRoom();
    void fitClassWeekRows();
    void chooseClass(QListWidget* list);
    void gradeClicked();
    // 锁定, 解锁, 删除 over the chosen classes or the current cell.
    // Over the chosen classes (each drawn in turn) or the class in the grid,
    // where `applies` holds for the drawn cell.
    void eachChosenCell(const std::function<void(int p, int d)>& operation,
                        const std::function<bool(int p, int d)>& applies = {});

    const Settings m_settings;
    LessonSwapEngine m_engine;
    QWidget* m_rightColumn = nullptr; // the frames beside the two weeks
    QHBoxLayout* m_classRow = nullptr;   // the class's week and what stands beside it
    QHBoxLayout* m_previewRow = nullptr; // the teacher's week and what stands beside it
    QWidget* m_queues = nullptr;         // 年级排队 over 课程排队
    QTimer* m_rowsFit = nullptr;         // fits the class's week's rows once its columns are shared
    double m_classPoints = 0;            // the class's week's own size, where the room allows it
    ListShuttle* m_shuttle = nullptr;
    bool m_placing = false;
    bool m_assisting = false;
    QElapsedTimer m_yieldClock;
    FrameCommits* m_commits = nullptr; // the assisted run's writes while it runs
    AssistedReads* m_reads = nullptr;  // and what it read of the chosen classes
    QString m_runChosen, m_runClass;   // the class the run chose and placed last, not drawn yet
    QString m_runResult;               // and the result line of its last placement
    int m_runFailedRecord = -1;        // the record of the run's last failure, not shown yet
    bool m_courseLeftStale = false;    // the run changed the lessons left since the view showed them
    int m_runTried = 0;                // classes the run tried to place so far
    int m_runDrawnAt = -1;             // m_runTried when it last drew its views (-1: not yet)
    bool m_roomHeld = false;           // the weeks keep their room while the run draws them
    bool m_roomAsked = false;          // and a draw asked for it meanwhile
    OrderTable m_order;
    QHash<QWidget*, QRect> m_guideDesign; // the guide and its labels as drawn
    QHash<int, QFont> m_numeralFonts;     // the numerals' fitted font, by their height
    std::unique_ptr<DatabaseReleaseHook> m_release;
    bool m_fileReplaced = false; // the window's lists are from the file before
};

// A background or button colour that the window and the step guide paint
// (white, green, red, grey or none for the system's own).
void PaintBackground(QWidget* w, const QColor& colour);
QColor PaintedBackground(const QWidget* w);

// Registers the windows `frmsdpk` and `Frmrsdpk`.
void registerManualWindows();

} // namespace orv
