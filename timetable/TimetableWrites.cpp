/*
 * Applies single-lesson edits to the class table `bjkb` and the teacher table `jskb` so that each
 * edit leaves the two as mirrors of each other. Every write is built from `one`, which changes
 * only the first row, by rowid, matching the values the caller read, and reports whether such a
 * row existed. A chain of these joined with `&&` stops at the first miss; the function then
 * returns before `commit`, and the transaction rolls back. After a chain succeeds, the edited
 * slots are tidied (SettleTeacherSlot, SettleClassSlot) and the teacher rows take the locks of
 * their class rows before the commit.
 */
#include "timetable/TimetableWrites.h"
#include "core/AssignmentLessons.h"
#include "core/ClerkMarks.h"
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"
#include "core/SlotLocks.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/SlotQueries.h"

namespace orv {

QString timetableChangedText() { return QStringLiteral("课表已被改动，本次操作没有执行，请刷新后再试！"); }

QString DeletePartsCombined(JetDb& db, const QString& cls, const QString& teacher, int day, int period) {
    const std::optional<CombinedLesson> l = CombinedLessonOf(db, cls, teacher, day, period);
    return l ? CombinedClassName(*l) + QStringLiteral("，删除后不再合班。") : QString();
}

namespace {

// A class row is identified by its slot, teacher, course (NULL read as '') and lock. The lock is
// compared as a 0/1 truth value, so the last parameter must be `locked(c)`, never the raw 10.
const QString kClassRow = QStringLiteral(
    "bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=? and (ifnull(zt,0)=1)=?");
// A free class row is matched by the free marker alone; no course text is used. It takes four
// parameters: class, day, period, lock.
const QString kFreeClassRow = QStringLiteral("bjm=? and xq=? and jc=? and jsm=" ORV_FREE_SLOT_SQL " and (ifnull(zt,0)=1)=?");
const QString kTeacherRow = QStringLiteral("jsm=? and xq=? and jc=? and bjm=? and ifnull(kcm,'')=?");
const QString kFreeTeacherRow = QStringLiteral("jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL);
const QString kFreeTeacher = QStringLiteral(ORV_FREED_TEACHER_ROW_SQL);
const QString kFreeClass = QStringLiteral(ORV_FREED_CLASS_ROW_SQL);

// The parameters are moved on because each write uses its list only once.
bool one(JetDb& db, const char* table, const QString& set, const QString& where, QVariantList params) {
    return TimetableWrites::updateFirstRow(db, table, set, where, std::move(params));
}

// Maps the cell's 10/0 lock to the 1/0 that the `(ifnull(zt,0)=1)=?` tests compare against.
int locked(const CellValues& c) { return c.lock == 10 ? 1 : 0; }

// Parameters naming the class row of a cell (its lesson, or the free marker).
QVariantList classRow(const QString& cls, const CellValues& c) {
    // Four parameters for kFreeClassRow; the six below fit kClassRow. classWhere must be paired
    // with classRow for the same cell.
    if (c.teacher == SlotMarkers::kFree)
        return {cls, c.d, c.p, locked(c)};
    return {cls, c.d, c.p, c.teacher, c.course, locked(c)};
}
const QString& classWhere(const CellValues& c) { return c.teacher == SlotMarkers::kFree ? kFreeClassRow : kClassRow; }

// After a swap the class's lesson at the slot has its teacher row, and the
// teachers' rows there that name the class have that lesson.
bool slotMirrored(JetDb& db, const QString& cls, int d, int p, const QString& ta, const QString& tb) {
    // Counts the class's teacher lessons at the slot that have no teacher row with the same
    // course.
    const QVariant lessonsAlone = db.scalar(
        QStringLiteral("select count(*) from bjkb b where b.bjm=? and b.xq=? and b.jc=? and " ORV_TEACHER_LESSON_SQL("b.jsm")
                       " and not exists (select 1 from jskb j where j.jsm=b.jsm and j.xq=b.xq and j.jc=b.jc"
                       " and j.bjm=b.bjm and ifnull(j.kcm,'')=ifnull(b.kcm,''))"),
        {cls, d, p});
    // Counts the two teachers' rows that name the class at the slot but have no matching class
    // row. Both counts must be zero.
    const QVariant teacherRowsAlone = db.scalar(
        QStringLiteral("select count(*) from jskb j where j.jsm in (?,?) and j.xq=? and j.jc=? and j.bjm=?"
                       " and not exists (select 1 from bjkb b where b.bjm=j.bjm and b.xq=j.xq and b.jc=j.jc"
                       " and b.jsm=j.jsm and ifnull(b.kcm,'')=ifnull(j.kcm,''))"),
        {ta, tb, d, p, cls});
    return lessonsAlone.toInt() == 0 && teacherRowsAlone.toInt() == 0;
}

// No teacher of the swap teaches two classes at the slot: a teacher row freed
// on its own (a repair, a hand edit) must not let the class table double-book.
// Empty lessons of many classes share a slot: their blank is no teacher.
bool noTeacherTwice(JetDb& db, int d, int p, const QString& ta, const QString& tb) {
    // Returns a row only for a teacher with more than one lesson row at the slot. An invalid
    // scalar (no such row) therefore means no one is booked twice.
    return !db.scalar(QStringLiteral("select 1 from bjkb where jsm in (?,?) and " ORV_TEACHER_LESSON_SQL("jsm") " and xq=? and jc=?"
                                     " group by jsm having count(*) > 1"),
                      {ta, tb, d, p})
                .isValid();
}

} // namespace

namespace TimetableWrites {

// When nothing matches, the subquery yields NULL and `rowid=NULL` changes nothing, so the result
// is false rather than an error.
bool updateFirstRow(JetDb& db, const char* table, const QString& set, const QString& where, QVariantList params) {
    const QString t = QString::fromLatin1(table);
    return db.exec(QStringLiteral("update %1 set %2 where rowid=(select rowid from %1 where %3 order by rowid limit 1)")
                       .arg(t, set, where),
                   params) == 1;
}

bool swap(JetDb& db, const SwapMove& m) {
    const CellValues& A = m.picked;
    const CellValues& B = m.target;
    const QString& C = m.cls;
    Transaction tx(db);
    bool done = false;
    switch (m.state) {
    case 10:
        // Move into a free cell: A's class row is freed, and B's free class row takes A's lesson.
        // A's teacher row at A is freed, and his free row at B takes the lesson, so he must
        // already have a free row there.
        done = one(db, "bjkb", kFreeClass, classWhere(A), classRow(C, A))
               && one(db, "bjkb", "kcm=?, jsm=?", classWhere(B), QVariantList{A.course, A.teacher} + classRow(C, B))
               && one(db, "jskb", kFreeTeacher, kTeacherRow, {A.teacher, A.d, A.p, C, A.course})
               && one(db, "jskb", "kcm=?, bjm=?", kFreeTeacherRow, {A.course, C, A.teacher, B.d, B.p});
        break;
    case 20:
        // Two teachers exchange lessons. Each teacher's free row at the other slot is filled
        // before his row at his own slot is freed, so each needs a free row at the other slot
        // beforehand.
        done = one(db, "bjkb", "kcm=?, jsm=?", classWhere(A), QVariantList{B.course, B.teacher} + classRow(C, A))
               && one(db, "bjkb", "kcm=?, jsm=?", classWhere(B), QVariantList{A.course, A.teacher} + classRow(C, B))
               && one(db, "jskb", "kcm=?, bjm=?", kFreeTeacherRow, {A.course, C, A.teacher, B.d, B.p})
               && one(db, "jskb", kFreeTeacher, kTeacherRow, {A.teacher, A.d, A.p, C, A.course})
               && one(db, "jskb", "kcm=?, bjm=?", kFreeTeacherRow, {B.course, C, B.teacher, A.d, A.p})
               && one(db, "jskb", kFreeTeacher, kTeacherRow, {B.teacher, B.d, B.p, C, B.course});
        break;
    case 30:
        // Two empty lessons of the class exchange in its table alone: their blank teacher has no rows.
        done = one(db, "bjkb", "kcm=?, jsm=?", classWhere(A), QVariantList{B.course, B.teacher} + classRow(C, A))
               && one(db, "bjkb", "kcm=?, jsm=?", classWhere(B), QVariantList{A.course, A.teacher} + classRow(C, B))
               && (A.teacher == SlotMarkers::kEmptyLessonTeacher
                   || (one(db, "jskb", kFreeTeacher, kTeacherRow, {B.teacher, B.d, B.p, C, B.course})
                       && one(db, "jskb", "kcm=?, bjm=?", kFreeTeacherRow, {A.course, C, A.teacher, B.d, B.p})
                       && one(db, "jskb", kFreeTeacher, kTeacherRow, {A.teacher, A.d, A.p, C, A.course})
                       && one(db, "jskb", "kcm=?, bjm=?", kFreeTeacherRow, {B.course, C, B.teacher, A.d, A.p})));
        break;
    default:
        // Any other state leaves `done` false, so nothing is committed.
        break;
    }
    // These checks follow the writes and use the rows as they now stand. A mismatch undoes the
    // whole swap even when every single write found its row.
    done = done && slotMirrored(db, C, A.d, A.p, A.teacher, B.teacher)
           && slotMirrored(db, C, B.d, B.p, A.teacher, B.teacher)
           && noTeacherTwice(db, A.d, A.p, A.teacher, B.teacher) && noTeacherTwice(db, B.d, B.p, A.teacher, B.teacher);
    if (done) {
        // A teacher who keeps a combined class at a slot he left keeps no free row beside it.
        for (const CellValues* at : {&A, &B})
            for (const QString& teacher : {A.teacher, B.teacher})
                SettleTeacherSlot(db, teacher, at->d, at->p);
        // The lock stays with the class's slot row; the lesson's teacher row follows it.
        LessonsTakeClassLocks(db, C, A.d, A.p);
        LessonsTakeClassLocks(db, C, B.d, B.p);
        tx.commit();
    }
    return done;
}

bool moveCombined(JetDb& db, const QStringList& classes, const QString& teacher, int fromP, int fromD, int toP,
                  int toD) {
    Transaction tx(db);
    const QString lessonRow = QStringLiteral("bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=?");
    // An empty class list is refused outright.
    bool done = !classes.isEmpty();
    for (qsizetype i = 0; done && i < classes.size(); ++i) {
        const QString& k = classes.at(i);
        // The course is read from the class row of this teacher, so each class keeps its own
        // course even when the courses differ.
        const QVariant read = db.scalar(QStringLiteral("select ifnull(kcm,'') from bjkb where bjm=? and xq=? and jc=? and jsm=?"
                                                       " order by rowid limit 1"),
                                        {k, fromD, fromP, teacher});
        const QString course = read.toString();
        // The target must be this class's free, unlocked row: the lock parameter is 0.
        done = read.isValid() && one(db, "bjkb", kFreeClass, lessonRow, {k, fromD, fromP, teacher, course})
               && one(db, "bjkb", "kcm=?, jsm=?", kFreeClassRow, {course, teacher, k, toD, toP, 0});
        // Only the first class uses the teacher's free row at the target and frees his row at the
        // source. Later classes move their teacher rows to the target unchanged, so one free row
        // stays at the source.
        if (done && i == 0)
            done = one(db, "jskb", kFreeTeacher, kTeacherRow, {teacher, fromD, fromP, k, course})
                   && one(db, "jskb", "kcm=?, bjm=?", kFreeTeacherRow, {course, k, teacher, toD, toP});
        else if (done)
            done = one(db, "jskb", "xq=?, jc=?", kTeacherRow, {toD, toP, teacher, fromD, fromP, k, course});
    }
    // He teaches only these classes at the target, and nothing is left of him where he was but his free row.
    const auto rows = [&](int d, int p) {
        return db.scalar(QStringLiteral("select count(*) from jskb where jsm=? and xq=? and jc=?"), {teacher, d, p}).toInt();
    };
    // Example: three classes leave three rows of his at the target and exactly one, his freed row,
    // at the source. Any extra row there fails the move.
    done = done && rows(toD, toP) == classes.size() && rows(fromD, fromP) == 1;
    for (qsizetype i = 0; done && i < classes.size(); ++i)
        done = slotMirrored(db, classes.at(i), fromD, fromP, teacher, teacher)
               && slotMirrored(db, classes.at(i), toD, toP, teacher, teacher);
    // No commit on this path, so every write made in the loop is rolled back.
    if (!done)
        return false;
    for (const QString& k : classes) {
        LessonsTakeClassLocks(db, k, fromD, fromP);
        LessonsTakeClassLocks(db, k, toD, toP);
    }
    tx.commit();
    return true;
}

bool deleteLesson(JetDb& db, const QString& cls, const CellValues& c, DeletedLesson count) {
    Transaction tx(db);
    // Unlike kClassRow, the lock is not part of the match, so a locked lesson is deleted too.
    const QString lessonRow = QStringLiteral("bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=?");
    const bool done = one(db, "bjkb", kFreeClass, lessonRow, {cls, c.d, c.p, c.teacher, c.course})
                      && one(db, "jskb", kFreeTeacher, kTeacherRow, {c.teacher, c.d, c.p, cls, c.course});
    if (!done)
        return false;
    // A combined class the teacher keeps there, or a second lesson of the class, stands alone.
    SettleTeacherSlot(db, c.teacher, c.d, c.p);
    SettleClassSlot(db, cls, c.d, c.p);
    const QVariantList assignment{c.teacher, cls, c.course};
    if (count == DeletedLesson::BackToPlace) {
        AssignmentLessons::giveBack(db, assignment, 1);
    } else {
        // Only the first matching `rkqk` row loses a lesson.
        db.exec(QStringLiteral("update rkqk set kss=kss-1 where rowid=(select rowid from rkqk"
                               " where jsm=? and bjm=? and kcm=? order by rowid limit 1)"),
                assignment);
        // This deletes every assignment row below one lesson, not just this one.
        db.exec(QStringLiteral("delete from rkqk where kss<1"));
        // What it still waits for follows: none, and no row, once the assignment is gone.
        AssignmentLessons::settleWaiting(db, assignment);
    }
    tx.commit();
    return true;
}

bool lock(JetDb& db, const QString& cls, const CellValues& c, bool lockIt) {
    // The class row is found by the lock it had when read (classRow uses c.lock). If the lock was
    // changed in the meantime, nothing matches and the call returns false.
    const QString set = lockIt ? QStringLiteral("zt=1") : QStringLiteral("zt=0");
    // Free cells and empty lessons have no teacher row, so only the class row is changed.
    const bool hasTeacher = c.teacher != SlotMarkers::kFree && c.teacher != SlotMarkers::kEmptyLessonTeacher;
    Transaction tx(db);
    const bool done = one(db, "bjkb", set, classWhere(c), classRow(cls, c))
                      && (!hasTeacher || one(db, "jskb", set, kTeacherRow, {c.teacher, c.d, c.p, cls, c.course}));
    if (done)
        tx.commit();
    return done;
}

PlaceOutcome placeChecked(JetDb& db, const Assignment& a, int xq, int jc, bool locked) {
    Transaction tx(db);
    // The rules are tested inside the transaction, so no other write can come between the test and
    // the placement. Both refusals return before the commit.
    if (!checktj(db, xq, jc, a.bjm, a.jsm, a.kcm))
        return PlaceOutcome::RulesRefuse;
    if (!placeLesson(db, a, xq, jc, locked))
        return PlaceOutcome::CellTaken;
    tx.commit();
    return PlaceOutcome::Placed;
}

} // namespace TimetableWrites
} // namespace orv
