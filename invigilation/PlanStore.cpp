/*
 * Database side of the invigilation planner: distinct classes and teachers read from rkqk, and the
 * saved plan in jkb. save rebuilds jkb from scratch with columns km0..kmN inside one transaction.
 * It inserts each row through a single parameterised statement. read returns every record as text
 * in rowid order, together with the field count.
 */
#include "invigilation/PlanStore.h"
#include "platform/JetDb.h"

namespace orv::PlanStore {
namespace {

// The column name and order come from the two fixed callers below.
QStringList distinctNames(JetDb& db, const QString& column, const QString& order) {
    // The column and order are spliced into the SQL text rather than bound; group by yields one
    // row per distinct value.
    const Recordset rs = db.query(QStringLiteral("select %1 from rkqk group by %1 order by %2").arg(column, order));
    QStringList names;
    for (const QVariantList& row : rs.rows())
        names << row.value(0).toString();
    return names;
}

QString columnList(int examCount, const QString& suffix) {
    QStringList parts;
    // The inclusive bound gives examCount + 1 names. For example, examCount 2 with suffix " text"
    // gives "km0 text,km1 text,km2 text".
    for (int i = 0; i <= examCount; ++i)
        parts << QStringLiteral("km%1%2").arg(i).arg(suffix);
    return parts.join(QLatin1Char(','));
}

} // namespace

QStringList assignmentClasses(JetDb& db) {
    return distinctNames(db, QStringLiteral("bjm"), QStringLiteral("bjm collate PINYIN"));
}
QStringList assignmentTeachers(JetDb& db) {
    return distinctNames(db, QStringLiteral("jsm"), QStringLiteral("jsm collate PINYIN"));
}

void save(JetDb& db, const QVector<QStringList>& rows, int examCount) {
    // A negative examCount still gives one field, km0.
    const int fields = std::max(0, examCount) + 1;
    const QString names = columnList(fields - 1, QString());
    const QString insert = QStringLiteral("insert into jkb (%1) values (%2);")
                               .arg(names, QStringList(fields, QStringLiteral("?")).join(QLatin1Char(',')));
    Transaction tx(db);
    if (db.tableExists(QStringLiteral("jkb")))
        db.exec(QStringLiteral("Drop table jkb"));
    // All columns are text, so read gets back exactly the strings that were inserted.
    db.exec(QStringLiteral("create table jkb (%1);").arg(columnList(fields - 1, QStringLiteral(" text"))));
    for (const QStringList& row : rows) {
        QVariantList values;
        for (int i = 0; i < fields; ++i) {
            // An empty cell is stored as the empty text, never as null.
            const QString v = i < row.size() ? row[i] : QString();
            values << (v.isNull() ? QString("") : v);
        }
        db.exec(insert, values);
    }
    tx.commit();
}

Table read(JetDb& db) {
    // rowid order follows insertion order, since save recreates jkb each time.
    const Recordset rs = db.query(QStringLiteral("select * from jkb order by rowid"));
    Table t;
    t.fieldCount = int(rs.fields().size());
    for (const QVariantList& row : rs.rows()) {
        QStringList texts;
        for (const QVariant& v : row)
            texts << v.toString();
        t.records << texts;
    }
    return t;
}

} // namespace orv::PlanStore
