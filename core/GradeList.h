#pragma once
#include <QStringList>

namespace orv {

// The grades of class names, each once, in the order of their first class in
// the names given; a name without a grade gives the empty grade.
QStringList DistinctGrades(const QStringList& classNames);

} // namespace orv
