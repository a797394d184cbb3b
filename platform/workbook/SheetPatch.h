#pragma once
#include "platform/workbook/StyleTable.h"
#include "platform/workbook/Worksheet.h"
#include <QMap>
#include <QStringList>
#include <QXmlStreamAttributes>

namespace orv {

// Writes one changed sheet part again: the elements the model owns are written
// from it, in their place; every other element is copied.
class SheetPatch {
public:
    SheetPatch(const Worksheet& sheet, StyleTable& styles);
    QByteArray patched(const QByteArray& part);

private:
    QString element(const char* name) const { return m_prefix + QLatin1String(name); }
    void flushBefore(QXmlStreamWriter& w, int rank);
    void readRowAttributes(const QByteArray& part);
    static QXmlStreamAttributes merged(const QXmlStreamAttributes& original, const QList<QPair<QString, QString>>& ours);
    void writeOwned(QXmlStreamWriter& w, const QString& name, const QXmlStreamAttributes& original);
    void writeSheetData(QXmlStreamWriter& w);
    void writeCell(QXmlStreamWriter& w, int r, int c, const Cell& cell);

    const Worksheet& m_sheet;
    StyleTable& m_styles;
    QStringList m_owned;
    QStringList m_written;
    QString m_prefix;
    QMap<int, QXmlStreamAttributes> m_rowAttributes;
};

} // namespace orv
