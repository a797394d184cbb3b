#pragma once
#include "app/editors/MatrixEditor.h"

namespace orv {

// Course-hours matrix "课程信息表": `kcgl` with a column per grade, a row per
// course and a last row "合计" of grade totals (read-only); a count typed
// into a cell updates, adds or deletes the grade's course, and the totals follow.
class Frmkcxx : public MatrixEditor {
    Q_OBJECT
public:
    explicit Frmkcxx(QWidget* parent = nullptr);

    // Rewrites the totals row from the table and the status line of the edited cell.
    void RefreshGradeTotals();

protected:
    QString clickStatus(int r, int c) const override;
    MatrixCellEditor::Outcome writeBack(const QString& text) override;
    // The totals row follows the table and cannot be typed into.
    bool editable(int r, int /*c*/) const override { return !isTotalsRow(r); }

private:
    // Stores the edited cell's new count (update when the cell held a count).
    void WriteCourseHours(int count);
    QString statusLine(int r, int c) const;
    bool isTotalsRow(int r) const { return r == m_matrix.rows() - 1; }
};

} // namespace orv
