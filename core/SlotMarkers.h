#pragma once
#include <QString>

namespace orv::SlotMarkers {
// A free class cell has bjkb.jsm = 'null', a free teacher cell jskb.bjm = 'null'.
inline const QString kFree = QStringLiteral("null");
// The course of a free cell as the set-up writes it.
inline const QString kBlankCourse = QStringLiteral(" ");
// A class's empty lesson keeps one blank as its teacher.
inline const QString kEmptyLessonTeacher = QStringLiteral(" ");
inline const QString kEmptyLessonCourse = QStringLiteral("空课");
constexpr int kLocked = 1;
constexpr int kUnlocked = 0;
} // namespace orv::SlotMarkers
