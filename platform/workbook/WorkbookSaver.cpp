#include "platform/workbook/WorkbookSaver.h"
#include "platform/workbook/ActiveSheetPatch.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/XmlCopy.h"
#include "platform/workbook/XmlParts.h"
#include "platform/workbook/ZipPackage.h"
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orv {

namespace {

QString number(double d) { return QString::number(d, 'g', 17); }

QString colourText(const QColor& c) { return QStringLiteral("FF") + c.name().mid(1).toUpper(); }

QString styleKey(const CellStyle& s) {
    return QStringList{s.fontName,
                       QString::number(s.fontSize),
                       QString::number(int(s.bold) | int(s.italic) << 1 | int(s.underline) << 2 | int(s.wrap) << 3),
                       s.fontColor.isValid() ? s.fontColor.name() : QString(),
                       s.fill.isValid() ? s.fill.name() : QString(),
                       s.borderLeft,
                       s.borderRight,
                       s.borderTop,
                       s.borderBottom,
                       s.horizontal,
                       s.vertical,
                       s.numberFormat}
        .join(QChar(0x1f));
}

// The style entries of the file and those the changed cells add.
class StyleTable {
public:
    explicit StyleTable(const Workbook::Source& source) : m_source(source) {
        for (size_t i = 0; i < source.styles.size(); ++i)
            m_index.insert(styleKey(source.styles[i]), int(i));
    }

    int indexOf(const Cell& cell) {
        const auto& styles = m_source.styles;
        if (cell.sourceStyle >= 0 && size_t(cell.sourceStyle) < styles.size() &&
            styles[size_t(cell.sourceStyle)] == cell.style)
            return cell.sourceStyle;
        const QString key = styleKey(cell.style);
        const auto it = m_index.constFind(key);
        if (it != m_index.constEnd())
            return *it;
        const int index = int(styles.size() + m_added.size());
        m_added.push_back(cell.style);
        m_index.insert(key, index);
        return index;
    }

    bool grew() const { return !m_added.empty(); }

    // The styles part with the added entries: one font, fill, border and
    // number format each, then the style entry that joins them.
    QByteArray patched(const QByteArray& part) const {
        int fonts = 0, fills = 0, borders = 0, xfs = 0, maxFormat = 163;
        QHash<QString, int> formats;
        const QHash<int, QString> builtin = XmlParts::builtinNumberFormats();
        for (auto it = builtin.begin(); it != builtin.end(); ++it)
            formats.insert(it.value(), it.key());
        bool hasFormats = false;
        {
            QXmlStreamReader x(part);
            QString section;
            while (!x.atEnd()) {
                x.readNext();
                if (!x.isStartElement())
                    continue;
                const QStringView n = x.name();
                if (n == u"numFmts" || n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" ||
                    n == u"cellStyleXfs" || n == u"dxfs" || n == u"cellStyles")
                    section = n.toString();
                hasFormats = hasFormats || n == u"numFmts";
                if (section == u"numFmts" && n == u"numFmt") {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    formats.insert(x.attributes().value(QLatin1String("formatCode")).toString(), id);
                    maxFormat = qMax(maxFormat, id);
                } else if (section == u"fonts" && n == u"font") {
                    ++fonts;
                } else if (section == u"fills" && n == u"fill") {
                    ++fills;
                } else if (section == u"borders" && n == u"border") {
                    ++borders;
                } else if (section == u"cellXfs" && n == u"xf") {
                    ++xfs;
                }
            }
        }
        QList<QPair<int, QString>> newFormats;
        auto formatId = [&](const QString& code) {
            if (code.isEmpty())
                return 0;
            if (formats.contains(code))
                return formats.value(code);
            formats.insert(code, ++maxFormat);
            newFormats.append({maxFormat, code});
            return maxFormat;
        };
        QList<int> formatOf;
        for (const CellStyle& s : m_added)
            formatOf << formatId(s.numberFormat);

        QByteArray out;
        QXmlStreamWriter w(&out);
        QXmlStreamReader x(part);
        int depth = 0;
        QString prefix;
        auto element = [&](const QString& name) { return prefix + name; };
        auto writeFormats = [&] {
            for (const auto& [id, code] : newFormats) {
                w.writeEmptyElement(element(QStringLiteral("numFmt")));
                w.writeAttribute(QStringLiteral("numFmtId"), QString::number(id));
                w.writeAttribute(QStringLiteral("formatCode"), code);
            }
        };
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                ++depth;
                if (depth == 1)
                    prefix = x.prefix().isEmpty() ? QString() : x.prefix().toString() + QLatin1Char(':');
                const QStringView n = x.name();
                if (depth == 2 && n == u"fonts" && !hasFormats && !newFormats.isEmpty()) {
                    w.writeStartElement(element(QStringLiteral("numFmts")));
                    w.writeAttribute(QStringLiteral("count"), QString::number(newFormats.size()));
                    writeFormats();
                    w.writeEndElement();
                }
                QXmlStreamAttributes a = x.attributes();
                int count = -1;
                if (depth == 2 && n == u"numFmts")
                    count = int(a.value(QLatin1String("count")).toInt() + newFormats.size());
                else if (depth == 2 && n == u"fonts")
                    count = fonts + int(m_added.size());
                else if (depth == 2 && n == u"fills")
                    count = fills + int(m_added.size());
                else if (depth == 2 && n == u"borders")
                    count = borders + int(m_added.size());
                else if (depth == 2 && n == u"cellXfs")
                    count = xfs + int(m_added.size());
                if (count >= 0) {
                    QXmlStreamAttributes b;
                    for (const QXmlStreamAttribute& at : a)
                        if (at.qualifiedName() != u"count")
                            b.append(at);
                    b.append(QStringLiteral("count"), QString::number(count));
                    a = b;
                }
                XmlCopy::startElement(x, w, a);
                continue;
            }
            if (x.isEndElement() && depth == 2) {
                const QStringView n = x.name();
                if (n == u"numFmts")
                    writeFormats();
                for (size_t i = 0; i < m_added.size(); ++i) {
                    const CellStyle& s = m_added[i];
                    if (n == u"fonts")
                        writeFont(w, element, s);
                    else if (n == u"fills")
                        writeFill(w, element, s);
                    else if (n == u"borders")
                        writeBorder(w, element, s);
                    else if (n == u"cellXfs")
                        writeXf(w, element, s, formatOf[int(i)], fonts + int(i), fills + int(i), borders + int(i));
                }
            }
            if (x.isEndElement())
                --depth;
            XmlCopy::node(x, w);
        }
        if (x.hasError())
            throw XmlParts::Malformed{};
        return out;
    }

private:
    template <typename E> void writeFont(QXmlStreamWriter& w, E element, const CellStyle& s) const {
        w.writeStartElement(element(QStringLiteral("font")));
        if (s.bold)
            w.writeEmptyElement(element(QStringLiteral("b")));
        if (s.italic)
            w.writeEmptyElement(element(QStringLiteral("i")));
        if (s.underline)
            w.writeEmptyElement(element(QStringLiteral("u")));
        w.writeEmptyElement(element(QStringLiteral("sz")));
        w.writeAttribute(QStringLiteral("val"), number(s.fontSize > 0 ? s.fontSize : m_source.defaultFontSize));
        if (s.fontColor.isValid()) {
            w.writeEmptyElement(element(QStringLiteral("color")));
            w.writeAttribute(QStringLiteral("rgb"), colourText(s.fontColor));
        }
        w.writeEmptyElement(element(QStringLiteral("name")));
        w.writeAttribute(QStringLiteral("val"), s.fontName.isEmpty() ? m_source.defaultFontName : s.fontName);
        w.writeEndElement();
    }

    template <typename E> void writeFill(QXmlStreamWriter& w, E element, const CellStyle& s) const {
        w.writeStartElement(element(QStringLiteral("fill")));
        w.writeStartElement(element(QStringLiteral("patternFill")));
        w.writeAttribute(QStringLiteral("patternType"), s.fill.isValid() ? QStringLiteral("solid") : QStringLiteral("none"));
        if (s.fill.isValid()) {
            w.writeEmptyElement(element(QStringLiteral("fgColor")));
            w.writeAttribute(QStringLiteral("rgb"), colourText(s.fill));
            w.writeEmptyElement(element(QStringLiteral("bgColor")));
            w.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
        }
        w.writeEndElement();
        w.writeEndElement();
    }

    template <typename E> void writeBorder(QXmlStreamWriter& w, E element, const CellStyle& s) const {
        w.writeStartElement(element(QStringLiteral("border")));
        const QPair<const char*, QString> edges[] = {{"left", s.borderLeft},
                                                     {"right", s.borderRight},
                                                     {"top", s.borderTop},
                                                     {"bottom", s.borderBottom},
                                                     {"diagonal", QString()}};
        for (const auto& [name, line] : edges) {
            if (line.isEmpty()) {
                w.writeEmptyElement(element(QLatin1String(name)));
                continue;
            }
            w.writeStartElement(element(QLatin1String(name)));
            w.writeAttribute(QStringLiteral("style"), line);
            w.writeEmptyElement(element(QStringLiteral("color")));
            w.writeAttribute(QStringLiteral("auto"), QStringLiteral("1"));
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    template <typename E>
    void writeXf(QXmlStreamWriter& w, E element, const CellStyle& s, int format, int font, int fill, int border) const {
        const bool aligned = !s.horizontal.isEmpty() || !s.vertical.isEmpty() || s.wrap;
        w.writeStartElement(element(QStringLiteral("xf")));
        w.writeAttribute(QStringLiteral("numFmtId"), QString::number(format));
        w.writeAttribute(QStringLiteral("fontId"), QString::number(font));
        w.writeAttribute(QStringLiteral("fillId"), QString::number(fill));
        w.writeAttribute(QStringLiteral("borderId"), QString::number(border));
        w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("applyFill"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("applyBorder"), QStringLiteral("1"));
        if (aligned) {
            w.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
            w.writeEmptyElement(element(QStringLiteral("alignment")));
            if (!s.horizontal.isEmpty())
                w.writeAttribute(QStringLiteral("horizontal"), s.horizontal);
            if (!s.vertical.isEmpty())
                w.writeAttribute(QStringLiteral("vertical"), s.vertical);
            if (s.wrap)
                w.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
        }
        w.writeEndElement();
    }

    const Workbook::Source& m_source;
    QHash<QString, int> m_index;
    std::vector<CellStyle> m_added;
};

// The children of a worksheet in the order the file format requires.
const QStringList kSheetOrder = {
    "sheetPr",         "dimension",       "sheetViews",     "sheetFormatPr", "cols",           "sheetData",
    "sheetCalcPr",     "sheetProtection", "protectedRanges", "scenarios",    "autoFilter",     "sortState",
    "dataConsolidate", "customSheetViews", "mergeCells",     "phoneticPr",   "conditionalFormatting",
    "dataValidations", "hyperlinks",      "printOptions",   "pageMargins",   "pageSetup",      "headerFooter",
    "rowBreaks",       "colBreaks",       "customProperties", "cellWatches", "ignoredErrors",  "smartTags",
    "drawing",         "legacyDrawing",   "legacyDrawingHF", "picture",      "oleObjects",     "controls",
    "webPublishItems", "tableParts",      "extLst"};

// Writes one changed sheet part again: the elements the model owns are written
// from it, in their place; every other element is copied.
class SheetPatch {
public:
    SheetPatch(const Worksheet& sheet, StyleTable& styles) : m_sheet(sheet), m_styles(styles) {
        m_owned << "dimension" << "sheetData" << "mergeCells";
        if (sheet.columnsChanged())
            m_owned << "cols";
        if (sheet.pageChanged())
            m_owned << "printOptions" << "pageMargins" << "pageSetup" << "rowBreaks";
    }

    QByteArray patched(const QByteArray& part) {
        readRowAttributes(part);
        QByteArray out;
        QXmlStreamWriter w(&out);
        QXmlStreamReader x(part);
        int depth = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                ++depth;
                if (depth == 1) {
                    m_prefix = x.prefix().isEmpty() ? QString() : x.prefix().toString() + QLatin1Char(':');
                    XmlCopy::startElement(x, w, x.attributes());
                    continue;
                }
                const QString name = x.name().toString();
                const int rank = kSheetOrder.indexOf(name);
                if (rank >= 0)
                    flushBefore(w, rank);
                if (m_owned.contains(name)) {
                    writeOwned(w, name, x.attributes());
                    m_written << name;
                    x.skipCurrentElement();
                } else {
                    XmlCopy::subtree(x, w);
                }
                --depth;
                continue;
            }
            if (x.isEndElement() && depth == 1)
                flushBefore(w, int(kSheetOrder.size()));
            if (x.isEndElement())
                --depth;
            XmlCopy::node(x, w);
        }
        if (x.hasError())
            throw XmlParts::Malformed{};
        return out;
    }

private:
    QString element(const char* name) const { return m_prefix + QLatin1String(name); }

    void flushBefore(QXmlStreamWriter& w, int rank) {
        for (int i = 0; i < rank; ++i) {
            const QString& name = kSheetOrder[i];
            if (m_owned.contains(name) && !m_written.contains(name)) {
                writeOwned(w, name, {});
                m_written << name;
            }
        }
    }

    void readRowAttributes(const QByteArray& part) {
        QXmlStreamReader x(part);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != u"row")
                continue;
            QXmlStreamAttributes kept;
            int r = 0;
            for (const QXmlStreamAttribute& a : x.attributes()) {
                if (a.qualifiedName() == u"r")
                    r = a.value().toInt();
                else if (a.qualifiedName() != u"spans" && a.qualifiedName() != u"ht")
                    kept.append(a);
            }
            if (r > 0)
                m_rowAttributes.insert(r, kept);
        }
    }

    static QXmlStreamAttributes merged(const QXmlStreamAttributes& original, const QList<QPair<QString, QString>>& ours) {
        QXmlStreamAttributes out;
        for (const QXmlStreamAttribute& a : original) {
            bool replaced = false;
            for (const auto& o : ours)
                replaced = replaced || a.qualifiedName() == o.first;
            if (!replaced)
                out.append(a);
        }
        for (const auto& [name, value] : ours)
            if (!value.isNull())
                out.append(name, value);
        return out;
    }

    void writeOwned(QXmlStreamWriter& w, const QString& name, const QXmlStreamAttributes& original) {
        const PageSetup& page = m_sheet.pageSetup();
        if (name == u"dimension") {
            w.writeEmptyElement(element("dimension"));
            w.writeAttribute(QStringLiteral("ref"), m_sheet.usedRange().text());
        } else if (name == u"sheetData") {
            writeSheetData(w);
        } else if (name == u"mergeCells") {
            if (m_sheet.merges().isEmpty())
                return;
            w.writeStartElement(element("mergeCells"));
            w.writeAttribute(QStringLiteral("count"), QString::number(m_sheet.merges().size()));
            for (const CellRange& m : m_sheet.merges()) {
                w.writeEmptyElement(element("mergeCell"));
                w.writeAttribute(QStringLiteral("ref"), m.text());
            }
            w.writeEndElement();
        } else if (name == u"cols") {
            if (m_sheet.columnWidths().isEmpty())
                return;
            w.writeStartElement(element("cols"));
            for (auto it = m_sheet.columnWidths().begin(); it != m_sheet.columnWidths().end(); ++it) {
                w.writeEmptyElement(element("col"));
                w.writeAttribute(QStringLiteral("min"), QString::number(it.key()));
                w.writeAttribute(QStringLiteral("max"), QString::number(it.key()));
                w.writeAttribute(QStringLiteral("width"), number(it.value()));
                w.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
            }
            w.writeEndElement();
        } else if (name == u"printOptions") {
            w.writeEmptyElement(element("printOptions"));
            w.writeAttributes(merged(original, {{"horizontalCentered", page.centerHorizontally ? "1" : QString()},
                                                {"verticalCentered", page.centerVertically ? "1" : QString()}}));
        } else if (name == u"pageMargins") {
            w.writeEmptyElement(element("pageMargins"));
            w.writeAttributes(merged(original, {{"left", number(page.marginLeft)},
                                                {"right", number(page.marginRight)},
                                                {"top", number(page.marginTop)},
                                                {"bottom", number(page.marginBottom)},
                                                {"header", number(page.marginHeader)},
                                                {"footer", number(page.marginFooter)}}));
        } else if (name == u"rowBreaks") {
            if (page.rowBreaks.isEmpty())
                return;
            w.writeStartElement(element("rowBreaks"));
            w.writeAttribute(QStringLiteral("count"), QString::number(page.rowBreaks.size()));
            w.writeAttribute(QStringLiteral("manualBreakCount"), QString::number(page.rowBreaks.size()));
            for (const int r : page.rowBreaks) {
                w.writeEmptyElement(element("brk"));
                w.writeAttribute(QStringLiteral("id"), QString::number(r));
                w.writeAttribute(QStringLiteral("max"), QStringLiteral("16383"));
                w.writeAttribute(QStringLiteral("man"), QStringLiteral("1"));
            }
            w.writeEndElement();
        } else if (name == u"pageSetup") {
            w.writeEmptyElement(element("pageSetup"));
            w.writeAttributes(merged(
                original, {{"paperSize", QString::number(page.paperSize)},
                           {"scale", QString::number(page.scale)},
                           {"fitToWidth", QString::number(page.fitWidth)},
                           {"fitToHeight", QString::number(page.fitHeight)},
                           {"pageOrder", page.overThenDown ? QStringLiteral("overThenDown") : QString()},
                           {"orientation", page.orientation == PageSetup::Orientation::Landscape ? "landscape"
                                                                                                  : "portrait"}}));
        }
    }

    void writeSheetData(QXmlStreamWriter& w) {
        w.writeStartElement(element("sheetData"));
        QList<int> rows = m_rowAttributes.keys();
        for (auto it = m_sheet.rowHeights().begin(); it != m_sheet.rowHeights().end(); ++it)
            rows << it.key();
        m_sheet.forEachCell([&](int r, int, const Cell&) {
            if (rows.isEmpty() || rows.last() != r)
                rows << r;
        });
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

        int open = 0;
        auto openRow = [&](int r) {
            if (open == r)
                return;
            if (open)
                w.writeEndElement();
            open = r;
            w.writeStartElement(element("row"));
            w.writeAttribute(QStringLiteral("r"), QString::number(r));
            const QXmlStreamAttributes kept = m_rowAttributes.value(r);
            w.writeAttributes(kept);
            if (m_sheet.rowHeights().contains(r)) {
                w.writeAttribute(QStringLiteral("ht"), number(m_sheet.rowHeights().value(r)));
                if (!kept.hasAttribute(QStringLiteral("customHeight")))
                    w.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
            }
        };
        qsizetype next = 0;
        m_sheet.forEachCell([&](int r, int c, const Cell& cell) {
            while (next < rows.size() && rows[next] < r)
                openRow(rows[next++]);
            openRow(r);
            writeCell(w, r, c, cell);
        });
        while (next < rows.size())
            openRow(rows[next++]);
        if (open)
            w.writeEndElement();
        w.writeEndElement();
    }

    void writeCell(QXmlStreamWriter& w, int r, int c, const Cell& cell) {
        const int style = m_styles.indexOf(cell);
        const bool hasFormula = !cell.formula.isEmpty() || !cell.formulaShared.isEmpty();
        if (cell.isEmpty() && style == 0 && !hasFormula)
            return;
        w.writeStartElement(element("c"));
        w.writeAttribute(QStringLiteral("r"), cellName(r, c));
        if (style != 0)
            w.writeAttribute(QStringLiteral("s"), QString::number(style));
        QString type;
        QString value;
        switch (cell.kind) {
        case Cell::Kind::Empty: break;
        case Cell::Kind::Number: value = number(cell.number); break;
        case Cell::Kind::Boolean:
            type = QStringLiteral("b");
            value = cell.boolean ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case Cell::Kind::Error:
            type = QStringLiteral("e");
            value = cell.string;
            break;
        case Cell::Kind::Text:
            if (cell.sourceString >= 0 && !hasFormula) {
                type = QStringLiteral("s");
                value = QString::number(cell.sourceString);
            } else {
                type = hasFormula ? QStringLiteral("str") : QStringLiteral("inlineStr");
                value = XmlCopy::escaped(cell.string);
            }
            break;
        }
        if (!type.isEmpty())
            w.writeAttribute(QStringLiteral("t"), type);
        if (hasFormula) {
            w.writeStartElement(element("f"));
            if (!cell.formulaType.isEmpty())
                w.writeAttribute(QStringLiteral("t"), cell.formulaType);
            if (!cell.formulaRef.isEmpty())
                w.writeAttribute(QStringLiteral("ref"), cell.formulaRef);
            if (!cell.formulaShared.isEmpty())
                w.writeAttribute(QStringLiteral("si"), cell.formulaShared);
            w.writeCharacters(cell.formula);
            w.writeEndElement();
        }
        if (type == u"inlineStr") {
            w.writeStartElement(element("is"));
            w.writeStartElement(element("t"));
            if (value != value.trimmed())
                w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(value);
            w.writeEndElement();
            w.writeEndElement();
        } else if (!value.isNull() || cell.kind != Cell::Kind::Empty) {
            w.writeTextElement(element("v"), value);
        }
        w.writeEndElement();
    }

    const Worksheet& m_sheet;
    StyleTable& m_styles;
    QStringList m_owned;
    QStringList m_written;
    QString m_prefix;
    QMap<int, QXmlStreamAttributes> m_rowAttributes;
};

// A copy of a bookkeeping part without the elements `drop` picks.
template <typename Drop> QByteArray without(const QByteArray& part, Drop drop) {
    return XmlCopy::rewritten(part, [&](QXmlStreamReader& x, QXmlStreamWriter& w) {
        if (drop(x.name(), x.attributes()))
            x.skipCurrentElement();
        else
            XmlCopy::startElement(x, w, x.attributes());
    });
}

} // namespace

void WorkbookSaver::save(const Workbook& book, const QString& target) {
    const Workbook::Source& source = book.source();
    QMap<QString, QByteArray> replaced;
    QStringList dropped;
    try {
        ZipPackage zip(source.path);
        StyleTable styles(source);
        bool anyChanged = false;
        for (int i = 0; i < book.sheetCount(); ++i) {
            const Worksheet& sheet = book.sheetAt(i);
            if (!sheet.cellsChanged() && !sheet.columnsChanged() && !sheet.pageChanged())
                continue;
            anyChanged = true;
            const QString part = source.sheetParts.at(i);
            replaced.insert(part, SheetPatch(sheet, styles).patched(zip.read(part)));
        }
        const QString bookPart = XmlParts::officeDocument(zip.read(QStringLiteral("_rels/.rels")));
        const QString folder = XmlParts::folderOf(bookPart);
        const QString relsPart = folder + QStringLiteral("_rels/") + XmlParts::fileOf(bookPart) +
                                 QStringLiteral(".rels");
        const QByteArray rels = zip.read(relsPart);
        if (book.activeSheetChanged()) {
            const QByteArray bookXml = zip.read(bookPart);
            const XmlParts::BookSheets sheets = XmlParts::bookSheets(bookXml);
            const int position = int(sheets.names.indexOf(book.activeSheet()));
            replaced.insert(bookPart, ActiveSheetPatch::workbookPart(bookXml, position));
            // Only sheets whose selection changes are rewritten; the others stay byte for byte.
            for (const XmlParts::Relation& r : XmlParts::relations(rels, folder)) {
                if (!r.type.endsWith(u"/worksheet") || !zip.hasPart(r.target))
                    continue;
                const QByteArray part = replaced.value(r.target, zip.read(r.target));
                const bool selected = sheets.relationIds.indexOf(r.id) == position;
                if (ActiveSheetPatch::isSelected(part) != selected)
                    replaced.insert(r.target, ActiveSheetPatch::sheetPart(part, selected));
            }
        }
        if (anyChanged) {
            for (const XmlParts::Relation& r : XmlParts::relations(rels, folder)) {
                if (r.type.endsWith(u"/styles") && styles.grew())
                    replaced.insert(r.target, styles.patched(zip.read(r.target)));
                if (r.type.endsWith(u"/calcChain")) {
                    // Cells changed: the stored calculation order no longer holds.
                    dropped << r.target;
                    replaced.insert(relsPart, without(rels, [&](QStringView name, const QXmlStreamAttributes& a) {
                                        return name == u"Relationship" && a.value(QLatin1String("Id")) == r.id;
                                    }));
                    const QString types = QStringLiteral("[Content_Types].xml");
                    replaced.insert(types, without(zip.read(types), [&](QStringView name, const QXmlStreamAttributes& a) {
                                        return name == u"Override" && a.value(QLatin1String("PartName")) == u'/' + r.target;
                                    }));
                }
            }
        }
    } catch (const XmlParts::Malformed&) {
        throw WorkbookError::file(WorkbookError::invalidFileText(source.path));
    }
    ZipPackage::writePatched(source.path, target, replaced, dropped);
}

} // namespace orv
