/*
 * Writes a new workbook with libxlsxwriter: each model sheet becomes a worksheet whose column
 * widths, row heights, merges, cells and page set-up are set through library calls. Cell styles
 * become library formats through Formats, which makes one format per distinct style and keeps byte
 * copies of the texts handed to the library alive until the workbook is closed. Output goes to a
 * ".saving" file beside the target. Only when every checked call and the close succeed does that
 * file replace the target; otherwise it is deleted and a WorkbookError names the target.
 */
#include "platform/workbook/WorkbookWriter.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/ZipPackage.h"
#include <QFile>
#include <QHash>
#include <xlsxwriter.h>

namespace orv {

namespace {

// Turns a border style name from the model into the library's constant; an empty or unknown name
// gives no border.
uint8_t borderOf(const QString& line) {
    static const QHash<QString, uint8_t> lines = {
        {"thin", LXW_BORDER_THIN},       {"medium", LXW_BORDER_MEDIUM},
        {"dashed", LXW_BORDER_DASHED},   {"dotted", LXW_BORDER_DOTTED},
        {"thick", LXW_BORDER_THICK},     {"double", LXW_BORDER_DOUBLE},
        {"hair", LXW_BORDER_HAIR},       {"mediumDashed", LXW_BORDER_MEDIUM_DASHED},
        {"dashDot", LXW_BORDER_DASH_DOT}, {"mediumDashDot", LXW_BORDER_MEDIUM_DASH_DOT},
        {"dashDotDot", LXW_BORDER_DASH_DOT_DOT}, {"mediumDashDotDot", LXW_BORDER_MEDIUM_DASH_DOT_DOT},
        {"slantDashDot", LXW_BORDER_SLANT_DASH_DOT}};
    return lines.value(line, LXW_BORDER_NONE);
}

// An unknown or empty name gives LXW_ALIGN_NONE, which is zero and so reads as false where the
// alignment is applied.
uint8_t horizontalOf(const QString& a) {
    static const QHash<QString, uint8_t> m = {{"left", LXW_ALIGN_LEFT},     {"center", LXW_ALIGN_CENTER},
                                              {"right", LXW_ALIGN_RIGHT},   {"fill", LXW_ALIGN_FILL},
                                              {"justify", LXW_ALIGN_JUSTIFY}, {"centerContinuous", LXW_ALIGN_CENTER_ACROSS},
                                              {"distributed", LXW_ALIGN_DISTRIBUTED}};
    return m.value(a, LXW_ALIGN_NONE);
}

uint8_t verticalOf(const QString& a) {
    static const QHash<QString, uint8_t> m = {{"top", LXW_ALIGN_VERTICAL_TOP},
                                              {"center", LXW_ALIGN_VERTICAL_CENTER},
                                              {"bottom", LXW_ALIGN_VERTICAL_BOTTOM},
                                              {"justify", LXW_ALIGN_VERTICAL_JUSTIFY},
                                              {"distributed", LXW_ALIGN_VERTICAL_DISTRIBUTED}};
    return m.value(a, LXW_ALIGN_NONE);
}

// Only the red, green and blue bytes are kept and alpha is dropped; e.g. opaque red, 0xFFFF0000,
// gives 0xFF0000.
lxw_color_t rgb(const QColor& c) { return lxw_color_t(c.rgb() & 0xFFFFFF); }

// Gives each distinct CellStyle one library format, found by a linear search over the formats
// already made, so cells with equal styles share a format.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : m_book(book) {}

    lxw_format* of(const CellStyle& s) {
        // The default style gets no format, so the cell is written with the library's default.
        if (s == CellStyle())
            return nullptr;
        for (const auto& [style, format] : m_made)
            if (style == s)
                return format;
        lxw_format* f = workbook_add_format(m_book);
        if (!s.fontName.isEmpty())
            format_set_font_name(f, keep(s.fontName.toUtf8()));
        if (s.fontSize > 0)
            format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.fontColor.isValid())
            format_set_font_color(f, rgb(s.fontColor));
        if (s.fill.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, rgb(s.fill));
        }
        // Borders are always set, and an empty side gives no border.
        format_set_left(f, borderOf(s.borderLeft));
        format_set_right(f, borderOf(s.borderRight));
        format_set_top(f, borderOf(s.borderTop));
        format_set_bottom(f, borderOf(s.borderBottom));
        // Horizontal and vertical alignment both go through format_set_align, which takes either
        // kind of constant.
        if (const uint8_t h = horizontalOf(s.horizontal))
            format_set_align(f, h);
        if (const uint8_t v = verticalOf(s.vertical))
            format_set_align(f, v);
        if (s.wrap)
            format_set_text_wrap(f);
        if (!s.numberFormat.isEmpty())
            format_set_num_format(f, keep(s.numberFormat.toUtf8()));
        m_made.push_back({s, f});
        return f;
    }

    // libxlsxwriter copies most texts, but keeping them alive is cheap and safe.
    const char* keep(const QByteArray& b) {
        m_texts.push_back(b);
        return m_texts.back().constData();
    }

private:
    lxw_workbook* m_book;
    std::vector<std::pair<CellStyle, lxw_format*>> m_made;
    // A list so that entries never move when more are added: pointers returned by keep stay valid
    // until the object is destroyed.
    std::list<QByteArray> m_texts;
};

// Returns false when any checked library call failed, but carries on with the remaining calls.
// Model rows and columns count from 1 and the library's from 0, hence every "- 1".
bool writeSheet(lxw_worksheet* ws, const Worksheet& sheet, Formats& formats) {
    bool ok = true;
    auto check = [&](lxw_error e) { ok = ok && e == LXW_NO_ERROR; };
    for (auto it = sheet.columnWidths().begin(); it != sheet.columnWidths().end(); ++it)
        check(worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr));
    // A height of 15 is taken as the library's default and is not written.
    if (sheet.defaultRowHeight() != 15)
        worksheet_set_default_row(ws, sheet.defaultRowHeight(), LXW_FALSE);
    for (auto it = sheet.rowHeights().begin(); it != sheet.rowHeights().end(); ++it)
        check(worksheet_set_row(ws, lxw_row_t(it.key() - 1), it.value(), nullptr));
    // The merged range is written empty with the top-left cell's format; that cell's value is
    // written afterwards by the cell loop.
    for (const CellRange& m : sheet.merges()) {
        const Cell* first = sheet.cell(m.top, m.left);
        check(worksheet_merge_range(ws, lxw_row_t(m.top - 1), lxw_col_t(m.left - 1), lxw_row_t(m.bottom - 1),
                                    lxw_col_t(m.right - 1), "", formats.of(first ? first->style : CellStyle())));
    }
    sheet.forEachCell([&](int r, int c, const Cell& cell) {
        const lxw_row_t row = lxw_row_t(r - 1);
        const lxw_col_t col = lxw_col_t(c - 1);
        lxw_format* f = formats.of(cell.style);
        // A formula cell carries its cached result: a number is stored as a numeric result, and
        // anything else as the cell's text.
        if (!cell.formula.isEmpty()) {
            const char* formula = formats.keep(cell.formula.toUtf8());
            if (cell.kind == Cell::Kind::Number)
                check(worksheet_write_formula_num(ws, row, col, formula, f, cell.number));
            else
                check(worksheet_write_formula_str(ws, row, col, formula, f, formats.keep(cell.text().toUtf8())));
            return;
        }
        switch (cell.kind) {
        case Cell::Kind::Empty:
            // A styled empty cell is written blank so its format is kept, except inside a merge,
            // whose cells the merge call has already formatted.
            if (f && !sheet.mergeAt(r, c))
                check(worksheet_write_blank(ws, row, col, f));
            break;
        case Cell::Kind::Number: check(worksheet_write_number(ws, row, col, cell.number, f)); break;
        case Cell::Kind::Boolean: check(worksheet_write_boolean(ws, row, col, cell.boolean, f)); break;
        case Cell::Kind::Text:
        // Error values are written as plain strings.
        case Cell::Kind::Error: check(worksheet_write_string(ws, row, col, formats.keep(cell.string.toUtf8()), f)); break;
        }
    });
    const PageSetup& p = sheet.pageSetup();
    if (p.orientation == PageSetup::Orientation::Landscape)
        worksheet_set_landscape(ws);
    worksheet_set_paper(ws, uint8_t(p.paperSize));
    worksheet_set_margins(ws, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom);
    // Fit-to-pages wins over a scale, and a scale of 100 is not written.
    if (p.fitToPage)
        worksheet_fit_to_pages(ws, uint16_t(p.fitWidth), uint16_t(p.fitHeight));
    else if (p.scale != 100)
        worksheet_set_print_scale(ws, uint16_t(p.scale));
    if (p.centerHorizontally)
        worksheet_center_horizontally(ws);
    if (p.centerVertically)
        worksheet_center_vertically(ws);
    if (p.overThenDown)
        worksheet_print_across(ws);
    // Title rows and columns are set only when their first index is above 0.
    if (p.titleRowFirst > 0)
        check(worksheet_repeat_rows(ws, lxw_row_t(p.titleRowFirst - 1), lxw_row_t(p.titleRowLast - 1)));
    if (p.titleColumnFirst > 0)
        check(worksheet_repeat_columns(ws, lxw_col_t(p.titleColumnFirst - 1), lxw_col_t(p.titleColumnLast - 1)));
    if (!p.rowBreaks.isEmpty()) {
        // The model's break rows are copied into the library's row type, ending with a zero.
        std::vector<lxw_row_t> breaks(p.rowBreaks.cbegin(), p.rowBreaks.cend());
        breaks.push_back(0); // the list's end
        check(worksheet_set_h_pagebreaks(ws, breaks.data()));
    }
    if (!p.printArea.isEmpty()) {
        // A print area whose text does not parse to a valid range is left out without error.
        const CellRange a = CellRange::fromText(p.printArea);
        if (a.isValid())
            check(worksheet_print_area(ws, lxw_row_t(a.top - 1), lxw_col_t(a.left - 1), lxw_row_t(a.bottom - 1),
                                       lxw_col_t(a.right - 1)));
    }
    return ok;
}

} // namespace

void WorkbookWriter::write(const Workbook& book, const QString& target) {
    // An unwritable target is reported before any work is done.
    ZipPackage::checkWritable(target);
    // E.g. a target "book.xlsx" is first written as "book.xlsx.saving"; a file left there by an
    // earlier run is removed first.
    const QString tmp = target + QStringLiteral(".saving");
    QFile::remove(tmp);
    lxw_workbook* wb = workbook_new(QFile::encodeName(tmp).constData());
    if (!wb)
        throw WorkbookError::file(WorkbookError::unwritableFileText(target));
    bool ok = true;
    {
        Formats formats(wb);
        // The loop stops at the first failed sheet, but the workbook is still closed below.
        for (int i = 0; i < book.sheetCount() && ok; ++i) {
            const Worksheet& sheet = book.sheetAt(i);
            lxw_worksheet* ws = workbook_add_worksheet(wb, formats.keep(sheet.name().toUtf8()));
            ok = ws && writeSheet(ws, sheet, formats);
            // The active sheet is matched by name.
            if (ws && sheet.name() == book.activeSheet())
                worksheet_activate(ws);
        }
        // The close comes first in the expression so that it runs even after a failure and frees
        // the library's workbook.
        ok = workbook_close(wb) == LXW_NO_ERROR && ok;
    }
    if (!ok) {
        QFile::remove(tmp);
        throw WorkbookError::file(WorkbookError::unwritableFileText(target));
    }
    // The target is replaced only by a completely written file.
    ZipPackage::replaceFile(tmp, target);
}

} // namespace orv
