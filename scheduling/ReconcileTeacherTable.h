#pragma once
#include "platform/JetDb.h"
#include "scheduling/RunProgress.h"

namespace orv {

inline const QString kPhase5Text = QStringLiteral("第五阶段：正在检查排课结果，请稍候……");

// Phase 5 of a complete run: makes `jskb` agree with `bjkb`, the master, for
// every lesson of the classes of `rkqk`. Teacher cells that claim a lesson's
// class at its slot but are not the lesson (teacher and course) are freed
// (as every freed row: the free course, no lock); when none matched, the
// lesson teacher's own cell at that slot is written with the class, course
// and lock of the lesson. Random keys stay. Each lesson's repair is one transaction that re-reads the
// class cell first, so a lesson changed meanwhile is left alone.
void ReconcileTeacherTable(JetDb& db, RunProgress& progress);

} // namespace orv
