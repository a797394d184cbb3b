/*
 * Rewrites workbook and sheet XML parts so that a chosen sheet opens active. patched streams a
 * part from a reader to a writer, copying each node and altering only the attributes of the named
 * elements. with replaces or drops one attribute. isSelected reads tabSelected on the first
 * sheetView.
 */
#include "platform/workbook/ActiveSheetPatch.h"
#include "platform/workbook/XmlCopy.h"
#include "platform/workbook/XmlParts.h"

namespace orv::ActiveSheetPatch {

namespace {
// Copies the part, giving the elements named `element` the attribute changes of `change`.
template <typename Change> QByteArray patched(const QByteArray& part, QStringView element, Change change) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader x(part);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            QXmlStreamAttributes a = x.attributes();
            // Every other start element is copied with its own attributes.
            if (x.name() == element)
                a = change(a);
            XmlCopy::startElement(x, w, a);
            continue;
        }
        XmlCopy::node(x, w);
    }
    // Malformed input throws instead of returning a partial copy.
    if (x.hasError())
        throw XmlParts::Malformed{};
    return out;
}

// Drops every attribute of that qualified name, then appends the new one at the end. A null value
// leaves the attribute removed.
QXmlStreamAttributes with(const QXmlStreamAttributes& in, const QString& name, const QString& value) {
    QXmlStreamAttributes out;
    for (const QXmlStreamAttribute& a : in)
        if (a.qualifiedName() != name)
            out.append(a);
    if (!value.isNull())
        out.append(name, value);
    return out;
}
} // namespace

QByteArray workbookPart(const QByteArray& part, int position) {
    return patched(part, u"workbookView", [&](const QXmlStreamAttributes& a) {
        QXmlStreamAttributes out = with(a, QStringLiteral("activeTab"), QString::number(position));
        // The first tab shown in the tab bar may not lie past the active one.
        if (a.value(QLatin1String("firstSheet")).toInt() > position)
            out = with(out, QStringLiteral("firstSheet"), QString::number(position));
        return out;
    });
}

QByteArray sheetPart(const QByteArray& part, bool selected) {
    return patched(part, u"sheetView", [&](const QXmlStreamAttributes& a) {
        // A view that is not selected loses tabSelected rather than getting "0".
        return with(a, QStringLiteral("tabSelected"), selected ? QStringLiteral("1") : QString());
    });
}

bool isSelected(const QByteArray& part) {
    QXmlStreamReader x(part);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheetView")
            return x.attributes().value(QLatin1String("tabSelected")) == u"1";
    return false;
}

} // namespace orv::ActiveSheetPatch
