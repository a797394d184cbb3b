#pragma once
#include "platform/JetDb.h"
#include <QStringList>

namespace orv::test {

// The columns that name a class, a teacher or a course across the file: the
// lists, the timetables, the assignments, the lessons left to place, the
// class-course sums, the rules, the query results and the head teachers.
QStringList classColumns();
QStringList teacherColumns();
QStringList courseColumns();

// Where `name` stands among `columns` ("table.column"), each with its count
// of rows ("bjkb.bjm 40"); a table or column the file lacks is passed over.
// With a `grade`, only the rows of its classes (and of its course hours);
// a table naming no class (the teacher list) whole.
QStringList nameUses(JetDb& db, const QStringList& columns, const QString& name, const QString& grade = {});

} // namespace orv::test
