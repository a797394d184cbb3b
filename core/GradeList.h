#pragma once
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace orv {

class JetDb;

// The grades of class names, each once, in the order of their first class in
// the names given; a name without a grade gives the empty grade.
QStringList DistinctGrades(const QStringList& classNames);
// The grades a person picks from: DistinctGrades less the empty grade, which
// names no grade and would read as a bare "年级".
QStringList PickableGrades(const QStringList& classNames);
// The grades of the school's classes (`bjgl`), in the school's order of the
// classes: what a grade box offers.
QStringList SchoolGrades(JetDb& db);
// A grade as a list shows it: "初一" reads "初一年级", while a grade that
// already ends in 年级 ("一年级") is not doubled.
QString GradeCaption(const QString& grade);
// Appends one entry per grade, showing its caption and holding the grade
// itself, so that a pick never has to undo the caption.
void AddGradeEntries(QListWidget& list, const QStringList& grades);
// The grade an entry of AddGradeEntries holds.
QString GradeOfEntry(const QListWidgetItem& entry);

} // namespace orv
