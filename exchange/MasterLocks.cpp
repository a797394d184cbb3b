#include "exchange/MasterLocks.h"
#include "core/SlotMarkers.h"
#include "platform/JetDb.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace orv {

namespace {

// A class's or teacher's day and period as the database compares names.
QString slotKey(const QString& who, int xq, int jc) {
    return textKey(who) + QChar(0) + QString::number(xq) + QChar(0) + QString::number(jc);
}

// A lesson's place, teacher and course as the database compares them.
QString lessonKey(const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm) {
    return slotKey(bjm, xq, jc) + QChar(0) + textKey(jsm) + QChar(0) + textKey(kcm);
}


} // namespace

KeptLocks keepLocks(JetDb& db, LessonCells& cells) {
    QSet<QString> lockedLessons;
    std::vector<QVariantList> lockedFree; // class, day, period
    if (db.tableExists(QStringLiteral("bjkb"))) {
        const Recordset rs =
            db.query(QStringLiteral("select bjm,xq,jc,jsm,kcm from bjkb where zt=? order by rowid"), {SlotMarkers::kLocked});
        for (const QVariantList& r : rs.rows()) {
            if (r[3].toString() == SlotMarkers::kFree)
                lockedFree.push_back(r.mid(0, 3));
            else
                lockedLessons.insert(lessonKey(r[0].toString(), r[1].toInt(), r[2].toInt(), r[3].toString(), r[4].toString()));
        }
    }
    KeptLocks locks;
    locks.locked = int(lockedLessons.size());
    QHash<QString, LessonCell*> classCells;            // class slot -> its cell
    QHash<QString, const LessonCell*> teacherLessons; // teacher slot -> a lesson there
    QSet<QString> teachers;
    int days = 0, periods = 0;
    for (LessonCell& l : cells) {
        l.zt = SlotMarkers::kUnlocked;
        days = std::max(days, l.xq);
        periods = std::max(periods, l.jc);
        classCells.insert(slotKey(l.bjm, l.xq, l.jc), &l);
        if (namesTeacher(l.jsm)) {
            teachers.insert(textKey(l.jsm));
            teacherLessons.insert(slotKey(l.jsm, l.xq, l.jc), &l);
        }
        if (l.jsm != SlotMarkers::kFree && lockedLessons.remove(lessonKey(l.bjm, l.xq, l.jc, l.jsm, l.kcm))) {
            l.zt = SlotMarkers::kLocked;
            ++locks.kept;
        }
    }
    QSet<QString> seen;
    for (const QVariantList& r : lockedFree) {
        const int xq = r[1].toInt(), jc = r[2].toInt();
        const QString key = slotKey(r[0].toString(), xq, jc);
        LessonCell* l = classCells.value(key);
        if (!l || seen.contains(key)) // the class or the period is gone with the sheet's week
            continue;
        seen.insert(key);
        if (l->jsm == SlotMarkers::kFree) {
            l->zt = SlotMarkers::kLocked;
            ++locks.freeCellsKept;
        } else {
            const QString lesson = namesTeacher(l->jsm) ? l->jsm + QStringLiteral("的") + l->kcm : l->kcm;
            locks.lost << QStringLiteral("%1星期%2第%3节锁定的空节，排了%4")
                              .arg(l->bjm, QString::number(xq), QString::number(jc), lesson);
        }
    }
    if (!db.tableExists(QStringLiteral("jskb")))
        return locks;
    const Recordset blocked = db.query(QStringLiteral("select jsm,xq,jc,kcm,zt from jskb where bjm='' order by rowid"));
    seen.clear();
    for (const QVariantList& r : blocked.rows()) {
        const QString teacher = r[0].toString();
        const int xq = r[1].toInt(), jc = r[2].toInt();
        const QString key = slotKey(teacher, xq, jc);
        // A teacher who no longer teaches, or a period outside the week, has no row to keep it.
        if (seen.contains(key) || !teachers.contains(textKey(teacher)) || xq < 1 || xq > days || jc < 1 || jc > periods)
            continue;
        seen.insert(key);
        if (const LessonCell* l = teacherLessons.value(key))
            locks.lost << QStringLiteral("%1老师星期%2第%3节的空课，排了%4的%5")
                              .arg(teacher, QString::number(xq), QString::number(jc), l->bjm, l->kcm);
        else
            locks.blocked.push_back({teacher, QString(), xq, jc, r[3].toString(), 0, r[4].toInt()});
    }
    return locks;
}

QString keptLocksText(const KeptLocks& locks) {
    QString text;
    if (locks.locked > 0 && locks.kept == locks.locked)
        text = QStringLiteral("原来锁定的%1节课仍然锁定。").arg(locks.locked);
    else if (locks.locked > 0 && locks.kept == 0)
        text = QStringLiteral("原来锁定的%1节课都已移动或改动，不再锁定。").arg(locks.locked);
    else if (locks.locked > 0)
        text = QStringLiteral("原来锁定的%1节课中，%2节仍然锁定，%3节已移动或改动，不再锁定。")
                   .arg(locks.locked)
                   .arg(locks.kept)
                   .arg(locks.locked - locks.kept);
    const int blocked = int(locks.blocked.size());
    if (blocked > 0 && locks.freeCellsKept > 0)
        text += QStringLiteral("教师的%1节空课和%2个锁定的空节仍然保留。").arg(blocked).arg(locks.freeCellsKept);
    else if (blocked > 0)
        text += QStringLiteral("教师的%1节空课仍然保留。").arg(blocked);
    else if (locks.freeCellsKept > 0)
        text += QStringLiteral("%1个锁定的空节仍然保留。").arg(locks.freeCellsKept);
    return text;
}

QString lostLocksQuestion(const KeptLocks& locks) {
    if (locks.lost.isEmpty())
        return {};
    return QStringLiteral("总课表在下边%1个原来不排课的时间排了课，导入后这些时间不再锁定：\n").arg(locks.lost.size())
           + locks.lost.join(u'\n') + QStringLiteral("\n是否导入？");
}

} // namespace orv
