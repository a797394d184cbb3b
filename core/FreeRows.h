#pragma once
#include "platform/JetDb.h"
#include <QStringList>

namespace orv {

// Free rows of the slot tables: where they may stand and how they read.
//
// A teacher's slot holds one free row, or only his lessons (several where he
// teaches combined classes), never both: a write that frees one of two
// lessons he holds at a slot must not leave a free row beside the other.
// Each write that frees teacher rows calls one of the Settle functions
// inside its transaction, after its updates: free rows beside a row that is
// not free (a lesson, an empty lesson) are removed, and of several free rows
// the first (by rowid) stays. Every free row, of either table, has the one
// free course of SlotMarkers.h.

// The teacher's one slot.
void SettleTeacherSlot(JetDb& db, const QString& teacher, int day, int period);

// Every slot of every teacher (after a write that freed rows all over the week).
void SettleTeacherSlots(JetDb& db);

// The same for a class's slot, where a lesson added beside another (排后管理's
// 添加) can leave two lessons: freeing one of them leaves the other alone.
void SettleClassSlot(JetDb& db, const QString& cls, int day, int period);

// What breaks the rules above as the tables stand, one line per fault (the
// owner, day, period and what is wrong); empty when the free rows are sound.
QStringList FreeRowFaults(JetDb& db);

} // namespace orv
