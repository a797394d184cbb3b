#pragma once
#include "platform/JetDb.h"
#include <QList>
#include <optional>

namespace orv {

// The teaching assignments (`rkqk`) and their checks, without any window.
namespace Assignments {

// Courses of the class's grade in `kcgl`, in table order.
QStringList coursesOfClass(JetDb& db, const QString& className);
// Every course name of `kcgl`, of any grade.
QStringList allCourses(JetDb& db);
// Weekly lessons of a course in the class's grade; nothing when `kcgl` has no such row.
std::optional<int> courseLessons(JetDb& db, const QString& className, const QString& course);
// One row per class, teacher and course: whether it is listed already, and
// the word refusing a second row of it.
bool listed(JetDb& db, const QString& teacher, const QString& className, const QString& course);
QString listedText(const QString& teacher, const QString& className, const QString& course);
// A new assignment, its lessons left to place (AssignmentLessons::settleWaiting).
void add(JetDb& db, const QString& teacher, const QString& className, const QString& course, int lessons);

// Deletes rows without a teacher, class or course (NULL or blanks only);
// returns how many.
int DeleteIncompleteAssignments(JetDb& db);

struct Total {
    QString name;
    int lessons = 0;
};
// Classes whose weekly lessons exceed T, in name order.
QList<Total> CheckClassTotals(JetDb& db, int T);
// Teachers whose weekly lessons exceed T, in name order, counting
// `addingLessons` more for `addingTeacher` (the lessons about to be added).
QList<Total> CheckTeacherTotals(JetDb& db, int T, const QString& addingTeacher = QString(), int addingLessons = 0);

// A course of a class's grade that has no assignment (count 0) or more than one.
struct Gap {
    int classIndex = 0; // position of the class in `bjgl`
    QString className;
    QString course;
    int count = 0;
};
struct Completeness {
    int classCount = 0;
    QList<Gap> gaps; // class by class, course by course
};
Completeness CheckAssignmentCompleteness(JetDb& db);
// The one question about the courses no teacher teaches yet (the gaps of
// count 0): one course asks as the editor always did; several are listed in
// one question, a line for each class, so a clerk answers once, not once a course.
QString MissingTeachersQuestion(const QList<Gap>& gaps);

} // namespace Assignments
} // namespace orv
