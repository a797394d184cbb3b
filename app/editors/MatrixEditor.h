#pragma once
#include "app/editors/HeaderMatrix.h"
#include "app/editors/MatrixCellEditor.h"
#include "platform/JetDb.h"
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenuBar;
class QStatusBar;

namespace orv {
class TimetableGrid;

// What the two matrix editors share: the grid `Mg` showing a HeaderMatrix
// (doubled cells red, the others white), the cell editor over it, the status
// line on `Sb1` and the layout. The matrix is read once when the window
// loads and never again while it is open; each window brings its queries,
// its texts and its write-back.
class MatrixEditor : public QWidget {
    Q_OBJECT
public:
    // The matrix as the window shows it.
    const HeaderMatrix& matrix() const { return m_matrix; }
    // Status panel 1.
    QString statusText() const;
    void setStatusText(const QString& text);
    MatrixCellEditor* cellEditor() const { return m_editor; }

    TimetableGrid* Mg = nullptr;
    QLineEdit* Text1 = nullptr;
    QStatusBar* Sb1 = nullptr;

protected:
    // How rows and columns are sized after loading: while the grid has fewer
    // columns (rows) than the bound, they share its width (height) less the
    // margin; otherwise columns keep the default width and rows get
    // `otherRowHeight` twips (0: the default height).
    struct SizeRules {
        int equalColsBelow;
        int equalRowsBelow;
        int heightMargin;
        int otherRowHeight;
    };

    MatrixEditor(const QString& caption, int widthTwips, int heightTwips, double boxPoints, QWidget* parent);

    // Puts the matrix into the grid; rows after `sizedRows` take the height
    // of the last sized row.
    void showMatrix(const SizeRules& rules, int sizedRows);
    // Redraws a cell from the matrix (red when doubled, else white).
    void paintCell(int r, int c);
    // Makes the edited cell current with the text (and count) just stored.
    void storeEditedCell(const QString& text, int count = 0);
    // Redraws the edited cell from the matrix and makes it current.
    void showEditedCell();

    // The status line of a clicked cell; nothing for a cell without one.
    virtual QString clickStatus(int r, int c) const = 0;
    virtual MatrixCellEditor::Outcome writeBack(const QString& text) = 0;
    // Whether a double-click may edit the cell (every cell below and right of the headings).
    virtual bool editable(int /*r*/, int /*c*/) const { return true; }
    // Controls placed below the grid (the assignment matrix's progress bar).
    virtual void layoutBelowGrid(int /*innerWidthTwips*/, int /*innerHeightTwips*/, int /*gridHeightTwips*/) {}
    // Lays out grid and status bar; left alone when the window is too small (minimised).
    void layoutControls();
    void resizeEvent(QResizeEvent* e) override;

    // The database the window was loaded on: its edits go there even when
    // the program switches to the other database meanwhile.
    JetDb db() const { return JetDb(m_dbPath); }
    // The vertical space the menu bar takes (0 without one).
    int menuHeight() const;

    HeaderMatrix m_matrix;
    QString m_dbPath;
    QMenuBar* m_menu = nullptr;

private:
    QLabel* m_panel1 = nullptr;
    MatrixCellEditor* m_editor = nullptr;
};

} // namespace orv
