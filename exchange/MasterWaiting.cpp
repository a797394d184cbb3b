/*
 * Works out what a master-timetable import keeps of the school's assignments, and what it reports
 * about them. readHeldAssignments runs before the tables are replaced: it reads the held counts
 * from rkqk and the old placements from bjkb. keepHeldCounts then merges those counts with the
 * rows the sheets place and fills in the waiting counts. AssignmentReading::read takes a snapshot
 * of rkqk and rktmp, and assignmentChanges compares a before and an after snapshot to word the
 * question. Assignments are matched throughout by heldKey of class, teacher and course, in that
 * argument order.
 */
#include "exchange/MasterWaiting.h"
#include "core/SlotMarkers.h"
#include "core/DayNames.h"
#include "exchange/KeptNameList.h"
#include "platform/JetDb.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <QSet>
#include <QStringList>

namespace orv {

namespace {

QString assignmentKey(const QString& bjm, const QString& jsm, const QString& kcm) { return heldKey({bjm, jsm, kcm}); }

} // namespace

HeldAssignments readHeldAssignments(JetDb& db, const LessonCells& cells) {
    HeldAssignments held;
    // With no rkqk there are no counts to keep, so the result is empty and only what the sheets
    // place is imported.
    if (!db.tableExists(QStringLiteral("rkqk")))
        return held;
    QSet<QString> placedBefore, placedNow, classesNow;
    if (db.tableExists(QStringLiteral("bjkb"))) {
        // Collects every assignment the old timetable placed at least once, leaving out free slots
        // and empty lessons; an assignment found here is never kept as unplaced.
        const Recordset rs = db.query(QStringLiteral("select distinct bjm,jsm,kcm from bjkb where jsm<>" ORV_FREE_SLOT_SQL
                                                     " and jsm<>?"),
                                      {SlotMarkers::kEmptyLessonTeacher});
        for (const QVariantList& r : rs.rows())
            placedBefore.insert(assignmentKey(r[0].toString(), r[1].toString(), r[2].toString()));
    }
    // classesNow holds every class the sheets name, even one whose cells are all free or empty,
    // because an unplaced assignment stays only while its class does.
    for (const LessonCell& l : cells) {
        classesNow.insert(textKey(l.bjm));
        if (namesTeacher(l.jsm))
            placedNow.insert(assignmentKey(l.bjm, l.jsm, l.kcm));
    }
    // An assignment held in several rows counts the lessons of them all.
    QStringList order;
    QHash<QString, ImportRow> first;
    const Recordset rs = db.query(QStringLiteral("select jsm,bjm,kcm,kss from rkqk order by Id"));
    for (const QVariantList& r : rs.rows()) {
        const ImportRow a{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt()};
        // Rows with no lessons or no teacher carry nothing to keep.
        if (a.kss <= 0 || !namesTeacher(a.jsm) || a.jsm.isEmpty())
            continue;
        const QString key = assignmentKey(a.bjm, a.jsm, a.kcm);
        // The first row of a key fixes its place in the order and its spelling; later rows only
        // add their kss, so rows of 4 and 2 give a count of 6.
        if (!first.contains(key)) {
            order << key;
            first.insert(key, a);
        }
        held.counts[key] += a.kss;
    }
    for (const QString& key : std::as_const(order)) {
        ImportRow a = first.value(key);
        a.kss = held.counts.value(key);
        // An assignment stays whole only if neither the old timetable nor the sheets place it and
        // its class is still in the sheets.
        if (!placedBefore.contains(key) && !placedNow.contains(key) && classesNow.contains(textKey(a.bjm)))
            held.unplaced.push_back(a);
    }
    return held;
}

ImportRows keepHeldCounts(const ImportRows& placed, const HeldAssignments& held, QHash<QString, int>& waiting) {
    ImportRows out;
    for (ImportRow a : placed) {
        const QString key = assignmentKey(a.bjm, a.jsm, a.kcm);
        const int count = held.counts.value(key, 0);
        // Lessons the sheets place short of the held count wait. Held 6 with 5 placed leaves 1
        // waiting and keeps kss at 6; 7 placed over a held 6 leaves none and takes 7.
        waiting.insert(key, std::max(0, count - a.kss));
        a.kss = std::max(a.kss, count);
        out.push_back(a);
    }
    for (const ImportRow& a : held.unplaced) {
        // An unplaced assignment waits with all its lessons.
        waiting.insert(assignmentKey(a.bjm, a.jsm, a.kcm), a.kss);
        out.push_back(a);
    }
    return out;
}

AssignmentReading AssignmentReading::read(JetDb& db) {
    AssignmentReading r;
    if (db.tableExists(QStringLiteral("rkqk"))) {
        // Every row is summed here, with no filter on kss or teacher, and the first row of a key
        // fixes its order.
        const Recordset held = db.query(QStringLiteral("select jsm,bjm,kcm,kss from rkqk order by Id"));
        for (const QVariantList& v : held.rows()) {
            const QString key = assignmentKey(v[1].toString(), v[0].toString(), v[2].toString());
            if (!r.rows.contains(key)) {
                r.order << key;
                r.rows.insert(key, {v[0].toString(), v[1].toString(), v[2].toString(), 0});
            }
            r.rows[key].kss += v[3].toInt();
        }
    }
    if (db.tableExists(QStringLiteral("rktmp"))) {
        const Recordset waiting = db.query(QStringLiteral("select jsm,bjm,kcm,kss from rktmp"));
        for (const QVariantList& v : waiting.rows())
            r.waiting[assignmentKey(v[1].toString(), v[0].toString(), v[2].toString())] += std::max(v[3].toInt(), 0);
    }
    return r;
}

AssignmentChanges assignmentChanges(const AssignmentReading& before, const AssignmentReading& after,
                                    const LessonCells& held, const LessonCells& cells) {
    // The class slots where the sheets put each assignment's lesson.
    QSet<QString> placedNow;
    // These keys include day and period, so a lesson the sheets move to another slot counts as
    // leaving its old one.
    for (const LessonCell& l : cells)
        if (namesTeacher(l.jsm))
            placedNow.insert(heldKey({l.bjm, l.jsm, l.kcm, l.xq, l.jc}));
    QHash<QString, QStringList> slotsLeft; // assignment -> the slots its lessons leave
    for (const LessonCell& l : held)
        if (!placedNow.contains(heldKey({l.bjm, l.jsm, l.kcm, l.xq, l.jc})))
            slotsLeft[assignmentKey(l.bjm, l.jsm, l.kcm)] << SlotName(l.xq, l.jc);
    // A class new to the school brings only new assignments: the sheet shows them all.
    QSet<QString> classesHeld;
    // A new assignment counts as raised only in a class found in these before rows.
    for (const ImportRow& a : before.rows)
        classesHeld.insert(textKey(a.bjm));
    AssignmentChanges out;
    for (const QString& key : after.order) {
        const ImportRow& a = after.rows[key];
        const QString name = QStringLiteral("%1%2（%3）").arg(a.bjm, a.kcm, a.jsm);
        // Only a rise in waiting lessons is reported, with the old slots the sheets no longer fill
        // appended when there are any.
        if (const int more = after.waiting.value(key) - before.waiting.value(key); more > 0) {
            const QStringList freed = slotsLeft.value(key);
            out.waiting << name + QStringLiteral("%1节待排").arg(more)
                               + (freed.isEmpty() ? QString() : QStringLiteral("，原在") + freed.join(QStringLiteral("、")));
        }
        const auto was = before.rows.constFind(key);
        if (was == before.rows.cend()) {
            if (classesHeld.contains(textKey(a.bjm)))
                out.raised << name + QStringLiteral("新增，每周%1节").arg(a.kss);
        } else if (a.kss > was->kss) {
            out.raised << name + QStringLiteral("由%1节增为%2节").arg(was->kss).arg(a.kss);
        }
    }
    return out;
}

} // namespace orv
