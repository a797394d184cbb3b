/*
 * Rebuilds rktmp from rkqk, one row per assignment, with the lessons still to place looked up in
 * waiting by heldKey.
 */
#include "exchange/LessonsLeft.h"
#include "core/Schema.h"
#include "exchange/KeptNameList.h"
#include "platform/JetDb.h"
#include <QSet>

namespace orv {

void writeLessonsLeft(JetDb& db, const QHash<QString, int>& waiting) {
    Schema::recreateTable(db, QStringLiteral("rktmp"));
    QSet<QString> counted; // one row of a duplicated assignment carries its lessons
    const Recordset written = db.query(QStringLiteral("select Id,jsm,bjm,kcm from rkqk order by Id"));
    for (const QVariantList& r : written.rows()) {
        // The key's order of bjm, jsm, kcm matches the caller's heldKey of class, teacher and
        // course; a key that is missing gives 0.
        const QString key = heldKey({r[2], r[1], r[3]});
        const int left = counted.contains(key) ? 0 : waiting.value(key);
        counted.insert(key);
        db.exec(QStringLiteral("insert into rktmp(kss,jsm,bjm,kcm,id) values (?,?,?,?,?)"), {left, r[1], r[2], r[3], r[0]});
    }
}

} // namespace orv
