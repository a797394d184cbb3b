#include "exchange/MasterLocks.h"
#include "core/SlotMarkers.h"
#include "platform/JetDb.h"
#include "platform/TextCompare.h"
#include <QSet>

namespace orv {

namespace {

// A lesson's place, teacher and course as the database compares them.
QString lessonKey(const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm) {
    return textKey(bjm) + QChar(0) + QString::number(xq) + QChar(0) + QString::number(jc) + QChar(0) + textKey(jsm)
           + QChar(0) + textKey(kcm);
}

} // namespace

KeptLocks keepLocks(JetDb& db, LessonCells& cells) {
    QSet<QString> locked;
    if (db.tableExists(QStringLiteral("bjkb"))) {
        const Recordset rs = db.query(
            QStringLiteral("select bjm,xq,jc,jsm,kcm from bjkb where zt=? and jsm<>" ORV_FREE_SLOT_SQL),
            {SlotMarkers::kLocked});
        for (const QVariantList& r : rs.rows())
            locked.insert(lessonKey(r[0].toString(), r[1].toInt(), r[2].toInt(), r[3].toString(), r[4].toString()));
    }
    KeptLocks locks{int(locked.size()), 0};
    for (LessonCell& l : cells) {
        l.zt = SlotMarkers::kUnlocked;
        if (l.jsm != SlotMarkers::kFree && locked.remove(lessonKey(l.bjm, l.xq, l.jc, l.jsm, l.kcm))) {
            l.zt = SlotMarkers::kLocked;
            ++locks.kept;
        }
    }
    return locks;
}

QString keptLocksText(const KeptLocks& locks) {
    if (locks.locked == 0)
        return {};
    if (locks.kept == locks.locked)
        return QStringLiteral("原来锁定的%1节课仍然锁定。").arg(locks.locked);
    if (locks.kept == 0)
        return QStringLiteral("原来锁定的%1节课都已移动或改动，不再锁定。").arg(locks.locked);
    return QStringLiteral("原来锁定的%1节课中，%2节仍然锁定，%3节已移动或改动，不再锁定。")
        .arg(locks.locked)
        .arg(locks.kept)
        .arg(locks.locked - locks.kept);
}

} // namespace orv
