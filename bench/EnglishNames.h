#pragma once
#include "platform/JetDb.h"

namespace orv::bench {

// Gives a school's courses and teachers long English names (Mathematics,
// Communicative English, Physical Education, ...; teachers as first name and
// surname) in every table that holds them, so that a window can be looked at
// with texts as wide as a school abroad enters. The empty-lesson course, the
// free marker and the rules' words for "every teacher" keep their names.
void useEnglishNames(JetDb& db);

// Renames the course `from` to `to` in every table that holds it.
void renameCourse(JetDb& db, const QString& from, const QString& to);

// Gives the school's first four classes (in table order) names of 11, 15, 24
// and 32 characters, as a school with classes such as 初一(1)班(实验班) enters
// them: each keeps its name and grade, with a long note in brackets after it.
void useLongClassNames(JetDb& db);

} // namespace orv::bench
