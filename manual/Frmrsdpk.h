#pragma once
#include "manual/ManualWindow.h"
#include "timetable/TimetableCells.h"

class QCheckBox;

namespace orv {

class ListShuttle;

// Manual scheduling by teacher: the clerk chooses teachers and a course and
// places the course with CTRL and a click on a teacher's week for every chosen
// teacher, each in the class with the most lessons of it left; "空课" sets
// the teachers' empty lessons. ALT with a click shows the teacher's table.
class Frmrsdpk : public ManualWindow {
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

    // Besides the shared frames ("当前状态" in front of "排课记录" at the same
    // place, the class preview "个人课表预览" over "友情提示"): "操作"
    QGroupBox* Frame4 = nullptr;
    QPushButton *Command8 = nullptr, *Command9 = nullptr, *Command1 = nullptr, *Command6 = nullptr;
    // "排课选项"
    QGroupBox* Frame9 = nullptr;
    QCheckBox *Check3 = nullptr, *Check2 = nullptr, *Check4 = nullptr, *Check1 = nullptr;

protected:
    bool runInProgress() const override { return m_placing; }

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

    TimetableCells m_cells;
    ListShuttle* m_shuttle = nullptr;
    bool m_placing = false;
    QStringList m_placedTeachers;
};

// Registers the window `Frmrsdpk`.
void registerTeacherManualWindow();

} // namespace orv
