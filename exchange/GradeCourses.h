#pragma once
#include "exchange/AssignmentSheets.h"
#include <QStringList>

namespace orv {

class JetDb;

// The assignments `rkqk` holds, in its order: what an import compares the
// sheet's with before it replaces them.
ImportRows heldAssignments(JetDb& db);

// Which courses of a grade a changed count is taken from.
enum class GradeCourseSource {
    FirstClass, // the courses of the grade's first class
    AllClasses, // every course a class of the grade has
};

// `kcgl` after an import replaces the assignments `before` with `after`,
// one row per grade and course, in the caller's transaction. A grade's
// weekly count of a course is the clerk's: where every class of the grade
// has as many lessons of the course as before (summed over its teachers, so
// a course two teachers share is one count), the row stays as it was, with
// its Id and place, a row without any lessons included. Where the sheet
// changes them, the row takes the count of the grade's first class that has
// the course (classes in `classes` order), or goes when no class has it
// now; a course the grade did not list follows at the end, grade by grade,
// when `source` offers it. A second row of one grade and course (an older
// file) goes.
void writeGradeCourses(JetDb& db, const ImportRows& before, const ImportRows& after, const QStringList& classes,
                       GradeCourseSource source);

} // namespace orv
