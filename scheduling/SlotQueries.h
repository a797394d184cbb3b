#pragma once
#include "platform/JetDb.h"

namespace orv {
// True when the teacher's cell at day xq, period jc is free (its class is the 'null' marker).
bool TeacherFreeAt(JetDb& db, const QString& jsm, int xq, int jc);
}
