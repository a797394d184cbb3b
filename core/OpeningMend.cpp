#include "core/OpeningMend.h"
#include "core/ErrorReport.h"
#include "core/NameForms.h"
#include "core/SlotLocks.h"
#include "core/UnwrittenCells.h"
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
        MendUnwrittenCells(*db);
    });
}

} // namespace orv
