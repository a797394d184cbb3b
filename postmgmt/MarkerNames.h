#pragma once
#include "core/MarkerNames.h"
#include "platform/JetDb.h"
#include <QStringList>

namespace orv {

// A class's empty lesson named a marker other than 空课 (which the next
// import of its sheet refuses) is renamed 空课, in the caller's transaction;
// one line per lesson: "一(1)班星期二第4节的空课“null”改名为“空课”".
QStringList RenameMarkerEmptyLessons(JetDb& db);

} // namespace orv
