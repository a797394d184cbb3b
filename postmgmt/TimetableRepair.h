#pragma once
#include "platform/JetDb.h"
#include <QString>

namespace orv {

// What a repair changed, by kind.
struct RepairCounts {
    int duplicatesRemoved = 0;    // rows equal in teacher, class, course, day and period
    int teacherLessonsRestored = 0; // teacher rows written from the class's lesson
    int teacherRowsCorrected = 0; // teacher rows given the course or lock of the class's lesson
    int classLessonsRestored = 0; // class rows written from the teacher's row where the class had none
    int teacherLessonsFreed = 0;  // teacher rows naming a class that holds no such lesson
    int freeRowsRemoved = 0;      // free rows beside another row of the owner at the slot
    int freeRowsAdded = 0;        // free rows given to slots without a row
    int total() const;
    // "修复完毕！…" with one line per kind that changed anything.
    QString summary() const;
};

// Mends `bjkb` and `jskb` over a week of `periods` × `days` in one
// transaction, taking the class timetable as the master:
// 1. Of rows equal in teacher, class, course, day and period (NULL equal to
//    NULL) one stays: a locked one before an unlocked one, then the smallest
//    `rom`, then the first entered.
// 2. A class slot without any row, where exactly one teacher row names the
//    class, gets that lesson back in the class table.
// 3. Every class lesson gets its teacher's row: the row naming the class is
//    given the lesson's course and lock; else the teacher's free row there,
//    or a row naming a class that holds no lesson of the teacher there,
//    becomes the lesson; else a row is added.
// 4. A teacher row naming a class that holds no lesson of that teacher there
//    becomes free (course one blank, unlocked).
// 5. Where an owner has several rows at a slot, its free rows there go (one
//    stays when all are free).
// 6. Every slot where a class or teacher (one with any row, or any teacher of
//    `rkqk`) has no row gets a free row (the one free marker, `rom` 21345,
//    `zt` 0).
// Two lessons of one class at a slot, or a teacher in two classes, stay:
// the repair decides no double booking, and leaves combined classes
// (SlotRows.h) as they are. DbError rolls everything back.
RepairCounts RepairTimetables(JetDb& db, int periods, int days);

} // namespace orv
