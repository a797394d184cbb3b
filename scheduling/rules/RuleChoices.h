#pragma once
#include "platform/JetDb.h"
#include <QList>
#include <QPair>
#include <QStringList>

namespace orv {

// The names the rule editor offers: its class and teacher lists come from
// the assignments being scheduled (`rktmp`), its boxes from all teaching
// assignments (`rkqk`). Distinct names keep the order of their first row.
class RuleChoices {
public:
    explicit RuleChoices(JetDb& db) : m_db(db) {}

    QStringList scheduledClasses();
    QStringList scheduledCourses();
    QStringList scheduledTeachers();
    // Classes whose name begins with the grade, by name.
    QStringList scheduledClassesOfGrade(const QString& grade);
    // Teachers of the course, by name.
    QStringList scheduledTeachersOfCourse(const QString& kcm);
    // Every (course, class) a teacher is to teach, also those with no lessons left.
    QList<QPair<QString, QString>> coursesAndClassesOfTeacher(const QString& jsm);

    QStringList assignedClasses();
    QStringList assignedTeachers();
    QStringList assignedCourses();

private:
    QStringList distinct(const QString& column, const QString& table);
    JetDb& m_db;
};

} // namespace orv
