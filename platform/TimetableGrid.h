#pragma once
#include <QColor>
#include <QTableWidget>

class QPainter;
class QTableView;

namespace orv {

// What a reserved period is called where a grid shows one: the mark in the
// cell, and the words its tool tip and the windows' keys use.
inline const QString kReservedMark = QStringLiteral("预留");
inline const QString kReservedMeaning = QStringLiteral("锁定的空节（预留），不能排课或调入。");

// The one grid of the program: a text matrix whose row 0 and column 0 are
// fixed headings, with per-cell colours and fonts, merged cells, sizes in
// twips, the current cell and the cell under the mouse. The fixed rows stay
// in view when the grid scrolls down. The current cell keeps its own colours
// and font (a picked lesson reads red at once) and is framed in the
// selection colour; only a block of cells selected by the program is drawn
// in the selection colour.
class TimetableGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TimetableGrid(QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int n);
    void setFixedCols(int n);

    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    // Empties every cell, its reserved mark included.
    void clearTexts();
    void addRow(const QString& firstCellText);

    // Sizes of the whole grid and of rows and columns, in twips.
    int heightTwips() const;
    int widthTwips() const;
    void setSizeTwips(int widthTwips, int heightTwips);
    int rowHeightTwips(int r) const;
    int colWidthTwips(int c) const;
    void setRowHeightTwips(int r, int twips);
    void setColWidthTwips(int c, int twips);
    // Takes exactly the size of its rows and columns, without scroll bars.
    void fitToContents();
    // Widens each column to its widest text; a column already wider keeps its width.
    void widenColumnsToTexts();
    // Widens each column so that every text of it stands whole on one line,
    // measured over all rows (a wrapping text's size hint is only its widest
    // word, and a long grid's only the rows near the view); a column already
    // wider keeps its width.
    void widenColumnsToLines();
    // Heightens each row to its tallest text at the columns' widths; a row
    // already taller keeps its height.
    void heightenRowsToTexts();

    // Per-cell appearance.
    QColor cellBackColor(int r, int c) const;
    void setCellBackColor(int r, int c, const QColor& color);
    void setCellBackColor(int r, int c, long rgb);
    QColor cellForeColor(int r, int c) const;
    void setCellForeColor(int r, int c, const QColor& color);
    void setCellFontSize(int r, int c, double points);
    void setCellItalic(int r, int c, bool italic);
    void setCellBold(int r, int c, bool bold);
    void setCellAlignment(int r, int c, Qt::Alignment a);
    void resetCellColors();
    // A free cell the clerk locked: its period is reserved. It is drawn
    // hatched, with kReservedMark where the cell has room, over whatever
    // colour the cell has (a pick's colours keep their meaning), and its tool
    // tip says what the mark means. clearTexts() clears the marks with the texts.
    void setCellReserved(int r, int c, bool reserved);
    bool cellReserved(int r, int c) const;
    // The drawing of a reserved cell in `cell`, for a grid and for a key that explains it.
    static void drawReserved(QPainter& p, const QRect& cell, const QFont& font);

    // Current cell (row, col) and the cell under the mouse at the last press or move.
    int row() const { return currentRow(); }
    int col() const { return currentColumn(); }
    void setCell(int r, int c) { setCurrentCell(r, c); }
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }
    // The rectangle of a cell in the grid's own coordinates (for an editor box over it).
    QRect cellRect(int r, int c) const;

    // Merges a block of cells into one.
    void mergeCells(int r, int c, int rowSpan, int colSpan);
    // Shows each run of equal, non-empty neighbouring texts of row r as one
    // cell (spans of that row set earlier are replaced). Call it again after
    // the row's texts change.
    void mergeEqualNeighbours(int r);

    // Mouse positions over the fixed rows, when they stand over scrolled
    // cells, answer the fixed rows' cells.
    // Keeps column 0 (a column of names) in view while the grid scrolls
    // sideways: it stands over the left edge of the scrolled cells, which
    // scroll by pixels, and a cell scrolled into view never hides under it.
    void setFirstColumnFrozen(bool frozen);

    QModelIndex indexAt(const QPoint& p) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A mouse press on a cell, with the keyboard modifiers held.
    void cellPressed(int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void cellDoubleClicked2(int row, int col);
    // The mouse released over a cell, with the button and keys. The release
    // of a double-click's second press (`endsDoubleClick`) belongs to the
    // double-click: it is a mouse-up, but no click of its own.
    void cellReleased(int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool endsDoubleClick);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    // The item of a cell, made on first use; nullptr outside the grid.
    QTableWidgetItem* itemAt(int r, int c);
    // Gives the fixed cells among rows [row0, row1) and columns [col0, col1) their colour.
    void styleFixed(int row0, int row1, int col0, int col1);
    template <class Change> void changeFont(int r, int c, Change change);
    // Draws the reserved cells among those `e` exposes.
    void paintReserved(QPaintEvent* e);
    // Shows the fixed rows over the top of the cells while the grid is scrolled down.
    void placeFrozenRows();
    bool frozenRowsShown() const;
    // A view of the same cells laid over the grid's, taking no mouse.
    QTableView* overlay();
    void placeFrozenColumn();
    bool frozenColumnShown() const;

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_doubleClickHeld = false; // a double-click came since the last press
    QTableView* m_frozenRows = nullptr;
    QTableView* m_frozenColumn = nullptr;
};

} // namespace orv
