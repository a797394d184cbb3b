#include "netserver/LessonRequests.h"
#include "platform/DbError.h"

namespace orv::LessonRequests {

QString place(JetDb&, const QString&, const QString&, const QString&, int, int) { throw DbError("unavailable"); }
QString remove(JetDb&, const QString&, const QString&, const QString&, int, int) { throw DbError("unavailable"); }
QString lock(JetDb&, const QString&, const QString&, const QString&, int, int) { throw DbError("unavailable"); }

} // namespace orv::LessonRequests
