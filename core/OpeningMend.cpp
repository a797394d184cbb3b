#include "core/OpeningMend.h"
#include "core/ErrorReport.h"
#include "core/FileComparison.h"
#include "core/NameForms.h"
#include "core/Schema.h"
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
    // A file saved without the lookup indexes (by an older version, or made
    // elsewhere) gets them now: without them every tool that reads a
    // teacher's or a class's cells walks whole tables. A file that cannot be
    // written is read without them.
    try {
        Schema::createAllIndexes(*db);
    } catch (const DbError&) {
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
