#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace orv::XmlParts {

// Reading the package's bookkeeping parts (relations, the workbook part).
// Malformed parts throw Malformed.
struct Malformed {};

struct Relation {
    QString id;
    QString type;
    QString target; // the part's name in the package, resolved ("xl/worksheets/sheet1.xml")
};

// The workbook part named by the package relations ("xl/workbook.xml").
QString officeDocument(const QByteArray& packageRels);
QString folderOf(const QString& part); // "xl/"
QString fileOf(const QString& part);   // "workbook.xml"
QList<Relation> relations(const QByteArray& rels, const QString& folder);

struct BookSheets {
    QStringList names;
    QStringList relationIds;
    QHash<int, QString> printAreas; // by sheet position: "A1:H32"
    int activeTab = 0;              // position of the sheet shown on opening
};
BookSheets bookSheets(const QByteArray& workbookPart);

// A number as the parts write it: as many digits as it holds, no more.
QString number(double d);

// The number formats every workbook knows without stating them.
QHash<int, QString> builtinNumberFormats();

} // namespace orv::XmlParts
