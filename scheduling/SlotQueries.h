#pragma once
#include "platform/JetDb.h"

namespace orv {
// True when the teacher's cell at day xq, period jc is free (its class is the
// 'null' marker) and the class timetable holds no lesson of the teacher there
// either: a teacher row freed on its own (a repair, a hand edit) must not let
// a second class take the teacher at that slot.
bool TeacherFreeAt(JetDb& db, const QString& jsm, int xq, int jc);

// True when a class's timetable holds a lesson (or empty lesson) of the teacher at the slot.
bool TeacherTeachesAt(JetDb& db, const QString& jsm, int xq, int jc);
}
