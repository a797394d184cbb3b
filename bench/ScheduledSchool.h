#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <cstdint>

namespace orv::bench {
// Makes the generated school of `classes` classes in a new file at `path`,
// prepares its tables with `seed` and schedules it; answers its classes in
// the order they came into rktmp.
QStringList makeScheduledSchool(const QString& path, int classes, std::uint32_t seed);
} // namespace orv::bench
