#pragma once
#include "platform/JetDb.h"
#include <optional>

namespace orv::LessonRequests {

// Placing, deleting and locking one lesson for a network client. Each is one
// transaction through the timetable's single-lesson writes; the payload of
// the reply is returned.

// Empty teacher, class, course: "请选择教师！", "请选择班级！", "请选择课程！"
// (in that order); "这一节已被锁定，不能排课！" where the clerk locked the free
// class cell. Otherwise the rules and the slot are both tested: the
// payload is "不符合约束条件！" and/or "位置被别人抢走了！" (rules first), or
// "这门课已全部排好了！" when the assignment has no lesson left, or
// "排课成功！" when the lesson was placed (one lesson off the assignment's
// first `rktmp` row with lessons left). The tests and the write are one
// transaction.
// True when the class's row and the teacher's row at the slot are both free
// (by their markers).
bool IsSlotFree(JetDb& db, const QString& teacher, const QString& cls, int day, int period);

// Why a placement names no lesson of the school: a class with no timetable
// ("班级不存在！") or a course the teacher has no assignment for in that class
// ("该老师在此班没有这门课！"); nothing when the names fit or one is empty
// (place answers those). The server sends these as refusals, so that no
// client is told another teacher took the slot.
std::optional<QString> placeRefusal(JetDb& db, const QString& teacher, const QString& cls, const QString& course);

QString place(JetDb& db, const QString& teacher, const QString& cls, const QString& course, int day, int period);

// Frees the lesson, clears the lock of its class and teacher rows, and gives
// its assignment one lesson back: "删除成功！"; "删除失败！" when the class has
// no such lesson there, or followed by why where the lesson is one class's
// share of a combined class (the client's question named that class alone,
// so nothing is parted on it).
QString remove(JetDb& db, const QString& cls, const QString& teacher, const QString& course, int period, int day);

// "锁定成功！" when the lesson stands there, else "锁定失败！".
QString lock(JetDb& db, const QString& cls, const QString& teacher, const QString& course, int period, int day);

} // namespace orv::LessonRequests
