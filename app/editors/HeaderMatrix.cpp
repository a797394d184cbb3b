/*
 * Holds a matrix editor's heads and cells in flat storage, with case-folded hash indexes from head
 * text to grid position. Cells are kept row by row without the heads, so grid position (r, c) maps
 * to index (r-1)*(cols-1)+(c-1). Any position outside the cells, heads included, yields no cell
 * and reads as empty text or 0. place adds table rows to cells one by one, while setCell and
 * setRowsText overwrite them.
 */
#include "app/editors/HeaderMatrix.h"
#include "platform/NameBreaks.h"

namespace orv {

// Column heads are taken before rows are appended, because appendRow sizes each new row by the
// column count.
HeaderMatrix::HeaderMatrix(const QStringList& rowHeads, const QStringList& colHeads) {
    for (const QString& h : colHeads) {
        m_colHeads << h;
        if (!m_colIndex.contains(key(h))) // the first equal head is the one found
            m_colIndex.insert(key(h), int(m_colHeads.size()));
    }
    for (const QString& h : rowHeads)
        appendRow(h);
}

// The database compares text ignoring the case of the letters A to Z only, so
// the same folding here keeps every DISTINCT head apart.
QString HeaderMatrix::key(const QString& head) {
    QString k = head;
    for (QChar& ch : k)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + ('a' - 'A'));
    return k;
}

void HeaderMatrix::appendRow(const QString& head) {
    m_rowHeads << head;
    if (!m_rowIndex.contains(key(head)))
        m_rowIndex.insert(key(head), int(m_rowHeads.size()));
    // Each row adds cols()-1 empty cells: with 3 column heads, a second row grows the storage from
    // 3 cells to 6.
    m_cells.resize(m_cells.size() + m_colHeads.size());
}

const HeaderMatrix::Cell* HeaderMatrix::cell(int r, int c) const {
    // Row 0, column 0 and anything past the grid have no cell; with 2 column heads, position (1,
    // 3) is already outside.
    if (r < 1 || c < 1 || r >= rows() || c >= cols())
        return nullptr;
    return &m_cells[(r - 1) * m_colHeads.size() + (c - 1)];
}

QString HeaderMatrix::text(int r, int c) const {
    // Position (0, 0) is neither a head nor a cell and reads as empty.
    if (r == 0 && c >= 1 && c < cols())
        return m_colHeads[c - 1];
    if (c == 0 && r >= 1 && r < rows())
        return m_rowHeads[r - 1];
    const Cell* x = cell(r, c);
    return x ? x->text : QString();
}

bool HeaderMatrix::doubled(int r, int c) const {
    const Cell* x = cell(r, c);
    return x && x->doubled;
}

int HeaderMatrix::count(int r, int c) const {
    const Cell* x = cell(r, c);
    return x ? x->count : 0;
}

void HeaderMatrix::setCell(int r, int c, const QString& text, int count) {
    if (auto* x = const_cast<Cell*>(cell(r, c))) {
        *x = Cell{text, count, false, {}};
        if (!text.isEmpty() || count != 0)
            x->entries.append({text, count});
    }
}

void HeaderMatrix::setRowsText(int r, int c, const QString& text) {
    if (auto* x = const_cast<Cell*>(cell(r, c))) {
        x->text = text;
        x->doubled = false;
        for (Entry& e : x->entries)
            e.text = text;
    }
}

QVector<HeaderMatrix::Entry> HeaderMatrix::entries(int r, int c) const {
    const Cell* x = cell(r, c);
    return x ? x->entries : QVector<Entry>();
}

// An unknown head gives 0, which cell() rejects, so place drops a table row with such a head.
int HeaderMatrix::findRow(const QString& head) const { return m_rowIndex.value(key(head), 0); }
int HeaderMatrix::findColumn(const QString& head) const { return m_colIndex.value(key(head), 0); }

bool HeaderMatrix::place(const QString& rowHead, const QString& colHead, const QString& text, int count) {
    auto* x = const_cast<Cell*>(cell(findRow(rowHead), findColumn(colHead)));
    if (!x)
        return false;
    // A cell is doubled once a row arrives onto text it already shows, and it stays doubled; its
    // count is always the latest row's.
    x->doubled = x->doubled || !x->text.isEmpty();
    x->count = count;
    x->entries.append({text, count});
    if (!x->doubled || !m_namesApart) {
        x->text += text;
        return true;
    }
    // Several rows: their texts apart, each name in its own direction, so
    // two Arabic names never read as one word nor change places.
    QStringList texts;
    // The shown text is rebuilt from every received row each time, with empty texts skipped, so a
    // third name extends the list without a doubled separator.
    for (const Entry& e : x->entries)
        if (!e.text.isEmpty())
            texts << nameInItsDirection(e.text);
    x->text = texts.join(QStringLiteral("、"));
    return true;
}

} // namespace orv
