/*
 * Edits the course-hours matrix: a column per grade, a row per course, and a last totals row that
 * cannot be typed into. The constructor loads the matrix from the database and shows it. Text
 * typed into a cell reaches writeBack, which reads it as a lesson count and deletes the grade's
 * course on 0, stores a count through WriteCourseHours, or keeps the editor open on a bad count.
 * After a change, RefreshGradeTotals rewrites the totals row and the status line from the table.
 */
#include "app/editors/Frmkcxx.h"
#include "app/editors/MatrixTables.h"
#include "core/ListDeletes.h"
#include "core/ErrorReport.h"
#include "core/SchoolValues.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include <QLineEdit>

namespace orv {

namespace {
const QString kWrongCount = QStringLiteral("请输入正确的课时数！");
}

Frmkcxx::Frmkcxx(QWidget* parent) : MatrixEditor(QStringLiteral("课程信息表"), 9975, 7410, 14.25, parent) {
    JetDb d = db();
    m_matrix = CourseHoursMatrix::load(d);
    // An empty matrix means no course hours are stored yet, so the clerk is told and the grid is
    // never shown.
    if (m_matrix.isEmpty()) {
        Prompt::message(QStringLiteral("还没有添加课时信息！"), PromptIcon::Information, QStringLiteral("ORVANE"));
        return;
    }
    showMatrix({10, 20, 320, 300}, m_matrix.rows() - 1);
}

// The text comes from the column head (grade), the row head (course) and the cell; a cell holding
// "5" gives the weekly count with the hint that 0 deletes, and an empty cell says the grade has no
// such course.
QString Frmkcxx::statusLine(int r, int c) const {
    const QString grade = m_matrix.text(0, c);
    const QString course = m_matrix.text(r, 0);
    const QString cell = m_matrix.text(r, c);
    if (!cell.isEmpty())
        return grade + QStringLiteral("年级") + course + QStringLiteral("每周") + cell +
               QStringLiteral("节。（设为0删除，双击修改！）");
    return grade + QStringLiteral("年级没有安排") + course + QStringLiteral("！（双击修改！)");
}

QString Frmkcxx::clickStatus(int r, int c) const {
    // Heads and the totals row give no status text; only course cells do.
    if (r < 1 || c < 1 || isTotalsRow(r))
        return QString();
    return statusLine(r, c);
}

MatrixCellEditor::Outcome Frmkcxx::writeBack(const QString& text) {
    using Outcome = MatrixCellEditor::Outcome;
    using Entry = SchoolValues::LessonCount;
    const int r = cellEditor()->row();
    const int c = cellEditor()->col();
    const QString grade = m_matrix.text(0, c);
    const QString course = m_matrix.text(r, 0);
    // The count the user typed, with the one rule every editor and import follows; 0 deletes.
    const Entry entry = SchoolValues::readLessonCount(text);
    try {
        switch (entry.kind) {
        // An empty or out-of-range count is refused with a message and the cell stays in editing,
        // so the clerk can correct it.
        case Entry::Empty:
        case Entry::OutOfRange:
            Prompt::message(kWrongCount, PromptIcon::Information, QStringLiteral("orvane"));
            return Outcome::KeepEditing;
        // Text that is no number at all ends editing silently and leaves the stored count
        // unchanged.
        case Entry::NotANumber:
            return Outcome::Done;
        case Entry::Zero: {
            // Deleting needs up to two confirmations: one for the course, and a second only when
            // ListDeletes reports dependent data; declining either keeps the cell in editing.
            if (!Prompt::question(grade + QStringLiteral("年级不安排") + course + QStringLiteral("？"),
                                  PromptIcon::Question, QStringLiteral("orvane")))
                return Outcome::KeepEditing;
            JetDb d = db();
            // What the grade's classes hold of the course goes too, once the clerk has agreed.
            if (const QString goesWith = ListDeletes::gradeCourseQuestion(d, grade, course);
                !goesWith.isEmpty() && !Prompt::question(goesWith, PromptIcon::Question, QStringLiteral("orvane")))
                return Outcome::KeepEditing;
            ListDeletes::removeGradeCourse(d, grade, course);
            Text1->hide();
            storeEditedCell(QString());
            RefreshGradeTotals();
            return Outcome::Done;
        }
        case Entry::Count:
            // Declining the confirmation ends editing without storing, so the cell keeps its old
            // count.
            if (Prompt::question(QStringLiteral("是否真的将") + grade + QStringLiteral("年级") + course +
                                     QStringLiteral("设为") + text + QStringLiteral("节？"),
                                 PromptIcon::Question, QStringLiteral("orvane")))
                WriteCourseHours(entry.value);
            return Outcome::Done;
        }
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    return Outcome::Done;
}

void Frmkcxx::WriteCourseHours(int count) {
    const int r = cellEditor()->row();
    const int c = cellEditor()->col();
    JetDb d = db();
    // The last argument asks for an update rather than an insert: a cell that already shows a
    // count has a stored row.
    CourseHoursMatrix::store(d, m_matrix.text(0, c), m_matrix.text(r, 0), count, !m_matrix.text(r, c).isEmpty());
    // The cell shows the number stored.
    storeEditedCell(QString::number(count));
    RefreshGradeTotals();
}

// Totals come from the database rather than from summing the grid; each grade's totals cell is
// repainted, then the status line of the cell under edit is rebuilt.
void Frmkcxx::RefreshGradeTotals() {
    JetDb d = db();
    CourseHoursMatrix::writeTotals(m_matrix, CourseHoursMatrix::gradeTotals(d));
    const int totals = m_matrix.rows() - 1;
    for (int c = 1; c < m_matrix.cols(); ++c)
        paintCell(totals, c);
    setStatusText(statusLine(cellEditor()->row(), cellEditor()->col()));
}

} // namespace orv
