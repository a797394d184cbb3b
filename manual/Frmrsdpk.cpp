// Manual scheduling by teacher: controls, loading, lists, the status grid,
// the grids and the toggles.
#include "manual/Frmrsdpk.h"
#include "core/ErrorReport.h"
#include "core/GridSetup.h"
#include "core/ListShuttle.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "manual/TeacherPlacement.h"
#include "platform/GridFill.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "reports/TeacherTimetableOpener.h"
#include "scheduling/run/frmjdt.h"
#include "timetable/LessonSwapEngine.h"
#include "platform/Named.h"
#include "platform/CurrentRowDrive.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace orv {

namespace {
// The registry name of the personal timetable window that Command8 opens and closes.
const QString kPersonalWall = QStringLiteral("frmkbr");
// These captions also hold the toggles' state: each toggle compares its button's current text with
// them.
const QString kOpenWall = QStringLiteral("打开个人课表"), kCloseWall = QStringLiteral("关闭个人课表");
const QString kOpenPreview = QStringLiteral("打开班级课表"), kClosePreview = QStringLiteral("关闭班级课表");

} // namespace

Frmrsdpk::Frmrsdpk(QWidget* parent) : ManualWindow(parent) {
    setWindowTitle(QStringLiteral("按人手动排课"));
    buildControls();
    load();
    // Runs after load, so List2 already holds the teachers.
    keepEntriesWhole({List2, List3}, List2);
}

Frmrsdpk::~Frmrsdpk() = default;

void Frmrsdpk::buildControls() {
    buildStatusView();
    buildRecordFrame(); // behind "当前状态"
    buildModeFrame(false, false, QStringLiteral("frmsdpk"));
    buildChoiceFrame(QStringLiteral("教师选择"));
    buildMainGridFrame(QStringLiteral("选好老师和课程，按住CTRL单击！"), 5800, 3600);
    buildCourseFrame();
    // An editable combo with NoInsert means a typed course stays only as the current text and adds
    // no entry. ShowRemainingLessons and AddAllTeachers trim that text before asking the database.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);

    Frame4 = named(new QGroupBox(QStringLiteral("操作"), this), "Frame4");
    Command8 = named(new QPushButton(kOpenWall, Frame4), "Command8");
    Command9 = named(new QPushButton(kOpenPreview, Frame4), "Command9");
    Command1 = named(new QPushButton(QStringLiteral("电脑继续排课"), Frame4), "Command1");
    Command6 = named(new QPushButton(QStringLiteral("保存结果退出"), Frame4), "Command6");
    auto* f4 = new QGridLayout(Frame4);
    f4->addWidget(Command8, 0, 0);
    f4->addWidget(Command9, 0, 1);
    f4->addWidget(Command1, 1, 0);
    f4->addWidget(Command6, 1, 1);

    Frame9 = named(new QGroupBox(QStringLiteral("排课选项"), this), "Frame9");
    Check3 = named(new QCheckBox(QStringLiteral("注意课时平衡"), Frame9), "Check3");
    Check2 = named(new QCheckBox(QStringLiteral("删除排成功老师"), Frame9), "Check2");
    Check4 = named(new QCheckBox(QStringLiteral("排课时自动锁定"), Frame9), "Check4");
    Check1 = named(new QCheckBox(QStringLiteral("自动打开课表"), Frame9), "Check1");
    // Balance and removing placed teachers start ticked; auto-lock and opening the timetable start
    // unticked.
    Check3->setChecked(true);
    Check2->setChecked(true);
    auto* f9 = new QGridLayout(Frame9);
    f9->addWidget(Check3, 0, 0);
    f9->addWidget(Check2, 0, 1);
    f9->addWidget(Check4, 1, 0);
    f9->addWidget(Check1, 1, 1);

    buildHintFrame(QStringLiteral("●先选择老师和课程，再按住CTRL单击课表空白处，即可给选中的老师手动排课！"),
                   QStringLiteral("●当前状态显示选中的老师和课程剩余课时数。每手动安排一节，"
                                  "当前状态都会显示变化情况。"),
                   QStringLiteral("●单击课表预览表可查看该节课所在班级的课程表。班级课程表中画斜线、标有“预留”的是"
                                  "锁定的空节，不能排课。"),
                   QStringLiteral("●可以把空课、班会、团队活动、语文、数学、英语、连堂课等有特殊要求的课在这手动"
                                  "先排一下。同一个学校不同年级上课天数不一样，可以将不上课的那天排成空课。"
                                  "手动排课失败没关系，电脑会帮你接着排。"));
    buildPreviewFrame();
    Frame8->hide();

    auto* statusPlace = new QGridLayout;
    statusPlace->addWidget(Frame1, 0, 0);
    // Frame1 and Frame7 share one cell, so the record frame lies behind the status view.
    statusPlace->addWidget(Frame7, 0, 0);
    auto* left = new QVBoxLayout;
    left->addLayout(statusPlace, 3);
    left->addWidget(Frame10);
    left->addWidget(Frame2, 3);
    auto* underGrid = new QHBoxLayout;
    underGrid->addWidget(Frame3);
    underGrid->addWidget(Frame4);
    auto* hintPlace = new QGridLayout;
    hintPlace->addWidget(Frame5, 0, 0);
    hintPlace->addWidget(Frame8, 0, 0); // the preview covers the hints while it is shown
    auto* right = new QVBoxLayout;
    right->addWidget(Frame6, 3);
    right->addLayout(underGrid);
    right->addWidget(Frame9);
    right->addLayout(hintPlace, 2);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 2);
    all->addLayout(right, 3);
    // Taller and wider than its first design, so that the week grid shows its
    // periods beside the lists and above the hints, each class name whole.
    resize(twipsToPixels(16000), twipsToPixels(10500));

    // List2 holds every teacher and List3 the chosen ones. After an add, the preview follows the
    // List2 selection; after a removal attempt, it follows the List3 selection. Adding all
    // (Command3) goes around the shuttle, because it keeps only teachers with lessons left.
    m_shuttle = new ListShuttle(List2, List3, QStringLiteral("请选取择要添加的老师！"),
                                QStringLiteral("请选择要删除的老师！"), this);
    m_shuttle->connectButtons(Command2, nullptr, Command4, Command5);
    connect(m_shuttle, &ListShuttle::added, this, [this] {
        ShowRemainingLessons();
        PreviewClassOfTeacherCourse(selectedText(List2), Combo1->currentText());
    });
    connect(m_shuttle, &ListShuttle::removeTried, this, [this] {
        ShowRemainingLessons();
        PreviewClassOfTeacherCourse(selectedText(List3), Combo1->currentText());
    });
    connect(m_shuttle, &ListShuttle::removedAll, this, [this] { ShowRemainingLessons(); });
    connect(Command3, &QPushButton::clicked, this, &Frmrsdpk::AddAllTeachers);
    // Moving the current row in either list redraws the grid for that teacher.
    DriveByCurrentRow(List2, [this](int) { chooseTeacher(List2); });
    DriveByCurrentRow(List3, [this](int) { chooseTeacher(List3); });
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { chooseCourse(); });
    connect(Command7, &QPushButton::clicked, this, &Frmrsdpk::PlaceChosenTeachers);
    connect(Command8, &QPushButton::clicked, this, &Frmrsdpk::togglePersonalWall);
    connect(Command9, &QPushButton::clicked, this, &Frmrsdpk::toggleClassPreview);
    connect(Command1, &QPushButton::clicked, this, &Frmrsdpk::HandOverToScheduler);
    connect(Command6, &QPushButton::clicked, this, &Frmrsdpk::SaveAndExit);
    // A press shows the class of the cell and fills the day and period boxes; the release acts on
    // the modifier keys held.
    connect(Mg, &TimetableGrid::cellPressed, this, [this] { GridClick(); });
    connect(Mg, &TimetableGrid::cellReleased, this,
            [this](int, int, Qt::MouseButton, Qt::KeyboardModifiers modifiers) { GridModifierClick(modifiers); });
}

void Frmrsdpk::load() {
    // The grid keeps its headings under "课表预览" until a teacher is chosen.
    SetupTimetableGrid(*Mg, 0, 200);
    Mg->setColWidthTwips(0, 500);
    FillGridView(*Mg, GridRows::GrowToTexts, GridCols::ByTexts); // each class name whole
    try {
        // A frmjdt::kg of -1 only changes Command6's caption here.
        if (frmjdt::kg == -1)
            Command6->setText(QStringLiteral("选择没排成功的老师的课调整"));
        JetDb db = Session::db();
        // Teachers in name order, courses in the order they came into rktmp.
        const Recordset teachers = db.query(QStringLiteral("select jsm from rktmp group by jsm order by jsm collate PINYIN"));
        for (const QVariantList& r : teachers.rows())
            List2->addItem(r.value(0).toString());
        // The empty-lesson course always comes first, so index 1 is the first real course. With
        // courses A and B in rktmp the combo reads [empty lesson, A, B] and A is chosen. Without
        // courses, nothing is chosen, even though the empty-lesson entry is there.
        Combo1->addItem(SlotMarkers::kEmptyLessonCourse);
        const Recordset courses = db.query(QStringLiteral("select kcm from rktmp group by kcm order by min(rowid)"));
        for (const QVariantList& r : courses.rows())
            Combo1->addItem(r.value(0).toString());
        Combo1->setCurrentIndex(Combo1->count() > 1 ? 1 : -1);
        fillDayAndPeriodBoxes(db);
        rebuildEmptyLessonTotals(db, QStringLiteral("jsm"));
        for (QComboBox* c : {Combo2, Combo3})
            c->setCurrentIndex(c->count() ? 0 : -1);
    } catch (const DbError&) {
        // The loading ends at the step that failed; the window shows what was done.
    }
}

void Frmrsdpk::chooseTeacher(QListWidget* list) {
    const QString teacher = selectedText(list);
    LoadTeacherGrid(teacher);
    PreviewClassOfTeacherCourse(teacher, Combo1->currentText());
    // The grid frame's title follows the teacher, even when the teacher is empty.
    Frame6->setTitle(teacher + QStringLiteral("课表预览"));
}

void Frmrsdpk::chooseCourse() {
    // Only a prompt: the steps below still run, but ShowRemainingLessons returns at once while
    // List3 is empty.
    if (List3->count() == 0)
        Prompt::message(QStringLiteral("请选择要排课的老师！"), PromptIcon::Information, QStringLiteral("orvane"));
    ShowRemainingLessons();
    PreviewClassOfTeacherCourse(selectedText(List3), Combo1->currentText());
}

void Frmrsdpk::LoadTeacherGrid(QString teacher) {
    // With no teacher selected, the first teacher in the list is drawn.
    if (teacher.isEmpty() && List2->count() > 0)
        teacher = List2->item(0)->text();
    Mg->clearTexts();
    JetDb db = Session::db();
    // The cells start blank, so nothing of the teacher drawn before can be acted on.
    const bool drawn = orv::LoadTeacherGrid(db, teacher, m_cells, TeacherCellText::ClassOnly);
    // One extra row and column hold the period numbers and day names.
    Mg->setRows(m_cells.periods() + 1);
    Mg->setCols(m_cells.days() + 1);
    bool anyRow = false;
    // The scan stops at the first cell that has a row.
    for (int p = 1; p <= m_cells.periods() && !anyRow; ++p)
        for (int d = 1; d <= m_cells.days() && !anyRow; ++d)
            anyRow = m_cells.at(p, d).hasRow;
    // The grid keeps its shape, so the clearing above leaves no cells of the previous teacher that
    // could be acted on.
    if (!drawn || !anyRow)
        return; // no rows: a shaped grid without headings
    for (int p = 1; p <= m_cells.periods(); ++p)
        Mg->setTextMatrix(p, 0, QString::number(p));
    for (int d = 1; d <= m_cells.days(); ++d)
        Mg->setTextMatrix(0, d, WeekdayName(d));
    for (int p = 1; p <= m_cells.periods(); ++p)
        for (int d = 1; d <= m_cells.days(); ++d)
            Mg->setTextMatrix(p, d, m_cells.at(p, d).text);
}

void Frmrsdpk::LoadClassPreview(const QString& cls) {
    Mg1->clearTexts();
    Mg1->resetCellColors();
    Label4->clear();
    try {
        JetDb db = Session::db();
        const std::optional<SchoolShape> shape = SchoolShape::read(db);
        if (!shape)
            return;
        const int periods = shape->periodsPerDay(), days = shape->days();
        Frame8->setTitle(previewTitle(cls));
        shapePreview(periods, days);
        // Each lesson by its teacher (one blank for the class's empty lesson),
        // and the free cells the clerk locked as reserved periods.
        const Recordset rs = db.query(QStringLiteral("select xq, jc, jsm, ifnull(zt,0) from bjkb where bjm=? order by jc, xq,"
                                                     " rowid"),
                                      {cls});
        for (const QVariantList& r : rs.rows()) {
            const int d = r.value(0).toInt(), p = r.value(1).toInt();
            // Rows outside the shape's days or periods are skipped, not drawn.
            if (p < 1 || d < 1 || p > periods || d > days)
                continue;
            if (r.value(2).toString() != SlotMarkers::kFree) {
                Mg1->setTextMatrix(p, d, r.value(2).toString());
                Mg1->setCellReserved(p, d, false);
            } else if (r.value(3).toInt() == SlotMarkers::kLocked && Mg1->textMatrix(p, d).isEmpty()) {
                Mg1->setCellReserved(p, d, true);
            }
        }
    } catch (const DbError&) {
        // The preview shows what was drawn.
    }
}

void Frmrsdpk::PreviewClassOfTeacherCourse(const QString& teacher, const QString& course) {
    try {
        JetDb db = Session::db();
        const QVariant bjm =
            db.scalar(QStringLiteral("select bjm from rktmp where jsm=? and kcm=? order by rowid"), {teacher, course});
        // When there is no class, the preview keeps what it showed; database errors are ignored
        // the same way.
        if (bjm.isValid() && !bjm.isNull())
            LoadClassPreview(bjm.toString());
    } catch (const DbError&) {
    }
}

void Frmrsdpk::ShowRemainingLessons() {
    // With no chosen teachers, the view is left as it was.
    if (List3->count() == 0)
        return;
    try {
        showCourseLeft(QStringLiteral("jsm"), QStringLiteral("kss desc, rowid"));
    } catch (const DbError&) {
        return; // the view keeps what it showed
    }
    // An empty view for a real course means either that the chosen teachers don't teach it or that
    // they have placed all of it; the database query tells which.
    if (Combo1->currentText() != SlotMarkers::kEmptyLessonCourse && Adodc1->rowCount() == 0) {
        // A course the chosen teachers do not teach is not one they have placed.
        const QStringList chosen = itemTexts(List3);
        const QString course = Combo1->currentText().trimmed();
        try {
            JetDb db = Session::db();
            if (!AnyTeacherTeaches(db, chosen, course)) {
                Prompt::message((chosen.size() == 1 ? QStringLiteral("该老师没有") : QStringLiteral("所选老师都没有")) + course
                                    + QStringLiteral("这门课,请重新选择课程！"),
                                PromptIcon::Information, QStringLiteral("orvane"));
                setColumnWidths();
                return;
            }
        } catch (const DbError&) {
            return;
        }
        tellCoursePlaced(Combo1->currentText());
    }
    setColumnWidths();
}

void Frmrsdpk::AddAllTeachers() {
    const QString course = Combo1->currentText();
    const QStringList all = itemTexts(List2);
    List3->clear();
    try {
        JetDb db = Session::db();
        // List3 is replaced, not added to: it keeps only those teachers of List2 who have lessons
        // left in the course.
        List3->addItems(TeachersWithLessonsLeft(db, all, course, SlotMarkers::kEmptyLessonCourse));
    } catch (const DbError& e) {
        reportDbError(e.message());
        return;
    }
    if (List3->count() == 0) {
        // If the check fails, the error is reported and the method returns, so no prompt is shown.
        bool taught = true;
        try {
            JetDb db = Session::db();
            taught = AnyTeacherTeaches(db, all, course.trimmed());
        } catch (const DbError& e) {
            reportDbError(e.message());
            return;
        }
        // With no teachers kept, the prompt says whether the course is already placed or is taught
        // by no one.
        Prompt::message(taught ? course + QStringLiteral("已排好，选择其他课程，然后再添加老师！")
                               : QStringLiteral("没有老师教") + course.trimmed()
                                     + QStringLiteral("这门课，选择其他课程，然后再添加老师！"),
                        PromptIcon::Information, QStringLiteral("orvane"));
    }
    ShowRemainingLessons();
    PreviewClassOfTeacherCourse(selectedText(List2), course);
}

void Frmrsdpk::togglePersonalWall() {
    if (Command8->text() != kCloseWall) {
        // If the window cannot be shown, the caption stays and the next click tries to open it
        // again.
        if (!WindowRegistry::show(kPersonalWall))
            return;
        activateWindow();
        Command8->setText(kCloseWall);
    } else {
        // Closing unloads the window only when it is loaded, so a window the user closed already
        // needs nothing more.
        if (WindowRegistry::isLoaded(kPersonalWall))
            WindowRegistry::unload(kPersonalWall);
        Command8->setText(kOpenWall);
    }
}

void Frmrsdpk::toggleClassPreview() {
    if (Command9->text() != kClosePreview) {
        Frame8->show();
        Frame8->raise();
        // The preview takes the teacher grid's size when it is opened; it is not resized later.
        Mg1->setRows(Mg->rows());
        Mg1->setCols(Mg->cols());
        Command9->setText(kClosePreview);
    } else {
        Frame8->hide();
        Command9->setText(kOpenPreview);
    }
}

void Frmrsdpk::GridClick() {
    const int p = Mg->row(), d = Mg->col();
    // Clicks outside the teacher's drawn cells do nothing.
    if (!m_cells.contains(p, d))
        return;
    LoadClassPreview(m_cells.at(p, d).cls);
    // The boxes are set by text, so a day or period without a matching entry is not selected.
    Combo2->setCurrentText(QString::number(d));
    Combo3->setCurrentText(QString::number(p));
}

void Frmrsdpk::GridModifierClick(Qt::KeyboardModifiers modifiers) {
    const int p = Mg->row(), d = Mg->col();
    switch (LessonSwapEngine::keysOf(modifiers)) {
    // CTRL sets the slot boxes, repaints the by-class window if it is open, then places the chosen
    // teachers there through Command7.
    case LessonSwapEngine::Keys::Ctrl:
        Combo2->setCurrentText(QString::number(d));
        Combo3->setCurrentText(QString::number(p));
        if (QWidget* byClass = WindowRegistry::window(QStringLiteral("frmsdpk")))
            byClass->repaint();
        Command7->click();
        break;
    case LessonSwapEngine::Keys::Alt:
        // Outside the drawn cells, the teacher timetable is opened with an empty teacher name.
        OpenTeacherTimetable(m_cells.contains(p, d) ? m_cells.at(p, d).teacher : QString());
        break;
    default:
        break;
    }
}

void registerTeacherManualWindow() {
    // Each call of the factory builds a new window.
    WindowRegistry::registerWindow(QStringLiteral("Frmrsdpk"), [] { return new Frmrsdpk; });
}

} // namespace orv
