#pragma once

namespace orv::SchoolLimits {

// What the school settings editor accepts in each of its number boxes (days
// a week, morning, afternoon and evening periods): "只能输入小于15的数字！".
constexpr int kMaxSettingsNumber = 14;
constexpr int kMaxDays = kMaxSettingsNumber;
// Outside files may name at most this many classes a day and teachers: many
// times a large school, and small enough that a whole week of free rows for
// every teacher stays a short write.
constexpr int kMaxClasses = 1000;
constexpr int kMaxTeachers = 3000;
// The most lessons a week one course may have (see SchoolValues::readLessonCount).
constexpr int kMaxLessonsPerWeek = 99;
// The longest name of a class, teacher, grade or course, in characters: a
// name fits a timetable cell and every list, and a file of huge names cannot
// fill the database.
constexpr int kMaxNameLength = 32;

} // namespace orv::SchoolLimits
