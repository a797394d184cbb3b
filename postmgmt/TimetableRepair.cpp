#include "postmgmt/TimetableRepair.h"
#include <QHash>
#include <QSet>
#include <limits>

namespace orv {

namespace {

constexpr int kRepairRowKey = 21345;

struct Table {
    const char* name;
    const char* owner;   // bjm in bjkb, jsm in jskb
    const char* marker;  // the other column, 'null' on a free row
};

QString nullSafe(const QVariant& v) { return v.isNull() ? QStringLiteral("\x01") : QStringLiteral("=") + v.toString(); }

int removeDuplicates(JetDb& db, const Table& t) {
    const Recordset rows = db.query(QStringLiteral("select rowid,jsm,xq,jc,kcm,bjm,rom from %1 order by rowid").arg(t.name));
    struct Keeper { qint64 rowid; QVariant rom; };
    QHash<QString, Keeper> keep;
    QList<qint64> drop;
    for (const QVariantList& row : rows.rows()) {
        const QString key = nullSafe(row[1]) + nullSafe(row[2]) + nullSafe(row[3]) + nullSafe(row[4]) + nullSafe(row[5]);
        const qint64 rowid = row[0].toLongLong();
        const auto found = keep.find(key);
        if (found == keep.end()) {
            keep.insert(key, {rowid, row[6]});
            continue;
        }
        // A smaller `rom` wins; a row without one never beats a row with one.
        const bool better = !row[6].isNull() && (found->rom.isNull() || row[6].toInt() < found->rom.toInt());
        if (better) {
            drop << found->rowid;
            *found = {rowid, row[6]};
        } else {
            drop << rowid;
        }
    }
    for (qint64 rowid : drop)
        db.exec(QStringLiteral("delete from %1 where rowid=?").arg(t.name), {rowid});
    return int(drop.size());
}

int removeFreeRowsOfOverfull(JetDb& db, const Table& t, int week) {
    int removed = 0;
    const Recordset over = db.query(QStringLiteral("select %1 from %2 group by %1 having count(*)>?").arg(t.owner, t.name),
                                    {week});
    for (const QVariantList& row : over.rows())
        removed += db.exec(QStringLiteral("delete from %1 where %2=? and %3='null'").arg(t.name, t.owner, t.marker),
                           {row[0]});
    return removed;
}

int fillMissingSlots(JetDb& db, const Table& t, int periods, int days) {
    const Recordset rows = db.query(QStringLiteral("select %1,xq,jc from %2 order by rowid").arg(t.owner, t.name));
    QStringList owners;
    QHash<QString, QSet<int>> taken;
    for (const QVariantList& row : rows.rows()) {
        if (row[0].isNull())
            continue;
        const QString owner = row[0].toString();
        if (!taken.contains(owner))
            owners << owner;
        taken[owner].insert(row[1].toInt() * 1000 + row[2].toInt());
    }
    const QString insert = QStringLiteral("insert into %1 (%2,%3,kcm,xq,jc,rom,zt) values (?,'null','  ',?,?,?,0)")
                               .arg(t.name, t.owner, t.marker);
    int added = 0;
    for (const QString& owner : owners) {
        const QSet<int>& has = taken[owner];
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p)
                if (!has.contains(d * 1000 + p)) {
                    db.exec(insert, {owner, d, p, kRepairRowKey});
                    ++added;
                }
    }
    return added;
}

} // namespace

RepairCounts RepairTimetables(JetDb& db, int periods, int days) {
    RepairCounts counts;
    Transaction tx(db);
    for (const Table& t : {Table{"bjkb", "bjm", "jsm"}, Table{"jskb", "jsm", "bjm"}}) {
        counts.duplicatesRemoved += removeDuplicates(db, t);
        counts.freeRowsRemoved += removeFreeRowsOfOverfull(db, t, periods * days);
        counts.freeRowsAdded += fillMissingSlots(db, t, periods, days);
    }
    tx.commit();
    return counts;
}

} // namespace orv
