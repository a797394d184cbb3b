#pragma once
#include "core/SchoolShape.h"
#include "reports/ReportNames.h"
#include <QHash>
#include <QList>

namespace orv {

// One row of a class's (`bjkb`) or a teacher's (`jskb`) timetable as the
// reports read it: the course, the slot, and the other side of the lesson
// (the class's teacher, the teacher's class), empty for a free slot.
struct LessonRow {
    QString course;
    int day = 0;
    int period = 0;
    QString partner;
    bool free = false; // the other side holds the free marker
};

// The rows of one name in the order "jc, xq" and, within a slot, the order
// the rows were written.
QList<LessonRow> ReadLessons(JetDb& db, NameKind kind, const QString& name);

// The rows of every name in one reading, each name's in the order ReadLessons
// gives them, by the key of the name (textKey): a wall of thousands reads
// its timetables at once.
QHash<QString, QList<LessonRow>> ReadAllLessons(JetDb& db, NameKind kind);

// True when the lesson's day and period lie in the school's week.
bool InShape(const LessonRow& row, const SchoolShape& shape);

// A cell that several rows of one slot fill: a blank, the new text and what
// the cell holds, joined and trimmed of blanks. So the row read last stands
// in front and a blank text adds nothing visible.
QString JoinLessonText(const QString& text, const QString& present);

} // namespace orv
