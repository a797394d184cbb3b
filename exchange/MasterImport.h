#pragma once
#include "core/ExportProgress.h"
#include "exchange/MasterSheets.h"

namespace orv {

class JetDb;

// Writes an imported class timetable and everything derived from it in one
// transaction (nothing is yielded): `bjkb`; the school's week in `xxxx`
// (weekAfterImport); `rkqk` per class, teacher and course with its count,
// free cells left out; `rktmp` with nothing left to place; `kktmp`; `jsgl`
// and `bjgl` as rebuildTeachersAndClasses keeps them (order, head teachers);
// `kcgl` as the distinct grade, course and count (grades by GradeOfClass, no
// empty course); `jskb` with every lesson and a free row (SlotMarkers) for
// every teacher at every day and period where the teacher has none.
void writeMasterTimetable(JetDb& db, const LessonCells& cells, const std::function<int()>& rom,
                          const ExportProgress& view);

// "开始导入": reads the chosen sheets of the exchange workbook, checks them,
// asks about double bookings and, when the sheets' week differs from the
// school's, about the new week, then writes. Every message ("至少选择一张表！",
// no data, a bad cell, a missing sheet, a database failure) comes before any
// change; Yes to the double-booking question or No to the week's leaves the
// database as it was. Success names what was read (masterImportDone) and the
// teachers and lessons that clash. Returns true when the tables were replaced.
bool ImportMasterTimetable(JetDb& db, const QString& workbookPath, const QStringList& sheets, const RomSource& roms,
                           const ExportProgress& view);

} // namespace orv
