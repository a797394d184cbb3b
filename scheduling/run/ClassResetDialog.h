#pragma once
#include "scheduling/run/ClassReset.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace orv {
class ListShuttle;

// The two dialogs that prepare a run around a kept timetable: `Frmsc`
// ("删除课表") resets the classes the clerk chooses; `Frmzjbj` ("增加班级")
// takes over the classes of the assignments that have no lessons to place
// yet. "确定" resets the classes of List3 and builds the missing grids.
class ClassResetDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Reschedule, AddClasses };
    explicit ClassResetDialog(Kind kind, QWidget* parent = nullptr);

    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;

private:
    void load();
    void confirm();

    Kind m_kind;
    ListShuttle* m_shuttle = nullptr;
};

class Frmsc : public ClassResetDialog {
    Q_OBJECT
public:
    explicit Frmsc(QWidget* parent = nullptr) : ClassResetDialog(Kind::Reschedule, parent) {}
};

class Frmzjbj : public ClassResetDialog {
    Q_OBJECT
public:
    explicit Frmzjbj(QWidget* parent = nullptr) : ClassResetDialog(Kind::AddClasses, parent) {}
};

} // namespace orv
