#include "core/OpeningMend.h"
#include "core/ErrorReport.h"
#include "core/NameForms.h"
#include "core/SlotLocks.h"
#include "platform/JetDb.h"
#include <optional>

namespace orv {

void MendOnOpening(const QString& filePath) {
    std::optional<JetDb> db;
    try {
        db.emplace(filePath);
    } catch (const DbError&) {
        return;
    }
    reportingDbErrors([&] {
        NameForms::mendAndTell(*db);
        ClearTeacherFreeRowLocks(*db);
    });
}

} // namespace orv
