#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace orv {

// The texts of a matrix editor, without any window: a heading column (row
// heads), a heading row (column heads) and a text per cell, addressed as the
// grid addresses them: row 0 holds the column heads, column 0 the row heads,
// cells run from (1, 1). A cell that received the texts of several table rows
// shows them all and is marked doubled. Each cell also carries a
// count (the assignment matrix's weekly lessons; 0 where none) and keeps the
// rows it received one by one. A doubled cell of names (setNamesApart) shows
// them apart, "、" between them ("董明辉、袁晓明"), each name in its own
// direction; any other doubled cell runs its texts together.
//
// Heads are found ignoring letter case as the database compares text, so
// the case variants that one DISTINCT entry groups land in one row or column.
class HeaderMatrix {
public:
    HeaderMatrix() = default;
    HeaderMatrix(const QStringList& rowHeads, const QStringList& colHeads);

    // Grid size: heads included.
    int rows() const { return int(m_rowHeads.size()) + 1; }
    int cols() const { return int(m_colHeads.size()) + 1; }
    bool isEmpty() const { return m_rowHeads.isEmpty() && m_colHeads.isEmpty(); }

    const QStringList& rowHeads() const { return m_rowHeads; }
    const QStringList& colHeads() const { return m_colHeads; }
    // Cells of names: a doubled cell shows them apart (above).
    void setNamesApart(bool apart) { m_namesApart = apart; }
    // Appends a row under the others (the course-hours matrix's totals row).
    void appendRow(const QString& head);

    // The text at a grid position: a head in row 0 or column 0, else the cell.
    QString text(int r, int c) const;
    bool doubled(int r, int c) const;
    int count(int r, int c) const;
    // A cell's new text (and count): one row's worth, no longer doubled; an
    // empty text with no count leaves the cell without rows.
    void setCell(int r, int c, const QString& text, int count = 0);
    // Every row of the cell takes the text and keeps its count (one name
    // typed over a pair goes into each of its rows); the cell shows the text
    // alone, no longer doubled.
    void setRowsText(int r, int c, const QString& text);

    // One table row a cell received.
    struct Entry {
        QString text;
        int count = 0;
    };
    // The rows of a cell in the order it received them.
    QVector<Entry> entries(int r, int c) const;

    // The first row (column) whose head equals the text, ignoring letter
    // case; 0 when there is none.
    int findRow(const QString& head) const;
    int findColumn(const QString& head) const;

    // One table row read into the matrix: its text follows what the cell
    // holds, apart as above (the cell is doubled when it held text), and its
    // count replaces the cell's. A row whose heads are not both found is left out;
    // false then.
    bool place(const QString& rowHead, const QString& colHead, const QString& text, int count = 0);

private:
    struct Cell {
        QString text;
        int count = 0;
        bool doubled = false;
        QVector<Entry> entries;
    };
    static QString key(const QString& head);
    const Cell* cell(int r, int c) const;

    QStringList m_rowHeads;
    QStringList m_colHeads;
    QHash<QString, int> m_rowIndex;
    QHash<QString, int> m_colIndex;
    QVector<Cell> m_cells; // row by row, cols() - 1 cells a row
    bool m_namesApart = false;
};

} // namespace orv
