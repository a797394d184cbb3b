#include "scheduling/run/ClassReset.h"
#include "core/BlankGrids.h"
#include "core/ClerkMarks.h"
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"
#include "platform/TextCompare.h"
#include <algorithm>

namespace orv::ClassReset {

namespace {
// A class row that holds a lesson: not free, not an empty lesson (a row
// without a teacher is a broken lesson and is freed too). Binds the empty
// lesson's teacher.
const QString kResetLessonRowSql = QStringLiteral(" and ifnull(jsm,'') not in (" ORV_FREE_SLOT_SQL ",?)");
} // namespace

void ResetClassForRescheduling(JetDb& db, const QString& bjm, CopyForm form) {
    Transaction tx(db);
    db.exec(QStringLiteral("update bjkb set " ORV_FREED_CLASS_ROW_SQL " where bjm=?") + kResetLessonRowSql,
            {bjm, SlotMarkers::kEmptyLessonTeacher});
    db.exec(QStringLiteral("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where bjm=?"), {bjm});
    // A teacher who combined the class with another keeps only that lesson at the slot.
    SettleTeacherSlots(db);
    db.exec(QStringLiteral("delete * from rktmp where bjm=?"), {bjm});
    if (form == CopyForm::WholeRows)
        db.exec(QStringLiteral("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,kss from rkqk where bjm=? order by rowid"),
                {bjm});
    else
        db.exec(QStringLiteral("insert into rktmp (jsm,bjm,kcm,kss) select jsm,bjm,kcm,kss from rkqk where bjm=? order by rowid"),
                {bjm});
    tx.commit();
}

int LockedLessonCount(JetDb& db, const QString& bjm) {
    return db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and zt=1") + kResetLessonRowSql,
                     {bjm, SlotMarkers::kEmptyLessonTeacher}).toInt();
}

QStringList LockedLessonNames(JetDb& db, const QStringList& classes) {
    QStringList names;
    for (const QString& bjm : classes) {
        const Recordset rows = db.query(QStringLiteral("select xq, jc, jsm, kcm from bjkb where bjm=? and zt=1")
                                            + kResetLessonRowSql + QStringLiteral(" order by xq, jc, rowid"),
                                        {bjm, SlotMarkers::kEmptyLessonTeacher});
        for (const QVariantList& r : rows.rows())
            names << LessonLockName(bjm, r[0].toInt(), r[1].toInt(), r[2].toString(), r[3].toString());
    }
    return names;
}

QString LockedLessonsQuestion(JetDb& db, const QStringList& classes) {
    QStringList counts;
    for (const QString& bjm : classes)
        if (const int n = LockedLessonCount(db, bjm); n > 0)
            counts << bjm + QStringLiteral("有") + QString::number(n) + QStringLiteral("节");
    if (counts.isEmpty())
        return {};
    // Each lock is named above its count, as the clerk set it.
    return LockedLessonNames(db, classes).join(u'\n') + u'\n' + counts.join(QStringLiteral("、")) + QStringLiteral("锁定的课，重排后不再锁定。是否继续？");
}

QStringList PartedCombinedLines(JetDb& db, const QStringList& classes) {
    QStringList lines;
    // The timetable may spell a chosen class in another letter case: the
    // reset frees its rows all the same.
    const auto chosen = [&](const QString& cls) { return indexOfText(classes, cls) >= 0; };
    for (const CombinedLesson& l : CombinedLessons(db))
        if (std::any_of(l.classes.cbegin(), l.classes.cend(), chosen))
            lines << CombinedClassName(l) + QStringLiteral("，重排后不再合班。");
    return lines;
}

QString ResetQuestion(JetDb& db, const QStringList& classes) {
    QStringList lines = PartedCombinedLines(db, classes);
    const QString locked = LockedLessonsQuestion(db, classes);
    if (!locked.isEmpty())
        lines << locked;
    else if (!lines.isEmpty())
        lines << QStringLiteral("是否继续？");
    return lines.join(u'\n');
}

QStringList CreateMissingGrids(JetDb& db) {
    QStringList messages;
    const Recordset classes = db.query(QStringLiteral("select bjm from rktmp where kss>0 group by bjm order by min(rowid)"));
    for (const QVariantList& row : classes.rows())
        if (CreateBlankClassGrid(db, row.value(0).toString()) == BlankGridOutcome::NoSchoolSettings)
            messages << noSchoolSettingsText();
    const Recordset teachers = db.query(QStringLiteral("select jsm from rktmp where kss>0 group by jsm order by min(rowid)"));
    for (const QVariantList& row : teachers.rows())
        if (CreateBlankTeacherGrid(db, row.value(0).toString()) == BlankGridOutcome::NoSchoolSettings)
            messages << noSchoolSettingsText();
    return messages;
}

} // namespace orv::ClassReset
