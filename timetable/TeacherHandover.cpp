#include "timetable/TeacherHandover.h"
#include "core/AssignmentLessons.h"
#include "core/ClerkMarks.h"
#include "core/BlankGrids.h"
#include "core/ChangeStamp.h"
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"
#include "core/SchoolRoom.h"
#include "core/TextRoutines.h"
#include "platform/TextCompare.h"

namespace orv {

std::optional<QString> RenameConflict(JetDb& db, const Handover& h, bool combined) {
    const Recordset moving = db.query("select xq,jc from jskb where jsm=? and kcm=? and bjm=? order by rowid",
                                      {h.teacher, h.course, h.cls});
    for (const QVariantList& slot : moving.rows()) {
        const QVariantList at{h.newTeacher, slot[0], slot[1]};
        const Recordset own =
            combined ? db.query("select bjm,kcm from jskb where jsm=? and xq=? and jc=? and bjm=? order by rowid",
                                at + QVariantList{SlotMarkers::kBlockedPeriodClass})
                     : db.query("select bjm,kcm from jskb where jsm=? and xq=? and jc=? order by rowid", at);
        // No row there: free at this slot; the later slots are still examined.
        if (own.isEmpty() || own.text("bjm") == SlotMarkers::kFree)
            continue;
        return h.newTeacher + "老师" + SlotName(slot[0].toInt(), slot[1].toInt())
               + TeacherSlotLesson(own.text("bjm"), own.text("kcm")) + "，不能上" + h.cls + "的" + h.course + "！请调整后再换！";
    }
    return std::nullopt;
}

QString TeacherSlotKey(const QString& teacher, int day, int period) {
    // The teacher as the database reads him: the timetable and the
    // assignments may spell him in two letter cases.
    return textKey(teacher) + QChar(0) + QString::number(day) + QChar(0) + QString::number(period);
}

QStringList HandoverPartsCombined(JetDb& db, const Handover& h, const QHash<QString, QStringList>& whole) {
    // Only the slots of the lessons handed over are asked about, each through
    // the teacher's index: an import asks this once for every changed pair.
    QStringList lines;
    const Recordset taught = db.query(QStringLiteral("select xq, jc from bjkb where bjm=? and jsm=? and kcm=? order by xq, jc"),
                                     {h.cls, h.teacher, h.course});
    for (const QVariantList& r : taught.rows()) {
        if (whole.contains(TeacherSlotKey(h.teacher, r[0].toInt(), r[1].toInt())))
            continue;
        for (const CombinedLesson& l : CombinedLessons(db, h.teacher, r[0].toInt(), r[1].toInt()))
            lines << CombinedClassName(l) + QStringLiteral("，换人后不再合班。");
    }
    return lines;
}

QStringList HandoverMixesCourses(JetDb& db, const Handover& h) {
    QStringList lines;
    const Recordset mixed = db.query(
        QStringLiteral("select b.xq, b.jc, j.bjm, j.kcm from bjkb b join jskb j on j.jsm=? and j.xq=b.xq and j.jc=b.jc"
                       " and j.bjm<>" ORV_FREE_SLOT_SQL " and j.bjm<>'' and j.bjm<>b.bjm and ifnull(j.kcm,'')<>ifnull(b.kcm,'')"
                       " where b.bjm=? and b.jsm=? and b.kcm=? order by b.xq, b.jc, j.rowid"),
        {h.newTeacher, h.cls, h.teacher, h.course});
    for (const QVariantList& r : mixed.rows())
        lines << QStringLiteral("%1老师%2在%3上%4，合班后一节要上%4、%5两门课。")
                     .arg(h.newTeacher, SlotName(r[0].toInt(), r[1].toInt()), r[2].toString(), r[3].toString(), h.course);
    return lines;
}

std::optional<HandoverRefusal> RenameTeacherAssignment(JetDb& db, const Handover& h, bool combined) {
    const QVariantList triple{h.teacher, h.course, h.cls};
    Transaction t(db);
    if (!db.scalar("select top 1 jsm from rkqk where jsm=? and kcm=? and bjm=?", triple).isValid())
        return HandoverRefusal{h.teacher + "老师没有" + h.cls + "的" + h.course + "课，不能换名！"};
    if (const auto refusal = SchoolRoom::teacherRefusal(db, h.newTeacher))
        return HandoverRefusal{*refusal};
    if (CreateBlankTeacherGrid(db, h.newTeacher) == BlankGridOutcome::NoSchoolSettings)
        return HandoverRefusal{noSchoolSettingsText(), QStringLiteral("orvane")};
    if (const auto conflict = RenameConflict(db, h, combined))
        return HandoverRefusal{*conflict};
    const Recordset moved = db.query("select xq,jc from jskb where jsm=? and kcm=? and bjm=? order by rowid", triple);
    const QVariant ownRow = AssignmentLessons::firstRow(db, {h.newTeacher, h.cls, h.course});
    const QVariantList rename{h.newTeacher, h.teacher, h.course, h.cls};
    for (const char* table : {"rkqk", "rktmp", "bjkb", "jskb"})
        db.exec(QStringLiteral("update %1 set jsm=? where jsm=? and kcm=? and bjm=?").arg(table), rename);
    // A new teacher who teaches the class's course already keeps one assignment of it.
    AssignmentLessons::keepOneRow(db, {h.newTeacher, h.cls, h.course}, ownRow);
    // Both teachers keep one free row or only lessons at every moved slot:
    // the new one's free row there becomes the old one's freed row (unlocked,
    // as every freed row). A combined class leaves the new teacher no free row
    // there, so the old one gets a fresh free row: the class chosen to be
    // combined is no gap in his week. Where the old one keeps a lesson of his
    // own there (he had combined classes himself), the free row is not his to keep.
    for (const QVariantList& slot : moved.rows()) {
        const QVariantList at{h.teacher, slot[0], slot[1]};
        db.exec("update jskb set jsm=?, " ORV_FREED_TEACHER_ROW_SQL " where rowid=(select rowid from jskb"
                " where bjm=" ORV_FREE_SLOT_SQL " and jsm=? and xq=? and jc=? order by rowid limit 1)",
                {h.teacher, h.newTeacher, slot[0], slot[1]});
        if (!db.scalar("select top 1 1 from jskb where jsm=? and xq=? and jc=?", at).isValid())
            db.exec("insert into jskb (jsm,bjm,kcm,xq,jc,zt) values (?," ORV_FREE_SLOT_SQL ",?,?,?,0)",
                    {h.teacher, SlotMarkers::kBlankCourse, slot[0], slot[1]});
        for (const QString& teacher : {h.teacher, h.newTeacher})
            SettleTeacherSlot(db, teacher, slot[0].toInt(), slot[1].toInt());
    }
    t.commit();
    return std::nullopt;
}

} // namespace orv
