/*
 * Gives the NULL `jsm`, `kcm` and `bjm` cells of `bjkb` and `jskb` marker values from SlotMarkers.
 * MendUnwrittenCells first probes without writing, then runs every step in one transaction. `jskb`
 * rows are filled first. The `bjkb` steps run in a fixed order: take `jsm` back from a matching
 * `jskb` row, free rows whose course `rkqk` assigns, and only then stamp the remaining NULLs with
 * markers. The optional `freed` and `filled` lists collect one text line per change.
 */
#include "core/UnwrittenCells.h"
#include "core/AssignmentLessons.h"
#include "core/NameForms.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/JetDb.h"

namespace orv {

namespace {

// A class lesson without a teacher whose teacher's row still holds it there
// takes its teacher back from that row; `filled` hears each.
int restoreTeachers(JetDb& db, QStringList* filled) {
    // Rows without a `bjm` are not looked up here; the later marker updates fill them.
    const Recordset rows = db.query(QStringLiteral("select rowid,bjm,xq,jc,kcm from bjkb where jsm is null and bjm is not null"));
    int restored = 0;
    for (const QVariantList& r : rows.rows()) {
        // The row of the lesson's course first.
        const QVariant teacher = db.scalar(
            QStringLiteral("select jsm from jskb where bjm=? and xq=? and jc=? and jsm is not null and trim(jsm)<>''"
                           " order by ifnull(kcm,'')=ifnull(?,'') desc, rowid limit 1"),
            {r[1], r[2], r[3], r[4]});
        // An invalid result means no `jskb` row matched. A null one is also skipped, so the row
        // keeps its NULL `jsm` for the marker steps.
        if (!teacher.isValid() || teacher.isNull())
            continue;
        restored += db.exec(QStringLiteral("update bjkb set jsm=? where rowid=?"), {teacher, r[0]});
        // A NULL `kcm` falls back to a fixed word in the message.
        if (filled)
            *filled << QStringLiteral("%1%2的%3：老师填为%4")
                           .arg(r[1].toString(), SlotName(r[2].toInt(), r[3].toInt()),
                                r[4].isNull() ? QStringLiteral("课") : r[4].toString(), teacher.toString());
    }
    return restored;
}

// A class lesson without a teacher of a course the class is assigned (so no
// empty lesson the clerk named) is taken off the timetable and waits to be
// placed again under that assignment; `freed` hears each, as the clerk reads it.
int freeAssignedLessons(JetDb& db, QStringList* freed) {
    // The subquery takes the `jsm` of the `rkqk` row with the lowest Id for the same `bjm` and
    // `kcm`. Rows are left for the marker steps when their `kcm` is blank, when it is the
    // empty-lesson course, or when no `rkqk` row names it.
    const Recordset lessons = db.query(QStringLiteral(
        "select b.rowid, b.bjm, b.xq, b.jc, b.kcm, (select k.jsm from rkqk k where k.bjm=b.bjm and k.kcm=b.kcm"
        " and k.jsm is not null order by k.Id limit 1) from bjkb b where b.jsm is null and trim(ifnull(b.kcm,''))<>''"
        " and b.kcm<>? and exists (select 1 from rkqk k where k.bjm=b.bjm and k.kcm=b.kcm) order by b.bjm, b.xq, b.jc"),
        {SlotMarkers::kEmptyLessonCourse});
    for (const QVariantList& l : lessons.rows()) {
        // The row is kept and rewritten by rowid with the SET list from ORV_FREED_CLASS_ROW_SQL.
        db.exec(QStringLiteral("update bjkb set " ORV_FREED_CLASS_ROW_SQL " where rowid=?"), {l[0]});
        // The key is `jsm`, `bjm`, `kcm` in that order, and each freed row gives back exactly one
        // lesson. `jsm` is null when no matching `rkqk` row has one.
        const QVariantList assignment{l[5], l[1], l[4]};
        AssignmentLessons::giveBack(db, assignment, 1);
        if (freed)
            *freed << QStringLiteral("%1%2的%3").arg(l[1].toString(), SlotName(l[2].toInt(), l[3].toInt()), l[4].toString());
    }
    // Counts one per selected row, not what exec reports.
    return lessons.recordCount();
}

// The class rows of empty lessons whose name is no name (blank, or only
// characters a name drops): they showed and exported as free cells.
QVariantList unnamedEmptyLessons(JetDb& db) {
    QVariantList out;
    const Recordset rows = db.query(QStringLiteral("select rowid, kcm from bjkb where jsm=? and kcm is not null"),
                                    {SlotMarkers::kEmptyLessonTeacher});
    // Emptiness is decided in C++ by NameForms::nameForm rather than in SQL.
    for (const QVariantList& r : rows.rows())
        if (NameForms::nameForm(r[1].toString()).isEmpty())
            out << r[0];
    return out;
}

} // namespace

int MendUnwrittenCells(JetDb& db, QStringList* freed, QStringList* filled) {
    const bool classes = db.tableExists(QStringLiteral("bjkb")), teachers = db.tableExists(QStringLiteral("jskb"));
    // Taken before any write, so only rows that already carried the empty-lesson teacher marker
    // are listed.
    const QVariantList unnamed = classes ? unnamedEmptyLessons(db) : QVariantList();
    // These probes only read, so a file with nothing to mend returns 0 without a transaction.
    const bool unwritten =
        !unnamed.isEmpty()
        || (classes && db.scalar(QStringLiteral("select 1 from bjkb where jsm is null or kcm is null limit 1")).isValid())
        || (teachers && db.scalar(QStringLiteral("select 1 from jskb where bjm is null limit 1")).isValid());
    if (!unwritten)
        return 0;
    Transaction tx(db);
    int mended = 0;
    if (teachers)
        mended += db.exec(QStringLiteral("update jskb set bjm=? where bjm is null"), {SlotMarkers::kBlockedPeriodClass});
    if (classes) {
        // Restoring from `jskb` must run before the marker updates below, which fill every NULL
        // `jsm` and would leave nothing to restore. freeAssignedLessons has the same need.
        if (teachers)
            mended += restoreTeachers(db, filled);
        if (db.tableExists(QStringLiteral("rkqk")) && db.tableExists(QStringLiteral("rktmp")))
            mended += freeAssignedLessons(db, freed);
        // Non-blank `kcm` rows become empty lessons first. The next update turns the remaining
        // NULL `jsm` rows, with blank or NULL `kcm`, into free cells.
        mended += db.exec(QStringLiteral("update bjkb set jsm=? where jsm is null and trim(ifnull(kcm,''))<>''"),
                          {SlotMarkers::kEmptyLessonTeacher});
        mended += db.exec(QStringLiteral("update bjkb set jsm=?, kcm=? where jsm is null"),
                          {SlotMarkers::kFree, SlotMarkers::kBlankCourse});
        mended += db.exec(QStringLiteral("update bjkb set kcm=? where kcm is null and jsm=?"),
                          {SlotMarkers::kBlankCourse, SlotMarkers::kFree});
        mended += db.exec(QStringLiteral("update bjkb set kcm=? where kcm is null and jsm=?"),
                          {SlotMarkers::kEmptyLessonCourse, SlotMarkers::kEmptyLessonTeacher});
        // Overrides the course of unnamed empty lessons even when it was not NULL.
        for (const QVariant& row : unnamed)
            mended += db.exec(QStringLiteral("update bjkb set kcm=? where rowid=?"), {SlotMarkers::kEmptyLessonCourse, row});
        // A correlated subquery giving the `kcm` of the first `jskb` row, by rowid, at the same
        // `jsm`, `bjm`, `xq` and `jc`. Without `jskb` it is the literal null, so the last update
        // writes ''.
        const QString named = teachers ? QStringLiteral("(select t.kcm from jskb t where t.jsm=bjkb.jsm and t.bjm=bjkb.bjm"
                                                        " and t.xq=bjkb.xq and t.jc=bjkb.jc and t.kcm is not null"
                                                        " order by t.rowid limit 1)")
                                       : QStringLiteral("null");
        // Read before the update below, which removes the NULL `kcm` values this query looks for.
        if (filled && teachers) {
            const Recordset fromTeachers = db.query(
                QStringLiteral("select bjm,xq,jc,jsm,%1 from bjkb where kcm is null and %1 is not null order by rowid").arg(named));
            for (const QVariantList& r : fromTeachers.rows())
                *filled << QStringLiteral("%1%2%3的课：课程填为%4")
                               .arg(r[0].toString(), SlotName(r[1].toInt(), r[2].toInt()), r[3].toString(), r[4].toString());
        }
        // After this, no `bjkb` row keeps a NULL `kcm`.
        mended += db.exec(QStringLiteral("update bjkb set kcm=ifnull(%1,'') where kcm is null").arg(named));
    }
    tx.commit();
    // Sums the per-step counts. A row changed by two steps adds to both: for example, a row whose
    // `jsm` is restored and whose NULL `kcm` is then filled.
    return mended;
}

} // namespace orv
