/*
 * Reads the package's relation parts and its workbook part with QXmlStreamReader, and turns
 * relation targets into part names within the package. relations resolves each target against the
 * folder of the part the relations belong to; officeDocument uses it with the package root to find
 * the workbook part. Each reader is checked once its loop ends, so a parse error anywhere throws
 * Malformed instead of giving a partial result.
 */
#include "platform/workbook/XmlParts.h"
#include "platform/workbook/CellRange.h"
#include <QXmlStreamReader>

namespace orv::XmlParts {

namespace {
void check(const QXmlStreamReader& x) {
    if (x.hasError())
        throw Malformed{};
}

// A leading slash means a path from the package root. Otherwise folder and target are joined and
// normalized: with folder xl/worksheets/, the target ../media/a.png gives xl/media/a.png, and a ..
// with nothing left before it is dropped.
QString resolve(const QString& folder, const QString& target) {
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = (folder + target).split(u'/');
    QStringList out;
    for (const QString& p : parts) {
        if (p == u"..") {
            if (!out.isEmpty())
                out.removeLast();
        } else if (p != u"." && !p.isEmpty()) {
            out << p;
        }
    }
    return out.join(u'/');
}
} // namespace

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    // The folder keeps its trailing slash (xl/workbook.xml gives xl/) so that resolve can append a
    // target; a part with no slash gives an empty folder.
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString fileOf(const QString& part) { return part.mid(part.lastIndexOf(u'/') + 1); }

QList<Relation> relations(const QByteArray& rels, const QString& folder) {
    QList<Relation> out;
    QXmlStreamReader x(rels);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"Relationship") {
            const QXmlStreamAttributes a = x.attributes();
            // Links to files outside the package name no part and are left out.
            if (a.value(QLatin1String("TargetMode")) == u"External")
                continue;
            out.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                        resolve(folder, a.value(QLatin1String("Target")).toString())});
        }
    }
    check(x);
    return out;
}

QString officeDocument(const QByteArray& packageRels) {
    // The package relations sit at the root, hence the empty folder; the first matching relation
    // wins.
    for (const Relation& r : relations(packageRels, QString()))
        if (r.type.endsWith(u"/officeDocument"))
            return r.target;
    throw Malformed{};
}

BookSheets bookSheets(const QByteArray& workbookPart) {
    BookSheets out;
    QXmlStreamReader x(workbookPart);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == u"sheet") {
            out.names << a.value(QLatin1String("name")).toString();
            QString id;
            // Matched by local name, so the relationship id is found whatever prefix the file
            // binds to it.
            for (const QXmlStreamAttribute& at : a)
                if (at.name() == u"id")
                    id = at.value().toString();
            out.relationIds << id;
        } else if (x.name() == u"workbookView") {
            out.activeTab = a.value(QLatin1String("activeTab")).toInt();
        } else if (x.name() == u"definedName" && a.value(QLatin1String("name")) == u"_xlnm.Print_Area" &&
                   a.hasAttribute(QLatin1String("localSheetId"))) {
            const int sheet = a.value(QLatin1String("localSheetId")).toInt();
            // "'sheet2'!$A$1:$H$32": the range after the last "!"; only the first of several areas.
            QString ref = x.readElementText();
            ref = ref.mid(ref.lastIndexOf(u'!') + 1).section(u',', 0, 0);
            const CellRange range = CellRange::fromText(ref);
            if (range.isValid())
                out.printAreas.insert(sheet, range.text());
        }
    }
    check(x);
    return out;
}

QHash<int, QString> builtinNumberFormats() {
    return {{0, QStringLiteral("General")}, {1, QStringLiteral("0")},           {2, QStringLiteral("0.00")},
            {3, QStringLiteral("#,##0")},   {4, QStringLiteral("#,##0.00")},    {9, QStringLiteral("0%")},
            {10, QStringLiteral("0.00%")},  {11, QStringLiteral("0.00E+00")},   {14, QStringLiteral("m/d/yy")},
            {20, QStringLiteral("h:mm")},   {22, QStringLiteral("m/d/yy h:mm")}, {49, QStringLiteral("@")}};
}

// Seventeen significant digits are enough to read back the same double; the g format drops
// trailing zeros, so 2.0 is written as 2.
QString number(double d) { return QString::number(d, 'g', 17); }

} // namespace orv::XmlParts
