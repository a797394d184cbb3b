/*
 * Keeps the workbook's cell style entries and the ones changed cells need, then writes the added
 * ones into the styles part. The constructor keys each entry read from the file by its look.
 * indexOf gives each saved cell an entry index: the cell's own entry, an equal one, or a new one
 * placed after the file's entries. patched writes only what indexOf has added so far, so every
 * cell must pass through indexOf first. patched reads the part twice: the first pass counts fonts,
 * fills, borders and cellXfs entries and collects number formats; the second copies the part,
 * raises each count and appends one font, fill, border and xf for each added style, in m_added
 * order.
 */
#include "platform/workbook/StyleTable.h"
#include "platform/workbook/XmlCopy.h"
#include "platform/workbook/XmlParts.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orv {

namespace {

// QColor::name() gives #rrggbb. The # is dropped, the digits are upper-cased and an opaque alpha
// byte FF goes in front, so pure red becomes FFFF0000, the 8-digit form that colourOf in the
// reader strips back to #FF0000.
QString colourText(const QColor& c) { return QStringLiteral("FF") + c.name().mid(1).toUpper(); }

// Styles whose listed fields agree get the same key. The four flags are packed as bits (bold 1,
// italic 2, underline 4, wrap 8, so bold with wrap gives 9). An invalid colour gives an empty
// field, and the 0x1f separator keeps neighbouring fields from running together.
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

} // namespace

// When two file entries share a key, QHash::insert keeps the later index, so a changed cell that
// matches both is given the last of them.
StyleTable::StyleTable(const Workbook::Source& source) : m_source(source) {
    for (size_t i = 0; i < source.styles.size(); ++i)
        m_index.insert(styleKey(source.styles[i]), int(i));
}

int StyleTable::indexOf(const Cell& cell) {
    const auto& styles = m_source.styles;
    // A cell whose style still equals the entry it was read with keeps that index, even when
    // another entry has the same key.
    if (cell.sourceStyle >= 0 && size_t(cell.sourceStyle) < styles.size() &&
        styles[size_t(cell.sourceStyle)] == cell.style)
        return cell.sourceStyle;
    // Neighbouring cells mostly share a style: its key is made once for a run of them.
    if (m_lastIndex >= 0 && m_lastStyle == cell.style)
        return m_lastIndex;
    // Building a key joins twelve strings, which is why the single-style cache above is checked
    // before this.
    const QString key = styleKey(cell.style);
    auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) {
        // A style the file lacks gets the next index after the file's entries and those already
        // added: with 5 file entries and 2 added, it gets 7. m_added keeps the same order as these
        // indices.
        it = m_index.insert(key, int(styles.size() + m_added.size()));
        m_added.push_back(cell.style);
    }
    // The cache is set both for a found entry and for a newly added one.
    m_lastStyle = cell.style;
    m_lastIndex = *it;
    return m_lastIndex;
}

QByteArray StyleTable::patched(const QByteArray& part) const {
    // maxFormat starts at 163, so the first new custom format id is at least 164 even when the
    // file defines no formats of its own.
    int fonts = 0, fills = 0, borders = 0, xfs = 0, maxFormat = 163;
    QHash<QString, int> formats;
    // The built-in table maps id to code. It is inverted here so that a new style's format code
    // can find an existing id.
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
            // dxfs, cellStyleXfs and cellStyles are tracked only to end the section before them.
            // Their own font and xf children are then not counted as cell fonts or cellXfs
            // entries.
            if (n == u"numFmts" || n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" ||
                n == u"cellStyleXfs" || n == u"dxfs" || n == u"cellStyles")
                section = n.toString();
            // Whether the part has a numFmts element at all decides, in the second pass, whether
            // one must be created.
            hasFormats = hasFormats || n == u"numFmts";
            if (section == u"numFmts" && n == u"numFmt") {
                // File formats are entered after the built-in ones, so a file code equal to a
                // built-in code maps to the file's id. Each file id also raises maxFormat.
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
    // An empty code maps to 0, the id whose General code readStyles turned into an empty one. A
    // known code reuses its id. A new code takes maxFormat + 1 and is queued once, so two added
    // styles with the same new code share one id.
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
    // Formats are settled before writing because numFmts comes before cellXfs in the part: the new
    // numFmt entries must be known when numFmts closes.
    for (const CellStyle& s : m_added)
        formatOf << formatId(s.numberFormat);

    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader x(part);
    int depth = 0;
    QString prefix;
    // New elements carry the root element's namespace prefix, e.g. x:font when the root is
    // x:styleSheet, so they match the rest of the document.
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
            // With no numFmts in the file, one holding only the new formats is created just before
            // fonts, where the styles schema places it.
            if (depth == 2 && n == u"fonts" && !hasFormats && !newFormats.isEmpty()) {
                w.writeStartElement(element(QStringLiteral("numFmts")));
                w.writeAttribute(QStringLiteral("count"), QString::number(newFormats.size()));
                writeFormats();
                w.writeEndElement();
            }
            QXmlStreamAttributes a = x.attributes();
            // A count of -1 leaves the attributes as the file has them.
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
                // The old count is dropped and the new one appended at the end of the attribute
                // list.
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
        // Added children are written just before a section's closing tag is copied. They therefore
        // follow the file's entries and take the indices counted in the first pass.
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
        // depth falls only after the check above, so a section's closing tag is still seen at
        // depth 2.
        if (x.isEndElement())
            --depth;
        XmlCopy::node(x, w);
    }
    // A reader error becomes XmlParts::Malformed, and the partly written output is discarded.
    if (x.hasError())
        throw XmlParts::Malformed{};
    return out;
}

template <typename E>
void StyleTable::writeFont(QXmlStreamWriter& w, E element, const CellStyle& s) const {
    // Children are written in the order b, i, u, sz, color, name.
    w.writeStartElement(element(QStringLiteral("font")));
    if (s.bold)
        w.writeEmptyElement(element(QStringLiteral("b")));
    if (s.italic)
        w.writeEmptyElement(element(QStringLiteral("i")));
    if (s.underline)
        w.writeEmptyElement(element(QStringLiteral("u")));
    w.writeEmptyElement(element(QStringLiteral("sz")));
    // Size 0 and an empty name stand for the workbook default (readStyles clears them). They are
    // written back as the default values so the font entry is complete.
    w.writeAttribute(QStringLiteral("val"), XmlParts::number(s.fontSize > 0 ? s.fontSize : m_source.defaultFontSize));
    if (s.fontColor.isValid()) {
        w.writeEmptyElement(element(QStringLiteral("color")));
        w.writeAttribute(QStringLiteral("rgb"), colourText(s.fontColor));
    }
    w.writeEmptyElement(element(QStringLiteral("name")));
    w.writeAttribute(QStringLiteral("val"), s.fontName.isEmpty() ? m_source.defaultFontName : s.fontName);
    w.writeEndElement();
}

template <typename E>
void StyleTable::writeFill(QXmlStreamWriter& w, E element, const CellStyle& s) const {
    w.writeStartElement(element(QStringLiteral("fill")));
    w.writeStartElement(element(QStringLiteral("patternFill")));
    // An invalid fill colour writes patternType none with no colour children.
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

template <typename E>
void StyleTable::writeBorder(QXmlStreamWriter& w, E element, const CellStyle& s) const {
    w.writeStartElement(element(QStringLiteral("border")));
    // The five edges are written in this order. The diagonal is never set, so it is always an
    // empty element.
    const QPair<const char*, QString> edges[] = {{"left", s.borderLeft},
                                                 {"right", s.borderRight},
                                                 {"top", s.borderTop},
                                                 {"bottom", s.borderBottom},
                                                 {"diagonal", QString()}};
    for (const auto& [name, line] : edges) {
        // An edge with no line style is written as an empty element.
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
void StyleTable::writeXf(QXmlStreamWriter& w, E element, const CellStyle& s, int format, int font, int fill, int border) const {
    // Alignment is written only when a field differs from the defaults that readStyles clears
    // (horizontal general, vertical bottom, no wrap).
    const bool aligned = !s.horizontal.isEmpty() || !s.vertical.isEmpty() || s.wrap;
    w.writeStartElement(element(QStringLiteral("xf")));
    w.writeAttribute(QStringLiteral("numFmtId"), QString::number(format));
    w.writeAttribute(QStringLiteral("fontId"), QString::number(font));
    w.writeAttribute(QStringLiteral("fillId"), QString::number(fill));
    w.writeAttribute(QStringLiteral("borderId"), QString::number(border));
    // xfId 0 links every new entry to the first cell style format.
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

} // namespace orv
