#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace orv {

// The data-entry wizard "ORVANE排课向导": leads through the school settings,
// classes, teachers, course hours and assignments (each editor shown
// modally, so its closing checks run before the wizard goes on) to the
// scheduling window. It always works on the school database.
class frmpkxd : public QDialog {
    Q_OBJECT
public:
    explicit frmpkxd(QWidget* parent = nullptr);

    // -1 is the welcome state, 0 to 5 the steps.
    int currentStep() const { return m_step; }
    void previousStep(); // "上一步"
    void nextStep();     // "下一步"

    QPushButton* Command1[4] = {}; // 取消, 上一步, 下一步, 完成
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1[6] = {};        // the steps; the current one bold
    QLabel* Label2 = nullptr;      // the explanation of the current step

private:
    void showStep(int step);

    qint16 m_step = -1;
};

} // namespace orv
