#pragma once
#include <QHash>
#include <QString>

namespace orv {

class JetDb;

// `rktmp` recreated from `rkqk`: one row per assignment (its Id kept), the
// first row of each class, teacher and course (heldKey of bjm, jsm, kcm)
// holding the lessons of it left to place, the others 0. Runs inside the
// caller's transaction.
void writeLessonsLeft(JetDb& db, const QHash<QString, int>& waiting);

} // namespace orv
