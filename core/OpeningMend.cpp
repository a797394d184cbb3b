#include "core/OpeningMend.h"
#include "core/AssignmentLessons.h"
#include "core/ErrorReport.h"
#include "core/FileComparison.h"
#include "core/FreeMarkerSpelling.h"
#include "core/MarkerNames.h"
#include "core/NameForms.h"
#include "core/Schema.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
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
        QStringList unlocked, freed, filled, told;
        const QStringList respelled = RespellFreeMarkers(*db);
        ClearTeacherFreeRowLocks(*db, &unlocked);
        MendUnwrittenCells(*db, &freed, &filled);
        QStringList balanced;
        {
            Transaction tx(*db);
            balanced = AssignmentLessons::balanceWaiting(*db);
            tx.commit();
        }
        const auto tell = [&told](const QString& head, const QStringList& lines) {
            if (!lines.isEmpty())
                told << head + lines.join(QLatin1Char('\n'));
        };
        tell(QStringLiteral("课表中以下空节次的标记与本程序的写法大小写不同，已改为“" ORV_FREE_SLOT "”：\n"), respelled);
        tell(QStringLiteral("课表中以下的课没有老师，已从课表中取下，等待重新安排：\n"), freed);
        tell(QStringLiteral("课表中以下的课没有填老师或课程，已按教师课表补上：\n"), filled);
        tell(QStringLiteral("教师课表中以下的空节被锁定，已解除锁定：\n"), unlocked);
        if (const QString text = AssignmentLessons::balancedText(balanced); !text.isEmpty())
            told << text;
        // Named, never changed: 修复 removes them, or the clerk lists them.
        if (const QString text = UnlistedNamesText(*db); !text.isEmpty())
            told << text;
        if (!told.isEmpty())
            Prompt::message(told.join(QStringLiteral("\n\n")), PromptIcon::Information, QStringLiteral("orvane"));
    });
}

} // namespace orv
