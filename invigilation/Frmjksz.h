#pragma once
#include "invigilation/InvigilationPlan.h"
#include <QDialog>
#include <random>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace orv {
class TimetableGrid;

// The invigilation planner "监考设置": rooms against exams in `mg`, the
// invigilators and their exam counts in `Mg1`. The plan and its rules live in
// InvigilationPlan; the window mirrors it and routes the events.
class Frmjksz : public QDialog {
    Q_OBJECT
public:
    explicit Frmjksz(QWidget* parent = nullptr);

    const InvigilationPlan& plan() const { return m_plan; }
    bool assigning() const { return m_running; }
    // The draws of 电脑安排: seeded from the clock once per program run.
    static std::mt19937& random();

    // Event handlers, public so that tests drive them as a user would.
    void chooseOption(PlanOption option);
    void addEntry();    // Command1 添加
    void deleteEntry(); // Command2 删除
    void assign();      // Command3 电脑安排
    void refreshHighlights(); // Command4 刷新
    void toggleSupervision(); // Command5
    void moveRoomUp();   // Command6
    void moveRoomDown(); // Command7
    void reload();       // Command8 导入
    void gridClick(int r, int c);
    void gridDoubleClick(int r, int c);
    void gridCtrlClick(int r, int c);
    void commitEditor();
    void listClick(int r, int c);
    void listDoubleClick(int r, int c);

    TimetableGrid* mg = nullptr;
    TimetableGrid* Mg1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QRadioButton* Option[5] = {}; // Option1 .. Option5, in the order of PlanOption
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* Bar1 = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void buildControls();
    void load();
    // Shows the plan: grid, list, summary line, option and mode caption.
    void mirror();
    void fitList();
    void fitRoomColumn();
    void showOption();
    void followPickedRoom();

    InvigilationPlan m_plan;
    PlanOption m_shownOption = PlanOption::Date;
    bool m_running = false; // 电脑安排 runs
    int m_roomColumnWidth = 0; // the room names on one line
    QList<QWidget*> m_planControls; // what acts on the plan, idle while 电脑安排 runs
};

void registerInvigilationWindows();

} // namespace orv
