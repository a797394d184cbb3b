#pragma once
#include "platform/JetDb.h"
#include <QHash>
#include <QStringList>
#include <optional>

namespace orv {

// A class's course given to another teacher (the assignment matrix): the
// lessons of it that stand in the timetable go with the assignment, as 排后管理's
// 换名 hands them over; a lesson at a slot where the new teacher is busy is
// taken off the timetable and waits to be placed again. No lesson stays under
// a teacher who no longer holds the assignment.
namespace AssignmentTeacherChange {

// One class's course an import gives to one new teacher from `givers`.
struct PairChange {
    QString cls, course, teacher;
    QStringList givers;
};
// The combined lessons the changes hand over whole: every class of one goes
// from its teacher to the same new teacher with its course, so it stays a
// combined class under him. Keyed by the giver and slot (TeacherSlotKey), the classes.
using WholeCombined = QHash<QString, QStringList>;
WholeCombined wholeCombined(JetDb& db, const QList<PairChange>& changes);

// What the change does to the lessons that stand, one line each, for the
// question: the lessons handed over, and each that goes back to wait (with
// the lock it loses, as ClerkMarks names it). Empty when none stands.
QStringList note(JetDb& db, const QString& cls, const QString& course, const QString& teacher);
// The same for the lessons of `givers` alone (an import that keeps some of
// the course's teachers).
// A combined lesson of `whole` goes to him whole: it is neither parted nor taken off.
QStringList note(JetDb& db, const QString& cls, const QString& course, const QString& teacher, const QStringList& givers,
                 const WholeCombined& whole = {});

// What `teacher` holds at a slot, as the note names it; empty when he is free there.
QString busyWith(JetDb& db, const QString& teacher, int day, int period);

// Writes it in one transaction; a refusal (the school's limit of teachers, a
// school without settings) leaves everything as it was. The teachers whose
// lessons moved, for their change stamps.
struct Outcome {
    std::optional<QString> refusal;
    QStringList gave; // the teachers who gave lessons
};
Outcome apply(JetDb& db, const QString& cls, const QString& course, const QString& teacher);
// The lessons of `givers` alone handed over (or left waiting), their
// assignments renamed; the caller writes the other assignments of the pair.
Outcome handOver(JetDb& db, const QString& cls, const QString& course, const QString& teacher, const QStringList& givers,
                 const WholeCombined& whole = {});

} // namespace AssignmentTeacherChange
} // namespace orv
