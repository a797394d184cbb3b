/*
 * Counts how many more classes or teachers the database can take before the school's limits, and
 * words the refusals when a roll is full or a teacher cannot be saved. rollOf maps each Roll to
 * its table, limit and counted word, so room and fullText always use the same limit.
 * teacherRefusal checks the marker rule first, then lets a teacher already on the roll through
 * before it checks length and room.
 */
#include "core/SchoolRoom.h"
#include "core/NameForms.h"
#include "core/SchoolLimits.h"
#include "core/SchoolValues.h"
#include <algorithm>

namespace orv::SchoolRoom {

namespace {
struct RollOf {
    const char* table;
    int limit;
    const char* what;
};
RollOf rollOf(Roll roll) {
    return roll == Roll::Classes ? RollOf{"bjgl", SchoolLimits::kMaxClasses, "班级数"}
                                 : RollOf{"jsgl", SchoolLimits::kMaxTeachers, "教师数"};
}
} // namespace

int room(JetDb& db, Roll roll) {
    const RollOf r = rollOf(roll);
    const int rows = db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(r.table))).toInt();
    // Never below zero: a file that holds 3005 teachers against a limit of 3000 reports 0, not -5.
    return std::max(0, r.limit - rows);
}

QString fullText(Roll roll, const QString& name) {
    const RollOf r = rollOf(roll);
    return SchoolValues::tooManyText(name, QString::fromUtf8(r.what), r.limit);
}

bool onRoll(JetDb& db, const QString& teacher) {
    return db.scalar(QStringLiteral("select top 1 1 from jsgl where jsm=?"), {teacher}).isValid();
}

std::optional<QString> teacherRefusal(JetDb& db, const QString& teacher) {
    if (const auto marker = NameForms::markerRefusal(QStringLiteral("教师名"), teacher))
        return *marker + QStringLiteral("，无法保存。");
    // A teacher already on the roll adds no row, so his name's length and the roll's room no
    // longer matter.
    if (onRoll(db, teacher))
        return std::nullopt;
    if (!SchoolValues::nameFits(teacher))
        return SchoolValues::longNameText(teacher);
    if (room(db, Roll::Teachers) == 0)
        return fullText(Roll::Teachers, teacher);
    return std::nullopt;
}

} // namespace orv::SchoolRoom
