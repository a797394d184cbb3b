/*
 * Sets, renames and clears a class's empty lessons in its bjkb rows, and counts the periods a
 * class uses in its week. SetEmptyLesson checks the week limit, the cell's lock and that a free
 * row is there, in that order, inside one transaction before it writes. Setting and clearing also
 * move the class's count in kktmp by the rows they change, but only while kktmp has its by-class
 * columns.
 */
#include "timetable/EmptyLessons.h"
#include "core/NameForms.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"

namespace orv {

namespace {
// kktmp counts per class only in the shape this window builds; the by-teacher
// window and the master import give it other columns, and then it is left alone.
bool countsByClass(JetDb& db) {
    // No kktmp table means countInKktmp changes nothing.
    if (!db.tableExists(QStringLiteral("kktmp")))
        return false;
    // Columns are matched in any letter case; both kkks and bjm must be there.
    const QStringList cols = db.columns(QStringLiteral("kktmp"));
    return cols.contains(QStringLiteral("kkks"), Qt::CaseInsensitive)
           && cols.contains(QStringLiteral("bjm"), Qt::CaseInsensitive);
}

// `change` is +1 when a lesson is set and minus the rows freed when lessons are cleared, written
// inside the caller's transaction.
void countInKktmp(JetDb& db, const QString& cls, int change) {
    if (countsByClass(db))
        db.exec(QStringLiteral("update kktmp set kkks=kkks + ? where bjm=?"), {change, cls});
}
} // namespace

int ClassWeekUse(JetDb& db, const QString& cls) {
    const int lessons = db.scalar(QStringLiteral("select sum(kss) from rkqk where bjm=?"), {cls}).toInt();
    const int empty = db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and jsm=?"),
                                {cls, SlotMarkers::kEmptyLessonTeacher})
                          .toInt();
    // For example, 28 weekly lessons and 2 empty lessons give 30, so a weekLimit of 30 refuses
    // another empty lesson.
    return lessons + empty;
}

EmptyLessonSet SetEmptyLesson(JetDb& db, const QString& cls, int day, int period, const QString& name,
                              int weekLimit) {
    Transaction tx(db);
    if (weekLimit > 0 && ClassWeekUse(db, cls) >= weekLimit)
        return EmptyLessonSet::WeekFull;
    if (ClassCellLocked(db, cls, day, period))
        return EmptyLessonSet::CellLocked;
    // The first free row of the cell by rowid; the update below checks again that the row is still
    // free before changing it.
    const QVariant row = db.scalar(
        QStringLiteral("select rowid from bjkb where bjm=? and jsm=? and xq=? and jc=? order by rowid"),
        {cls, SlotMarkers::kFree, day, period});
    if (!row.isValid())
        return EmptyLessonSet::CellTaken;
    db.exec(QStringLiteral("update bjkb set jsm=?,kcm=? where rowid=? and jsm=?"),
            {SlotMarkers::kEmptyLessonTeacher, name, row, SlotMarkers::kFree});
    countInKktmp(db, cls, 1);
    tx.commit();
    return EmptyLessonSet::Set;
}

std::optional<QString> EmptyLessonNameRefusal(const QString& name) {
    // The name is judged in its stored form; the empty lesson's own name is taken before any
    // marker check.
    const QString form = NameForms::nameForm(name);
    if (form.isEmpty())
        return QStringLiteral("空课名称不能为空，空课没有换名。");
    if (form == SlotMarkers::kEmptyLessonCourse)
        return std::nullopt;
    if (const auto marker = NameForms::markerRefusal(QStringLiteral("空课名称"), form))
        return *marker + QStringLiteral("，空课没有换名。");
    return std::nullopt;
}

bool RenameEmptyLesson(JetDb& db, const QString& cls, int day, int period, const QString& name) {
    // A refused name writes nothing, so the old name stays.
    if (EmptyLessonNameRefusal(name))
        return false;
    // Every empty-lesson row of the class at that cell is renamed; true when at least one row
    // changed.
    return db.exec(QStringLiteral("update bjkb set kcm=? where jsm=? and bjm=? and xq=? and jc=?"),
                   {NameForms::nameForm(name), SlotMarkers::kEmptyLessonTeacher, cls, day, period})
           > 0;
}

bool ClearEmptyLesson(JetDb& db, const QString& cls, int day, int period) {
    Transaction tx(db);
    const int freed = db.exec(QStringLiteral("update bjkb set " ORV_FREED_CLASS_ROW_SQL " where jsm=? and bjm=? and xq=? and jc=?"),
                              {SlotMarkers::kEmptyLessonTeacher, cls, day, period});
    // Nothing was freed: no commit, and kktmp is left as it was.
    if (freed == 0)
        return false;
    // kktmp goes down by the number of rows freed, not by one.
    countInKktmp(db, cls, -freed);
    tx.commit();
    return true;
}

} // namespace orv
