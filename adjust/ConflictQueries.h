#pragma once
#include "adjust/AdjustState.h"
#include "platform/JetDb.h"
#include <QStringList>
#include <optional>

namespace orv {

// The periods of a part of the day ("上午", "下午", "晚上", "全天") in the
// school's shape; any other text gives 0, 0, 0 and finds nothing.
struct DayPart {
    int first = 0, last = 0, count = 0;
};
DayPart DayPartPeriods(const QString& part, const LoadedShapeValues& shape);

// The six questions about the timetable. Each rebuilds `cxjg` with the rows
// that answer it in one transaction (a failure keeps the earlier result) and
// returns the names found, classes or teachers, in name order.
namespace ConflictQueries {
// 1: every class row of the course at the period, copied whole.
QStringList courseAtPeriod(JetDb& db, const QString& course, int period);
// 2: class and day where the course fills n or more periods ("n节以上").
QStringList courseAtLeast(JetDb& db, const QString& course, int n);
// 3: teacher and day with more than n occupied cells.
QStringList teacherMoreThan(JetDb& db, int n);
// 4: teacher and day free in every period of the part.
QStringList teacherFreePart(JetDb& db, const DayPart& part);
// 5: class and day of each lesson whose course contains the text, in the part of the day.
QStringList classCourseInPart(JetDb& db, int day, const DayPart& part, const QString& course);
// 6: each lesson whose teacher contains the text, in the part of the day.
QStringList teacherLessonsInPart(JetDb& db, const QString& teacher, int day, const DayPart& part);

// The names of the last result, in name order.
QStringList resultClasses(JetDb& db);
QStringList resultTeachers(JetDb& db);
} // namespace ConflictQueries

// What the option rows' boxes offer, read once when the window opens.
struct QueryComboValues {
    QStringList teachers; // every teacher of `bjkb` but the free marker
    QStringList courses;  // every course of `bjkb` but the one blank
};
QueryComboValues ReadQueryComboValues(JetDb& db);

} // namespace orv
