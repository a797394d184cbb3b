#include "exchange/KeptNameList.h"
#include "core/Schema.h"
#include "platform/JetDb.h"
#include "platform/NameOrder.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <algorithm>

namespace orv {

QStringList rebuildKeptNameList(JetDb& db, const QString& table, const QString& column, const QStringList& kept,
                         const QStringList& names, const ExportProgress& view) {
    QHash<QString, QString> spelling; // textKey -> the imported name
    for (const QString& n : names)
        spelling.insert(textKey(n), n);
    QStringList order;
    QHash<QString, QVariantList> others; // textKey -> the kept columns of its first row
    if (db.tableExists(table)) {
        const QStringList columns = QStringList(column) + kept;
        const Recordset old = db.query(QStringLiteral("select %1 from %2 where %3 is not null order by Id")
                                           .arg(columns.join(u','), table, column));
        for (const QVariantList& r : old.rows())
            if (const QString key = textKey(r[0].toString()); spelling.contains(key)) {
                order << spelling.take(key);
                others.insert(key, r.mid(1));
            }
    }
    QStringList added = spelling.values();
    std::sort(added.begin(), added.end(), [](const QString& a, const QString& b) { return compareNames(a, b) < 0; });
    for (const QString& n : added) {
        qsizetype at = 0;
        for (qsizetype i = 0; i < order.size(); ++i)
            if (compareNames(order[i], n) < 0 && (at == 0 || compareNames(order[i], order[at - 1]) > 0))
                at = i + 1;
        order.insert(at, n);
    }
    Schema::recreateTable(db, table);
    view.setBarRange(0, int(order.size()));
    const QString sql = QStringLiteral("insert into %1 (%2) values (?%3)")
                            .arg(table, (QStringList(column) + kept).join(u','), QStringLiteral(",?").repeated(kept.size()));
    for (int i = 0; i < order.size(); ++i) {
        view.setBarValue(i);
        QVariantList values = others.value(textKey(order[i]), QVariantList(kept.size()));
        values.prepend(order[i]);
        db.exec(sql, values);
    }
    return order;
}

} // namespace orv
