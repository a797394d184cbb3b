#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/CellText.h"
#include "platform/NameBreaks.h"
#include "platform/NameFonts.h"
#include "platform/pdf/PdfTextMend.h"
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSet>
#include <cmath>

namespace orv {

namespace {

// The installed font a print draws Chinese in: one that writes Latin letters
// too and is not monospaced, so that a cell's Chinese and Latin text come from
// one font whatever else the machine holds. A font made only to fill in
// Chinese for others (no Latin letters of its own, set with the Latin of
// another font and wider than either, or one of the fonts for the rare name
// characters) is taken only when there is no such font, a monospaced one last.
QString chineseFamily() {
    QString fillIn, monospaced;
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        if (family.contains(u"Mono") || QFontDatabase::isFixedPitch(family)) {
            if (monospaced.isEmpty())
                monospaced = family;
        } else if (!IsNameFillIn(family) && QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin)) {
            return family;
        } else if (fillIn.isEmpty()) {
            fillIn = family;
        }
    }
    return fillIn.isEmpty() ? monospaced : fillIn;
}

// The names sheets use for Chinese fonts, resolved to a font this machine has.
void substituteChineseFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString cjk = chineseFamily();
    if (cjk.isEmpty())
        return;
    for (const char* name : {"宋体", "黑体", "新宋体", "仿宋", "楷体", "SimSun", "SimHei", "NSimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(name), QStringList{cjk} + NameFillInFamilies());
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

double fontSizeOf(const CellStyle& s) { return s.fontSize > 0 ? s.fontSize : 11; }

// The cell's font; its size is set for the device it is measured on.
QFont fontOf(const CellStyle& s) {
    QFont font(s.fontName.isEmpty() ? QStringLiteral("宋体") : s.fontName);
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    return font;
}

// A table cell (merged, or with side lines), a wrapping cell and a number
// keep their text inside the cell; any other text runs on over empty
// neighbours, as in a spreadsheet.
bool keepsInside(const Cell& cell, bool merged) {
    const CellStyle& s = cell.style;
    return merged || !s.borderLeft.isEmpty() || !s.borderRight.isEmpty() || s.wrap || cell.kind == Cell::Kind::Number;
}

// One pixel a point: what is measured on it is what the paper gets, in points.
const QImage& pointDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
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

double SheetPainter::columnPoints(double width) {
    // Seven pixels a character and five of padding.
    return width <= 0 ? 0 : (std::trunc(width * 7 + 0.5) + 5) * 0.75;
}

double SheetPainter::widthToHold(const CellStyle& style, const QString& text) {
    // The cell's own room for its lines, and a character more for a
    // spreadsheet program whose font runs a little wider.
    const double points = textWidth(style, text, fontSizeOf(style)) + 6;
    return std::ceil((points / 0.75 - 5) / 7) + 1;
}

double SheetPainter::textWidth(const CellStyle& style, const QString& text, double size) {
    substituteChineseFonts();
    QFont font = fontOf(style);
    CellText::setSize(font, size, &pointDevice());
    return QFontMetricsF(font, &pointDevice()).horizontalAdvance(text);
}

double SheetPainter::leastSize(double scale) {
    // Fonts take whole sizes in the painter's units, the sheet's points: a
    // fraction would be rounded down below the bound.
    return std::ceil(kReadablePoints / scale - 1e-6);
}

double SheetPainter::width(const Band& b) const { return m_x[b.last - m_range.left + 1] - m_x[b.first - m_range.left]; }
double SheetPainter::height(const Band& b) const { return m_y[b.last - m_range.top + 1] - m_y[b.first - m_range.top]; }

double SheetPainter::smallestFontSize() const {
    double smallest = 0;
    m_sheet.forEachCell([&](int r, int c, const Cell& cell) {
        if (!m_range.contains(r, c) || cell.text().isEmpty())
            return;
        const double size = fontSizeOf(cell.style);
        smallest = smallest == 0 ? size : std::min(smallest, size);
    });
    return smallest;
}

double SheetPainter::printedRowHeight(int row, double minimum) const {
    const bool sized = m_sheet.rowHeights().contains(row);
    double height = m_sheet.rowHeight(row);
    if (sized && height <= 0)
        return 0; // hidden
    for (int c = m_range.left; c <= m_range.right; ++c) {
        const Cell* cell = m_sheet.cell(row, c);
        const CellRange* merge = m_sheet.mergeAt(row, c);
        if (!cell || cell->text().isEmpty() || (merge && merge->top != merge->bottom))
            continue;
        // A text set smaller than a print is read at comes up to that size.
        const double size = std::max(fontSizeOf(cell->style), minimum);
        // A row nobody sized grows with its largest text, as a spreadsheet
        // program fits it: a title in a large font is not cut at its row's edge.
        if (!sized)
            height = std::max(height, size * 1.3);
        // A text kept in a cell that would be cut even at the smallest size,
        // however the row was sized, grows the row to hold it wrapped. A
        // wrapping cell in such a row is held at its own size.
        if (keepsInside(*cell, merge != nullptr)) {
            const int right = merge ? std::min(merge->right, m_range.right) : c;
            const QSizeF box(m_x[right + 1 - m_range.left] - m_x[c - m_range.left], height);
            const double least = !sized && cell->style.wrap ? size : minimum;
            height = std::max(height, CellText::heightToKeepWhole(fontOf(cell->style), cell->text(), box, size,
                                                                  least, &pointDevice()));
        }
    }
    return height;
}

QVector<QVector<SheetPainter::Word>> SheetPainter::wordsByColumn() const {
    QVector<QVector<Word>> words(m_range.right - m_range.left + 1);
    QVector<QSet<QString>> seen(words.size());
    m_sheet.forEachCell([&](int r, int c, const Cell& cell) {
        if (!m_range.contains(r, c) || cell.text().isEmpty())
            return;
        const CellRange* merge = m_sheet.mergeAt(r, c);
        if ((merge && merge->left != merge->right) || !keepsInside(cell, merge != nullptr))
            return;
        const QFont font = fontOf(cell.style);
        for (const QString& word : CellText::unbreakableWords(cell.text()))
            if (const QString key = font.key() + u'\n' + word; !seen[c - m_range.left].contains(key)) {
                seen[c - m_range.left].insert(key);
                words[c - m_range.left].append({font, word});
            }
    });
    return words;
}

double SheetPainter::wordRoom(const QVector<Word>& words, double size) {
    double widest = 0;
    for (Word w : words) {
        CellText::setSize(w.font, size, &pointDevice());
        widest = std::max(widest, QFontMetricsF(w.font, &pointDevice()).horizontalAdvance(w.text));
    }
    // The cell's own room for its lines, and a point more for a device that rounds its widths otherwise.
    return widest > 0 ? widest + CellText::kPadX + 1 : 0;
}

void SheetPainter::layOut() {
    const PageSetup& s = m_sheet.pageSetup();
    const QRectF paint = pageLayout().paintRect(QPageLayout::Point);
    // Fitting gives way to reading: a sheet too large flows onto more pages.
    const double smallest = s.fitToPage ? smallestFontSize() : 0;
    const double readable = smallest > 0 ? std::min(1.0, kReadablePoints / smallest) : 0;
    const bool fitHeight = s.fitToPage && s.fitHeight > 0;
    // A column holds every word of its texts whole at the smallest size the
    // print may come down to: a word is never broken inside, the column
    // widens instead (fewer columns go on a page). A wider sheet fitted to
    // the paper's width prints smaller, so the columns are measured again at
    // that size until they hold.
    const QVector<QVector<Word>> words = wordsByColumn();
    double minimum = 0;
    for (double measured = 0;;) {
        m_x = {0};
        for (int c = m_range.left; c <= m_range.right; ++c) {
            const double points = columnPoints(m_sheet.columnWidth(c));
            const QVector<Word>& inColumn = words[c - m_range.left];
            m_x << m_x.last() + (points > 0 && measured > 0 ? std::max(points, wordRoom(inColumn, measured)) : points);
        }
        m_scale = s.fitToPage ? 1 : s.scale / 100.0;
        if (s.fitToPage && s.fitWidth > 0 && m_x.last() > 0)
            m_scale = std::min(m_scale, paint.width() * s.fitWidth / m_x.last());
        m_scale = std::max(m_scale, readable);
        // Rows hold their texts at the smallest size the print may come down
        // to: where fitting to the height can shrink the print further, that
        // of the readable bound.
        const double lowest = fitHeight && readable > 0 ? readable : m_scale;
        minimum = leastSize(lowest > 0 ? lowest : 1);
        if (minimum <= measured)
            break;
        measured = minimum;
    }
    m_y = {0};
    for (int r = m_range.top; r <= m_range.bottom; ++r)
        m_y << m_y.last() + printedRowHeight(r, minimum);
    if (fitHeight && m_y.last() > 0)
        m_scale = std::max(readable, std::min(m_scale, paint.height() * s.fitHeight / m_y.last()));

    auto titles = [](int first, int last, int lo, int hi) {
        first = std::max(first, lo);
        last = std::min(last, hi);
        return first > 0 && first <= last ? Band{first, last} : Band{0, -1};
    };
    const Band titleRows = titles(s.titleRowFirst, s.titleRowLast, m_range.top, m_range.bottom);
    const Band titleColumns = titles(s.titleColumnFirst, s.titleColumnLast, m_range.left, m_range.right);
    // Cuts lo..hi into bands of at most `room` paper points; every band takes
    // one at least, and one that starts past the titles leaves room for them.
    struct Cut {
        Band band;
        bool withTitles;
    };
    // A band also ends at a manual break.
    auto cut = [&](int lo, int hi, const Band& title, double room, auto size, const QList<int>& breaks) {
        QVector<Cut> cuts;
        for (int first = lo; first <= hi;) {
            const bool withTitles = title.first > 0 && first > title.last;
            const double extra = withTitles ? size(title) : 0;
            int last = first;
            while (last < hi && !breaks.contains(last) && (size(Band{first, last + 1}) + extra) * m_scale <= room + 0.01)
                ++last;
            cuts.append({{first, last}, withTitles});
            first = last + 1;
        }
        return cuts;
    };
    const auto across =
        cut(m_range.left, m_range.right, titleColumns, paint.width(), [&](Band b) { return width(b); }, QList<int>());
    const auto down =
        cut(m_range.top, m_range.bottom, titleRows, paint.height(), [&](Band b) { return height(b); }, s.rowBreaks);
    m_pagesDown = int(down.size());
    m_pagesAcross = int(across.size());
    auto add = [&](int d, int a) {
        Page page{{}, {}, d + 1, a + 1};
        if (down[d].withTitles)
            page.rows << titleRows;
        page.rows << down[d].band;
        if (across[a].withTitles)
            page.columns << titleColumns;
        page.columns << across[a].band;
        m_pages << page;
    };
    m_pages.clear();
    if (s.overThenDown) {
        for (int d = 0; d < m_pagesDown; ++d)
            for (int a = 0; a < m_pagesAcross; ++a)
                add(d, a);
    } else {
        for (int a = 0; a < m_pagesAcross; ++a)
            for (int d = 0; d < m_pagesDown; ++d)
                add(d, a);
    }
}

QList<int> SheetPainter::breaksKeeping(const QVector<Band>& groups) const {
    const double room = pageLayout().paintRect(QPageLayout::Point).height();
    QList<int> breaks;
    double used = 0;
    for (int i = 0; i < groups.size(); ++i) {
        const double h = height(groups[i]) * m_scale;
        if (i > 0 && used > 0 && used + h > room + 0.01) {
            breaks << groups[i - 1].last;
            used = 0;
        }
        used += h;
    }
    return breaks;
}

double SheetPainter::print(QPrinter& printer) const { return printAll(printer, {this}); }

double SheetPainter::printAll(QPrinter& printer, const QList<const SheetPainter*>& sheets) {
    if (sheets.isEmpty())
        return 0;
    printer.setPageLayout(sheets.first()->pageLayout());
    QPainter p(&printer);
    // One mend for the whole file: every sheet's texts are noted while drawn.
    PdfTextMend mend;
    double smallest = 0;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        sheets[i]->m_mend = &mend;
        const double least = sheets[i]->printOnto(printer, p, i == 0);
        sheets[i]->m_mend = nullptr;
        if (least > 0 && (smallest == 0 || least < smallest))
            smallest = least;
    }
    p.end();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && mend.isNeeded()
        && !mend.applyTo(printer.outputFileName()))
        qWarning("The text of the PDF %s could not be mended", qPrintable(printer.outputFileName()));
    return smallest;
}

double SheetPainter::printOnto(QPrinter& printer, QPainter& p, bool first) const {
    double smallest = 0;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0 || !first)
            printer.newPage();
        p.save();
        // Work in points from the paint rectangle's corner.
        const double dpi = printer.resolution();
        p.scale(dpi / 72.0, dpi / 72.0);
        drawPage(p, m_pages[i], smallest);
        if (m_pages.size() > 1)
            drawPageLabel(p, i);
        p.restore();
    }
    return smallest;
}

void SheetPainter::drawPage(QPainter& p, const Page& page, double& smallest) const {
    const PageSetup& s = m_sheet.pageSetup();
    const QRectF paint = pageLayout().paintRect(QPageLayout::Point);
    double w = 0, h = 0;
    for (const Band& b : page.columns)
        w += width(b);
    for (const Band& b : page.rows)
        h += height(b);
    double left = 0, top = 0;
    if (s.centerHorizontally)
        left = std::max(0.0, (paint.width() - w * m_scale) / 2);
    if (s.centerVertically)
        top = std::max(0.0, (paint.height() - h * m_scale) / 2);
    p.save();
    p.translate(left, top);
    p.scale(m_scale, m_scale);
    double y = 0;
    for (const Band& rows : page.rows) {
        double x = 0;
        const Band* titles = page.columns.size() > 1 ? &page.columns.first() : nullptr;
        for (const Band& columns : page.columns) {
            p.save();
            p.translate(x - m_x[columns.first - m_range.left], y - m_y[rows.first - m_range.top]);
            drawBlock(p, rows, columns, titles, smallest);
            p.restore();
            x += width(columns);
        }
        y += height(rows);
    }
    p.restore();
}

void SheetPainter::drawPageLabel(QPainter& p, int index) const {
    // Which page this is and where it goes when the pages are pasted together.
    const Page& page = m_pages[index];
    const QRectF paint = pageLayout().paintRect(QPageLayout::Point);
    QFont font(QStringLiteral("宋体"));
    CellText::setSize(font, kReadablePoints, p.device());
    p.setFont(font);
    p.setPen(Qt::black);
    const QString text = QStringLiteral("第%1页，共%2页（第%3排，从左数第%4张）")
                             .arg(index + 1)
                             .arg(m_pages.size())
                             .arg(page.down)
                             .arg(page.across);
    p.drawText(QRectF(0, paint.height() + 4, paint.width(), p.fontMetrics().height()), Qt::AlignHCenter | Qt::AlignTop,
               text);
}

QVector<SheetPainter::Placed> SheetPainter::texts(int index) const {
    QImage device = pointDevice();
    QVector<Placed> placed;
    m_placed = &placed;
    QPainter p(&device);
    double smallest = 0;
    drawPage(p, m_pages.at(index), smallest);
    p.end();
    m_placed = nullptr;
    return placed;
}

void SheetPainter::drawBlock(QPainter& p, const Band& rows, const Band& columns, const Band* titles,
                             double& smallest) const {
    auto xOf = [&](int c) { return m_x[c - m_range.left]; };
    auto yOf = [&](int r) { return m_y[r - m_range.top]; };
    const bool titleBlock = &columns == titles;
    // The width of the repeated title columns drawn left of this block.
    const double lead = titles && !titleBlock ? width(*titles) : 0;
    // The clip leaves room for the outer borders' width, and for a heading
    // over the title columns.
    p.setClipRect(
        QRectF(xOf(columns.first) - lead, yOf(rows.first), width(columns) + lead, height(rows)).adjusted(-2, -2, 2, 2));
    for (int r = rows.first; r <= rows.last; ++r) {
        for (int c = columns.first; c <= columns.last; ++c) {
            const CellRange* merge = m_sheet.mergeAt(r, c);
            if (!merge) {
                drawCell(p, r, c, QRectF(xOf(c), yOf(r), xOf(c + 1) - xOf(c), yOf(r + 1) - yOf(r)), false, columns,
                         smallest);
                continue;
            }
            // A merge is drawn once, by its first cell in the block, over the
            // part the block shows: a heading cut by a page shows on each page.
            const int top = std::max(merge->top, rows.first), left = std::max(merge->left, columns.first);
            if (r != top || c != left)
                continue;
            // A heading that runs on past the repeated title columns is drawn
            // once, over them and the page's own columns together: squeezed
            // into the title columns it would stand there a second time, and
            // over a page's few own columns it would be cut.
            const bool overTitles = titles && merge->left <= titles->last && merge->right > titles->last;
            if (titleBlock && overTitles)
                continue;
            const int bottom = std::min(merge->bottom, rows.last), right = std::min(merge->right, columns.last);
            QRectF box(xOf(left), yOf(top), xOf(right + 1) - xOf(left), yOf(bottom + 1) - yOf(top));
            if (overTitles)
                box.setLeft(box.left() - lead);
            drawCell(p, merge->top, merge->left, box, true, columns, smallest);
        }
    }
    // Borders last, so fills never hide them.
    for (int r = rows.first; r <= rows.last; ++r) {
        for (int c = columns.first; c <= columns.last; ++c) {
            const Cell* cell = m_sheet.cell(r, c);
            if (!cell || !cell->style.hasBorder())
                continue;
            const CellRange* merge = m_sheet.mergeAt(r, c);
            const double x0 = xOf(c), x1 = xOf(c + 1), y0 = yOf(r), y1 = yOf(r + 1);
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

void SheetPainter::drawCell(QPainter& p, int row, int column, const QRectF& rect, bool merged, const Band& columns,
                            double& smallest) const {
    const Cell* cell = m_sheet.cell(row, column);
    if (!cell)
        return;
    const CellStyle& s = cell->style;
    if (s.fill.isValid())
        p.fillRect(rect, s.fill);
    const QString text = cell->text();
    if (text.isEmpty())
        return;
    QFont font = fontOf(s);
    const double least = leastSize(m_scale);
    const double size = std::max(fontSizeOf(s), least);
    CellText::setSize(font, size, p.device());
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
    QRectF box = rect;
    if (!keepsInside(*cell, merged)) {
        const double need = p.fontMetrics().horizontalAdvance(text) + 3;
        auto emptyAt = [&](int c) { return !m_sheet.mergeAt(row, c) && m_sheet.text(row, c).isEmpty(); };
        const bool toRight = !(flags & Qt::AlignRight), toLeft = (flags & (Qt::AlignRight | Qt::AlignHCenter)) != 0;
        int l = column, r = column;
        while (box.width() < need) {
            const bool right = toRight && r < columns.last && emptyAt(r + 1);
            const bool left = toLeft && l > columns.first && emptyAt(l - 1);
            if (!right && !left)
                break;
            if (right)
                ++r;
            if (left)
                --l;
            box = QRectF(m_x[l - m_range.left], rect.top(), m_x[r + 1 - m_range.left] - m_x[l - m_range.left],
                         rect.height());
        }
        if (flags & Qt::AlignHCenter) // centred on its own cell
            box = QRectF(rect.center().x() - box.width() / 2, rect.top(), box.width(), rect.height());
    }
    const CellText::Fit fit = CellText::fit(font, text, box, flags, size, least, p.device());
    CellText::setSize(font, fit.size, p.device());
    p.setFont(font);
    const double printed = fit.size * m_scale;
    smallest = smallest == 0 ? printed : std::min(smallest, printed);
    if (m_placed)
        m_placed->append({row, column, p.transform().mapRect(box), printed, fit.text});
    if (m_mend)
        m_mend->note(font, fit.text);
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    // As a grid cell draws it: a class's number after an Arabic course stays with its class.
    p.drawText(box.adjusted(1.5, 0.5, -1.5, -0.5), fit.flags, numbersKeptWithTheirNames(fit.text));
    p.restore();
}

} // namespace orv
