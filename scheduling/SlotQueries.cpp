/*
 * Answers two questions about one teacher at one day and period by querying the teacher timetable
 * `jskb` and the class timetable `bjkb`. TeacherFreeAt checks both tables, so a free teacher cell
 * is not trusted on its own.
 */
#include "scheduling/SlotQueries.h"
#include "core/SlotMarkers.h"

namespace orv {

namespace {
// `jsm<>'null'` lets the lookup use the partial index of lesson rows.
const char* const kNoClassLessonOfTeacher =
    "not exists (select 1 from bjkb where jsm=? and jsm<>" ORV_FREE_SLOT_SQL " and xq=? and jc=?)";
} // namespace

bool TeacherFreeAt(JetDb& db, const QString& jsm, int xq, int jc) {
    // The six parameters bind in order: three for the `jskb` cell, then three for the appended
    // not-exists clause on `bjkb`. A count above zero means the free cell exists and no class
    // lesson of the teacher sits at that slot.
    return db.scalar(QStringLiteral("select count(*) from jskb where jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL " and ")
                         + QLatin1String(kNoClassLessonOfTeacher),
                     {jsm, xq, jc, jsm, xq, jc}).toInt() > 0;
}

bool TeacherTeachesAt(JetDb& db, const QString& jsm, int xq, int jc) {
    // `limit 1` stops at the first matching lesson; the answer is whether the scalar came back
    // valid.
    return db.scalar(QStringLiteral("select 1 from bjkb where jsm=? and jsm<>" ORV_FREE_SLOT_SQL " and xq=? and jc=? limit 1"),
                     {jsm, xq, jc}).isValid();
}

} // namespace orv
