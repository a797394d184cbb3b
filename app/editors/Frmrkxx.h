#pragma once
#include "app/editors/MatrixEditor.h"

class QAction;
class QProgressBar;

namespace orv {

// Assignment matrix "教师任课表": `rkqk` with a row per class, a column per
// course and the teacher in each cell; the cell's weekly lessons
// (`LessonCountTable`) show in the status line. A name typed into a cell
// changes the teacher of the pair or adds the assignment with the course
// hours of the class's grade; an emptied cell deletes the pair.
class Frmrkxx : public MatrixEditor {
    Q_OBJECT
public:
    explicit Frmrkxx(QWidget* parent = nullptr);

    // `LessonCountTable`: the weekly lessons of a cell (0 where none); the
    // matrix (heads and teachers) is matrix().
    int LessonCountTable(int r, int c) const { return m_matrix.count(r, c); }

    // The export's progress bar, hidden until an export shows it.
    QProgressBar* jdt = nullptr;
    // Menu item "导出到Excel表格".
    QAction* dc = nullptr;

    // `dc`: the matrix into the exchange workbook's matrix sheet.
    void exportMatrix();

protected:
    void closeEvent(QCloseEvent* e) override;
    QString clickStatus(int r, int c) const override;
    MatrixCellEditor::Outcome writeBack(const QString& text) override;
    void layoutBelowGrid(int innerWidthTwips, int innerHeightTwips, int gridHeightTwips) override;

private:
    // Stores the typed teacher for the edited cell.
    void WriteAssignmentCell(const QString& teacher);

    bool m_exporting = false; // an export runs (it yields)
};

} // namespace orv
