/*
 * Holds one sheet's cells in an ordered map whose key, decoded here as row = key >> 14 and column
 * = (key & 0x3fff) + 1, keeps each row's cells together in column order so range walks can jump
 * with lower_bound. Cells are made on first use by `at`, and ranges are walked in two ways:
 * eachHeld visits only cells that exist, while eachCell makes every cell of a range and is capped
 * by kMaxStyledCells. Edits to cells, merges and row heights call markCells; column widths and
 * page set-up set their own flags, and the saver reads these to decide what to rewrite. Merges are
 * a list of ranges; merging, unmerging or clearing a range removes every merge that overlaps it.
 */
#include "platform/workbook/Worksheet.h"
#include "platform/workbook/WorkbookError.h"
#include <algorithm>

namespace orv {

// Rows and columns count from 1; anything outside the sheet throws a limit error.
void Worksheet::check(int row, int column) {
    if (row < 1 || row > kSheetMaxRows || column < 1 || column > kSheetMaxColumns)
        throw WorkbookError::limit(row, column);
}

// Reads never throw: a position outside the sheet gives null, just like a cell that is not held.
const Cell* Worksheet::cell(int row, int column) const {
    if (row < 1 || row > kSheetMaxRows || column < 1 || column > kSheetMaxColumns)
        return nullptr;
    const auto it = m_cells.find(key(row, column));
    return it == m_cells.end() ? nullptr : &it->second;
}

QVariant Worksheet::value(int row, int column) const {
    const Cell* c = cell(row, column);
    return c ? c->value() : QVariant();
}

QString Worksheet::text(int row, int column) const {
    const Cell* c = cell(row, column);
    return c ? c->text() : QString();
}

// Makes an empty cell on first use, so only writers call it.
Cell& Worksheet::at(int row, int column) {
    check(row, column);
    return m_cells[key(row, column)];
}

void Worksheet::setValue(int row, int column, const QVariant& v) {
    at(row, column).setValue(v);
    markCells();
}

void Worksheet::setFormula(int row, int column, const QString& formula, const QVariant& cachedValue) {
    Cell& c = at(row, column);
    c.setValue(cachedValue);
    c.formula = formula;
    markCells();
}

// Lists each row once, in ascending order, that holds a cell within the range's columns with a
// value, a formula, a shared formula or a missing result.
QList<int> Worksheet::rowsWithValues(const CellRange& range) const {
    QList<int> rows;
    // Starts at the first cell of the top row and walks every held cell up to the bottom row,
    // including cells outside the range's columns.
    for (auto it = m_cells.lower_bound(key(range.top, 1)); it != m_cells.end(); ++it) {
        const int row = int(it->first >> 14), column = int(it->first & 0x3fff) + 1;
        if (row > range.bottom)
            break;
        const Cell& c = it->second;
        if (column >= range.left && column <= range.right && (rows.isEmpty() || rows.last() != row)
            && (!c.isEmpty() || !c.formula.isEmpty() || !c.formulaShared.isEmpty() || c.resultMissing))
            rows << row;
    }
    return rows;
}

// Spans every cell with a value or a non-default style and every merge; a sheet with none of these
// gives the single cell 1,1.
CellRange Worksheet::usedRange() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    auto take = [&](int r1, int c1, int r2, int c2) {
        // A top of 0 means nothing has been taken yet, since rows start at 1.
        if (top == 0) {
            top = r1, left = c1, bottom = r2, right = c2;
            return;
        }
        top = std::min(top, r1), left = std::min(left, c1);
        bottom = std::max(bottom, r2), right = std::max(right, c2);
    };
    forEachCell([&](int r, int c, const Cell& cell) {
        if (!cell.isEmpty() || cell.style != CellStyle())
            take(r, c, r, c);
    });
    for (const CellRange& m : m_merges)
        take(m.top, m.left, m.bottom, m.right);
    return top == 0 ? CellRange::cell(1, 1) : CellRange(top, left, bottom, right);
}

// `f` returns the iterator to go on from, so a caller that erases can pass back erase's result.
template <typename F> void Worksheet::eachHeld(const CellRange& range, F f) {
    for (int r = range.top; r <= range.bottom; ++r) {
        auto it = m_cells.lower_bound(key(r, range.left));
        const auto end = m_cells.upper_bound(key(r, range.right));
        while (it != end)
            it = f(it);
        // Rows without cells are passed over quickly: jump to the next held row.
        const auto next = m_cells.lower_bound(key(r + 1, 1));
        if (next == m_cells.end())
            return;
        // E.g. after row 3, if the next held cell is in row 10, r becomes 9 and the loop's
        // increment lands on 10; max keeps r from moving backwards.
        r = std::max(r, int(next->first >> 14) - 1);
    }
}

template <typename F> void Worksheet::eachCell(const CellRange& range, F f) {
    check(range.top, range.left);
    check(range.bottom, range.right);
    // Styling makes every cell of the range: a whole sheet would never end.
    if (qint64(range.rowCount()) * range.columnCount() > kMaxStyledCells)
        throw WorkbookError::limit(range.bottom, range.right);
    for (int r = range.top; r <= range.bottom; ++r)
        for (int c = range.left; c <= range.right; ++c)
            f(m_cells[key(r, c)], r, c);
    markCells();
}

// Removes the cells entirely, styles included, and every merge touching the range.
void Worksheet::clear(const CellRange& range) {
    eachHeld(range, [this](auto it) { return m_cells.erase(it); });
    unmerge(range);
    markCells();
}

// The cells stay held and only their values are cleared.
void Worksheet::clearContents(const CellRange& range) {
    eachHeld(range, [](auto it) {
        it->second.clearValue();
        return std::next(it);
    });
    markCells();
}

// The first non-empty cell in row order keeps its value and formula, which move to the top-left
// cell; every other held cell in the range is cleared.
void Worksheet::merge(const CellRange& range) {
    check(range.top, range.left);
    check(range.bottom, range.right);
    // Merges overlapping the range are removed first, so that merges never overlap each other.
    unmerge(range);
    QVariant kept;
    QString formula;
    eachHeld(range, [&](auto it) {
        Cell& c = it->second;
        if (!kept.isValid() && !c.isEmpty()) {
            kept = c.value();
            formula = c.formula;
        }
        c.clearValue();
        return std::next(it);
    });
    if (kept.isValid()) {
        Cell& first = at(range.top, range.left);
        first.setValue(kept);
        first.formula = formula;
    }
    // A single cell is never recorded as a merge.
    if (!range.isSingleCell())
        m_merges.append(range);
    markCells();
}

// A merge that overlaps the range only partly is removed whole; the change flag is set only when
// something was removed.
void Worksheet::unmerge(const CellRange& range) {
    const auto removed = std::remove_if(m_merges.begin(), m_merges.end(),
                                        [&](const CellRange& m) { return m.intersects(range); });
    if (removed != m_merges.end()) {
        m_merges.erase(removed, m_merges.end());
        markCells();
    }
}

// A linear scan over all merges.
const CellRange* Worksheet::mergeAt(int row, int column) const {
    for (const CellRange& m : m_merges)
        if (m.contains(row, column))
            return &m;
    return nullptr;
}

void Worksheet::setBorders(const CellRange& range, const QString& line) {
    eachCell(range, [&](Cell& c, int, int) {
        c.style.borderLeft = c.style.borderRight = c.style.borderTop = c.style.borderBottom = line;
    });
}

void Worksheet::setOutline(const CellRange& range, const QString& line) {
    for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
        setEdge(range, e, line);
}

// Sets only the sides that face another cell of the range, leaving the outer edges as they are;
// e.g. in a 2×2 range the top-left cell gets a right and a bottom line.
void Worksheet::setInsideLines(const CellRange& range, const QString& line) {
    eachCell(range, [&](Cell& c, int r, int col) {
        if (r > range.top)
            c.style.borderTop = line;
        if (r < range.bottom)
            c.style.borderBottom = line;
        if (col > range.left)
            c.style.borderLeft = line;
        if (col < range.right)
            c.style.borderRight = line;
    });
}

void Worksheet::setEdge(const CellRange& range, Edge edge, const QString& line) {
    // Narrows the range to the one row or column along that edge, so only those cells are made and
    // styled.
    CellRange strip = range;
    switch (edge) {
    case Edge::Left: strip.right = range.left; break;
    case Edge::Right: strip.left = range.right; break;
    case Edge::Top: strip.bottom = range.top; break;
    case Edge::Bottom: strip.top = range.bottom; break;
    }
    eachCell(strip, [&](Cell& c, int, int) {
        switch (edge) {
        case Edge::Left: c.style.borderLeft = line; break;
        case Edge::Right: c.style.borderRight = line; break;
        case Edge::Top: c.style.borderTop = line; break;
        case Edge::Bottom: c.style.borderBottom = line; break;
        }
    });
}

// Only held cells are touched, so no cell is made.
void Worksheet::clearBorders(const CellRange& range) {
    eachHeld(range, [](auto it) {
        CellStyle& s = it->second.style;
        s.borderLeft.clear(), s.borderRight.clear(), s.borderTop.clear(), s.borderBottom.clear();
        return std::next(it);
    });
    markCells();
}

// An empty name or a size of 0 or less leaves that part of the font as it is.
void Worksheet::setFont(const CellRange& range, const QString& name, double size) {
    eachCell(range, [&](Cell& c, int, int) {
        if (!name.isEmpty())
            c.style.fontName = name;
        if (size > 0)
            c.style.fontSize = size;
    });
}

void Worksheet::setBold(const CellRange& range, bool bold) {
    eachCell(range, [&](Cell& c, int, int) { c.style.bold = bold; });
}

void Worksheet::setAlignment(const CellRange& range, const QString& horizontal, const QString& vertical) {
    eachCell(range, [&](Cell& c, int, int) {
        c.style.horizontal = horizontal;
        c.style.vertical = vertical;
    });
}

void Worksheet::setWrap(const CellRange& range, bool wrap) {
    eachCell(range, [&](Cell& c, int, int) { c.style.wrap = wrap; });
}

void Worksheet::setFill(const CellRange& range, const QColor& colour) {
    eachCell(range, [&](Cell& c, int, int) { c.style.fill = colour; });
}

void Worksheet::setNumberFormat(const CellRange& range, const QString& format) {
    eachCell(range, [&](Cell& c, int, int) { c.style.numberFormat = format; });
}

void Worksheet::setStyle(int row, int column, const CellStyle& style) {
    at(row, column).style = style;
    markCells();
}

double Worksheet::columnWidth(int column) const { return m_columnWidths.value(column, m_defaultColumnWidth); }

// Checks only the column, and sets the column flag rather than markCells.
void Worksheet::setColumnWidth(int column, double width) {
    check(1, column);
    m_columnWidths[column] = width;
    m_columnsChanged = true;
}

double Worksheet::rowHeight(int row) const { return m_rowHeights.value(row, m_defaultRowHeight); }

// Row heights count as a change to cells.
void Worksheet::setRowHeight(int row, double height) {
    check(row, 1);
    m_rowHeights[row] = height;
    markCells();
}

void Worksheet::setDefaultRowHeight(double height) {
    m_defaultRowHeight = height;
    markCells();
}

void Worksheet::setPageSetup(const PageSetup& page) {
    m_page = page;
    m_pageChanged = true;
}

} // namespace orv
