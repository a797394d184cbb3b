#pragma once
#include "platform/JetDb.h"

namespace orv::bench {

// Renames every course and teacher of a school to an English name, in every
// table that holds one, so windows can be looked at with long Latin names:
// the courses in order of their name become Mathematics, Communicative
// English, Physical Education, History and so on, the teachers "Margaret
// Anderson 1", "Margaret Anderson 2", ... The markers of free slots and
// empty lessons stay as they are.
void giveEnglishNames(JetDb& db);

} // namespace orv::bench
