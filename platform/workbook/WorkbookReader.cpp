/*
 * Reads an xlsx package into a Workbook. The root relations name the workbook part, whose
 * relations map ids to parts. Shared strings and styles are read first, then each worksheet in
 * workbook order through WorksheetParser. Along the way the reader fills the Source that later
 * saves rely on. One Budget, shared by every part, caps the total work. The internal Invalid and
 * TooLarge failures and XmlParts::Malformed all become WorkbookError File texts. The Scope narrows
 * the reading to names only, the top rows of each sheet, or sheets bounded by rows and columns.
 */
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/XmlCopy.h"
#include "platform/workbook/XmlParts.h"
#include "platform/workbook/ZipPackage.h"
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

namespace orv {

namespace {

// Private failure tags. read turns them into WorkbookError texts naming the file.
struct Invalid {};
struct TooLarge {};

[[noreturn]] void bad() { throw Invalid{}; }

// What one workbook may hold; see WorkbookReader.
struct Budget {
    // Elements, strings, kept cells, row heights, column widths and merges, summed over the whole
    // workbook.
    int items = 0;
    int styledEmpty = 0;
    int merges = 0;
    // Text lengths are summed in 64 bits, since many long strings can pass the int range.
    qint64 characters = 0;
    // A column range spends one item for each column it sets.
    void spend(int n = 1) {
        items += n;
        if (items > WorkbookReader::kMaxItems)
            throw TooLarge{};
    }
    void spendText(qsizetype n) {
        characters += n;
        if (characters > WorkbookReader::kMaxTextCharacters)
            throw TooLarge{};
    }
    // Empty cells kept only for their style have a cap of their own, besides counting as items.
    void spendStyledEmpty() {
        if (++styledEmpty > WorkbookReader::kMaxStyledEmptyCells)
            throw TooLarge{};
    }
    // A merge counts both as an item and against the merge cap.
    void spendMerge() {
        spend();
        if (++merges > WorkbookReader::kMaxMerges)
            throw TooLarge{};
    }
};

// Reads the next start element inside the current one; false at its end.
bool nextChild(QXmlStreamReader& x) {
    // Stops at the first start element (true) or the first end element (false), which is the
    // parent's end only if each child returned earlier was consumed. Callers therefore skip or
    // read every child before calling again.
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement())
            return true;
        if (x.isEndElement())
            return false;
    }
    return false;
}

// The text of an <is> or <si> element: plain <t>, or every run's <t>; phonetic runs left out.
QString readStringItem(QXmlStreamReader& x) {
    QString s;
    // Depth starts at 1 for the <si> or <is> already entered, so the loop ends at its closing tag.
    int depth = 1;
    bool inPhonetic = false;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            if (x.name() == u"rPh")
                inPhonetic = true;
            else if (x.name() == u"t" && !inPhonetic) {
                s += XmlCopy::unescaped(x.readElementText());
                // readElementText has already consumed the </t>, so the depth counted for <t> is
                // taken back here.
                --depth;
            }
        } else if (x.isEndElement()) {
            --depth;
            if (x.name() == u"rPh")
                inPhonetic = false;
        }
    }
    return s;
}

QColor colourOf(const QXmlStreamAttributes& a) {
    const QString rgb = a.value(QLatin1String("rgb")).toString();
    // Eight digits are ARGB: the alpha pair is dropped, so FFFF0000 gives #FF0000. Theme and
    // indexed colours have no rgb and give an invalid colour.
    if (rgb.size() == 8)
        return QColor(QStringLiteral("#") + rgb.mid(2));
    if (rgb.size() == 6)
        return QColor(QStringLiteral("#") + rgb);
    return QColor();
}

double number(QStringView v, double fallback) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

// Sizes and margins: what is not finite and non-negative keeps the fallback.
double extent(QStringView v, double fallback) {
    const double d = number(v, fallback);
    return std::isfinite(d) && d >= 0 ? d : fallback;
}

// An absent attribute gives the fallback. A present one is true only for "1" or "true", so val="0"
// gives false.
bool flag(const QXmlStreamAttributes& a, QLatin1String name, bool fallback = false) {
    if (!a.hasAttribute(name))
        return fallback;
    const QStringView v = a.value(name);
    return v == u"1" || v == u"true";
}

struct Styles {
    // Indexed by position in cellXfs, the index a cell's s attribute refers to.
    std::vector<CellStyle> xfs;
    QString defaultFontName = QStringLiteral("Calibri");
    double defaultFontSize = 11;
};

// Fonts, fills, borders and formats are kept by position. Each cellXfs xf is resolved at once
// against those read so far, so an id pointing past them leaves that field at its default. The
// section is cleared at its own closing tag.
Styles readStyles(const QByteArray& data, Budget& budget) {
    struct Font {
        QString name;
        double size = 0;
        bool bold = false, italic = false, underline = false;
        QColor colour;
    };
    struct Border {
        QString left, right, top, bottom;
    };
    QHash<int, QString> formats = XmlParts::builtinNumberFormats();
    std::vector<Font> fonts;
    std::vector<QColor> fills;
    std::vector<Border> borders;
    Styles st;
    QXmlStreamReader x(data);
    QString section;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement()) {
            if (x.name() == section)
                section.clear();
            continue;
        }
        if (!x.isStartElement())
            continue;
        const QStringView n = x.name();
        const QXmlStreamAttributes a = x.attributes();
        // Only elements this loop sees are counted. Children consumed through nextChild are not.
        budget.spend();
        if (n == u"numFmts" || n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" ||
            n == u"cellStyleXfs" || n == u"dxfs") {
            section = n.toString();
        } else if (section == u"numFmts" && n == u"numFmt") {
            // A file format with a built-in id replaces the built-in code.
            formats.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (section == u"fonts" && n == u"font") {
            Font f;
            while (nextChild(x)) {
                const QStringView c = x.name();
                const QXmlStreamAttributes ca = x.attributes();
                // <b/> without val means bold. For <u>, any val but "none", including an absent
                // one, means underlined.
                if (c == u"b")
                    f.bold = flag(ca, QLatin1String("val"), true);
                else if (c == u"i")
                    f.italic = flag(ca, QLatin1String("val"), true);
                else if (c == u"u")
                    f.underline = ca.value(QLatin1String("val")) != u"none";
                else if (c == u"sz")
                    f.size = number(ca.value(QLatin1String("val")), 0);
                else if (c == u"name")
                    f.name = ca.value(QLatin1String("val")).toString();
                else if (c == u"color")
                    f.colour = colourOf(ca);
                x.skipCurrentElement();
            }
            fonts.push_back(f);
        } else if (section == u"fills" && n == u"fill") {
            QColor c;
            while (nextChild(x)) {
                // Fills other than solid keep an invalid colour, which means no fill.
                if (x.name() == u"patternFill" && x.attributes().value(QLatin1String("patternType")) == u"solid") {
                    while (nextChild(x)) {
                        if (x.name() == u"fgColor")
                            c = colourOf(x.attributes());
                        x.skipCurrentElement();
                    }
                } else {
                    x.skipCurrentElement();
                }
            }
            fills.push_back(c);
        } else if (section == u"borders" && n == u"border") {
            Border b;
            while (nextChild(x)) {
                const QStringView c = x.name();
                const QString style = x.attributes().value(QLatin1String("style")).toString();
                // start and end are taken as left and right.
                if (c == u"left" || c == u"start")
                    b.left = style;
                else if (c == u"right" || c == u"end")
                    b.right = style;
                else if (c == u"top")
                    b.top = style;
                else if (c == u"bottom")
                    b.bottom = style;
                x.skipCurrentElement();
            }
            borders.push_back(b);
        } else if (section == u"cellXfs" && n == u"xf") {
            CellStyle s;
            // A missing id reads as 0, the first entry.
            const int font = a.value(QLatin1String("fontId")).toInt();
            if (font >= 0 && font < int(fonts.size())) {
                const Font& f = fonts[size_t(font)];
                s.fontName = f.name, s.fontSize = f.size, s.bold = f.bold, s.italic = f.italic;
                s.underline = f.underline, s.fontColor = f.colour;
            }
            const int fill = a.value(QLatin1String("fillId")).toInt();
            if (fill >= 0 && fill < int(fills.size()))
                s.fill = fills[size_t(fill)];
            const int border = a.value(QLatin1String("borderId")).toInt();
            if (border >= 0 && border < int(borders.size())) {
                const Border& b = borders[size_t(border)];
                s.borderLeft = b.left, s.borderRight = b.right, s.borderTop = b.top, s.borderBottom = b.bottom;
            }
            const QString format = formats.value(a.value(QLatin1String("numFmtId")).toInt());
            // General is stored as an empty format, the form a new style uses when it has no
            // number format.
            s.numberFormat = format == u"General" ? QString() : format;
            while (nextChild(x)) {
                if (x.name() == u"alignment") {
                    const QXmlStreamAttributes al = x.attributes();
                    s.horizontal = al.value(QLatin1String("horizontal")).toString();
                    // Defaults are cleared so a read style compares equal to a new style that
                    // leaves them unset.
                    if (s.horizontal == u"general")
                        s.horizontal.clear();
                    s.vertical = al.value(QLatin1String("vertical")).toString();
                    if (s.vertical == u"bottom")
                        s.vertical.clear();
                    s.wrap = flag(al, QLatin1String("wrapText"));
                }
                x.skipCurrentElement();
            }
            st.xfs.push_back(s);
        }
    }
    if (x.hasError())
        bad();
    // The first font is taken as the workbook default.
    if (!fonts.empty()) {
        if (!fonts[0].name.isEmpty())
            st.defaultFontName = fonts[0].name;
        if (fonts[0].size > 0)
            st.defaultFontSize = fonts[0].size;
    }
    // A cell in the default font states no font of its own: writing it back
    // then follows the workbook's default.
    for (CellStyle& s : st.xfs) {
        if (s.fontName == st.defaultFontName)
            s.fontName.clear();
        // With a default of Calibri 11, an entry in Calibri 12 loses its name but keeps size 12.
        if (s.fontSize == st.defaultFontSize)
            s.fontSize = 0;
    }
    return st;
}

// The list order gives the indices that cells of type s refer to.
QStringList readSharedStrings(const QByteArray& data, Budget& budget) {
    QStringList strings;
    QXmlStreamReader x(data);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si") {
            budget.spend();
            strings << readStringItem(x);
            budget.spendText(strings.last().size());
        }
    }
    if (x.hasError())
        bad();
    return strings;
}

void readCell(QXmlStreamReader& x, Worksheet& sheet, Cell& cell, const QStringList& strings) {
    const QXmlStreamAttributes a = x.attributes();
    const QString type = a.value(QLatin1String("t")).toString();
    QString v;
    bool haveValue = false;
    while (nextChild(x)) {
        const QStringView n = x.name();
        if (n == u"v") {
            v = x.readElementText();
            haveValue = true;
        } else if (n == u"f") {
            const QXmlStreamAttributes fa = x.attributes();
            cell.formulaType = fa.value(QLatin1String("t")).toString();
            cell.formulaRef = fa.value(QLatin1String("ref")).toString();
            cell.formulaShared = fa.value(QLatin1String("si")).toString();
            cell.formula = x.readElementText();
            // An empty formula that is not part of a shared group is treated as no formula.
            if (cell.formula.isEmpty() && cell.formulaShared.isEmpty())
                cell.formulaType.clear();
        } else if (n == u"is") {
            cell.string = readStringItem(x);
            // An empty inline string is an Empty cell, not an empty Text.
            cell.kind = cell.string.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
        } else {
            x.skipCurrentElement();
        }
    }
    Q_UNUSED(sheet);
    const bool formula = !cell.formula.isEmpty() || !cell.formulaShared.isEmpty();
    // A formula written without calculating it has no value, or an empty one.
    if (!haveValue || (formula && (type.isEmpty() || type == u"n") && v.trimmed().isEmpty())) {
        // resultMissing is set only when there is a formula. A plain cell without a value simply
        // stays empty.
        cell.resultMissing = formula;
        return;
    }
    if (type == u"s") {
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        // A shared string index that does not parse or lies out of range makes the whole file
        // invalid.
        if (!ok || i < 0 || i >= strings.size())
            bad();
        cell.string = strings.at(i);
        cell.sourceString = i;
        cell.kind = cell.string.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
    } else if (type == u"b") {
        cell.kind = Cell::Kind::Boolean;
        cell.boolean = v.trimmed() == u"1" || v.trimmed() == u"true";
    } else if (type == u"e") {
        cell.kind = Cell::Kind::Error;
        cell.string = v;
    } else if (type == u"str" || type == u"inlineStr" || type == u"d") {
        cell.string = XmlCopy::unescaped(v);
        cell.kind = v.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
    } else {
        bool ok = false;
        cell.number = v.trimmed().toDouble(&ok);
        if (!ok)
            bad();
        cell.kind = Cell::Kind::Number;
    }
}

} // namespace

// Fills one sheet from its part; a friend of Worksheet.
class WorksheetParser {
public:
    static void parse(const QByteArray& data, Worksheet& sheet, const QStringList& strings, const Styles& styles,
                      const QString& printArea, Budget& budget, const WorkbookReader::Scope& scope);
    // Adds a merge unless it is reversed, out of the sheet, too large or overlaps one held.
    static void addMerge(Worksheet& sheet, QStringView ref);
};

// Parses a reference like A1:C3. Malformed or reversed references are dropped. A merge that is too
// large or overlaps a held one goes to the unkept list, but only when it lies within the sheet's
// limits. For example, with A1:B2 held, B2:C3 is unkept.
void WorksheetParser::addMerge(Worksheet& sheet, QStringView ref) {
    const qsizetype colon = ref.indexOf(u':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (colon < 0 || !parseCellName(ref.left(colon).trimmed(), r1, c1) ||
        !parseCellName(ref.mid(colon + 1).trimmed(), r2, c2) || r2 < r1 || c2 < c1)
        return;
    const CellRange range(r1, c1, r2, c2);
    const auto unkept = [&] {
        if (r2 <= kSheetMaxRows && c2 <= kSheetMaxColumns)
            sheet.m_unkeptMerges.append(range);
    };
    // Rows times columns is computed in 64 bits so a sheet-wide range cannot overflow.
    if (qint64(range.rowCount()) * range.columnCount() > Worksheet::kMaxStyledCells)
        return unkept();
    for (const CellRange& held : sheet.m_merges)
        if (held.intersects(range))
            return unkept();
    sheet.m_merges.append(range);
}

void WorksheetParser::parse(const QByteArray& data, Worksheet& sheet, const QStringList& strings,
                            const Styles& styles, const QString& printArea, Budget& budget,
                            const WorkbookReader::Scope& scope) {
    // The row limit here serves head reading only. Bounded reading uses outside() instead.
    const int lastRow = scope.bounded ? 0 : scope.lastRow;
    const auto outside = [&scope](int r, int c) {
        return scope.bounded && (r > scope.lastRow || c > scope.lastColumn);
    };
    QXmlStreamReader x(data);
    // Starts from the sheet's current page settings, so attributes the part lacks keep them.
    PageSetup page = sheet.pageSetup();
    page.printArea = printArea;
    int row = 0;
    int column = 0;
    bool rowBreaks = false; // a break read belongs to the rows' breaks
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QStringView n = x.name();
        const QXmlStreamAttributes a = x.attributes();
        if (n == u"pageSetUpPr") {
            page.fitToPage = flag(a, QLatin1String("fitToPage"));
        } else if (n == u"sheetFormatPr") {
            sheet.m_defaultRowHeight = extent(a.value(QLatin1String("defaultRowHeight")), sheet.m_defaultRowHeight);
            sheet.m_defaultColumnWidth = extent(a.value(QLatin1String("defaultColWidth")), sheet.m_defaultColumnWidth);
        } else if (n == u"col") {
            // Ranges wider than 256 columns (styles of whole column blocks) keep the default width.
            const int first = a.value(QLatin1String("min")).toInt();
            const int last = qMin(a.value(QLatin1String("max")).toInt(), kSheetMaxColumns);
            // A hidden column prints as none.
            const double width = flag(a, QLatin1String("hidden")) ? 0 : extent(a.value(QLatin1String("width")), -1);
            // The minimum must be at least 1 and not past the clamped maximum, and the range must
            // span fewer than 256 columns: min=1 with max=16384 is left at the default.
            if (first >= 1 && first <= last && last - first < 256 && width >= 0) {
                budget.spend(last - first + 1);
                for (int c = first; c <= last; ++c)
                    sheet.m_columnWidths[c] = width;
            }
        } else if (n == u"row") {
            const int previous = row;
            // A row without r follows the previous one.
            row = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() : row + 1;
            if (row < 1 || row > kSheetMaxRows)
                bad();
            if (lastRow > 0 && row < previous) {
                sheet.m_cells.clear(); // rows out of order: the top is not known from the start
                break;
            }
            if (lastRow > 0 && row > lastRow)
                break;
            column = 0;
            // A missing height reads as -1, so only stated or hidden rows are stored.
            const double height = flag(a, QLatin1String("hidden")) ? 0 : extent(a.value(QLatin1String("ht")), -1);
            if (height >= 0) {
                budget.spend();
                sheet.m_rowHeights[row] = height;
            }
        } else if (n == u"c") {
            // A stated reference must match the current row and sets the column. Without one the
            // column counts up from 0, so the first cell of a row is column 1.
            if (a.hasAttribute(QLatin1String("r"))) {
                int r = 0;
                if (!parseCellName(a.value(QLatin1String("r")), r, column) || (row > 0 && r != row))
                    bad();
                row = r;
            } else {
                ++column;
            }
            if (row < 1 || column < 1 || column > kSheetMaxColumns)
                bad();
            Cell cell;
            if (a.hasAttribute(QLatin1String("s"))) {
                const int s = a.value(QLatin1String("s")).toInt();
                // An out-of-range style index keeps the Cell's default style.
                if (s >= 0 && s < int(styles.xfs.size())) {
                    cell.style = styles.xfs[size_t(s)];
                    cell.sourceStyle = s;
                }
            }
            readCell(x, sheet, cell, strings);
            const bool hasContent = !cell.isEmpty() || !cell.formula.isEmpty() || cell.resultMissing;
            if (outside(row, column)) {
                // A value outside the bounds ends the reading; the rest is not the layout's.
                if (hasContent && !(cell.kind == Cell::Kind::Text && cell.string.trimmed().isEmpty())) {
                    sheet.m_overflow = Worksheet::Overflow{row, column, cell.text()};
                    break;
                }
                continue;
            }
            // Style 0 is the file's first entry. An empty cell that only carries it is dropped.
            if (hasContent || cell.sourceStyle > 0) {
                budget.spend();
                budget.spendText(cell.string.size() + cell.formula.size());
                if (!hasContent)
                    budget.spendStyledEmpty();
                sheet.m_cells[Worksheet::key(row, column)] = std::move(cell);
            }
        } else if (n == u"mergeCell") {
            // The merge is spent before addMerge, so rejected merges still count.
            budget.spendMerge();
            addMerge(sheet, a.value(QLatin1String("ref")));
        } else if (n == u"printOptions") {
            page.centerHorizontally = flag(a, QLatin1String("horizontalCentered"));
            page.centerVertically = flag(a, QLatin1String("verticalCentered"));
        } else if (n == u"pageMargins") {
            page.marginLeft = extent(a.value(QLatin1String("left")), page.marginLeft);
            page.marginRight = extent(a.value(QLatin1String("right")), page.marginRight);
            page.marginTop = extent(a.value(QLatin1String("top")), page.marginTop);
            page.marginBottom = extent(a.value(QLatin1String("bottom")), page.marginBottom);
            page.marginHeader = extent(a.value(QLatin1String("header")), page.marginHeader);
            page.marginFooter = extent(a.value(QLatin1String("footer")), page.marginFooter);
        } else if (n == u"rowBreaks" || n == u"colBreaks") {
            // A colBreaks section switches the flag off, so its brk elements are ignored.
            rowBreaks = n == u"rowBreaks";
        } else if (n == u"brk") {
            const int id = a.value(QLatin1String("id")).toInt();
            // Break ids must lie within the rows, and the list stops growing at 1026 entries.
            if (rowBreaks && id >= 1 && id < kSheetMaxRows && page.rowBreaks.size() < 1026)
                page.rowBreaks << id;
        } else if (n == u"pageSetup") {
            if (a.value(QLatin1String("orientation")) == u"landscape")
                page.orientation = PageSetup::Orientation::Landscape;
            if (a.hasAttribute(QLatin1String("paperSize")))
                page.paperSize = a.value(QLatin1String("paperSize")).toInt();
            if (a.hasAttribute(QLatin1String("scale")))
                page.scale = qBound(10, a.value(QLatin1String("scale")).toInt(), 400);
            if (a.hasAttribute(QLatin1String("fitToWidth")))
                page.fitWidth = a.value(QLatin1String("fitToWidth")).toInt();
            if (a.hasAttribute(QLatin1String("fitToHeight")))
                page.fitHeight = a.value(QLatin1String("fitToHeight")).toInt();
            page.overThenDown = a.value(QLatin1String("pageOrder")) == u"overThenDown";
        }
    }
    if (x.hasError())
        bad();
    sheet.m_page = page;
}

// Head reading: a row limit only, no bounds.
Workbook WorkbookReader::read(const QString& path, int lastRow) {
    Scope scope;
    scope.lastRow = lastRow;
    return read(path, scope);
}

Workbook WorkbookReader::read(const QString& path, const Scope& scope) {
    ZipPackage zip(path);
    Workbook book;
    book.m_source.path = path;
    try {
        // For a workbook part at xl/workbook.xml, its relations are read from
        // xl/_rels/workbook.xml.rels.
        const QString bookPart = XmlParts::officeDocument(zip.read(QStringLiteral("_rels/.rels")));
        const QString bookFolder = XmlParts::folderOf(bookPart);
        const QString relsPart = bookFolder + QStringLiteral("_rels/") + XmlParts::fileOf(bookPart) +
                                 QStringLiteral(".rels");
        const QList<XmlParts::Relation> rels = XmlParts::relations(zip.read(relsPart), bookFolder);
        QStringList strings;
        Styles styles;
        Budget budget;
        QHash<QString, QString> targets; // relation id -> part
        // Strings and styles are read before any sheet and draw on the same budget as the sheets.
        for (const XmlParts::Relation& r : rels) {
            // Names alone need neither strings nor styles.
            if (!scope.namesOnly && r.type.endsWith(u"/sharedStrings") && zip.hasPart(r.target))
                strings = readSharedStrings(zip.read(r.target), budget);
            else if (!scope.namesOnly && r.type.endsWith(u"/styles") && zip.hasPart(r.target))
                styles = readStyles(zip.read(r.target), budget);
            // When two relations share an id, the first one wins.
            if (!targets.contains(r.id))
                targets.insert(r.id, r.target);
        }
        book.m_source.styles = styles.xfs;
        book.m_source.defaultFontName = styles.defaultFontName;
        book.m_source.defaultFontSize = styles.defaultFontSize;

        const XmlParts::BookSheets sheets = XmlParts::bookSheets(zip.read(bookPart));
        QSet<QString> read;
        for (int i = 0; i < sheets.names.size(); ++i) {
            const QString target = targets.value(sheets.relationIds[i]);
            // Chart sheets and sheets without a part are no worksheets: left out.
            if (target.isEmpty() || !zip.hasPart(target) || !target.contains(u"worksheets/"))
                continue;
            // Two sheets of one part would be two views of one sheet: no program writes that.
            if (read.contains(target))
                bad();
            read.insert(target);
            if (scope.bounded && !scope.sheets.isEmpty() && !scope.sheets.contains(sheets.names[i]))
                continue;
            book.m_sheets.push_back(std::make_unique<Worksheet>(sheets.names[i]));
            Worksheet& sheet = *book.m_sheets.back();
            if (!scope.namesOnly)
                WorksheetParser::parse(zip.read(target), sheet, strings, styles, sheets.printAreas.value(i), budget,
                                       scope);
            // sheetParts stays parallel to m_sheets, one part per kept sheet.
            book.m_source.sheetParts << target;
            // activeTab counts every sheet the workbook lists. The active name is set only if that
            // sheet was kept.
            if (i == sheets.activeTab)
                book.m_active = sheet.name();
        }
    } catch (const XmlParts::Malformed&) {
        // Malformed and Invalid give the same invalid-file text, and TooLarge gives the too-large
        // text.
        throw WorkbookError::file(WorkbookError::invalidFileText(path));
    } catch (const Invalid&) {
        throw WorkbookError::file(WorkbookError::invalidFileText(path));
    } catch (const TooLarge&) {
        throw WorkbookError::file(WorkbookError::tooLargeFileText(path));
    }
    return book;
}

} // namespace orv
