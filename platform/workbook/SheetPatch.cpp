/*
 * Rewrites one worksheet XML part so that the elements the model owns are written afresh from the
 * Worksheet while every other child of the root is copied as read. patched() first scans the part
 * for each row's attributes and then streams it. The root is copied. Each child of the root is
 * either copied whole or, when owned, replaced through writeOwned(). Owned elements that the
 * source lacks are inserted in kSheetOrder's order, before the first later child or before the
 * root closes. The root's prefix is reused for every written element, and cell styles become
 * indexes in the shared StyleTable.
 */
#include "platform/workbook/SheetPatch.h"
#include "platform/workbook/XmlCopy.h"
#include "platform/workbook/XmlParts.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orv {

namespace {

// The children of a worksheet in the order the file format requires.
const QStringList kSheetOrder = {
    "sheetPr",         "dimension",       "sheetViews",     "sheetFormatPr", "cols",           "sheetData",
    "sheetCalcPr",     "sheetProtection", "protectedRanges", "scenarios",    "autoFilter",     "sortState",
    "dataConsolidate", "customSheetViews", "mergeCells",     "phoneticPr",   "conditionalFormatting",
    "dataValidations", "hyperlinks",      "printOptions",   "pageMargins",   "pageSetup",      "headerFooter",
    "rowBreaks",       "colBreaks",       "customProperties", "cellWatches", "ignoredErrors",  "smartTags",
    "drawing",         "legacyDrawing",   "legacyDrawingHF", "picture",      "oleObjects",     "controls",
    "webPublishItems", "tableParts",      "extLst"};

} // namespace

// The dimension, cell data and merges are always rewritten. Column widths and the print elements
// are rewritten only when the model reports them changed; otherwise the source's are copied.
// colBreaks and headerFooter are never owned.
SheetPatch::SheetPatch(const Worksheet& sheet, StyleTable& styles) : m_sheet(sheet), m_styles(styles) {
    m_owned << "dimension" << "sheetData" << "mergeCells";
    if (sheet.columnsChanged())
        m_owned << "cols";
    if (sheet.pageChanged())
        m_owned << "printOptions" << "pageMargins" << "pageSetup" << "rowBreaks";
}

QByteArray SheetPatch::patched(const QByteArray& part) {
    // Row attributes need their own pass: the source's sheetData is skipped whole, and its rows
    // are written again from the model.
    readRowAttributes(part);
    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader x(part);
    // Only the root (depth 1) and its direct children (depth 2) are ever seen, since each child is
    // consumed up to its end.
    int depth = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            if (depth == 1) {
                // A root named x:worksheet gives "x:", so element("row") writes x:row; an
                // unprefixed root gives an empty prefix.
                m_prefix = x.prefix().isEmpty() ? QString() : x.prefix().toString() + QLatin1Char(':');
                XmlCopy::startElement(x, w, x.attributes());
                continue;
            }
            const QString name = x.name().toString();
            const int rank = kSheetOrder.indexOf(name);
            if (rank >= 0)
                flushBefore(w, rank);
            if (m_owned.contains(name)) {
                // The original attributes are passed on so merged() can keep those the model
                // doesn't set; the original content is skipped.
                writeOwned(w, name, x.attributes());
                m_written << name;
                x.skipCurrentElement();
            } else {
                XmlCopy::subtree(x, w);
            }
            // Both branches read the child through its end element, so the loop never sees that
            // end and the depth is lowered here.
            --depth;
            continue;
        }
        // At the root's end, every owned element still unwritten is written last, before the end
        // tag.
        if (x.isEndElement() && depth == 1)
            flushBefore(w, int(kSheetOrder.size()));
        if (x.isEndElement())
            --depth;
        XmlCopy::node(x, w);
    }
    // A parse error anywhere throws rather than returning a partial part.
    if (x.hasError())
        throw XmlParts::Malformed{};
    return out;
}

// Called with kSheetOrder's size, it writes every owned element still missing.
void SheetPatch::flushBefore(QXmlStreamWriter& w, int rank) {
    for (int i = 0; i < rank; ++i) {
        const QString& name = kSheetOrder[i];
        if (m_owned.contains(name) && !m_written.contains(name)) {
            writeOwned(w, name, {});
            m_written << name;
        }
    }
}

// Keeps every row attribute except r, spans and ht: the row number is written anew and ht comes
// from the model's heights. Rows without a positive r are ignored. Example: <row r="3" spans="1:4"
// ht="20" hidden="1"> keeps only hidden="1" for row 3.
void SheetPatch::readRowAttributes(const QByteArray& part) {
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

// Original attributes named in `ours` are dropped and the rest kept; then ours are appended. A
// null value removes the attribute rather than writing it. Example: with centerHorizontally false,
// an original horizontalCentered="1" disappears and none is added.
QXmlStreamAttributes SheetPatch::merged(const QXmlStreamAttributes& original, const QList<QPair<QString, QString>>& ours) {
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

void SheetPatch::writeOwned(QXmlStreamWriter& w, const QString& name, const QXmlStreamAttributes& original) {
    // `original` is empty when the element is inserted rather than replacing one from the source.
    const PageSetup& page = m_sheet.pageSetup();
    if (name == u"dimension") {
        w.writeEmptyElement(element("dimension"));
        w.writeAttribute(QStringLiteral("ref"), m_sheet.usedRange().text());
    } else if (name == u"sheetData") {
        writeSheetData(w);
    } else if (name == u"mergeCells") {
        // With no merges (and likewise no widths for cols, or no breaks for rowBreaks) nothing is
        // written, so the source's element is removed.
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
        // Each stored width becomes its own col with min and max both set to that column number.
        for (auto it = m_sheet.columnWidths().begin(); it != m_sheet.columnWidths().end(); ++it) {
            w.writeEmptyElement(element("col"));
            w.writeAttribute(QStringLiteral("min"), QString::number(it.key()));
            w.writeAttribute(QStringLiteral("max"), QString::number(it.key()));
            w.writeAttribute(QStringLiteral("width"), XmlParts::number(it.value()));
            w.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
        }
        w.writeEndElement();
    } else if (name == u"printOptions") {
        w.writeEmptyElement(element("printOptions"));
        w.writeAttributes(merged(original, {{"horizontalCentered", page.centerHorizontally ? "1" : QString()},
                                            {"verticalCentered", page.centerVertically ? "1" : QString()}}));
    } else if (name == u"pageMargins") {
        w.writeEmptyElement(element("pageMargins"));
        w.writeAttributes(merged(original, {{"left", XmlParts::number(page.marginLeft)},
                                            {"right", XmlParts::number(page.marginRight)},
                                            {"top", XmlParts::number(page.marginTop)},
                                            {"bottom", XmlParts::number(page.marginBottom)},
                                            {"header", XmlParts::number(page.marginHeader)},
                                            {"footer", XmlParts::number(page.marginFooter)}}));
    } else if (name == u"rowBreaks") {
        if (page.rowBreaks.isEmpty())
            return;
        w.writeStartElement(element("rowBreaks"));
        // Both counts are the same because every break written is marked manual.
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
        // A null pageOrder (down then over) removes the attribute; orientation is always written,
        // as landscape or portrait.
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

void SheetPatch::writeSheetData(QXmlStreamWriter& w) {
    w.writeStartElement(element("sheetData"));
    // The rows to write are those the source had, those with a model height and those holding
    // cells. They are sorted with duplicates removed, so each row element is opened once.
    QList<int> rows = m_rowAttributes.keys();
    for (auto it = m_sheet.rowHeights().begin(); it != m_sheet.rowHeights().end(); ++it)
        rows << it.key();
    m_sheet.forEachCell([&](int r, int, const Cell&) {
        if (rows.isEmpty() || rows.last() != r)
            rows << r;
    });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    // The number of the row whose element is open, 0 for none.
    int open = 0;
    // Opening the row already open does nothing; otherwise the previous row is closed first.
    // customHeight is added with a model height only when the source row didn't already carry it.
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
            w.writeAttribute(QStringLiteral("ht"), XmlParts::number(m_sheet.rowHeights().value(r)));
            if (!kept.hasAttribute(QStringLiteral("customHeight")))
                w.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
        }
    };
    // Before each cell, every listed row below its row is opened, and then closed by the next one,
    // so rows holding only attributes or a height appear empty in their place. Example: rows
    // {2,5,7} with cells only in row 5: row 2 is written empty, row 5 holds the cells, and row 7
    // is written empty after the visit.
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

void SheetPatch::writeCell(QXmlStreamWriter& w, int r, int c, const Cell& cell) {
    const int style = m_styles.indexOf(cell);
    const bool hasFormula = !cell.formula.isEmpty() || !cell.formulaShared.isEmpty();
    // A cell with no value, style 0 and no formula is left out altogether.
    if (cell.isEmpty() && style == 0 && !hasFormula)
        return;
    w.writeStartElement(element("c"));
    w.writeAttribute(QStringLiteral("r"), cellName(r, c));
    if (style != 0)
        w.writeAttribute(QStringLiteral("s"), QString::number(style));
    // An absent t marks a number in the file format, so Number and Empty set none.
    QString type;
    QString value;
    switch (cell.kind) {
    case Cell::Kind::Empty: break;
    case Cell::Kind::Number: value = XmlParts::number(cell.number); break;
    case Cell::Kind::Boolean:
        type = QStringLiteral("b");
        value = cell.boolean ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case Cell::Kind::Error:
        type = QStringLiteral("e");
        value = cell.string;
        break;
    case Cell::Kind::Text:
        // A text still tied to its shared string and without a formula is written as that index. A
        // text with a formula is the formula's cached result (str), and any other text goes
        // inline.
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
    // The f element comes before v or is. Its t, ref and si are written only when set.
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
        // Leading or trailing whitespace is marked to be preserved so readers keep it, e.g. " 8"
        // keeps its space.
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

} // namespace orv
