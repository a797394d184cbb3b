#pragma once
#include "core/ClerkMarks.h"
#include "platform/JetDb.h"
#include "tests/support/TestFolder.h"
#include <QSet>
#include <QStringList>

namespace orv::test {

// Where the marks of a school stand (names of classes, teachers and courses).
struct SchoolMarks {
    QString lockedClass;               // its first three lessons locked
    QString reservedClass;             // two free cells locked
    QString emptyClass;                // one empty lesson
    QString blockedTeacher;            // two blocked periods
    QString sharedClass, sharedCourse; // the course taught by two teachers
    QStringList sharedTeachers;
    QString combinedTeacher;           // teaches two classes at once somewhere
};

// Puts every kind of mark on a scheduled school: lesson locks, free-cell
// locks, blocked periods, a class's empty lesson, a course two teachers share
// in one class, combined classes, head teachers, a 4+3+1 split of a day of
// 8 periods (rules the school brings).
SchoolMarks addEveryMark(JetDb& db);

// A scheduled school holding every kind of mark at once, in use by the
// program with every window registered: the demonstration school, or a
// generated school of 120 classes of 8 periods a day.
struct MarkedSchool {
    enum Shape { Demonstration, Large };
    explicit MarkedSchool(Shape shape);
    JetDb db() const;
    // Makes the school the database in use again.
    void use() const;

    TestFolder folder;
    QString file; // the database in use
    SchoolMarks marks;
};

// What must hold after any write (the timetables mirror each other with one
// lock per lesson, one row per class slot, free rows as they should be, per
// assignment placed + left = assigned), with no teacher teaching two
// classes at a slot beyond `combined` (teacher, day and period, as
// combinedSlots gives them). Empty when sound, else one line per fault.
QString integrityFaults(JetDb& db, const QSet<QString>& combined);
QSet<QString> combinedSlots(JetDb& db);
// The slots (as combinedSlots gives them) where a combined class of `before`
// stands now, kept whole: the same classes at one slot, one course, moved
// or handed to another teacher.
QSet<QString> combinedKeptWhole(JetDb& db, const QList<CombinedLesson>& before);

} // namespace orv::test
