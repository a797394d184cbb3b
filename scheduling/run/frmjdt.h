#pragma once
#include "platform/EventYield.h"
#include "scheduling/RepairSearch.h"
#include "scheduling/Scheduler.h"
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace orv {

// How a run of the scheduling window paces itself: it draws and lets the
// event loop in at most every `yieldEveryMs`, and its repair search keeps
// within `repairBounds` (the defaults grow with the school). The registry
// makes the window with the settings it holds under the window's name, the
// defaults unless changed.
struct SchedulingRunSettings {
    int yieldEveryMs = FramePace::kFrameMs;
    RepairBounds repairBounds;
};

// The scheduling window: the clerk picks a run mode and an algorithm and
// presses "继续"; the window prepares the slot tables for the mode, hands
// over to manual scheduling or runs the placement phases, reports the
// outcome and closes, offering the wall of all class timetables.
class frmjdt : public QDialog {
    Q_OBJECT
public:
    using Settings = SchedulingRunSettings;

    explicit frmjdt(const Settings& settings = {}, QWidget* parent = nullptr);
    ~frmjdt() override;

    // 0 whenever the window loads; -1 after a run that left lessons to place.
    // Keeps its value after the window has closed.
    static int kg;

    // Prepares with the current choices and runs at once, without asking.
    Q_INVOKABLE void zjpk();
    // The placement phases on what `rktmp` holds, the outcome, the unloading.
    Q_INVOKABLE void dnpk();
    // Moves unlocked lessons that the rules refuse (the window stays open).
    Q_INVOKABLE void zdyhtjxz();
    // Moves lessons that break a same-day exclusion.
    Q_INVOKABLE void zdyhjs();

    bool isRunning() const { return m_running; }
    int dayCount() const { return m_days; }
    int periodCount() const { return m_periods; }

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QProgressBar* Bar = nullptr;
    QProgressBar* pb2 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command2 = nullptr;

    // Escape closes the window as its close box does, with the closing
    // question; during a run it stops the repair search (the phases go on).
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    class Progress;

    void buildControls();
    void load();
    void chooseMode(int option);
    void modeChosen(int option);
    void continueClicked();
    // The preparation shared by "继续" and zjpk; false when it cannot go on.
    bool prepare();
    // 删除旧课表重排 makes a new timetable, which keeps none of the clerk's
    // marks in the old one: a school holding some is told which before it
    // goes on. False when the clerk stops (or the file cannot be read).
    bool oldMarksMayGo();
    // Shows the choices again (the hidden button's handler).
    void reset();
    SchedulerOptions options() const;
    int mode() const;
    // Runs a step with the window marked busy; a database failure is shown.
    bool guarded(const std::function<void()>& step);

    const Settings m_settings;
    bool m_running = false;
    bool m_stopAsked = false;
    int m_days = 0;
    int m_periods = 0;
};

// Registers the scheduling window and its two preparation dialogs.
void registerSchedulingWindows();

} // namespace orv
