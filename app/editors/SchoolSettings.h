#pragma once
#include "platform/JetDb.h"

namespace orv {

// The number a text starts with, read the way a numeric literal is read:
// blanks, tabs and line feeds are skipped wherever they stand, then digits
// with at most one decimal point and an optional exponent (E or D); reading
// stops at the first other character. A text without a number gives 0.
double NumericValue(const QString& text);

// The counts of a number box as the whole number stored in `xxxx`.
int WholeCount(const QString& text);

// The lessons per week of one class T, as a 16-bit number; 0 when `xxxx` holds no row.
int WeekLessonsOrZero(JetDb& db);

// Stores the school settings into the first row of `xxxx`, inserting the row
// when the table holds none, and in the same transaction reshapes the
// timetable to the new week (WeekReshape::apply).
void SaveSchoolSettings(JetDb& db, const QString& name, int zskts, int swkss, int xwkss, int wskss);

} // namespace orv
