#pragma once
#include "platform/JetDb.h"
#include <QStringList>

namespace orv::ClassReset {

// How a reset class gets its lessons back into `rktmp`.
enum class CopyForm {
    WholeRows,  // every column of its `rkqk` rows, `Id` included (rescheduling chosen classes)
    CountsOnly, // `jsm`, `bjm`, `kcm`, `kss` only (adding classes)
};

// Frees every lesson of the class in `bjkb` and every `jskb` cell naming it
// (as every freed row: the free course and no lock, so the run that follows
// locks nothing the clerk did not; order keys stay; a teacher who combined it
// with another class keeps only that lesson at the slot), and
// replaces its `rktmp` rows by copies of its `rkqk` rows with their full
// counts and no priority. What the clerk set on the class's week by hand
// stays: a cell he locked while it was free (the period stays reserved and
// the run places around it) and the class's empty lessons. One transaction:
// a failure leaves the class as it was.
void ResetClassForRescheduling(JetDb& db, const QString& bjm, CopyForm form);

// The class's locked lessons, which a reset frees with their locks.
int LockedLessonCount(JetDb& db, const QString& bjm);

// The locked lessons of the classes as the clerk's marks name them
// ("初一(3)班星期一第1节锁定的徐明辉的数学"), class by class in week order.
QStringList LockedLessonNames(JetDb& db, const QStringList& classes);

// The question a reset asks before it drops the clerk's lesson locks: each
// locked lesson named on a line of its own, then each class with its count
// ("初一(12)班有4节锁定的课，重排后不再锁定。是否继续？");
// empty when no chosen class holds a locked lesson.
QString LockedLessonsQuestion(JetDb& db, const QStringList& classes);

// The combined classes (合班) a reset of the classes parts, one line each
// ("张三老师星期四第8节的数学是初一(1)班、初一(2)班的合班课，重排后不再合班。"):
// the run that follows places each class's lesson on its own.
QStringList PartedCombinedLines(JetDb& db, const QStringList& classes);

// What a reset asks before it writes: the combined classes it parts first,
// then the locked lessons it frees, ending "是否继续？"; empty when it drops
// neither.
QString ResetQuestion(JetDb& db, const QStringList& classes);

// Blank weeks for every class and every teacher with lessons left in
// `rktmp` that own no timetable rows. Returns the messages to show: one
// "no school settings" notice per name that could not get its grid.
QStringList CreateMissingGrids(JetDb& db);

} // namespace orv::ClassReset
