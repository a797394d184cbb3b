#pragma once
#include "platform/workbook/Worksheet.h"
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QVector>

class QPainter;
class QPrinter;

namespace orv {

class PdfTextMend;

// Draws a sheet, or a range of it, onto paper as a spreadsheet program prints
// it: column widths and row heights, merges, borders, fills, fonts (宋体 and
// 黑体 fall back to an installed Chinese font that writes Latin letters too)
// and alignment, split into pages
// by the sheet's page set-up (paper, orientation, margins, scale or fit,
// print area, centring, page order, title rows and columns repeated on every
// page). Unlike a spreadsheet program it keeps a print readable: fitting to
// pages never shrinks the text below kReadablePoints (the sheet flows onto
// more pages instead); a text too long for its table cell is shrunk a little
// on one line or wrapped between its words, its row growing to hold it, rather
// than cut; a column narrower than a Latin word or number of its texts at the
// size it prints at widens to hold it, so no word is broken inside; a row
// of no set height grows with its largest text; and a heading merged beyond
// the repeated title columns is shown once on every page, over the title
// columns and the page's own together, neither squeezed into the title
// columns nor cut over a page's few own columns. A page also ends at each
// manual row break of the page set-up.
class SheetPainter {
public:
    // The smallest text size, in points on paper, that fitting produces; the
    // page labels print at it too.
    static constexpr double kReadablePoints = 9;

    // A column width (characters, as files keep it) in points at full size.
    static double columnPoints(double width);
    // The least column width that shows `text` in a cell of `style` on one
    // line at the cell's own size.
    static double widthToHold(const CellStyle& style, const QString& text);
    // The width, in points, of a text in a cell of `style` at `size` points,
    // in the font the painter draws it with.
    static double textWidth(const CellStyle& style, const QString& text, double size);

    // An invalid range means the print area, or the used range when it has none.
    explicit SheetPainter(const Worksheet& sheet, const CellRange& range = CellRange(0, 0, 0, 0));

    // The paper, orientation and margins of the page set-up.
    QPageLayout pageLayout() const;
    // Pages the range takes on that layout.
    int pageCount() const;
    // Sheet points to paper points.
    double scale() const { return m_scale; }

    // What one page shows: bands of rows and of columns (sheet numbers, first
    // to last), the repeated title band first where the page has one, and its
    // place in the grid of pages (from 1).
    struct Band {
        int first, last;
    };
    struct Page {
        QVector<Band> rows, columns;
        int down, across;
    };
    const Page& page(int index) const { return m_pages.at(index); }

    // A text as a page shows it: the cell it comes from, the box it is drawn
    // in (paper points from the printable area's corner), its size in paper
    // points and what is drawn.
    struct Placed {
        int row, column;
        QRectF box;
        double size;
        QString text;
    };
    QVector<Placed> texts(int index) const;
    // The manual page breaks that keep each group of rows (one after the
    // other, within the range) whole on one page: a page ends after a group
    // when the next would not fit under it. A group taller than a page still
    // takes pages of its own.
    QList<int> breaksKeeping(const QVector<Band>& groups) const;

    // A row's height on the sheet, in points, as printed.
    double rowHeight(int row) const { return m_y[row - m_range.top + 1] - m_y[row - m_range.top]; }

    // Sets the printer's page layout and draws every page. Returns the
    // smallest text size drawn, in points on paper (0 when nothing was written).
    double print(QPrinter& printer) const;
    // Draws the sheets one after another into one print, on the first one's
    // page layout; a PDF's text is mended as print() mends it. Returns the
    // least font size any of them prints at.
    static double printAll(QPrinter& printer, const QList<const SheetPainter*>& sheets);
    // Draws every page with a painter already open on the printer, after
    // the pages drawn before (a new page first unless `first`); for several
    // sheets on one paper run. Returns the smallest text size drawn.
    double printOnto(QPrinter& printer, QPainter& p, bool first) const;

private:
    // The least font size on the sheet that prints at kReadablePoints or more at `scale`.
    static double leastSize(double scale);
    // A word of a cell's text in the cell's font.
    struct Word {
        QFont font;
        QString text;
    };
    // The words each column's texts keep whole (those of cells that keep
    // their text inside and span no other column), each with its font once.
    QVector<QVector<Word>> wordsByColumn() const;
    // The width a column needs to show each of `words` on a line at `size`.
    static double wordRoom(const QVector<Word>& words, double size);
    void layOut();
    double smallestFontSize() const;
    double printedRowHeight(int row, double minimum) const;
    void drawPage(QPainter& p, const Page& page, double& smallest) const;
    // `titles` are the page's repeated title columns, when it has them.
    void drawBlock(QPainter& p, const Band& rows, const Band& columns, const Band* titles, double& smallest) const;
    void drawCell(QPainter& p, int row, int column, const QRectF& rect, bool merged, const Band& columns,
                  double& smallest) const;
    void drawPageLabel(QPainter& p, int index) const;
    double width(const Band& b) const;
    double height(const Band& b) const;

    const Worksheet& m_sheet;
    CellRange m_range;
    double m_scale = 1;
    QVector<double> m_x; // left edge of each column of the range, in points; one more for the right end
    QVector<double> m_y;
    QVector<Page> m_pages;
    int m_pagesDown = 1, m_pagesAcross = 1;
    mutable QVector<Placed>* m_placed = nullptr; // where texts() collects, while it draws
    mutable PdfTextMend* m_mend = nullptr; // what print() notes for a PDF's text, while it draws
};

} // namespace orv
