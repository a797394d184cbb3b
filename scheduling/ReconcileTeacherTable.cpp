#include "scheduling/ReconcileTeacherTable.h"
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"
#include "core/SlotLocks.h"
#include "platform/ReadMark.h"
#include "platform/TextCompare.h"
#include <QMultiHash>
#include <QSet>

namespace orv {

namespace {

bool holdsLesson(const QString& jsm) {
    return jsm != SlotMarkers::kFree && jsm != SlotMarkers::kEmptyLessonTeacher;
}

bool sameName(const QVariant& a, const QString& b) { return sameText(a.toString(), b); }

Recordset claimsOf(JetDb& db, const QString& bjm, int xq, int jc) {
    return db.query(QStringLiteral("select rowid, jsm, kcm from jskb where bjm=? and xq=? and jc=? order by rowid"),
                    {bjm, xq, jc});
}

// The teacher cells that name each class, by slot, as they stand. The table
// has no index by class: its lessons are read at once, and again only when
// something wrote since (a repair, or anyone while the loop yielded).
class AllClaims {
public:
    explicit AllClaims(JetDb& db) : m_db(db), m_read(db) {}
    using BySlot = QMultiHash<QPair<int, int>, QPair<QVariant, QVariant>>;
    BySlot of(const QString& bjm) {
        if (!m_fresh || !m_read.holds()) {
            m_byClass.clear();
            const Recordset rs = m_db.query(
                QStringLiteral("select bjm, xq, jc, jsm, kcm from jskb where bjm<>" ORV_FREE_SLOT_SQL " order by rowid"));
            for (const QVariantList& row : rs.rows())
                m_byClass[textKey(row.value(0).toString())].insert({row.value(1).toInt(), row.value(2).toInt()},
                                                                    {row.value(3), row.value(4)});
            m_read.mark();
            m_fresh = true;
        }
        return m_byClass.value(textKey(bjm));
    }

private:
    JetDb& m_db;
    ReadMark m_read;
    bool m_fresh = false;
    QHash<QString, BySlot> m_byClass;
};

// The teacher cells that name a class, by slot, as they stand.
class Claims {
public:
    Claims(AllClaims& all, const QString& bjm) : m_bySlot(all.of(bjm)) {}
    // True when the only teacher cell claiming the slot is the lesson's mirror.
    // A slot repaired for an earlier lesson is no longer known here: a class
    // may hold two lessons at one slot, and the later one must see that repair.
    bool mirrored(int xq, int jc, const QString& jsm, const QString& kcm) const {
        if (m_repaired.contains({xq, jc}))
            return false;
        const auto claims = m_bySlot.values({xq, jc});
        return claims.size() == 1 && sameName(claims[0].first, jsm) && sameName(claims[0].second, kcm);
    }
    void repaired(int xq, int jc) { m_repaired.insert({xq, jc}); }

private:
    AllClaims::BySlot m_bySlot;
    QSet<QPair<int, int>> m_repaired;
};

void repairLesson(JetDb& db, const QString& bjm, const QString& jsm, const QString& kcm, int xq, int jc) {
    Transaction tx(db);
    if (db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and xq=? and jc=? and jsm=? and kcm=?"),
                  {bjm, xq, jc, jsm, kcm}).toInt() == 0)
        return; // the class cell changed since it was read
    const Recordset claims = claimsOf(db, bjm, xq, jc);
    bool matched = false;
    for (const QVariantList& claim : claims.rows()) {
        if (sameName(claim.value(1), jsm) && sameName(claim.value(2), kcm)) {
            matched = true;
            continue;
        }
        db.exec(QStringLiteral("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where rowid=?"), {claim.value(0)});
    }
    // The teacher's row takes the lesson with its lock, not the lock the row had.
    if (!matched) {
        db.exec(QStringLiteral("update jskb set bjm=?, kcm=? where rowid=(select rowid from jskb"
                               " where jsm=? and xq=? and jc=? order by rowid limit 1)"),
                {bjm, kcm, jsm, xq, jc});
        LessonTakesClassLock(db, bjm, jsm, xq, jc);
    }
    // A teacher whose claim was freed and who teaches another class there keeps only that lesson.
    for (const QVariantList& claim : claims.rows())
        SettleTeacherSlot(db, claim.value(1).toString(), xq, jc);
    tx.commit();
}

} // namespace

void ReconcileTeacherTable(JetDb& db, RunProgress& progress) {
    const Recordset classes = db.query(QStringLiteral("select bjm from rkqk group by bjm order by min(rowid)"));
    progress.status(kPhase5Text);
    const int outerMax = classes.recordCount() + 1;
    AllClaims allClaims(db);
    progress.outer(0, outerMax);
    for (int i = 0; i < classes.recordCount(); ++i) {
        progress.outer(i + 1, outerMax);
        const QString bjm = classes.row(i).value(0).toString();
        const Recordset rows =
            db.query(QStringLiteral("select jsm, kcm, xq, jc from bjkb where bjm=? order by rowid"), {bjm});
        Claims claims(allClaims, bjm);
        const int innerMax = rows.recordCount() + 1;
        progress.showInner(true);
        progress.inner(0, innerMax);
        for (int r = 0; r < rows.recordCount(); ++r) {
            progress.yieldNow();
            progress.inner(r + 1, innerMax);
            const QVariantList& row = rows.row(r);
            const QString jsm = row.value(0).toString();
            const int xq = row.value(2).toInt(), jc = row.value(3).toInt();
            const QString kcm = row.value(1).toString();
            if (holdsLesson(jsm) && !claims.mirrored(xq, jc, jsm, kcm)) {
                repairLesson(db, bjm, jsm, kcm, xq, jc);
                claims.repaired(xq, jc);
            }
        }
    }
}

} // namespace orv
