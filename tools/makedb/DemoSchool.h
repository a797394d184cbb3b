#pragma once
#include "platform/JetDb.h"

namespace orv::DemoSchool {
// The demonstration school's name, as the demonstration switch announces it.
inline const QString kName = QStringLiteral("青岚初级中学");
// Fills the master tables of an empty database with the demonstration school:
// settings, classes, teachers, course hours, teaching assignments and a few rules.
void fillMasterData(JetDb& db);
} // namespace orv::DemoSchool
