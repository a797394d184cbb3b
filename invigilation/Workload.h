#pragma once
#include "invigilation/PlanStore.h"

namespace orv {

// The workload table of a saved plan: the three header records (a column
// "合计" added, its head in the time row), then one row per distinct text of
// the room cells, in order of first appearance room by room: in each exam
// column the room where the text stands (the later room when two), and in
// the last column how many cells hold it. An empty cell gives a row with an
// empty name. A table of fewer than three records gives what it has.
QVector<QStringList> workloadTable(const PlanStore::Table& table);

} // namespace orv
