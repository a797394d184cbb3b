#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <functional>

namespace orv {

// Compares, for every class of `bjkb` and every slot of a week of `periods`
// × `days`, each teacher row naming the class there with the class's first
// row at the slot (teacher and course; NULL on either side is no
// difference; a class keeping the slot as an empty lesson is not examined).
// A teacher row whose class has no row at the slot is a problem too. Returns
// one text per problem, "<class>星期<day>第<period>节有问题！"; `classDone`
// hears the number of classes done after each class.
QStringList CheckTimetableConsistency(JetDb& db, int periods, int days,
                                      const std::function<void(int done, int total)>& classDone = {});

} // namespace orv
