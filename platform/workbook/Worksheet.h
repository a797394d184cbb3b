#pragma once
#include "platform/workbook/Cell.h"
#include "platform/workbook/CellRange.h"
#include "platform/workbook/PageSetup.h"
#include <QList>
#include <QMap>
#include <QVariant>
#include <map>
#include <optional>

namespace orv {

// One sheet of a workbook: cells, merges, column widths, row heights, page set-up.
// Rows and columns count from 1. The operations are those the outputs and
// imports need of a spreadsheet; a cell beyond the sheet's limits throws
// WorkbookError (Limit).
class Worksheet {
public:
    explicit Worksheet(const QString& name) : m_name(name) {}

    const QString& name() const { return m_name; }

    // Cells. A cell that was never written reads as empty.
    const Cell* cell(int row, int column) const;
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    // See Cell::setValue: text, number, bool, or an invalid QVariant (empty).
    void setValue(int row, int column, const QVariant& value);
    // Keeps a formula with its cached result.
    void setFormula(int row, int column, const QString& formula, const QVariant& cachedValue);
    // The smallest range holding every cell with a value, a style or a merge;
    // A1 alone for an empty sheet.
    CellRange usedRange() const;
    // The rows, in order, holding a value or a formula within the range.
    QList<int> rowsWithValues(const CellRange& range) const;

    // Clearing. clear() takes values, formats, borders and merges inside the
    // range; clearContents() only the values.
    void clear(const CellRange& range);
    void clearContents(const CellRange& range);

    // Merges. merge() keeps the first non-empty value of the range (row by row)
    // in its top-left cell and empties the others, as a spreadsheet program does
    // when asked not to warn; merges that overlap the range are undone first.
    void merge(const CellRange& range);
    void unmerge(const CellRange& range); // every merge that overlaps the range
    const QList<CellRange>& merges() const { return m_merges; }
    // Every merge a file read states, the ones merges() leaves out (too large,
    // overlapping an earlier one) too: what a spreadsheet program may show merged.
    QList<CellRange> mergesAsWritten() const { return m_merges + m_unkeptMerges; }
    // The merge holding the cell, or nothing.
    const CellRange* mergeAt(int row, int column) const;

    // Borders, fonts, alignment and fills are set cell by cell over ranges of
    // at most kMaxStyledCells cells (style the written block, not whole columns);
    // a larger range throws WorkbookError (Limit).
    static constexpr qint64 kMaxStyledCells = 4'000'000;

    // Borders. `line` is a line name of CellStyle ("thin" = a continuous line
    // of the default weight).
    enum class Edge { Left, Right, Top, Bottom };
    void setBorders(const CellRange& range, const QString& line = QStringLiteral("thin")); // every edge of every cell
    void setOutline(const CellRange& range, const QString& line = QStringLiteral("thin"));
    void setInsideLines(const CellRange& range, const QString& line = QStringLiteral("thin"));
    // One edge of the range's outline (a row's top edge, the right edge).
    void setEdge(const CellRange& range, Edge edge, const QString& line);
    void clearBorders(const CellRange& range);

    // Fonts and alignment. A size of 0 keeps the size; an empty name keeps the name.
    void setFont(const CellRange& range, const QString& name, double size = 0);
    void setBold(const CellRange& range, bool bold);
    void setAlignment(const CellRange& range, const QString& horizontal, const QString& vertical);
    void setWrap(const CellRange& range, bool wrap);
    void setFill(const CellRange& range, const QColor& colour);
    void setNumberFormat(const CellRange& range, const QString& format);
    // Any other change of style, cell by cell.
    void setStyle(int row, int column, const CellStyle& style);

    // Sizes: widths in character widths, heights in points, as files keep them.
    double columnWidth(int column) const;
    void setColumnWidth(int column, double width);
    double rowHeight(int row) const;
    void setRowHeight(int row, double height);
    double defaultColumnWidth() const { return m_defaultColumnWidth; }
    double defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(double height);
    const QMap<int, double>& columnWidths() const { return m_columnWidths; }
    const QMap<int, double>& rowHeights() const { return m_rowHeights; }

    const PageSetup& pageSetup() const { return m_page; }
    void setPageSetup(const PageSetup& page);

    // Every cell held, ordered by row, then column.
    template <typename F> void forEachCell(F f) const {
        for (const auto& [key, c] : m_cells)
            f(int(key >> 14), int(key & 0x3fff) + 1, c);
    }

    // Every cell held in one row, ordered by column: f(column, cell).
    template <typename F> void forEachCellInRow(int row, F f) const {
        for (auto it = m_cells.lower_bound(key(row, 1)); it != m_cells.end() && int(it->first >> 14) == row; ++it)
            f(int(it->first & 0x3fff) + 1, it->second);
    }

    // A sheet read within bounds (Workbook::loadWithin): the first cell outside
    // them that holds a value, where reading stopped; nothing when none did.
    struct Overflow {
        int row = 0, column = 0;
        QString text;
    };
    const std::optional<Overflow>& overflow() const { return m_overflow; }

    // What changed since the sheet was read; saving rewrites only that.
    bool cellsChanged() const { return m_cellsChanged; }
    bool columnsChanged() const { return m_columnsChanged; }
    bool pageChanged() const { return m_pageChanged; }

private:
    friend class WorksheetParser;
    static quint64 key(int row, int column) { return (quint64(row) << 14) | quint64(column - 1); }
    static void check(int row, int column);
    Cell& at(int row, int column);
    // Calls f for every held cell of the range.
    template <typename F> void eachHeld(const CellRange& range, F f);
    // Calls f for every cell of the range, making the ones not held yet.
    template <typename F> void eachCell(const CellRange& range, F f);
    void markCells() { m_cellsChanged = true; }

    QString m_name;
    std::map<quint64, Cell> m_cells;
    QList<CellRange> m_merges;
    QList<CellRange> m_unkeptMerges;
    std::optional<Overflow> m_overflow;
    QMap<int, double> m_columnWidths;
    QMap<int, double> m_rowHeights;
    double m_defaultColumnWidth = 8.43;
    double m_defaultRowHeight = 15;
    PageSetup m_page;
    bool m_cellsChanged = false;
    bool m_columnsChanged = false;
    bool m_pageChanged = false;
};

} // namespace orv
