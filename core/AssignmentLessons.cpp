/*
 * Keeps each teacher, class and course balanced across three tables: what `rkqk` assigns, what
 * `bjkb` holds as the teacher's lessons, and what `rktmp` holds as left to place. settleWaiting
 * and giveBack adjust one triple after a write. balanceWaiting and readBalances sweep every
 * triple, grouping names through key so that spellings the database treats as equal fold together.
 * mergeDoubledRows and keepOneRow collapse duplicate `rkqk` rows through mergeRows, and keepOneRow
 * then settles the triple. The writers run inside the caller's transaction, and the two text
 * functions turn their lists into the clerk's messages.
 */
#include "core/AssignmentLessons.h"
#include "core/NameForms.h"
#include "core/SlotMarkers.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <algorithm>

namespace orv::AssignmentLessons {

namespace {
// A teacher, class and course as the database compares them.
QString key(const QVariantList& r) {
    // The NUL separators keep fields from running into each other, so two triples share a key only
    // when each of the three textKey forms matches.
    return textKey(r[0].toString()) + QChar(0) + textKey(r[1].toString()) + QChar(0) + textKey(r[2].toString());
}

// `waiting` lessons of `triple` on its first `rktmp` row, one written where
// it has none and lessons wait; its other rows emptied, or with `dropOthers`
// removed.
void putWaiting(JetDb& db, const QVariantList& triple, int waiting, bool dropOthers) {
    // The lowest rowid is the row that keeps the count; every other row of the triple is zeroed or
    // deleted below.
    const QVariant first =
        db.scalar(QStringLiteral("select rowid from rktmp where jsm=? and bjm=? and kcm=? order by rowid"), triple);
    if (!first.isValid()) {
        // With no row and nothing waiting, nothing is written, so a fully placed triple can stay
        // without a `rktmp` row.
        if (waiting > 0)
            db.exec(QStringLiteral("insert into rktmp (kss,jsm,bjm,kcm) values (?,?,?,?)"), QVariantList{waiting} + triple);
        return;
    }
    // The other rows are handled before the first row is set, so the whole count ends on one row.
    // Zeroing keeps the extra rows, while deleting leaves exactly one.
    db.exec(dropOthers ? QStringLiteral("delete from rktmp where jsm=? and bjm=? and kcm=? and rowid<>?")
                       : QStringLiteral("update rktmp set kss=0 where jsm=? and bjm=? and kcm=? and rowid<>?"),
            triple + QVariantList{first});
    db.exec(QStringLiteral("update rktmp set kss=? where rowid=?"), {waiting, first});
}
} // namespace

void settleWaiting(JetDb& db, const QVariantList& triple) {
    // Without either table there is nothing to balance, so the write is skipped rather than
    // failing.
    if (!db.tableExists(QStringLiteral("rktmp")) || !db.tableExists(QStringLiteral("rkqk")))
        return;
    // ifnull makes a triple with no `rkqk` row read as 0, which takes the branch below and clears
    // every waiting row.
    const int given =
        db.scalar(QStringLiteral("select ifnull(sum(kss),0) from rkqk where jsm=? and bjm=? and kcm=?"), triple).toInt();
    if (given <= 0) {
        db.exec(QStringLiteral("delete from rktmp where jsm=? and bjm=? and kcm=?"), triple);
        return;
    }
    // Only `bjkb` rows passing ORV_TEACHER_LESSON_SQL on jsm count as placed; with no `bjkb` table
    // nothing is placed yet.
    const int placed = db.tableExists(QStringLiteral("bjkb"))
                           ? db.scalar(QStringLiteral("select count(*) from bjkb where jsm=? and bjm=? and kcm=? and "
                                                      ORV_TEACHER_LESSON_SQL("jsm")), triple).toInt()
                           : 0;
    // For example, 5 assigned and 2 placed leave 3 waiting, while 6 placed against 5 assigned
    // leave 0, not −1.
    putWaiting(db, triple, std::max(given - placed, 0), false);
}

void giveBack(JetDb& db, const QVariantList& triple, int lessons) {
    // Zero or negative counts are dropped, and so are the lessons of a triple with no `rkqk` row.
    if (lessons <= 0 || !db.tableExists(QStringLiteral("rktmp")) || !db.tableExists(QStringLiteral("rkqk"))
        || !db.scalar(QStringLiteral("select 1 from rkqk where jsm=? and bjm=? and kcm=? limit 1"), triple).isValid())
        return;
    // exec returns the number of rows changed, and 0 means no `rktmp` row exists, so one is
    // inserted with the lessons. A stored count that is negative or null counts as 0: giving back
    // 2 to −1 stores 2.
    if (db.exec(QStringLiteral("update rktmp set kss=max(ifnull(kss,0),0)+? where rowid=(select rowid from rktmp"
                               " where jsm=? and bjm=? and kcm=? order by rowid limit 1)"),
                QVariantList{lessons} + triple) == 0)
        db.exec(QStringLiteral("insert into rktmp (kss,jsm,bjm,kcm) values (?,?,?,?)"), QVariantList{lessons} + triple);
}

QString Balance::name() const { return QStringLiteral("%1%2（%3）").arg(bjm, kcm, jsm); }

std::vector<Balance> readBalances(JetDb& db) {
    std::vector<Balance> out;
    QHash<QString, size_t> at;
    // Each pass adds column 3 of its rows into the member `field` of the Balance found by key.
    // With `adds` false, a triple not already met is skipped, so `bjkb` lessons never create a
    // Balance of their own.
    const auto read = [&](const QString& table, const QString& sql, int Balance::*field, bool adds) {
        if (!db.tableExists(table))
            return;
        const Recordset rs = db.query(sql);
        for (const QVariantList& r : rs.rows()) {
            auto it = at.constFind(key(r));
            if (it == at.cend()) {
                if (!adds)
                    continue;
                it = at.insert(key(r), out.size());
                out.push_back({r[0].toString(), r[1].toString(), r[2].toString()});
            }
            out[*it].*field += r[3].toInt();
        }
    };
    // Rows with any null name are left out of every pass.
    const QString named = QStringLiteral(" where jsm is not null and bjm is not null and kcm is not null");
    read(QStringLiteral("rkqk"),
         QStringLiteral("select jsm,bjm,kcm,ifnull(sum(kss),0) from rkqk") + named + QStringLiteral(" group by jsm,bjm,kcm order by min(Id)"),
         &Balance::assigned, true);
    // Only positive waiting counts are read, so a zero row neither adds lessons nor creates a
    // Balance.
    read(QStringLiteral("rktmp"),
         QStringLiteral("select jsm,bjm,kcm,sum(kss) from rktmp") + named
             + QStringLiteral(" and kss>0 group by jsm,bjm,kcm order by min(rowid)"),
         &Balance::waiting, true);
    // Read last and without adds, so placed lessons count only toward triples that `rkqk` or
    // `rktmp` already named.
    read(QStringLiteral("bjkb"),
         QStringLiteral("select jsm,bjm,kcm,count(*) from bjkb") + named
             + QStringLiteral(" and " ORV_TEACHER_LESSON_SQL("jsm") " group by jsm,bjm,kcm"),
         &Balance::placed, false);
    return out;
}

QStringList balanceWaiting(JetDb& db) {
    QStringList mended;
    if (!db.tableExists(QStringLiteral("rkqk")) || !db.tableExists(QStringLiteral("rktmp")))
        return mended;
    const QString named = QStringLiteral(" where jsm is not null and bjm is not null and kcm is not null");
    QHash<QString, int> placed;
    if (db.tableExists(QStringLiteral("bjkb"))) {
        const Recordset rs = db.query(QStringLiteral("select jsm,bjm,kcm,count(*) from bjkb") + named
                                      + QStringLiteral(" and " ORV_TEACHER_LESSON_SQL("jsm") " group by jsm,bjm,kcm"));
        // Several SQL groups can share one key when textKey folds spellings together, so counts
        // are summed rather than assigned.
        for (const QVariantList& r : rs.rows())
            placed[key(r)] += r[3].toInt();
    }
    // A school not scheduled yet has no timetable to count against: its first
    // run writes every waiting row.
    if (placed.isEmpty())
        return mended;
    struct Waiting {
        int lessons = 0, rows = 0;
    };
    QHash<QString, Waiting> waiting;
    // lessons sums positive counts only, while rows counts every row, zero or negative, so extra
    // rows are noticed even when the count is right.
    const Recordset left = db.query(QStringLiteral("select jsm,bjm,kcm,sum(case when kss>0 then kss else 0 end),count(*)"
                                                   " from rktmp") + named + QStringLiteral(" group by jsm,bjm,kcm"));
    for (const QVariantList& r : left.rows()) {
        Waiting& w = waiting[key(r)];
        w.lessons += r[3].toInt();
        w.rows += r[4].toInt();
    }
    const Recordset assigned = db.query(QStringLiteral("select jsm,bjm,kcm,ifnull(sum(kss),0) from rkqk") + named
                                        + QStringLiteral(" group by jsm,bjm,kcm order by min(Id)"));
    for (const QVariantList& a : assigned.rows()) {
        const QVariantList triple = a.mid(0, 3);
        // A name the timetables read as a marker hides its lessons among the
        // free cells: every run refuses such a file until it is renamed.
        if (NameForms::isMarker(a[0].toString()) || NameForms::isMarker(a[1].toString()) || NameForms::isMarker(a[2].toString()))
            continue;
        // standing is 0 for a triple with nothing placed.
        const int given = a[3].toInt(), standing = placed.value(key(a));
        const Waiting w = waiting.value(key(a));
        const int wanted = std::max(given - standing, 0);
        // The given > 0 test keeps an assignment of no lessons from getting a row here.
        if (w.rows == 0 && wanted == 0 && given > 0) {
            // Nothing waits, but the row stands: a class whose assignments
            // have none reads as one never scheduled (保留原课表增加班级 would
            // take it for a new class and free its lessons, 删除部分班级重排
            // would not offer it).
            db.exec(QStringLiteral("insert into rktmp (kss,jsm,bjm,kcm) values (0,?,?,?)"), triple);
            continue;
        }
        // The right count on at most one row needs no write.
        if (w.lessons == wanted && w.rows <= 1)
            continue;
        // With dropOthers every extra row is deleted, and a triple with no row and something
        // wanted gets one inserted.
        putWaiting(db, triple, wanted, true);
        // A write that only removed extra rows is not reported. For example, 5 given, 2 placed and
        // 0 waiting give wanted 3 and the line "…任课5节，已排2节，待排0节 → 3节".
        if (w.lessons != wanted)
            mended << Balance{a[0].toString(), a[1].toString(), a[2].toString()}.name()
                          + QStringLiteral("任课%1节，已排%2节，待排%3节 → %4节")
                                .arg(QString::number(given), QString::number(standing), QString::number(w.lessons),
                                     QString::number(wanted));
    }
    return mended;
}

QString balancedText(const QStringList& mended) {
    if (mended.isEmpty())
        return {};
    return QStringLiteral("以下任课的已排课时加待排课时与任课课时不符，已改正待排的课时：\n") + mended.join(u'\n');
}

namespace {

// The rows of `rkqk` naming `triple` made one, the first of `first`'s Id,
// holding their lessons together; the merge as the clerk reads it.
QString mergeRows(JetDb& db, const QVariantList& triple, const QVariant& first) {
    // Ordered by Id so the counts in the message read in row order.
    const Recordset rows = db.query(QStringLiteral("select Id,kss from rkqk where jsm=? and bjm=? and kcm=? order by Id"), triple);
    QStringList counts;
    int total = 0;
    for (const QVariantList& r : rows.rows()) {
        counts << QString::number(r[1].toInt());
        // Negative counts add nothing to the total but still show in the message: rows of −1 and 3
        // read "-1+3节 → 3节".
        total += std::max(r[1].toInt(), 0);
    }
    // The kept row takes the total before the others are deleted.
    db.exec(QStringLiteral("update rkqk set kss=? where Id=?"), {total, first});
    db.exec(QStringLiteral("delete from rkqk where jsm=? and bjm=? and kcm=? and Id<>?"), triple + QVariantList{first});
    return QStringLiteral("%1%2（%3）%4节 → %5节")
        .arg(triple[1].toString(), triple[2].toString(), triple[0].toString(), counts.join(u'+'), QString::number(total));
}

} // namespace

QStringList mergeDoubledRows(JetDb& db) {
    QStringList merged;
    if (!db.tableExists(QStringLiteral("rkqk")))
        return merged;
    // Only groups of more than one row with all three names set are merged, each into its lowest
    // Id and in order of that Id; `rktmp` is not touched here.
    const Recordset doubled = db.query(QStringLiteral(
        "select jsm,bjm,kcm,min(Id) from rkqk where jsm is not null and bjm is not null and kcm is not null"
        " group by jsm,bjm,kcm having count(*)>1 order by min(Id)"));
    for (const QVariantList& d : doubled.rows())
        merged << mergeRows(db, d.mid(0, 3), d[3]);
    return merged;
}

QVariant firstRow(JetDb& db, const QVariantList& triple) {
    return db.scalar(QStringLiteral("select min(Id) from rkqk where jsm=? and bjm=? and kcm=?"), triple);
}

void keepOneRow(JetDb& db, const QVariantList& triple, const QVariant& keep) {
    const Recordset ids = db.query(QStringLiteral("select Id from rkqk where jsm=? and bjm=? and kcm=? order by Id"), triple);
    // A single row needs no merge. The first Id is kept unless `keep` is one of the triple's Ids.
    if (ids.recordCount() > 1) {
        QVariant kept = ids.row(0)[0];
        for (const QVariantList& r : ids.rows())
            if (!keep.isNull() && r[0] == keep)
                kept = keep;
        mergeRows(db, triple, kept);
    }
    // Extra `rktmp` rows are deleted here, and then settleWaiting writes the right count on the
    // one left.
    const QVariant first =
        db.scalar(QStringLiteral("select rowid from rktmp where jsm=? and bjm=? and kcm=? order by rowid"), triple);
    if (first.isValid())
        db.exec(QStringLiteral("delete from rktmp where jsm=? and bjm=? and kcm=? and rowid<>?"), triple + QVariantList{first});
    settleWaiting(db, triple);
}

QString mergedText(const QStringList& merged) {
    if (merged.isEmpty())
        return {};
    return QStringLiteral("任课信息中同一班级、老师、课程有几条记录，已合并为一条，课时数相加：\n") + merged.join(u'\n');
}

} // namespace orv::AssignmentLessons
