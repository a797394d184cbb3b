/*
 * Edits the teacher assignment matrix: a row per class, a column per course, the teacher's name in
 * each cell and its weekly lessons kept as the cell's count. The constructor adds a menu with an
 * export action and a hidden progress bar, then loads the matrix and shows it. writeBack
 * normalises the typed name, checks it and, once the clerk confirms, hands it to
 * WriteAssignmentCell. That method changes the teacher of an existing pair or adds a new
 * assignment with the grade's course hours. An emptied cell deletes the pair, and while an export
 * runs the window refuses to close.
 */
#include "app/editors/Frmrkxx.h"
#include "timetable/AssignmentTeacherChange.h"
#include "app/editors/MatrixTables.h"
#include "core/ChangeStamp.h"
#include "core/ListDeletes.h"
#include "app/exports/AssignmentMatrixExport.h"
#include "core/ExchangeWorkbook.h"
#include "core/ErrorReport.h"
#include "core/NameForms.h"
#include "core/SchoolRoom.h"
#include "core/TextRoutines.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "scheduling/NewRuleBreaks.h"
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>

namespace orv {

Frmrkxx::Frmrkxx(QWidget* parent) : MatrixEditor(QStringLiteral("教师任课表"), 12150, 9735, 12, parent) {
    m_menu = new QMenuBar(this);
    dc = m_menu->addAction(QStringLiteral("导出到Excel表格"));
    dc->setObjectName(QStringLiteral("dc"));
    connect(dc, &QAction::triggered, this, &Frmrkxx::exportMatrix);
    jdt = new QProgressBar(this);
    jdt->setObjectName(QStringLiteral("jdt"));
    jdt->hide();
    layoutControls();

    JetDb d = db();
    m_matrix = AssignmentMatrix::load(d);
    // An empty matrix means no assignments are stored yet, so the clerk is told and the grid is
    // never shown.
    if (m_matrix.isEmpty()) {
        Prompt::message(QStringLiteral("还没有添加任课信息！"), PromptIcon::Information, QStringLiteral("ORVANE"));
        return;
    }
    showMatrix({12, 23, 300, 0}, m_matrix.rows());
}

void Frmrkxx::exportMatrix() {
    // m_exporting stops a second export from starting while the first yields. The QPointer lets
    // the status callback and the final reset detect that the window was destroyed during the
    // export, so neither touches a deleted window.
    if (m_exporting)
        return;
    m_exporting = true;
    QPointer<Frmrkxx> self(this);
    ExportProgress view = ExportProgress::withBar(jdt);
    view.status = [self](const QString& t, bool) { if (self) self->setStatusText(t); };
    ExportAssignmentMatrix(ExportedMatrix::of(m_matrix), ExchangeWorkbook::path(), view);
    if (self)
        m_exporting = false;
}

void Frmrkxx::closeEvent(QCloseEvent* e) {
    // The export yields while it writes: the window stays until it has finished.
    if (m_exporting) {
        e->ignore();
        return;
    }
    MatrixEditor::closeEvent(e);
}

void Frmrkxx::layoutBelowGrid(int innerWidthTwips, int innerHeightTwips, int gridHeightTwips) {
    // Layout can be asked for before jdt is created; then there is nothing to place.
    if (!jdt)
        return;
    // The bar sits 20 twips below the grid and 40 in from the left, and fills the rest less
    // margins: an inner area of 12000 by 9000 with an 8000-high grid gives a bar 11900 wide and
    // 920 high.
    jdt->move(twipsToPixels(40), menuHeight() + twipsToPixels(gridHeightTwips + 20));
    jdt->resize(twipsToPixels(innerWidthTwips - 100), twipsToPixels(innerHeightTwips - gridHeightTwips - 80));
}

QString Frmrkxx::clickStatus(int r, int c) const {
    // Heads give no status; a filled cell shows class, course, teacher and weekly lessons, and an
    // empty one says no teacher is set.
    if (r < 1 || c < 1)
        return QString();
    const QString cls = m_matrix.text(r, 0);
    const QString course = m_matrix.text(0, c);
    const QString teacher = m_matrix.text(r, c);
    if (!teacher.isEmpty())
        return cls + course + QStringLiteral("老师") + teacher + QStringLiteral("，每周") +
               QString::number(LessonCountTable(r, c)) + QStringLiteral("节。（双击修改，设为空删除！）");
    return cls + course + QStringLiteral("没有安排老师！（双击修改！)");
}

MatrixCellEditor::Outcome Frmrkxx::writeBack(const QString& typed) {
    using Outcome = MatrixCellEditor::Outcome;
    // The name is normalised first, so the checks, the question and the store all see the same
    // form; an empty result means the cell is to be cleared.
    const QString text = NameForms::nameForm(typed);
    const int r = cellEditor()->row();
    const int c = cellEditor()->col();
    const QString cls = m_matrix.text(r, 0);
    const QString course = m_matrix.text(0, c);
    try {
        if (!text.isEmpty()) {
            // A name refused for its markers, or by the school's teacher check, keeps the editor
            // open so it can be corrected.
            if (const auto marker = NameForms::markerRefusal(cls + course + QStringLiteral("的教师名"), text)) {
                Prompt::message(*marker + QStringLiteral("，无法保存。"), PromptIcon::Warning, QStringLiteral("orvane"));
                return Outcome::KeepEditing;
            }
            JetDb d = db();
            if (const auto refusal = SchoolRoom::teacherRefusal(d, text)) {
                Prompt::message(*refusal, PromptIcon::Warning, QStringLiteral("orvane"));
                return Outcome::KeepEditing;
            }
            // The question says what becomes of the lessons of the course that stand.
            const QStringList lessons = AssignmentTeacherChange::note(d, cls, course, text);
            // The question adds, one per line, what AssignmentTeacherChange says becomes of the
            // standing lessons; declining ends editing with nothing changed.
            if (Prompt::question((QStringList{QStringLiteral("是否真的将") + cls + course + QStringLiteral("老师设为") + text +
                                              QStringLiteral("？")} + lessons).join(QLatin1Char('\n')),
                                 PromptIcon::Question, QStringLiteral("orvane")))
                WriteAssignmentCell(text);
            return Outcome::Done;
        }
        // Clearing asks twice: declining the first question keeps editing, while declining the
        // dependent-data question ends editing with nothing deleted.
        if (!Prompt::question(cls + course + QStringLiteral("不安排老师？"), PromptIcon::Question,
                              QStringLiteral("orvane")))
            return Outcome::KeepEditing;
        JetDb d = db();
        // Lessons of the course that stand go too, once the clerk has agreed.
        if (const QString goesWith = ListDeletes::pairQuestion(d, cls, course);
            !goesWith.isEmpty() && !Prompt::question(goesWith, PromptIcon::Question, QStringLiteral("orvane")))
            return Outcome::Done;
        ListDeletes::removePair(d, cls, course);
        // The cell is emptied with count 0, so its status line reports no teacher.
        storeEditedCell(QString(), 0);
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    return Outcome::Done;
}

void Frmrkxx::WriteAssignmentCell(const QString& teacher) {
    const int r = cellEditor()->row();
    const int c = cellEditor()->col();
    const QString cls = m_matrix.text(r, 0);
    const QString course = m_matrix.text(0, c);
    JetDb d = db();
    // A cell that already shows a teacher has an assignment, whose teacher is changed in place; an
    // empty cell gets a new assignment instead.
    if (!m_matrix.text(r, c).isEmpty()) {
        // The lessons handed over stand where they stood, so the new teacher's
        // rules may now refuse some: the clerk is told which.
        const NewRuleBreaks ruleBreaks(d);
        const AssignmentTeacherChange::Outcome changed = AssignmentTeacherChange::apply(d, cls, course, teacher);
        // A refused change stores nothing and leaves the cell as it was.
        if (changed.refusal) {
            Prompt::message(*changed.refusal, PromptIcon::Information, QStringLiteral("orvane"));
            return;
        }
        for (const QString& gave : changed.gave) {
            logo(d, gave, cls);
            logo(d, teacher, cls);
        }
        // Each row of the pair keeps its own lessons, and the export writes each.
        m_matrix.setRowsText(r, c, teacher);
        showEditedCell();
        ruleBreaks.tellSince(d);
        return;
    }
    // -1 means the class's grade has no hours for this course, so no assignment is added and the
    // clerk is pointed to the course-hours matrix.
    const int lessons = AssignmentMatrix::GradeCourseHours(d, cls, course);
    if (lessons == -1) {
        Prompt::message(QStringLiteral("这儿不能添加老师！因为") + GradeOfClass(cls) + QStringLiteral("年级没有安排") +
                            course + QStringLiteral("课！真要添加，可以打开课程信息表设置课时。"),
                        PromptIcon::Information, QStringLiteral("orvane"));
        return;
    }
    // The new assignment takes the grade's weekly hours, and the cell keeps them as its count.
    AssignmentMatrix::add(d, cls, course, teacher, lessons);
    storeEditedCell(teacher, lessons);
}

} // namespace orv
