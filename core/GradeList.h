#pragma once
#include <QStringList>

namespace orv {

// The grades of class names walked in the order given: the first name's
// grade, then each grade that differs from the previous name's. A grade that
// returns after another one is listed again; a name without a grade gives the
// empty grade.
QStringList DistinctGrades(const QStringList& classNames);

} // namespace orv
