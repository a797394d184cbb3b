#include "exchange/KeptNameList.h"
#include "core/Schema.h"
#include "core/SlotMarkers.h"
#include "platform/JetDb.h"
#include "platform/NameOrder.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <QSet>
#include <vector>

namespace orv {

namespace {

// `list` in its order with each of `added` right after the greatest name below
// it, listed or added, by the school's name order (first when none): the added
// names above a listed name and below every greater listed one follow it in
// name order. One pass over both lists sorted, so a long list stays quick.
QStringList withNewNames(const QStringList& list, const QStringList& added) {
    QHash<QString, qsizetype> at; // a listed name -> its place in the list
    for (qsizetype i = 0; i < list.size(); ++i)
        at.insert(list[i], i);
    const QStringList byName = sortedByName(list);
    QStringList first;
    std::vector<QStringList> after(list.size());
    qsizetype below = 0; // the listed names below the added name at hand
    for (const QString& n : sortedByName(added)) {
        while (below < byName.size() && compareNames(byName[below], n) < 0)
            ++below;
        (below == 0 ? first : after[at.value(byName[below - 1])]) << n;
    }
    QStringList out = first;
    out.reserve(list.size() + added.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        out << list[i] << after[i];
    return out;
}

} // namespace

QStringList withListedTeachers(JetDb& db, QStringList teachers, const std::function<bool(const QString&)>& keeps) {
    if (!db.tableExists(QStringLiteral("jsgl")))
        return teachers;
    QSet<QString> seen;
    for (const QString& t : std::as_const(teachers))
        seen.insert(textKey(t));
    for (const QString& t : db.query(QStringLiteral("select jsm from jsgl order by Id")).columnTexts())
        if (!textKey(t).isEmpty() && t != SlotMarkers::kFree && t != SlotMarkers::kEmptyLessonTeacher && !seen.contains(textKey(t)) && keeps(t)) {
            seen.insert(textKey(t));
            teachers << t;
        }
    return teachers;
}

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
    order = withNewNames(order, spelling.values());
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

QString heldKey(const QVariantList& values) {
    QString key;
    for (const QVariant& v : values)
        key += textKey(v.toString()) + QChar(0);
    return key;
}

QHash<QString, qint64> heldIds(JetDb& db, const QString& table, const QString& columns) {
    QHash<QString, qint64> ids;
    if (!db.tableExists(table))
        return ids;
    const Recordset rs = db.query(QStringLiteral("select Id,%1 from %2 order by Id").arg(columns, table));
    for (const QVariantList& r : rs.rows())
        if (const QString key = heldKey(r.mid(1)); !ids.contains(key))
            ids.insert(key, r[0].toLongLong());
    return ids;
}

} // namespace orv
