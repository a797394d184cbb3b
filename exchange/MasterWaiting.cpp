#include "exchange/MasterWaiting.h"
#include "core/SlotMarkers.h"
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
    if (!db.tableExists(QStringLiteral("rkqk")))
        return held;
    QSet<QString> placedBefore, placedNow, classesNow;
    if (db.tableExists(QStringLiteral("bjkb"))) {
        const Recordset rs = db.query(QStringLiteral("select distinct bjm,jsm,kcm from bjkb where jsm<>" ORV_FREE_SLOT_SQL
                                                     " and jsm<>?"),
                                      {SlotMarkers::kEmptyLessonTeacher});
        for (const QVariantList& r : rs.rows())
            placedBefore.insert(assignmentKey(r[0].toString(), r[1].toString(), r[2].toString()));
    }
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
        if (a.kss <= 0 || !namesTeacher(a.jsm) || a.jsm.isEmpty())
            continue;
        const QString key = assignmentKey(a.bjm, a.jsm, a.kcm);
        if (!first.contains(key)) {
            order << key;
            first.insert(key, a);
        }
        held.counts[key] += a.kss;
    }
    for (const QString& key : std::as_const(order)) {
        ImportRow a = first.value(key);
        a.kss = held.counts.value(key);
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
        waiting.insert(key, std::max(0, count - a.kss));
        a.kss = std::max(a.kss, count);
        out.push_back(a);
    }
    for (const ImportRow& a : held.unplaced) {
        waiting.insert(assignmentKey(a.bjm, a.jsm, a.kcm), a.kss);
        out.push_back(a);
    }
    return out;
}

} // namespace orv
