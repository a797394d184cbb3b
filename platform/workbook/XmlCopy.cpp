#include "platform/workbook/XmlCopy.h"

namespace orv::XmlCopy {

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
    default: break;
    }
}

void subtree(QXmlStreamReader& x, QXmlStreamWriter& w) {
    startElement(x, w, x.attributes());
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

QString escaped(const QString& text) {
    QString out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(int(u), 4, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
        else
            out += ch;
    }
    return out;
}

} // namespace orv::XmlCopy
