#pragma once
#include <QString>

// The one rule for what the school's data takes, shared by every editor and
// every import: lesson counts and names.
namespace orv::SchoolValues {

// A lesson count as typed or read from a file: blanks trimmed, full-width
// digits made ASCII, then a whole number written out ("3.0" is 3; "1e1" is
// out of range). 1 to
// SchoolLimits::kMaxLessonsPerWeek is a count; 0 is "none" (the course-hours
// matrix deletes the pair, the matrix import skips it, the list import
// stores it); a fraction, a negative or a larger number is out of range.
struct LessonCount {
    enum Kind { Empty, NotANumber, Zero, Count, OutOfRange };
    Kind kind = Empty;
    int value = 0; // set for Zero and Count
};
LessonCount readLessonCount(const QString& text);

// True when a name of a class, teacher, grade or course is no longer than
// SchoolLimits::kMaxNameLength characters (code points).
bool nameFits(const QString& name);
// The refusal of an editor: the name's start and the limit.
QString longNameText(const QString& name);
// The refusal of an editor whose table is full: the name's start, what is
// counted ("班级数", "教师数") and the limit, worded as the imports word it.
QString tooManyText(const QString& name, const QString& what, int limit);

// A value as a status line or a message shows it: at most `length`
// characters, a longer one cut with "…".
QString shortened(const QString& text, int length = 20);

} // namespace orv::SchoolValues
