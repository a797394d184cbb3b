/*
 * Reads the old timetable's locks before an import replaces it and turns what survives into
 * messages. keepLocks queries `bjkb` for locked lessons and locked free cells, and `jskb` for
 * blocked periods (rows whose class is ''), without writing to either table. It matches them
 * against the imported cells by textKey-based keys and sets each cell's zt. Whatever it cannot
 * keep it sorts into taken, dropped or lockedOutside. keptLocksText and lostLocksQuestion only
 * format a KeptLocks: the first as the success summary, the second as the question asked before
 * writing.
 */
#include "exchange/MasterLocks.h"
#include "core/ClerkMarks.h"
#include "core/SlotMarkers.h"
#include "exchange/ImportMessages.h"
#include "platform/JetDb.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace orv {

namespace {

// A class's or teacher's day and period as the database compares names.
QString slotKey(const QString& who, int xq, int jc) {
    // The QChar(0) separators stop neighbouring fields from merging: without them, class "1" on
    // day 12 and class "11" on day 2 would both give "112…".
    return textKey(who) + QChar(0) + QString::number(xq) + QChar(0) + QString::number(jc);
}

// A lesson's place, teacher and course as the database compares them.
QString lessonKey(const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm) {
    return slotKey(bjm, xq, jc) + QChar(0) + textKey(jsm) + QChar(0) + textKey(kcm);
}

} // namespace

KeptLocks keepLocks(JetDb& db, LessonCells& cells, const ImportRows& waitingWhole) {
    struct Locked {
        int xq, jc;
        QString name;
    };
    // lockedOrder keeps the rows' rowid order for naming dropped locks, since QHash iteration
    // order is unspecified.
    QHash<QString, Locked> lockedLessons; // by lessonKey
    QStringList lockedOrder;
    std::vector<QVariantList> lockedFree; // class, day, period
    if (db.tableExists(QStringLiteral("bjkb"))) {
        const Recordset rs =
            db.query(QStringLiteral("select bjm,xq,jc,jsm,kcm from bjkb where zt=? order by rowid"), {SlotMarkers::kLocked});
        for (const QVariantList& r : rs.rows()) {
            const QString cls = r[0].toString(), teacher = r[3].toString(), course = r[4].toString();
            const int xq = r[1].toInt(), jc = r[2].toInt();
            const QString key = lessonKey(cls, xq, jc, teacher, course);
            // A locked row holding the free marker is a reserved class cell, not a lesson; it is
            // matched later by slot alone.
            if (teacher == SlotMarkers::kFree) {
                lockedFree.push_back(r.mid(0, 3));
            } else if (!lockedLessons.contains(key)) {
                lockedLessons.insert(key, {xq, jc, LessonLockName(cls, xq, jc, teacher, course)});
                lockedOrder << key;
            }
        }
    }
    KeptLocks locks;
    locks.locked = int(lockedLessons.size());
    QHash<QString, LessonCell*> classCells;            // class slot -> its cell
    QHash<QString, const LessonCell*> teacherLessons; // teacher slot -> a lesson there
    QSet<QString> teachers;
    int days = 0, periods = 0;
    for (LessonCell& l : cells) {
        // Every cell starts unlocked, so only the matches below carry a lock into the new tables.
        l.zt = SlotMarkers::kUnlocked;
        // The imported week is the largest day and period seen; cells reaching day 5, period 8
        // give a 5×8 week for inWeek.
        days = std::max(days, l.xq);
        periods = std::max(periods, l.jc);
        classCells.insert(slotKey(l.bjm, l.xq, l.jc), &l);
        // The free and empty-lesson markers are not teachers, so they never enter teachers or
        // teacherLessons.
        if (namesTeacher(l.jsm)) {
            teachers.insert(textKey(l.jsm));
            teacherLessons.insert(slotKey(l.jsm, l.xq, l.jc), &l);
        }
        // remove() both tests and consumes the match. A second identical cell finds nothing left,
        // and whatever stays in lockedLessons afterwards was moved or changed.
        if (l.jsm != SlotMarkers::kFree && lockedLessons.remove(lessonKey(l.bjm, l.xq, l.jc, l.jsm, l.kcm))) {
            l.zt = SlotMarkers::kLocked;
            ++locks.kept;
        }
    }
    // What lies outside the imported week the week's question names (WeekReshape::marksRemoved).
    const auto inWeek = [days, periods](int xq, int jc) { return xq >= 1 && xq <= days && jc >= 1 && jc <= periods; };
    // Leftover locks inside the week are named as dropped; those outside it are only counted,
    // because the week's question names them.
    for (const QString& key : lockedOrder)
        if (const auto it = lockedLessons.constFind(key); it != lockedLessons.cend()) {
            if (inWeek(it->xq, it->jc))
                locks.dropped << it->name;
            else
                ++locks.lockedOutside;
        }
    QSet<QString> seen;
    for (const QVariantList& r : lockedFree) {
        const int xq = r[1].toInt(), jc = r[2].toInt();
        const QString key = slotKey(r[0].toString(), xq, jc);
        // Only the first free-cell lock per class slot counts.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        LessonCell* l = classCells.value(key);
        if (!l) { // the period is gone with the sheet's week, or the class with its sheet
            if (inWeek(xq, jc))
                locks.dropped << FreeCellLockName(r[0].toString(), xq, jc);
        } else if (l->jsm == SlotMarkers::kFree) {
            l->zt = SlotMarkers::kLocked;
            ++locks.freeCellsKept;
        } else {
            const QString lesson = namesTeacher(l->jsm) ? l->jsm + QStringLiteral("的") + l->kcm : l->kcm;
            locks.taken << FreeCellLockName(l->bjm, xq, jc) + QStringLiteral("，排了") + lesson;
        }
    }
    // Without `jskb` there are no blocked periods to keep or report.
    if (!db.tableExists(QStringLiteral("jskb")))
        return locks;
    // A teacher whose assignment waits whole still teaches, so their blocked periods can survive
    // even though no imported cell names them.
    for (const ImportRow& a : waitingWhole)
        teachers.insert(textKey(a.jsm));
    const Recordset blocked = db.query(QStringLiteral("select jsm,xq,jc,kcm,zt from jskb where bjm='' order by rowid"));
    seen.clear();
    for (const QVariantList& r : blocked.rows()) {
        const QString teacher = r[0].toString();
        const int xq = r[1].toInt(), jc = r[2].toInt();
        const QString key = slotKey(teacher, xq, jc);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Blocked periods outside the week are skipped here, like lockedOutside.
        if (!inWeek(xq, jc))
            continue;
        if (!teachers.contains(textKey(teacher))) // a teacher the import drops has no row to keep it
            locks.dropped << BlockedPeriodName(teacher, xq, jc);
        else if (const LessonCell* l = teacherLessons.value(key))
            locks.taken << BlockedPeriodName(teacher, xq, jc) + QStringLiteral("，排了%1的%2").arg(l->bjm, l->kcm);
        else
            locks.blocked.push_back({teacher, SlotMarkers::kBlockedPeriodClass, xq, jc, r[3].toString(), 0, r[4].toInt()});
    }
    return locks;
}

QString outsideWeekLines(const MarkLines& marks) {
    if (marks.isEmpty())
        return {};
    return QStringLiteral("下边%1项在去掉的时间中，导入后不再保留：\n").arg(marks.count) + marks.lines.join(u'\n');
}

QString keptLocksText(const KeptLocks& locks) {
    QString text;
    // moved counts the locks neither kept nor outside the week, i.e. those named in dropped.
    const int moved = locks.locked - locks.kept - locks.lockedOutside;
    // Each wholly one-way outcome gets a single sentence. A mix lists the non-zero parts: locked
    // 10, kept 6, outside 3 gives moved 1 and "6节仍然锁定，3节在去掉的课时中，已删除，1节已移动或改动，不再锁定".
    if (locks.locked > 0 && locks.kept == locks.locked) {
        text = QStringLiteral("原来锁定的%1节课仍然锁定。").arg(locks.locked);
    } else if (locks.locked > 0 && moved == locks.locked) {
        text = QStringLiteral("原来锁定的%1节课都已移动或改动，不再锁定。").arg(locks.locked);
    } else if (locks.locked > 0 && locks.lockedOutside == locks.locked) {
        text = QStringLiteral("原来锁定的%1节课都在去掉的课时中，已删除。").arg(locks.locked);
    } else if (locks.locked > 0) {
        QStringList parts;
        if (locks.kept > 0)
            parts << QStringLiteral("%1节仍然锁定").arg(locks.kept);
        if (locks.lockedOutside > 0)
            parts << QStringLiteral("%1节在去掉的课时中，已删除").arg(locks.lockedOutside);
        if (moved > 0)
            parts << QStringLiteral("%1节已移动或改动，不再锁定").arg(moved);
        text = QStringLiteral("原来锁定的%1节课中，%2。").arg(locks.locked).arg(parts.join(u'，'));
    }
    // The sentence on blocked periods and free cells is appended whether or not any lesson was
    // locked.
    const int blocked = int(locks.blocked.size());
    if (blocked > 0 && locks.freeCellsKept > 0)
        text += QStringLiteral("教师的%1节空课和%2个锁定的空节仍然保留。").arg(blocked).arg(locks.freeCellsKept);
    else if (blocked > 0)
        text += QStringLiteral("教师的%1节空课仍然保留。").arg(blocked);
    else if (locks.freeCellsKept > 0)
        text += QStringLiteral("%1个锁定的空节仍然保留。").arg(locks.freeCellsKept);
    return text;
}

QString lostLocksQuestion(const KeptLocks& locks, const MarkLines& outsideWeek, const QStringList& courseCounts,
                          const QStringList& combined, const QStringList& countsAfter, const QStringList& waiting,
                          const QStringList& raised) {
    // A long list stays one readable box: the first twenty by name, the rest counted.
    const auto screenful = [](const QStringList& lines) {
        // With 25 lines, 20 are shown, followed by "……另有5条。".
        constexpr int kShown = 20;
        QStringList out = lines.mid(0, kShown);
        if (lines.size() > kShown)
            out << QStringLiteral("……另有%1条。").arg(lines.size() - kShown);
        return out.join(u'\n');
    };
    QStringList parts;
    // Sections appear in a fixed order, and only waiting and raised are cut to a screenful.
    if (!locks.taken.isEmpty())
        parts << QStringLiteral("总课表在下边%1个原来不排课的时间排了课，导入后这些时间不再锁定：\n").arg(locks.taken.size())
                     + locks.taken.join(u'\n');
    if (!locks.dropped.isEmpty())
        parts << QStringLiteral("总课表移动或改动了下边%1处锁定或空课，导入后不再保留：\n").arg(locks.dropped.size())
                     + locks.dropped.join(u'\n');
    if (!combined.isEmpty())
        parts << QStringLiteral("总课表拆开了下边%1个合班课，导入后不再合班：\n").arg(combined.size()) + combined.join(u'\n');
    if (!outsideWeek.isEmpty())
        parts << outsideWeekLines(outsideWeek);
    if (!courseCounts.isEmpty())
        parts << QStringLiteral("总课表改变了下边%1项年级课程的周课时数，导入后按总课表重算：\n").arg(courseCounts.size())
                     + courseCounts.join(u'\n');
    if (!countsAfter.isEmpty())
        parts << countsAfterLines(countsAfter);
    if (!waiting.isEmpty())
        parts << QStringLiteral("总课表没有排下边%1条任课的全部课时，导入后这些课待排：\n").arg(waiting.size())
                     + screenful(waiting);
    if (!raised.isEmpty())
        parts << QStringLiteral("总课表新增或增加了下边%1条任课：\n").arg(raised.size()) + screenful(raised);
    // Nothing dropped or changed yields an empty string, so no question text.
    if (parts.isEmpty())
        return {};
    return parts.join(u'\n') + QStringLiteral("\n是否导入？");
}

} // namespace orv
