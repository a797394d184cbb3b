#pragma once
#include "core/ExportProgress.h"
#include "core/SchoolShape.h"
#include "exchange/MasterLocks.h"
#include "exchange/MasterSheets.h"

namespace orv {

class JetDb;

// What writeMasterTimetable wrote: the school's week and the locks kept.
struct MasterWrite {
    SchoolShape week;
    KeptLocks locks;
};

// Writes an imported class timetable and everything derived from it in one
// transaction (nothing is yielded): `bjkb`, the locks of the lessons that
// stand where they stood and of the free cells that stay free kept
// (keepLocks); the school's week in `xxxx`
// (weekAfterImport; the row written when there is none), the time bans of
// `xztj` reshaped to it as the school settings do (WeekReshape); `rkqk` per
// class, teacher and course, free cells and empty lessons left out, an
// assignment the school held keeping its count (MasterWaiting); `rktmp`
// with what the sheets do not place of it; `kktmp`; `jsgl` and `bjgl`
// as rebuildTeachersAndClasses keeps them (order, head teachers; every class
// of the sheets included, one of empty lessons or free cells only too, the
// blank teacher not); `kcgl` as writeGradeCourses keeps it, every course of
// a grade offered;
// `jskb` with every lesson and a free row (SlotMarkers) for every teacher at
// every day and period where the teacher has none, or the teacher's blocked
// period kept there. A class's empty lesson stands in `bjkb` alone, as manual
// scheduling sets it.
MasterWrite writeMasterTimetable(JetDb& db, LessonCells cells, const std::function<int()>& rom,
                                 const ExportProgress& view);

// "开始导入": reads the chosen sheets of the exchange workbook, checks them
// (each alone, then that they agree: checkSheetsAgree), asks about double
// bookings, when the import changes the school's week or its time bans about
// that (naming the clerk's marks outside the new week), and when the import
// drops other marks, naming each (lostLocksQuestion; the grades' counts it
// changes found by a trial write rolled back), then writes. Every message
// ("至少选择一张表！", no data, a bad cell, sheets that disagree, a missing
// sheet, a database failure) comes before any change; Yes to the
// double-booking question or No to another leaves the database as it was. Success names what was read
// and the lessons left to place (masterImportDone), the locks kept (keptLocksText) and the teachers and
// lessons that clash. Returns true when the tables were replaced.
bool ImportMasterTimetable(JetDb& db, const QString& workbookPath, const QStringList& sheets, const RomSource& roms,
                           const ExportProgress& view);

} // namespace orv
