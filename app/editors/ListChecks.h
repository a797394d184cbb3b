#pragma once
#include "platform/JetDb.h"
#include <QList>
#include <QStringList>
#include <optional>

namespace orv {

// Checks and batch writes of the class, teacher and course-hours editors.
namespace ListChecks {

// Class names that occur more than once, in name order; empty when every
// name is unique. Rows without a name are the editors' own refusal.
QStringList duplicateClassNames(JetDb& db);

// The most classes "批量添加" adds to a grade.
constexpr int kMaxBatchClasses = 99;

// The count "批量添加" takes from its box, read as every number is
// (NumberText: "１" is 1): a whole number (a fraction rounds half to even),
// or nothing for a text that is no number. Numbers too large
// for a count come back as INT_MAX or INT_MIN, so that they are refused.
std::optional<int> batchCount(const QString& text);
// The i-th class of a grade: grade(i)班, in the class names' one form.
QString gradeClassName(const QString& grade, int i);
// Adds grade(1)班 .. grade(n)班 with head teacher "未填", all or none.
void addGradeClasses(JetDb& db, const QString& grade, int n);

struct NameCount {
    QString name;
    int count = 0;
};
// The first teacher name (in name order) entered more than once.
std::optional<NameCount> firstDuplicateTeacher(JetDb& db);

// Grades whose weekly lessons exceed T, in name order (count = the sum).
QList<NameCount> gradesOverWeek(JetDb& db, int T);

} // namespace ListChecks
} // namespace orv
