#pragma once
#include "platform/workbook/Worksheet.h"
#include <QPageLayout>
#include <QRectF>
#include <QVector>

class QPainter;
class QPrinter;

namespace orv {

// Draws a sheet, or a range of it, onto paper as a spreadsheet program prints
// it: column widths and row heights, merges, borders, fills, fonts (宋体 and
// 黑体 fall back to the installed CJK font) and alignment, split into pages
// by the sheet's page set-up (paper, orientation, margins, scale or fit,
// print area, centring). Pages run down, then across.
class SheetPainter {
public:
    // An invalid range means the print area, or the used range when it has none.
    explicit SheetPainter(const Worksheet& sheet, const CellRange& range = CellRange(0, 0, 0, 0));

    // The paper, orientation and margins of the page set-up.
    QPageLayout pageLayout() const;
    // Pages the range takes on that layout.
    int pageCount() const;
    // Sets the printer's page layout and draws every page.
    void print(QPrinter& printer) const;

private:
    struct Page {
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    void layOut();
    void drawPage(QPainter& p, const Page& page) const;
    void drawCell(QPainter& p, int row, int column, const QRectF& rect, const CellRange* merge) const;

    const Worksheet& m_sheet;
    CellRange m_range;
    double m_scale = 1;
    QVector<double> m_x; // left edge of each column of the range, in points; one more for the right end
    QVector<double> m_y;
    QVector<Page> m_pages;
};

} // namespace orv
