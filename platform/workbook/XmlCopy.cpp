/*
 * Copies XML events from a QXmlStreamReader to a QXmlStreamWriter, and converts cell text to and
 * from the files' _xHHHH_ escapes. startElement and node each write only the reader's current
 * event, so a caller that advances the reader itself can copy, change or skip elements one at a
 * time. subtree drives the reader through a whole element using both. escaped and unescaped share
 * isEscape, which decides what counts as an escape in both directions.
 */
#include "platform/workbook/XmlCopy.h"
#include <cctype>

namespace orv::XmlCopy {

// The namespace declarations go out as plain xmlns attributes, so the copy keeps the prefixes the
// source used; a caller passes its own attribute list to write a changed element.
void startElement(const QXmlStreamReader& x, QXmlStreamWriter& w, const QXmlStreamAttributes& attributes) {
    w.writeStartElement(x.qualifiedName().toString());
    for (const QXmlStreamNamespaceDeclaration& ns : x.namespaceDeclarations())
        w.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                               : QStringLiteral("xmlns:") + ns.prefix().toString(),
                         ns.namespaceUri().toString());
    for (const QXmlStreamAttribute& a : attributes)
        w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

void node(const QXmlStreamReader& x, QXmlStreamWriter& w) {
    switch (x.tokenType()) {
    case QXmlStreamReader::StartDocument:
        w.writeStartDocument(x.documentVersion().isEmpty() ? QStringLiteral("1.0") : x.documentVersion().toString(),
                             x.isStandaloneDocument());
        break;
    case QXmlStreamReader::EndElement: w.writeEndElement(); break;
    case QXmlStreamReader::Characters:
        if (x.isCDATA())
            w.writeCDATA(x.text().toString());
        else
            w.writeCharacters(x.text().toString());
        break;
    case QXmlStreamReader::Comment: w.writeComment(x.text().toString()); break;
    case QXmlStreamReader::ProcessingInstruction:
        w.writeProcessingInstruction(x.processingInstructionTarget().toString(),
                                     x.processingInstructionData().toString());
        break;
    case QXmlStreamReader::EntityReference: w.writeEntityReference(x.name().toString()); break;
    // Start elements, document type declarations, the end of the document and invalid tokens write
    // nothing here.
    default: break;
    }
}

void subtree(QXmlStreamReader& x, QXmlStreamWriter& w) {
    startElement(x, w, x.attributes());
    // depth counts the open elements, the copied one included: its matching end element brings
    // depth to 0, is written by node, and leaves the reader on it.
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            startElement(x, w, x.attributes());
        } else {
            if (x.isEndElement())
                --depth;
            node(x, w);
        }
    }
}

namespace {
// True when the seven characters from i read _xHHHH_ with four hex digits; a character outside
// Latin-1 converts to 0 and fails the hex test.
bool isEscape(const QString& t, qsizetype i) {
    if (i + 7 > t.size() || t[i] != u'_' || t[i + 1] != u'x' || t[i + 6] != u'_')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!isxdigit(t[k].toLatin1()))
            return false;
    return true;
}
} // namespace

QString escaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Four upper-case hex digits, zero-padded: 0x1B gives _x001B_.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper(), 4, QLatin1Char('0'));
        else if (isEscape(text, i)) // a text that reads like an escape keeps its underscore
            out += QStringLiteral("_x005F_");
        else
            out += text[i];
    }
    return out;
}

QString unescaped(const QString& text) {
    // Text without _x holds no escape and is returned as it is.
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscape(text, i)) {
            // Each escape becomes one UTF-16 unit, and i skips the six characters after the
            // underscore, so _x005F_x0041_ gives _x0041_, undoing escaped.
            out += QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace orv::XmlCopy
