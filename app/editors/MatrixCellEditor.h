#pragma once
#include <QObject>
#include <functional>

class QLineEdit;

namespace orv {
class TimetableGrid;

// The edit box of the matrix editors: a double-click lays the box over the
// current cell with the cell's text selected; Enter hides it, and the box's
// loss of focus (a click on the grid, Tab) writes the typed text back
// through the window's own write-back, once per edit. Switching to another
// window or a message box taking the focus starts no write-back; a click on
// the grid ends the running edit before the click moves the current cell.
class MatrixCellEditor : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Done,       // the edit is over: the box is hidden
        KeepEditing // the box stays shown and takes the focus again (unless Enter hid it)
    };
    // Gets the trimmed text; the edited cell is row()/col().
    using WriteBack = std::function<Outcome(const QString& text)>;

    MatrixCellEditor(TimetableGrid* grid, QLineEdit* box, WriteBack writeBack);

    // Opens the box over the grid's current cell; a cell in row 0 or column 0
    // is never edited.
    void open();
    bool isOpen() const { return m_open; }
    int row() const { return m_row; }
    int col() const { return m_col; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The write-back of the running edit.
    void finish();

    TimetableGrid* m_grid;
    QLineEdit* m_box;
    WriteBack m_writeBack;
    int m_row = 0;
    int m_col = 0;
    bool m_open = false;
    bool m_busy = false; // a write-back (or Enter's hiding) is running
};

} // namespace orv
