#pragma once
#include "platform/JetDb.h"
#include <QString>
#include <optional>

// The school's limits on its classes and teachers (SchoolLimits), kept by
// every path that adds one: the list editors and 批量添加, 排后管理's 换名 and
// 添加, and the change stamp, which enters a teacher it finds without a row.
// The imports, which replace the lists whole, count their sheets instead.
namespace orv::SchoolRoom {

enum class Roll { Classes, Teachers }; // `bjgl`, `jsgl`

// How many more rows the roll takes before the school's limit (0 when full).
int room(JetDb& db, Roll roll);

// The editors' refusal naming the first that does not fit:
// "“外聘甲”超出了允许的教师数（最多3000），无法保存。"
QString fullText(Roll roll, const QString& name);

// The refusal of a teacher a write is about to name (in his stored form):
// a name the timetables read as a marker (NameForms::markerRefusal), on the
// roll or not; nothing when he is on the roll already, or when the roll has
// room and his name fits (SchoolValues::nameFits); else the editors' words
// for the name too long or the roll full.
std::optional<QString> teacherRefusal(JetDb& db, const QString& teacher);

// True when the teacher has a row on the roll (`jsgl`), names compared as
// the database compares them.
bool onRoll(JetDb& db, const QString& teacher);

} // namespace orv::SchoolRoom
