#include "netserver/SwapRequests.h"
#include "platform/DbError.h"

namespace orv::SwapRequests {

QList<net::SwapStatus> rateTargets(JetDb&, const ArmedLesson&) { throw DbError("unavailable"); }
QString swap(JetDb&, const QString&, const SeenLesson&, const SeenLesson&) { throw DbError("unavailable"); }

} // namespace orv::SwapRequests
