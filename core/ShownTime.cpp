/*
 * Formats with a fixed pattern, so the result never follows the system locale.
 */
#include "core/ShownTime.h"

namespace orv {

QString ShownDateTime(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

} // namespace orv
