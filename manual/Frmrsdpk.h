#pragma once
#include "timetable/TimetableCells.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableView;

namespace orv {

class ListShuttle;
class TimetableGrid;

// Manual scheduling by teacher: the clerk chooses teachers and a course and
// places the course with CTRL and a click on a teacher's week for every chosen
// teacher, each in the class with the most lessons of it left; "空课" sets
// the teachers' empty lessons. ALT with a click shows the teacher's table.
class Frmrsdpk : public QDialog {
    Q_OBJECT
public:
    explicit Frmrsdpk(QWidget* parent = nullptr);
    ~Frmrsdpk() override;

    int PlacedCount = 0, FailedCount = 0;
    // The main grid's cells (the teacher drawn).
    const TimetableCells& cells() const { return m_cells; }
    bool isPlacing() const { return m_placing; }

    void LoadTeacherGrid(QString teacher);
    void LoadClassPreview(const QString& cls);
    void PreviewClassOfTeacherCourse(const QString& teacher, const QString& course);
    void ShowRemainingLessons();
    void AddAllTeachers(); // ">>>"
    void PlaceChosenTeachers(); // "确定"
    void HandOverToScheduler(); // "电脑继续排课"
    void SaveAndExit(); // "保存结果退出"
    // The mouse-up and the click on the teacher grid's current cell.
    void GridModifierClick(Qt::KeyboardModifiers modifiers);
    void GridClick();

    // "课表预览"
    QGroupBox* Frame6 = nullptr;
    TimetableGrid* Mg = nullptr;
    // "当前状态" in front of "排课记录" at the same place
    QGroupBox* Frame7 = nullptr;
    QTableView* DataGrid1 = nullptr;
    QSqlQueryModel* Adodc1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;
    // "预排方式"
    QGroupBox* Frame10 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    // "教师选择"
    QGroupBox* Frame2 = nullptr;
    QListWidget *List2 = nullptr, *List3 = nullptr;
    QPushButton *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    // "课程选择"; the day and period boxes and "确定" are never seen
    QGroupBox* Frame3 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QPushButton* Command7 = nullptr;
    // "操作"
    QGroupBox* Frame4 = nullptr;
    QPushButton *Command8 = nullptr, *Command9 = nullptr, *Command1 = nullptr, *Command6 = nullptr;
    // "排课选项"
    QGroupBox* Frame9 = nullptr;
    QCheckBox *Check3 = nullptr, *Check2 = nullptr, *Check4 = nullptr, *Check1 = nullptr;
    // "友情提示", and over it the class preview "个人课表预览"
    QGroupBox* Frame5 = nullptr;
    QLabel *Label6 = nullptr, *Label5_0 = nullptr, *Label5_1 = nullptr, *Label4 = nullptr;
    QGroupBox* Frame8 = nullptr;
    TimetableGrid* Mg1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void load();
    void chooseTeacher(QListWidget* list);
    void chooseCourse();
    void togglePersonalWall();
    void toggleClassPreview();
    void placeForTeacher(const QString& teacher, const QString& course, int d, int p);
    void setEmptyLessonFor(const QString& teacher, const QString& course, int d, int p);
    void log(const QString& teacher, const QString& course, bool ok);
    QString selectedText(const QListWidget* list) const;
    void setColumnWidths();

    TimetableCells m_cells;
    ListShuttle* m_shuttle = nullptr;
    bool m_placing = false;
    QStringList m_placedTeachers;
};

// Registers the window `Frmrsdpk`.
void registerTeacherManualWindow();

} // namespace orv
