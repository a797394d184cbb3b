#include "netserver/LessonRequests.h"
#include "core/ClerkMarks.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "netserver/ServerTexts.h"
#include "netserver/protocol/CombinedLessonText.h"
#include "scheduling/LessonPlacement.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/SlotQueries.h"
#include "timetable/EmptyLessons.h"
#include "timetable/TimetableWrites.h"

namespace orv::LessonRequests {

namespace {
// The class's lesson of this teacher and course at the slot, as the engine's writes name it.
std::optional<CellValues> lessonAt(JetDb& db, const QString& cls, const QString& sentTeacher, const QString& course,
                                   int period, int day) {
    // An empty lesson is known by its blank teacher; the client shows and sends it empty.
    const QString teacher = sentTeacher.trimmed().isEmpty() ? SlotMarkers::kEmptyLessonTeacher : sentTeacher;
    const Recordset rs = db.query(QStringLiteral("select ifnull(zt,0) from bjkb where bjm=? and xq=? and jc=? and jsm=?"
                                                 " and ifnull(kcm,'')=? order by rowid limit 1"),
                                  {cls, day, period, teacher, course});
    if (rs.isEmpty() || teacher == SlotMarkers::kFree)
        return std::nullopt;
    return CellValues{period, day, teacher, course, rs.row(0).value(0).toInt() == SlotMarkers::kLocked ? 10 : 0};
}

// Where the teacher's own blocked period (his 空课) stands at the slot, the
// refusal names it, as the main program's windows do; else none.
std::optional<QString> blockedPeriodRefusal(JetDb& db, const QString& teacher, int day, int period) {
    if (db.query(QStringLiteral("select top 1 jsm from jskb where jsm=? and xq=? and jc=? and bjm=?"),
                 {teacher, day, period, SlotMarkers::kBlockedPeriodClass})
            .isEmpty())
        return std::nullopt;
    return teacher + QStringLiteral("老师") + SlotName(day, period) + TeacherSlotLesson(SlotMarkers::kBlockedPeriodClass, {})
           + QStringLiteral("，不能排课！");
}

bool classFreeAt(JetDb& db, const QString& cls, int day, int period) {
    return !db.query(QStringLiteral("select top 1 jsm from bjkb where bjm=? and xq=? and jc=? and jsm=" ORV_FREE_SLOT_SQL),
                     {cls, day, period})
                .isEmpty();
}
} // namespace

bool IsSlotFree(JetDb& db, const QString& teacher, const QString& cls, int day, int period) {
    return classFreeAt(db, cls, day, period) && TeacherFreeAt(db, teacher, day, period);
}

std::optional<QString> placeRefusal(JetDb& db, const QString& teacher, const QString& cls, const QString& course) {
    if (teacher.isEmpty() || cls.isEmpty() || course.isEmpty())
        return std::nullopt;
    if (db.query(QStringLiteral("select top 1 bjm from bjkb where bjm=?"), {cls}).isEmpty())
        return ServerText::NoSuchClass;
    if (db.query(QStringLiteral("select top 1 jsm from rkqk where jsm=? and bjm=? and kcm=?"), {teacher, cls, course})
            .isEmpty())
        return ServerText::NotTaught;
    return std::nullopt;
}

QString place(JetDb& db, const QString& teacher, const QString& cls, const QString& course, int day, int period) {
    if (teacher.isEmpty())
        return ServerText::ChooseTeacher;
    if (cls.isEmpty())
        return ServerText::ChooseClass;
    if (course.isEmpty())
        return ServerText::ChooseCourse;
    Transaction tx(db);
    // The clerk's lock on the free class cell reserves the period; the client was told before it asked.
    if (ClassCellLocked(db, cls, day, period))
        return ServerText::CellLocked;
    const bool rulesAllow = checktj(db, day, period, cls, teacher, course);
    const bool slotFree = IsSlotFree(db, teacher, cls, day, period);
    if (!rulesAllow || !slotFree) {
        const std::optional<QString> blocked =
            slotFree ? std::nullopt : blockedPeriodRefusal(db, teacher, day, period);
        return (rulesAllow ? QString() : ServerText::RulesRefuse)
               + (slotFree ? QString() : blocked.value_or(ServerText::SlotTaken));
    }
    const Recordset left = db.query(QStringLiteral("select rowid, kss from rktmp where jsm=? and bjm=? and kcm=?"
                                                   " and kss>0 order by rowid limit 1"),
                                    {teacher, cls, course});
    if (left.isEmpty())
        return ServerText::AllPlaced;
    const Assignment a{left.row(0).value(0).toLongLong(), cls, teacher, course, left.row(0).value(1).toInt()};
    if (!placeLesson(db, a, day, period))
        return ServerText::SlotTaken;
    tx.commit();
    return ServerText::Placed;
}

QString remove(JetDb& db, const QString& cls, const QString& teacher, const QString& course, int period, int day) {
    Transaction tx(db);
    const std::optional<CellValues> lesson = lessonAt(db, cls, teacher, course, period, day);
    // The client's question named one class: a combined class is not parted on its word.
    if (lesson)
        if (const std::optional<CombinedLesson> combined = CombinedLessonOf(db, cls, lesson->teacher, day, period))
            return ServerText::DeleteFailed + net::CombinedDeleteRefusal(combined->classes.join(QStringLiteral("、")));
    // An empty lesson has no teacher row and nothing left to place: it frees as 清除空课 frees it.
    const bool deleted = lesson
                         && (lesson->teacher == SlotMarkers::kEmptyLessonTeacher
                                 ? ClearEmptyLesson(db, cls, day, period)
                                 : TimetableWrites::deleteLesson(db, cls, *lesson));
    if (!deleted)
        return ServerText::DeleteFailed;
    tx.commit();
    return ServerText::Deleted;
}

QString lock(JetDb& db, const QString& cls, const QString& teacher, const QString& course, int period, int day) {
    Transaction tx(db);
    const std::optional<CellValues> lesson = lessonAt(db, cls, teacher, course, period, day);
    if (!lesson || !TimetableWrites::lock(db, cls, *lesson, true))
        return ServerText::LockFailed;
    tx.commit();
    return ServerText::Locked;
}

} // namespace orv::LessonRequests
