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
    int lessonsLeftAdded = 0;     // lessons of an assignment in neither the class table nor `rktmp`, given back to place
    int lessonsLeftRemoved = 0;   // lessons left to place that the class table holds already
    int total() const;
    // "修复完毕！…" with one line per kind that changed anything.
    QString summary() const;
};

// Mends `bjkb` and `jskb` over a week of `periods` × `days` in one
// transaction, taking the class timetable as the master:
// 1. Of rows equal in teacher, class, course, day and period (NULL equal to
//    NULL) one stays: a locked one before an unlocked one, then the smallest
//    `rom`, then the first entered.
// 2. A class slot without a lesson (no row, or only free rows) gets back,
//    into its free row, the first teacher lesson naming the class there
//    whose assignment still needs it (`rkqk` counts more than the class
//    table holds and `rktmp` has left), with its lock.
// 3. Every class lesson gets its teacher's row: the row naming the class is
//    given the lesson's course and lock; else the teacher's free row there,
//    or a row naming a class that holds no lesson of the teacher there,
//    becomes the lesson; else a row is added.
// 4. A teacher row naming a class that holds no lesson of that teacher there
//    becomes free (as every freed row: course one blank, unlocked).
// 5. Where an owner has several rows at a slot, its free rows there go (one
//    stays when all are free).
// 6. Every slot where a class or teacher (one with any row, or any teacher of
//    `rkqk`) has no row gets a free row (the one free marker, `rom` 21345,
//    `zt` 0).
// 7. No lesson is lost: every assignment's `rktmp` rows are brought to what
//    `rkqk` counts less the lessons the class table holds (never below
//    none): a lesson step 4 cleared that its assignment still needs goes
//    back to the lessons to place.
// Two lessons of one class at a slot, or a teacher in two classes, stay:
// the repair decides no double booking, and leaves combined classes
// (SlotRows.h) as they are. DbError rolls everything back.
RepairCounts RepairTimetables(JetDb& db, int periods, int days);

} // namespace orv
