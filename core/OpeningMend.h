#pragma once
#include <QString>

namespace orv {

// Brings a database file the program starts to use (opened, restored, copied
// in) to what every window expects of it: one spelling of each class and
// teacher (NameForms::mendAndTell, telling the clerk what met), no lock on a
// teacher's free row (ClearTeacherFreeRowLocks), a free cell's marker in the
// program's letter case (RespellFreeMarkers), no cell without its class,
// teacher or course (MendUnwrittenCells), and every lookup index;
// the classes and teachers it names that no list holds are told
// (UnlistedNamesText), left for 修复 or the lists. A file that cannot be opened
// is left to whoever uses it; a failing mend is shown.
void MendOnOpening(const QString& filePath);

} // namespace orv
