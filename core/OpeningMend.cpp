#include "core/OpeningMend.h"
#include "core/ErrorReport.h"
#include "core/FileComparison.h"
#include "core/NameForms.h"
#include "core/SlotLocks.h"
#include "core/UnwrittenCells.h"
#include "platform/JetDb.h"
#include "platform/Prompt.h"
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
        if (const QString met = BringToProgramComparison(*db); !met.isEmpty())
            Prompt::message(met, PromptIcon::Information, QStringLiteral("orvane"));
        NameForms::mendAndTell(*db);
        ClearTeacherFreeRowLocks(*db);
        QStringList freed;
        MendUnwrittenCells(*db, &freed);
        if (!freed.isEmpty())
            Prompt::message(QStringLiteral("课表中以下的课没有老师，已从课表中取下，等待重新安排：\n") + freed.join(QLatin1Char('\n')),
                            PromptIcon::Information, QStringLiteral("orvane"));
    });
}

} // namespace orv
