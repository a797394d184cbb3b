#pragma once
#include <QStringList>

namespace orv {

class JetDb;

// Gives the cells an older file left without a class, teacher or course
// (NULL in `bjkb`.`jsm`, `bjkb`.`kcm` or `jskb`.`bjm`) the value that means
// what the windows already read there, so every query finds them as it finds
// the cells the program writes:
// - a teacher row without a class is his blocked period (class ''), as the
//   teacher grid shows it;
// - a class row without a teacher takes its teacher back from the teacher
//   row that holds the lesson there; else, when the class is assigned its
//   course, the cell is freed and the lesson waits to be placed again (named
//   in `freed`); else it is the class's empty lesson (the blank teacher) when
//   it names a course, else a free cell (the free marker and course);
// - a class row without a course: a free cell takes the free course, an
//   empty lesson 空课 (as the lesson counts head it; so does an empty lesson
//   of a blank name, which showed and exported as a free cell), a lesson the
//   course its teacher's row names there, else the empty text.
// `filled` hears each teacher and course taken from the teacher's row. Locks
// stay as they are. Writes nothing when there is nothing to mend, so a
// file that can only be read opens as well; the number of rows mended.
int MendUnwrittenCells(JetDb& db, QStringList* freed = nullptr, QStringList* filled = nullptr);

} // namespace orv
