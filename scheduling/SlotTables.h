#pragma once
#include "platform/JetDb.h"
#include "scheduling/RunProgress.h"
#include <cstdint>
#include <optional>

namespace orv::SlotTables {

// The status text of the set-up.
inline const QString kPhase1Text = QStringLiteral("第一阶段：正在准备数据，请稍候……");

// Drops and re-creates `jskb` and `bjkb` and copies `rkqk` into `rktmp` with
// an empty priority `zy`; their indexes made with them (core/Schema).
void CreateSlotTables(JetDb& db);

enum class PrepareResult { Prepared, NoSchoolSettings };

// Phase 1 of a run in the mode "删除旧课表重排": CreateSlotTables, then one
// free row per class of `rkqk`, period and day in `bjkb` and one per teacher
// of `rkqk` in `jskb`, each with its own random order key `rom` (0..9999) and
// `zt` 0. The random generator is seeded once per set-up: from the clock, or
// from `seed` when given (the same seed gives the same keys). One transaction.
// Without a row in `xxxx` the tables stay as CreateSlotTables made them and
// the answer is NoSchoolSettings (the window shows noSchoolSettingsText()).
PrepareResult PrepareSlots(JetDb& db, RunProgress& progress, std::optional<std::uint32_t> seed = std::nullopt);

// The refusal of the modes that keep the timetable when its week no longer
// matches the school settings.
inline const QString kShapeChangedText =
    QStringLiteral("学校的天数或节数已经改变，与原课表不符，不能保留原课表排课！请选择“删除旧课表重排”重新排课。");

// False when the class or teacher timetable holds a day or period that the
// school settings do not have, or lacks one they have (the week was changed
// in 学校信息 after the timetable was made). Empty timetables and a school
// without settings fit.
bool TimetableFitsSettings(JetDb& db);

} // namespace orv::SlotTables
