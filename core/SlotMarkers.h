#pragma once
#include <QString>

// The marker of a free cell, spelled once: a free class cell has bjkb.jsm
// equal to it, a free teacher cell jskb.bjm. SQL texts join the quoted form
// at compile time: QStringLiteral("... where jsm=" ORV_FREE_SLOT_SQL " and ...").
#define ORV_FREE_SLOT "null"
#define ORV_FREE_SLOT_SQL "'" ORV_FREE_SLOT "'"

namespace orv::SlotMarkers {
inline const QString kFree = QStringLiteral(ORV_FREE_SLOT);
// The course of a free cell as the set-up writes it.
inline const QString kBlankCourse = QStringLiteral(" ");
// A class's empty lesson keeps one blank as its teacher.
inline const QString kEmptyLessonTeacher = QStringLiteral(" ");
inline const QString kEmptyLessonCourse = QStringLiteral("空课");
constexpr int kLocked = 1;
constexpr int kUnlocked = 0;
} // namespace orv::SlotMarkers
