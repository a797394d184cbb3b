/*
 * Snapshots the timetable tables when constructed: the balance of each assignment and the rom and
 * zt columns of every slot. broken() reads them again, compares against the snapshot and adds the
 * checks of unsound(), which need no earlier state. Every check adds one line, so an empty join
 * means the tables are sound.
 */
#include "tests/support/TimetableInvariant.h"
#include "core/FreeRows.h"
#include "scheduling/TimetableAudit.h"

namespace orv::test {

// m_db is declared before the snapshots, so it is bound before assignmentBalance and slotColumns
// query through it.
TimetableInvariant::TimetableInvariant(JetDb& db)
    : m_db(db), m_balance(assignmentBalance()), m_rom(slotColumns("rom")), m_zt(slotColumns("zt")) {}

// Keys are "jsm|bjm|kcm" and values are lessons placed in bjkb plus kss left in rktmp minus kss
// assigned in rkqk. For example, 3 placed, 1 left and 4 assigned give 0. Only assignments present
// in rkqk appear.
QMap<QString, int> TimetableInvariant::assignmentBalance() {
    QMap<QString, int> out;
    const Recordset rs = m_db.query(
        "select a.jsm, a.bjm, a.kcm,"
        " (select count(*) from bjkb b where b.jsm=a.jsm and b.bjm=a.bjm and b.kcm=a.kcm)"
        " + (select coalesce(sum(kss),0) from rktmp t where t.jsm=a.jsm and t.bjm=a.bjm and t.kcm=a.kcm)"
        " - sum(a.kss) from rkqk a group by a.jsm, a.bjm, a.kcm");
    for (const QVariantList& r : rs.rows())
        out.insert(r.value(0).toString() + '|' + r.value(1).toString() + '|' + r.value(2).toString(), r.value(3).toInt());
    return out;
}

// Keys are "table|owner|xq|jc". A null column reads as '-', so null stays distinct from any stored
// text. A doubled slot keeps only its last row here; unsound reports doubled slots.
QMap<QString, QString> TimetableInvariant::slotColumns(const char* column) {
    QMap<QString, QString> out;
    for (const char* table : {"bjkb", "jskb"}) {
        const QString owner = QString(table) == "bjkb" ? "bjm" : "jsm";
        const Recordset rs = m_db.query(
            QStringLiteral("select %1, xq, jc, ifnull(%2,'-') from %3").arg(owner, QString::fromLatin1(column), table));
        for (const QVariantList& r : rs.rows())
            out.insert(QString(table) + '|' + r.value(0).toString() + '|' + r.value(1).toString() + '|'
                           + r.value(2).toString(),
                       r.value(3).toString());
    }
    return out;
}

QString TimetableInvariant::broken(Locks locks) {
    QStringList faults;
    if (const QString now = unsound(m_db); !now.isEmpty())
        faults << now;
    if (assignmentBalance() != m_balance)
        faults << QStringLiteral("placed + left − assigned changed");
    if (slotColumns("rom") != m_rom)
        faults << QStringLiteral("rom changed");
    if (locks == Locks::Untouched && slotColumns("zt") != m_zt)
        faults << QStringLiteral("zt changed");
    return faults.join('\n');
}

QString TimetableInvariant::unsound(JetDb& db) {
    QStringList faults;
    const TimetableAudit audit = TimetableAudit::of(db);
    if (audit.teacherClashes)
        faults << QStringLiteral("teacher in two places: %1").arg(audit.teacherClashes);
    if (audit.mirrorMismatches)
        faults << QStringLiteral("lessons not mirrored: %1").arg(audit.mirrorMismatches);
    for (const char* table : {"bjkb", "jskb"}) {
        const QString owner = QString(table) == "bjkb" ? "bjm" : "jsm";
        // Counts the slots, not the rows, that hold more than one row.
        const int doubled = db.scalar(QStringLiteral("select count(*) from (select 1 from %1 group by %2, xq, jc"
                                                       " having count(*) > 1)").arg(table, owner)).toInt();
        if (doubled)
            faults << QStringLiteral("%1: %2 slots with more than one row").arg(table).arg(doubled);
    }
    // Pairs each class lesson with its teacher row for the same slot, skips rows whose jsm is
    // 'null' or a blank, and treats a null zt as 0.
    const int lockMismatches = db.scalar(QStringLiteral(
        "select count(*) from bjkb b join jskb j on j.jsm=b.jsm and j.bjm=b.bjm and j.xq=b.xq and j.jc=b.jc"
        " where b.jsm<>'null' and b.jsm<>' ' and ifnull(b.zt,0)<>ifnull(j.zt,0)")).toInt();
    if (lockMismatches)
        faults << QStringLiteral("lessons locked in one table only: %1").arg(lockMismatches);
    faults << FreeRowFaults(db);
    return faults.join('\n');
}

} // namespace orv::test
