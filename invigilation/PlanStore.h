#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace orv {

class JetDb;

// The planner's database side: the classes and teachers of the teaching
// assignments it starts from, and table jkb, which holds a saved plan row
// for row (km0 the labels and room names, km1 .. kmN the exams' cells).
namespace PlanStore {

// Distinct classes of rkqk in the school's order (初一(2)班 before 初一(10)班
// before 初二(1)班): the rooms, which the clerk may then move by hand.
QStringList assignmentClasses(JetDb& db);
// Distinct teachers of rkqk in name order: the list the clerk picks from.
QStringList assignmentTeachers(JetDb& db);

// A saved table: its records in insertion order and its number of fields.
struct Table {
    QVector<QStringList> records;
    int fieldCount = 0;
};

// Replaces jkb by the given rows (each padded or cut to examCount + 1
// texts) in one transaction; on failure the old table stays and DbError is
// thrown.
void save(JetDb& db, const QVector<QStringList>& rows, int examCount);
// Reads jkb back in insertion order; every value as text (null as "").
Table read(JetDb& db);

} // namespace PlanStore

} // namespace orv
