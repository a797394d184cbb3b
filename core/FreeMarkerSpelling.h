#pragma once
#include <QStringList>

namespace orv {

class JetDb;

// A file made by another program may write a free cell's marker in another
// letter case ("NULL", "Null"). The database reads such a row as free, but
// the grids and every exact compare read a lesson of a class or teacher so
// named; so the marker is respelled as the program writes it, in a class's
// rows (`bjkb`.`jsm`) and a teacher's (`jskb`.`bjm`). Where the teachers'
// (classes') list or the assignments hold a name spelled as the marker, a row
// may be that name's lesson: those rows stay for the rename the clerk is
// asked for (MarkerNamesInLists). Returns a line per timetable and spelling
// respelled ("教师课表中的“NULL”：12处"); writes nothing when there is none.
QStringList RespellFreeMarkers(JetDb& db);

} // namespace orv
