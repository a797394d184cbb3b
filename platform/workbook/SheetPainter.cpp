#include "platform/workbook/SheetPainter.h"
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace orv {

namespace {

// The names sheets use for Chinese fonts, resolved to a font this machine has.
void substituteChineseFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QString cjk;
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        cjk = family;
        if (!family.contains(u"Mono"))
            break;
    }
    if (cjk.isEmpty())
        return;
    for (const char* name : {"宋体", "黑体", "新宋体", "仿宋", "楷体", "SimSun", "SimHei", "NSimSun"})
        QFont::insertSubstitution(QString::fromUtf8(name), cjk);
}

QPageSize paperOf(int number) {
    switch (number) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    case 13: return QPageSize(QPageSize::B5);
    default: return QPageSize(QPageSize::A4);
    }
}

// A column width in characters as points: seven pixels a character and five of padding.
double columnPoints(double width) { return width <= 0 ? 0 : (std::trunc(width * 7 + 0.5) + 5) * 0.75; }

QPen penOf(const QString& line) {
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    if (line == u"medium" || line == u"mediumDashed" || line == u"mediumDashDot" || line == u"mediumDashDotDot")
        pen.setWidthF(1.5);
    else if (line == u"thick" || line == u"double")
        pen.setWidthF(2.25);
    else if (line == u"hair")
        pen.setWidthF(0.25);
    else
        pen.setWidthF(0.5);
    if (line.contains(u"Dot") || line == u"dotted")
        pen.setStyle(line == u"dotted" ? Qt::DotLine : Qt::DashDotLine);
    else if (line.contains(u"ashed"))
        pen.setStyle(Qt::DashLine);
    return pen;
}

} // namespace

SheetPainter::SheetPainter(const Worksheet& sheet, const CellRange& range) : m_sheet(sheet), m_range(range) {
    substituteChineseFonts();
    if (!m_range.isValid()) {
        m_range = CellRange::fromText(sheet.pageSetup().printArea);
        if (!m_range.isValid())
            m_range = sheet.usedRange();
    }
    layOut();
}

QPageLayout SheetPainter::pageLayout() const {
    const PageSetup& s = m_sheet.pageSetup();
    return QPageLayout(paperOf(s.paperSize),
                       s.orientation == PageSetup::Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait,
                       QMarginsF(s.marginLeft * 72, s.marginTop * 72, s.marginRight * 72, s.marginBottom * 72),
                       QPageLayout::Point);
}

int SheetPainter::pageCount() const { return int(m_pages.size()); }

void SheetPainter::layOut() {
    m_x = {0};
    for (int c = m_range.left; c <= m_range.right; ++c)
        m_x << m_x.last() + columnPoints(m_sheet.columnWidth(c));
    m_y = {0};
    for (int r = m_range.top; r <= m_range.bottom; ++r)
        m_y << m_y.last() + m_sheet.rowHeight(r);

    const PageSetup& s = m_sheet.pageSetup();
    const QRectF paint = pageLayout().paintRect(QPageLayout::Point);
    const double width = m_x.last(), height = m_y.last();
    m_scale = s.scale / 100.0;
    if (s.fitToPage) {
        m_scale = 1;
        if (s.fitWidth > 0 && width > 0)
            m_scale = std::min(m_scale, paint.width() * s.fitWidth / width);
        if (s.fitHeight > 0 && height > 0)
            m_scale = std::min(m_scale, paint.height() * s.fitHeight / height);
    }
    // Cuts a run of sizes into pages of at most `room` points (scaled); every page takes one at least.
    auto cut = [&](const QVector<double>& edges, double room) {
        QVector<QPair<int, int>> spans;
        int first = 0;
        const int n = int(edges.size()) - 1;
        while (first < n) {
            int last = first;
            while (last + 1 < n && (edges[last + 2] - edges[first]) * m_scale <= room + 0.01)
                ++last;
            spans.append({first, last});
            first = last + 1;
        }
        return spans;
    };
    m_pages.clear();
    const auto across = cut(m_x, paint.width());
    const auto down = cut(m_y, paint.height());
    for (const auto& cols : across)
        for (const auto& rows : down)
            m_pages.append({m_range.top + rows.first, m_range.top + rows.second, m_range.left + cols.first,
                            m_range.left + cols.second});
}

void SheetPainter::print(QPrinter& printer) const {
    printer.setPageLayout(pageLayout());
    QPainter p(&printer);
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        p.save();
        // Work in points from the paint rectangle's corner.
        const double dpi = printer.resolution();
        p.scale(dpi / 72.0, dpi / 72.0);
        drawPage(p, m_pages[i]);
        p.restore();
    }
    p.end();
}

void SheetPainter::drawPage(QPainter& p, const Page& page) const {
    const PageSetup& s = m_sheet.pageSetup();
    const QRectF paint = pageLayout().paintRect(QPageLayout::Point);
    const int c0 = page.firstColumn - m_range.left, c1 = page.lastColumn - m_range.left + 1;
    const int r0 = page.firstRow - m_range.top, r1 = page.lastRow - m_range.top + 1;
    const double w = (m_x[c1] - m_x[c0]) * m_scale, h = (m_y[r1] - m_y[r0]) * m_scale;
    double left = 0, top = 0;
    if (s.centerHorizontally)
        left = std::max(0.0, (paint.width() - w) / 2);
    if (s.centerVertically)
        top = std::max(0.0, (paint.height() - h) / 2);
    p.translate(left, top);
    p.scale(m_scale, m_scale);
    p.translate(-m_x[c0], -m_y[r0]);
    // The clip leaves room for the outer borders' width.
    p.setClipRect(QRectF(m_x[c0], m_y[r0], m_x[c1] - m_x[c0], m_y[r1] - m_y[r0]).adjusted(-2, -2, 2, 2));
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
        for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
            const CellRange* merge = m_sheet.mergeAt(r, c);
            const int ri = r - m_range.top, ci = c - m_range.left;
            QRectF rect(m_x[ci], m_y[ri], m_x[ci + 1] - m_x[ci], m_y[ri + 1] - m_y[ri]);
            if (merge && !(merge->top == r && merge->left == c)) {
                // Covered by a merge: drawn by its first cell, unless that lies on an earlier page.
                const bool firstOffPage = merge->top < page.firstRow || merge->left < page.firstColumn;
                if (!firstOffPage || r != std::max(merge->top, page.firstRow) ||
                    c != std::max(merge->left, page.firstColumn))
                    continue;
            }
            if (merge) {
                const int mr = merge->top - m_range.top, mc = merge->left - m_range.left;
                const int er = std::min(merge->bottom - m_range.top + 1, int(m_y.size()) - 1);
                const int ec = std::min(merge->right - m_range.left + 1, int(m_x.size()) - 1);
                rect = QRectF(m_x[std::max(mc, 0)], m_y[std::max(mr, 0)], m_x[ec] - m_x[std::max(mc, 0)],
                              m_y[er] - m_y[std::max(mr, 0)]);
            }
            drawCell(p, merge ? merge->top : r, merge ? merge->left : c, rect, merge);
        }
    }
    // Borders last, so fills never hide them.
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
        for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
            const Cell* cell = m_sheet.cell(r, c);
            if (!cell || !cell->style.hasBorder())
                continue;
            const CellRange* merge = m_sheet.mergeAt(r, c);
            const int ri = r - m_range.top, ci = c - m_range.left;
            const double x0 = m_x[ci], x1 = m_x[ci + 1], y0 = m_y[ri], y1 = m_y[ri + 1];
            const CellStyle& st = cell->style;
            auto edge = [&](const QString& line, bool onOutline, QPointF a, QPointF b) {
                if (line.isEmpty() || !onOutline)
                    return;
                p.setPen(penOf(line));
                p.drawLine(a, b);
            };
            edge(st.borderLeft, !merge || c == merge->left, {x0, y0}, {x0, y1});
            edge(st.borderRight, !merge || c == merge->right, {x1, y0}, {x1, y1});
            edge(st.borderTop, !merge || r == merge->top, {x0, y0}, {x1, y0});
            edge(st.borderBottom, !merge || r == merge->bottom, {x0, y1}, {x1, y1});
        }
    }
}

void SheetPainter::drawCell(QPainter& p, int row, int column, const QRectF& rect, const CellRange* merge) const {
    const Cell* cell = m_sheet.cell(row, column);
    if (!cell)
        return;
    const CellStyle& s = cell->style;
    if (s.fill.isValid())
        p.fillRect(rect, s.fill);
    const QString text = cell->text();
    if (text.isEmpty())
        return;
    QFont font(s.fontName.isEmpty() ? QStringLiteral("宋体") : s.fontName);
    // The painter works in points; a font's point size already counts in the
    // device's resolution, so it is taken back to one device unit a point.
    font.setPointSizeF((s.fontSize > 0 ? s.fontSize : 11) * 72.0 / p.device()->logicalDpiY());
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    p.setFont(font);
    p.setPen(s.fontColor.isValid() ? s.fontColor : QColor(Qt::black));
    int flags = 0;
    if (s.horizontal == u"center" || s.horizontal == u"centerContinuous" || s.horizontal == u"distributed")
        flags |= Qt::AlignHCenter;
    else if (s.horizontal == u"right")
        flags |= Qt::AlignRight;
    else if (s.horizontal.isEmpty() && cell->kind == Cell::Kind::Number)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (s.vertical == u"center" || s.vertical == u"distributed")
        flags |= Qt::AlignVCenter;
    else if (s.vertical == u"top")
        flags |= Qt::AlignTop;
    else
        flags |= Qt::AlignBottom;
    if (s.wrap)
        flags |= Qt::TextWordWrap;
    // Text that does not fit runs on over empty neighbours, as in a spreadsheet.
    QRectF box = rect;
    if (!merge && !s.wrap && cell->kind != Cell::Kind::Number) {
        const double need = p.fontMetrics().horizontalAdvance(text) + 3;
        const int ci = column - m_range.left;
        auto emptyAt = [&](int c) { return !m_sheet.mergeAt(row, c) && m_sheet.text(row, c).isEmpty(); };
        const bool toRight = !(flags & Qt::AlignRight), toLeft = (flags & (Qt::AlignRight | Qt::AlignHCenter)) != 0;
        int l = ci, r = ci;
        while (box.width() < need) {
            const bool right = toRight && r + 1 < m_x.size() - 1 && emptyAt(m_range.left + r + 1);
            const bool left = toLeft && l > 0 && emptyAt(m_range.left + l - 1);
            if (!right && !left)
                break;
            if (right)
                ++r;
            if (left)
                --l;
            box = QRectF(m_x[l], rect.top(), m_x[r + 1] - m_x[l], rect.height());
        }
        if (flags & Qt::AlignHCenter) // centred on its own cell
            box = QRectF(rect.center().x() - box.width() / 2, rect.top(), box.width(), rect.height());
    }
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.drawText(box.adjusted(1.5, 0.5, -1.5, -0.5), flags, text);
    p.restore();
}

} // namespace orv
