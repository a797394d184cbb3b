#pragma once
#include "platform/JetDb.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace orv {

// Handing a class's course from one teacher to another (换名).
struct Handover {
    QString teacher;     // who gives the course
    QString cls;
    QString course;
    QString newTeacher;  // who takes it
};

// The new teacher's first lesson at a slot the course moves to, as the
// conflict message; nothing when he is free (or has no row) at every slot.
// Classes combined on purpose meet his other classes' lessons, so then only
// his blocked periods conflict.
std::optional<QString> RenameConflict(JetDb& db, const Handover& h, bool combined = false);

// The combined classes the hand-over parts, one line each ("张老师星期一第5节的
// 英语、语文是一(1)班、一(2)班的合班课，换人后不再合班。"): a lesson of the
// course the old teacher gives in the class while teaching another class at
// the same slot. Empty when none.
// A teacher's slot as a key.
QString TeacherSlotKey(const QString& teacher, int day, int period);

// A combined lesson `whole` names (by TeacherSlotKey of the old teacher)
// goes to the new teacher whole and is not parted.
QStringList HandoverPartsCombined(JetDb& db, const Handover& h, const QHash<QString, QStringList>& whole = {});

// A hand-over that combines classes teaches one course: each slot the course
// moves to where the new teacher teaches another course, one line ("李四老师
// 星期一第3节在初一(2)班上数学，合班后一节要上数学、语文两门课。"). Empty when none.
QStringList HandoverMixesCourses(JetDb& db, const Handover& h);

// A refusal to show (title "换名" unless said), or nothing once handed over.
struct HandoverRefusal {
    QString text;
    QString title = QStringLiteral("换名");
};

// In one transaction: a new teacher past the school's limit refused
// (SchoolRoom::teacherRefusal) before anything is written, a blank week for a
// new teacher without rows, the
// conflict test (unless the classes are combined), the new name in `rkqk`,
// `rktmp`, `bjkb` and `jskb`, and at every moved slot the new teacher's free
// row handed to the old one, unless the old one keeps a lesson there: each
// ends with one free row or only lessons at the slot. The caller stamps both
// teachers afterwards.
std::optional<HandoverRefusal> RenameTeacherAssignment(JetDb& db, const Handover& h, bool combined);

} // namespace orv
