#pragma once
#include "app/editors/HeaderMatrix.h"
#include "platform/JetDb.h"
#include <QList>
#include <QVariant>

namespace orv {

// The tables behind the two matrix editors, without any window. Heads come
// in the order of their first row in the table (classes aside); every value is bound.

// `kcgl` as a matrix: a row per course, a column per grade, each cell the
// weekly count; a last row "合计" holds each grade's total.
namespace CourseHoursMatrix {
QString totalsHead();
HeaderMatrix load(JetDb& db);

struct GradeTotal {
    QString grade;
    QVariant total; // null when none of the grade's rows has a count
};
QList<GradeTotal> gradeTotals(JetDb& db);
// Writes the totals into the last row (empty for a grade without rows);
// grades without a column are left out.
void writeTotals(HeaderMatrix& m, const QList<GradeTotal>& totals);

// Stores a grade's course count: updates every row of the pair when
// `update`, else adds one.
void store(JetDb& db, const QString& grade, const QString& course, int count, bool update);
} // namespace CourseHoursMatrix

// `rkqk` as a matrix: a row per class in the school's order of names, a
// column per course, each cell the teacher (several apart, HeaderMatrix)
// and, as its count, the weekly lessons (with several rows for one cell,
// those of the row read last).
namespace AssignmentMatrix {
HeaderMatrix load(JetDb& db);
// The weekly count that `kcgl` gives the course in the class's grade (its
// first row); -1 when there is no such row or it holds no count.
int GradeCourseHours(JetDb& db, const QString& className, const QString& course);
void add(JetDb& db, const QString& className, const QString& course, const QString& teacher, int lessons);
} // namespace AssignmentMatrix

} // namespace orv
