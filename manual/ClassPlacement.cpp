/*
 * Places one lesson of a course in one class at a day and period, without a window, working on the
 * bjkb, jskb and rktmp tables. AssignmentToPlace picks the rktmp row through LessonsLeftByClass,
 * the same reading the assisted run does for all its classes at once. PlaceCourseInClass passes
 * that row to PlaceAssignment, which works in a fixed order: lock, rule check with a possible
 * override, lessons left, then the write. When a RuleSnapshot is passed, the lock, the rule check
 * and the free cells come from it, and every outcome leaves it in step with the tables.
 */
#include "manual/ClassPlacement.h"
#include "manual/AssistedPlacement.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "scheduling/LessonPlacement.h"

namespace orv {

bool ClassHasCourseOnDay(JetDb& db, const QString& cls, const QString& course, int day) {
    // Any row of the course on that day counts, whatever its period.
    return db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and kcm=? and xq=?"), {cls, course, day})
               .toInt()
           > 0;
}

std::optional<int> LessonsLeft(JetDb& db, const QString& cls, const QString& course) {
    // SQL max skips nulls and gives null when nothing matches, so both a class without the course
    // and one whose kss values are all null give none.
    const QVariant left = db.scalar(QStringLiteral("select max(kss) from rktmp where bjm=? and kcm=?"), {cls, course});
    if (left.isNull())
        return std::nullopt;
    return left.toInt();
}

std::optional<Assignment> AssignmentToPlace(JetDb& db, const QString& cls, const QString& course) {
    // The assisted run's reading of all chosen classes at once, for one class.
    LessonsLeftByClass rows;
    // A one-class list, so the result is that class's entry in the shared reading.
    rows.read(db, {cls}, course);
    return rows.toPlace(cls);
}

QString LockedCellText(const QString& cls, int day, int period, const QString& course) {
    // The class name and the slot name run together, then the course.
    return cls + SlotName(day, period) + QStringLiteral("已被锁定，不能安排") + course + QStringLiteral("！请先在排后管理中按住CTRL单击解锁！");
}

bool ClassCellHeld(JetDb& db, const QString& cls, int day, int period) {
    // Only rows holding the free marker count as free; a row with a blank teacher, which is an
    // empty lesson, holds the cell.
    return db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and xq=? and jc=? and jsm<>?"),
                     {cls, day, period, SlotMarkers::kFree})
               .toInt()
           > 0;
}

QString TakenCellReason(JetDb& db, const QString& cls, const QString& teacher, int day, int period) {
    const Recordset own = db.query(QStringLiteral("select jsm, kcm from bjkb where bjm=? and xq=? and jc=? and jsm<>?"),
                                   {cls, day, period, SlotMarkers::kFree});
    // The class's own cell is checked first, so a held class cell is reported even when the
    // teacher is busy too. Only the first row of each query is used.
    if (!own.isEmpty()) {
        const QString jsm = own.row(0).value(0).toString(), kcm = own.row(0).value(1).toString();
        // A blank teacher is an empty lesson; if its course is blank as well, it is named with the
        // empty-lesson course name.
        if (jsm.trimmed().isEmpty())
            return QStringLiteral("这一节已是") + (kcm.trimmed().isEmpty() ? SlotMarkers::kEmptyLessonCourse : kcm)
                   + QStringLiteral("。");
        return QStringLiteral("这一节已有") + jsm + QStringLiteral("老师的") + kcm + QStringLiteral("。");
    }
    const Recordset busy = db.query(QStringLiteral("select bjm, kcm from jskb where jsm=? and xq=? and jc=? and bjm<>?"),
                                    {teacher, day, period, SlotMarkers::kFree});
    if (busy.isEmpty())
        return QString();
    const QString bjm = busy.row(0).value(0).toString(), kcm = busy.row(0).value(1).toString();
    if (bjm.isEmpty()) // the teacher's own blocked period
        return teacher + QStringLiteral("老师这一节不排课（") + kcm + QStringLiteral("）。");
    return teacher + QStringLiteral("老师这一节在") + bjm + QStringLiteral("上") + kcm + QStringLiteral("。");
}

ClassPlacement PlaceCourseInClass(JetDb& db, const QString& cls, const QString& course, int day, int period,
                                  bool locked, const std::function<bool(const QString& teacher)>& overrideRules,
                                  QString* teacher, RuleSnapshot* weeks) {
    return PlaceAssignment(db, AssignmentToPlace(db, cls, course), day, period, locked, overrideRules, teacher, weeks);
}

// A row of none means the class lacks the course, and nothing else is checked. The teacher is
// reported before any refusal, so callers can name that teacher whatever the outcome.
ClassPlacement PlaceAssignment(JetDb& db, const std::optional<Assignment>& row, int day, int period, bool locked,
                               const std::function<bool(const QString& teacher)>& overrideRules, QString* teacher,
                               RuleSnapshot* weeks) {
    if (!row)
        return ClassPlacement::NoCourse;
    const Assignment& a = *row;
    const QString& cls = a.bjm;
    const QString& course = a.kcm;
    if (teacher)
        *teacher = a.jsm;
    // The lock comes before the rules, so a locked cell never reaches the override question.
    if (weeks ? weeks->classCellLocked(cls, day, period) : ClassCellLocked(db, cls, day, period))
        return ClassPlacement::CellLocked;
    const bool allowed =
        weeks ? checktj(*weeks, day, period, cls, a.jsm, course) : checktj(db, day, period, cls, a.jsm, course);
    // The override is asked only when the rules refuse, and it gets the row's teacher.
    if (!allowed && !overrideRules(a.jsm))
        return ClassPlacement::RulesRefuse;
    // toPlace falls back to the first row when no row has lessons left, so a row can get here with
    // kss at 0 or below.
    if (a.kss <= 0)
        return ClassPlacement::NoneLeft;
    // Without weeks, the write itself decides: a false return means a cell was no longer free.
    if (!weeks)
        return placeLesson(db, a, day, period, locked) ? ClassPlacement::Placed : ClassPlacement::CellTaken;
    if (allowed) {
        const std::optional<FreeRows> free = weeks->freeRows(cls, a.jsm, day, period);
        // None means the weeks show the class's or the teacher's cell as held.
        if (!free)
            return ClassPlacement::CellTaken;
        if (placeLesson(db, a, day, period, locked, free)) {
            // The placed lesson is written into the weeks, so the next check needs no new read.
            weeks->lessonPlaced(*free, cls, a.jsm, course);
            return ClassPlacement::Placed;
        }
    }
    // The weeks did not hold, or an override was asked first and anything
    // may have been written meanwhile: the tables decide, and both weeks are
    // read again.
    const bool placed = !allowed && placeLesson(db, a, day, period, locked);
    weeks->forgetWeek("bjkb", cls);
    weeks->forgetWeek("jskb", a.jsm);
    return placed ? ClassPlacement::Placed : ClassPlacement::CellTaken;
}

} // namespace orv
