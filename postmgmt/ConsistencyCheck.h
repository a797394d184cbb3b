#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <functional>
#include <vector>

namespace orv {

// The problems found under one class (or, for faults of the teacher table
// alone, one teacher), each naming its slot; a class's each begins with the
// class and slot as "初一(1)班星期二第3节有问题！" and says what is wrong there.
struct OwnerProblems {
    QString owner;
    QStringList problems;
};

struct ConsistencyFindings {
    std::vector<OwnerProblems> owners;
    int count() const;
    // One message per owner: the owner, how many problems, one line each.
    QStringList messages() const;
    // "检查完毕，…" with the number of problems found.
    QString closingText() const;
};

// Compares the class timetable `bjkb` with its mirror `jskb` over a week of
// `periods` × `days` (slots outside it are not examined). Per class, in the
// order of its first row, slot by slot (period, then day), it reports: a slot
// without a row or with more than one; a class lesson whose teacher has no
// row naming the class there; a teacher row naming the class where the class
// holds no lesson of that teacher (a free slot or its empty lesson); the two
// rows of a lesson disagreeing in course or lock, or the class and teacher
// tables naming different teachers; a teacher whose lessons stand in two
// classes at one slot. Then per teacher: a slot without a row or with more
// than one, and a free row that holds a lock. A class lesson whose class or
// teacher is not listed, or that is no assignment (ListedNames.h), and a
// class row without a teacher that stands for a lesson, are reported too, and
// so are names of the lists read as markers (MarkerNames.h, each under its
// list, before the classes) and an empty lesson named one. Last, under
// "任课信息": each assignment or waiting lesson whose class or teacher is not
// listed, and each assignment whose lessons placed and waiting differ from
// what it is given (AssignmentLessons::readBalances). Combined classes (SlotRows.h) are no fault. A NULL course
// differs from every course but another NULL. `classDone` hears the number of classes done after each class.
ConsistencyFindings CheckTimetableConsistency(JetDb& db, int periods, int days,
                                              const std::function<void(int done, int total)>& classDone = {});

} // namespace orv
