#pragma once
#include <QString>

// The marker of a free cell, spelled once: a free class cell has bjkb.jsm
// equal to it, a free teacher cell jskb.bjm. SQL texts join the quoted form
// at compile time: QStringLiteral("... where jsm=" ORV_FREE_SLOT_SQL " and ...").
#define ORV_FREE_SLOT "null"
#define ORV_FREE_SLOT_SQL "'" ORV_FREE_SLOT "'"
// The course of a free cell, in every table and on every path: one blank, as
// the set-up writes it, so no query's answer depends on which write freed a cell.
#define ORV_BLANK_COURSE " "
#define ORV_BLANK_COURSE_SQL "'" ORV_BLANK_COURSE "'"
// A class's empty lesson keeps one blank as its teacher.
#define ORV_EMPTY_LESSON_TEACHER " "
// A class row holding a teacher's lesson: its teacher column `jsm` is neither
// the free marker nor an empty lesson's blank (nor NULL). Spelled with "<>",
// never "not in (...)": the partial index of a teacher's class rows
// (core/Schema.cpp) serves only a query naming jsm<>'null', and a lookup by
// teacher without it reads the whole table.
#define ORV_TEACHER_LESSON_SQL(jsm) jsm "<>" ORV_FREE_SLOT_SQL " and " jsm "<>'" ORV_EMPTY_LESSON_TEACHER "'"
// What a freed row takes, on every path that frees one (a delete, a swap, a
// class reset, an empty lesson cleared, a repair, a hand-over): the free
// marker, the free course and no lock: a lock kept there would silently lock
// the next lesson placed into it. A lock the clerk sets on a cell that is free
// already is his: it stays, and the grids draw it as a reserved period.
#define ORV_FREED_CLASS_ROW_SQL "jsm=" ORV_FREE_SLOT_SQL ", kcm=" ORV_BLANK_COURSE_SQL ", zt=0"
#define ORV_FREED_TEACHER_ROW_SQL "bjm=" ORV_FREE_SLOT_SQL ", kcm=" ORV_BLANK_COURSE_SQL ", zt=0"
// A row that takes part in swaps and automatic moves: only 1 locks, so a lock
// without a value (rows added beside a finished timetable) is no lock.
#define ORV_UNLOCKED_SQL "ifnull(zt,0)<>1"

namespace orv::SlotMarkers {
inline const QString kFree = QStringLiteral(ORV_FREE_SLOT);
inline const QString kBlankCourse = QStringLiteral(ORV_BLANK_COURSE);
inline const QString kEmptyLessonTeacher = QStringLiteral(ORV_EMPTY_LESSON_TEACHER);
inline const QString kEmptyLessonCourse = QStringLiteral("空课");
// A teacher's blocked period (按人手动排课's 空课) is a teacher row whose class is
// this empty text, never NULL: queries find it by bjm=''.
inline const QString kBlockedPeriodClass = QStringLiteral("");
constexpr int kLocked = 1;
constexpr int kUnlocked = 0;
} // namespace orv::SlotMarkers
