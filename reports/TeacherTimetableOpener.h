#pragma once
#include <QString>

namespace orv {

// ALT with a click on a lesson in the windows that swap lessons: the
// teacher-class table `frmjsbj` loads (when it is not loaded), draws the
// teacher through its `xsjskb` and is shown modally; this returns when it is
// closed. A table already open from the menu is shown modally for this call
// and comes back as it was. Without the window in the program, its notice.
void OpenTeacherTimetable(const QString& teacher);

} // namespace orv
