#pragma once
#include <QString>

namespace orv {

// Opens the teacher-class table on a teacher for the windows whose grids
// open a lesson's teacher with ALT: the window is loaded (its opening runs
// when it was not loaded), shows the teacher (xsjskb) and is shown modally;
// returns when it is closed. A window open from the menu is shown modally
// for the call as well.
void OpenTeacherTimetable(const QString& teacher);

} // namespace orv
