#pragma once
#include "platform/JetDb.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace orv {

// An assignment whose class holds more lessons than `rkqk` gives it: the
// repair deletes no lesson, it names them.
struct SurplusLessons {
    QString cls, teacher, course;
    int placed = 0, assigned = 0;
};

// What a repair changed, by kind, and what it found and left.
struct RepairCounts {
    int duplicatesRemoved = 0;    // rows equal in teacher, class, course, day and period
    int classCoursesNamed = 0;    // class lessons without a course given their course
    int teacherLessonsRestored = 0; // teacher rows written from the class's lesson
    int teacherRowsCorrected = 0; // teacher rows given the course or lock of the class's lesson
    int classLessonsRestored = 0; // class rows written from the teacher's row where the class had none
    int teacherLessonsFreed = 0;  // teacher rows naming a class that holds no such lesson
    int freeRowsRemoved = 0;      // free rows beside another row of the owner at the slot
    int freeRowsAdded = 0;        // free rows given to slots without a row
    int freeRowLocksCleared = 0;  // locks on teachers' free rows, which nobody set
    int lessonsLeftAdded = 0;     // lessons of an assignment in neither the class table nor `rktmp`, given back to place
    int lessonsLeftRemoved = 0;   // lessons left to place that the class table holds already
    int classTeachersRestored = 0; // class lessons without a teacher given it back from the teacher's row
    // Lessons freed because they refer to what is gone (a class or teacher not
    // listed, no assignment) or have no teacher, each as the clerk reads it.
    QStringList freedLessons;
    // Assignments and lessons left to place removed because their class or
    // teacher is not listed, or no assignment gives them, each as the clerk
    // reads it: the next run would put the freed lessons back.
    QStringList removedAssignments;
    // The weeks of classes and teachers no list holds, removed whole once
    // their lessons are freed, each as the clerk reads it.
    QStringList removedWeeks;
    // Empty lessons named a marker renamed 空课, each as the clerk reads it.
    QStringList emptyLessonsRenamed;
    // Class and teacher names read as markers (MarkerNames.h): while any stands
    // the timetables are left as they are, and the clerk is told what to rename.
    QStringList markerNames;
    std::vector<SurplusLessons> surplus;
    // Rows changed, of every kind.
    int total() const;
    // "修复完毕！…" with one line per kind that changed anything and one per
    // assignment with more lessons than it is given.
    QString summary() const;
};

// Mends `bjkb` and `jskb` over a week of `periods` × `days` in one
// transaction, taking the class timetable as the master. First an empty
// lesson named a marker is renamed 空课; then, where a list or assignment
// names a class or teacher by a marker, the rest is left (its lessons cannot be told from free
// cells) and the names are given in `markerNames`. Otherwise:
// 0. A class row without a teacher (NULL) that names a course takes its
//    teacher back from the teacher row naming the class there; else, where
//    the class is assigned the course, it is freed and the lesson waits
//    (step 9). A class lesson whose class or teacher is not listed, or that
//    is no assignment (ListedNames.h), is freed with its teacher row. Each
//    freed lesson is named. Then the assignments and lessons left to place
//    whose class or teacher is not listed are removed, and so are lessons
//    left to place that no assignment gives, each named, so that no run
//    puts the freed lessons back.
// 1. Of rows equal in teacher, class, course, day and period (NULL equal to
//    NULL) one stays: a locked one before an unlocked one, then the smallest
//    `rom`, then the first entered.
// 2. A class lesson without a course (NULL or blanks) takes its teacher
//    row's course there, else the course of the teacher's assignment in the
//    class whose lessons placed and left to place fall short of `rkqk` (else
//    one with lessons left to place, else the first entered), so both rows
//    of a lesson name one course and no lesson that stands is queued again.
// 3. A class slot without a lesson (no row, or only free rows) gets back,
//    into its free row, the first teacher lesson naming the class there
//    whose assignment still needs it (`rkqk` counts more than the class
//    table holds and `rktmp` has left), with its lock.
// 4. Every class lesson gets its teacher's row: the row naming the class is
//    given the lesson's course and lock; else the teacher's free row there,
//    or a row naming a class that holds no lesson of the teacher there,
//    becomes the lesson; else a row is added.
// 5. A teacher row naming a class that holds no lesson of that teacher there
//    becomes free (as every freed row: course one blank, unlocked).
// 6. Where an owner has several rows at a slot, its free rows there go (one
//    stays when all are free).
// 7. Every slot where a class or teacher (one with any row, or any teacher of
//    `rkqk`) has no row gets a free row (the one free marker, `rom` 21345,
//    `zt` 0).
// 8. A teacher's free row holds no lock (SlotLocks.h): one found is cleared.
// 9. No lesson is lost: every assignment's `rktmp` rows are brought to what
//    `rkqk` counts less the lessons the class table holds (never below
//    none): a lesson step 5 cleared that its assignment still needs goes
//    back to the lessons to place.
// 10. Every assignment (teacher, class, course) whose class lessons outnumber
//    what `rkqk` gives it (none where it has no row) is named in `surplus`.
// Two lessons of one class at a slot, or a teacher in two classes, stay:
// the repair decides no double booking, and leaves combined classes
// (SlotRows.h) as they are. It reads and writes inside one transaction and
// never yields; `stepDone` hears the steps done, for a progress bar. DbError
// rolls everything back.
RepairCounts RepairTimetables(JetDb& db, int periods, int days,
                              const std::function<void(int done, int total)>& stepDone = {});

// What the repair would do, found by running it and undoing it, so that its
// question names what it drops before it writes.
struct RepairPreview {
    // The clerk's marks (as ClerkMarks names them) it would drop, such as the
    // lock of a lesson it frees.
    QStringList drops;
    // Its report where it writes no row, and the file's change mark then:
    // while the mark holds, the repair would again write nothing and report
    // the same, so it need not run a second time.
    std::optional<RepairCounts> writesNothing;
    QString mark;
    int periods = 0, days = 0;
};
RepairPreview PreviewRepair(JetDb& db, int periods, int days);

// The repair the clerk confirmed after its preview: the preview's report where
// it wrote nothing and the file has not changed since, else RepairTimetables.
RepairCounts RepairAfterPreview(JetDb& db, const RepairPreview& preview, int periods, int days,
                                const std::function<void(int done, int total)>& stepDone = {});

} // namespace orv
