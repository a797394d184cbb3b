#pragma once
#include "platform/JetDb.h"
#include <QStringList>

// Whose a lock is. A lock belongs to a class's cell: the clerk locks a lesson
// (both its rows) or a free class cell, which reserves the period. A lesson's
// teacher row carries the lock of its class row, and a teacher's free row
// holds none: no window locks one, so a lock found there is nobody's, and
// kept it would silently lock the next lesson placed into it.
namespace orv {

// The teacher's row of his lesson in the class at the slot takes the lock of
// the lesson's class row, where the two differ. Every write that puts a
// lesson into a teacher's row calls it (or LessonsTakeClassLocks) inside its
// transaction, after both rows hold the lesson.
void LessonTakesClassLock(JetDb& db, const QString& cls, const QString& teacher, int day, int period);

// The same for every lesson the class holds at the slot.
void LessonsTakeClassLocks(JetDb& db, const QString& cls, int day, int period);

// Unlocks every teacher's free row that holds a lock (a file written by an
// older version, a hand edit); the number of rows unlocked. Writes nothing
// when there is none, so a file that can only be read opens as well.
// `cleared`, when given, hears each slot unlocked ("王丽华星期二第4节").
int ClearTeacherFreeRowLocks(JetDb& db, QStringList* cleared = nullptr);

// True when the class's cell at the slot is free and locked: the clerk has
// reserved the period, and no lesson goes there until he unlocks it.
bool ClassCellLocked(JetDb& db, const QString& cls, int day, int period);

} // namespace orv
