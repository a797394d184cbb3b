#pragma once
#include "reports/NameNavigator.h"

namespace orv {

// The school's week as the adjust-by-class window's last class load read it.
struct LoadedShapeValues {
    int swkss = 0, xwkss = 0, wskss = 0, zskts = 0;
};

// What the adjust-by-class window keeps beyond its closing (the window
// registry holds it under the window's name).
struct FrmzdtzState {
    NavigatorState classes;          // CurrentClass, CurrentClassPos, LastClassPos
    LoadedShapeValues loadedShape;
    bool dayGridOrderFlipped = false; // false: courses by weekly lessons descending
    bool logShown = false;
};

// What the adjust-by-teacher window keeps beyond its closing. Each list has
// its own walk position; the class on screen is always the chosen class.
struct FrmsdtzState {
    NavigatorState classes;  // the class walk and its position
    NavigatorState teachers; // the teacher walk and its position
    QString currentClass;    // class of the rules and writes of a swap
    QString currentTeacher;  // teacher shown in the teacher grid
    QString chosenClass;     // class shown in the class grid
    bool classFollowsTeacherGrid = true;
    bool dayGridOrderFlipped = false;    // false: courses by weekly lessons descending
    bool periodGridOrderFlipped = false; // false: ascending
};

} // namespace orv
