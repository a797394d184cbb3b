#pragma once
#include "exchange/AssignmentSheets.h"
#include <QString>
#include <functional>
#include <optional>

namespace orv {

class JetDb;

// An import of assignments brings the timetable along, so that every lesson
// standing is an assignment's and every assignment's lessons are placed or
// waiting. Nothing happens to a school without a timetable.
namespace ImportedTimetable {

// Inside the import's transaction, before `rkqk` gives way to `rows`: a
// class's course taken over by one new teacher hands its standing lessons
// to him (as the assignment matrix does: a lesson at a slot where he is busy
// waits); a class or teacher `rows` no longer name goes with what names it,
// as its list's delete takes it. A refusal of the hand-over is returned.
// Nothing while the timetable holds no lesson.
std::optional<QString> beforeReplace(JetDb& db, const ImportRows& before, const ImportRows& rows);

// After `rkqk` is replaced: the lessons beyond what their assignment now
// gives are taken off (unlocked, then the latest first), and `rktmp` holds
// each assignment's lessons left to place.
void afterReplace(JetDb& db);

// The clerk's question before the import: the classes it takes off the
// lists (those `rows` do not name), with their assignments and lessons; and,
// found by running `write` on trial and rolling it back, the lessons handed
// over or taken off the timetable, the clerk's marks lost and the grade
// counts rewritten or written for classes the file assigned unlisted. The
// timetable's part only while it holds a lesson. Empty when the import
// changes none of them.
QString question(JetDb& db, const ImportRows& rows, const std::function<void()>& write);

// The lessons waiting after an import, or 0 when the timetable holds no lesson.
int lessonsWaiting(JetDb& db);

} // namespace ImportedTimetable
} // namespace orv
