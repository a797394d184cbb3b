#pragma once
#include "platform/JetDb.h"
#include <optional>

namespace orv {

// Empty lessons: a class keeps a period free by choice. Its bjkb row holds one
// blank as teacher and "空课" (or the name given) as course; jskb and rktmp
// are not touched. kktmp is kept up to date while it has its by-class shape.

// Periods of the week the class uses: its weekly lessons in rkqk and the
// empty lessons it has now.
int ClassWeekUse(JetDb& db, const QString& cls);

enum class EmptyLessonSet { WeekFull, CellLocked, CellTaken, Set };

// Sets an empty lesson named `name` in the class's free cell; `weekLimit`
// refuses once the class uses that many periods (0: no limit). A free cell
// the clerk locked is a reserved period and is refused as every placement
// refuses it: the reservation stays.
EmptyLessonSet SetEmptyLesson(JetDb& db, const QString& cls, int day, int period, const QString& name,
                              int weekLimit);
// Why an empty lesson cannot take `name`, as the clerk reads it; nothing when
// it can. A blank name shows and exports as a free cell, and the free cell's
// marker ("null" in any case) would be refused by the next import of the
// sheet; "空课" is the empty lesson's own name and is taken.
std::optional<QString> EmptyLessonNameRefusal(const QString& name);
// Renames the class's empty lesson at the cell to the name in its stored
// form; false when it has none there or the name is refused (the old name stays).
bool RenameEmptyLesson(JetDb& db, const QString& cls, int day, int period, const QString& name);
// Turns the class's empty lesson at the cell back into a free cell, unlocked (SlotMarkers.h).
bool ClearEmptyLesson(JetDb& db, const QString& cls, int day, int period);

} // namespace orv
