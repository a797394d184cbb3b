#pragma once
#include "platform/workbook/XmlParts.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orv::XmlCopy {

// Copying parts of a workbook event by event, so what this program does not
// understand passes through unchanged.

// Writes the reader's current start element (name, namespace declarations and
// `attributes`) to the writer.
void startElement(const QXmlStreamReader& x, QXmlStreamWriter& w, const QXmlStreamAttributes& attributes);
// Writes the reader's current event when it is no start element.
void node(const QXmlStreamReader& x, QXmlStreamWriter& w);
// Copies the reader's current element with everything in it; the reader ends on its end.
void subtree(QXmlStreamReader& x, QXmlStreamWriter& w);
// A copy of `part` in which `onStart(x, w)` writes each start element (as it is,
// changed, or skipped with its content); every other event is copied. A part
// that is not well formed throws XmlParts::Malformed.
template <typename OnStart> QByteArray rewritten(const QByteArray& part, OnStart onStart) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader x(part);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement())
            onStart(x, w);
        else
            node(x, w);
    }
    if (x.hasError())
        throw XmlParts::Malformed{};
    return out;
}
// A cell text made fit for XML: control characters become the files' _xHHHH_
// escapes, and a text that reads like an escape keeps its underscore (_x005F_).
QString escaped(const QString& text);
// The cell text an escaped file text stands for.
QString unescaped(const QString& text);

} // namespace orv::XmlCopy
