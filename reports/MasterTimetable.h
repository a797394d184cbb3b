#pragma once
#include "core/SchoolShape.h"
#include "platform/workbook/Worksheet.h"
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace orv {
class TimetableGrid;

// The school master timetable: every class of the chosen grades on every day,
// two rows a period, the course over the teacher.
//
// Its sheet layout is what the master-timetable import reads back: B3 the
// first class, row 3 the classes of each day without gaps, period p's number
// in A(2p + 2) (merged with the row below), the course in row 2p + 2 and the
// teacher in row 2p + 3 of the class's column. An empty lesson is a course
// without a teacher, a free slot two empty cells.
struct MasterTimetable {
    SchoolShape shape;
    QStringList classes; // n, in the school's order of names
    // Joined texts of class k (0-based), day d and period p (1-based).
    QVector<QString> courses;
    QVector<QString> teachers;

    int classCount() const { return int(classes.size()); }
    // The grid column of class k (1-based) on day d; the sheet's is one more.
    int column(int day, int k) const { return (day - 1) * classCount() + k; }
    int columnCount() const { return classCount() * shape.days() + 1; }
    qsizetype index(int k, int day, int period) const {
        return (qsizetype(k) * shape.days() + (day - 1)) * shape.periodsPerDay() + (period - 1);
    }
};

// The classes of `bjgl` whose names begin with one of the grades (every class
// when none is given; the empty grade matches every class), in the school's
// order of names (compareNames).
QStringList MasterClasses(JetDb& db, const QStringList& grades);

// Reads the school's week and every chosen class's lessons; nothing when there
// are no school settings. Lessons outside the week are left out.
std::optional<MasterTimetable> ReadMasterTimetable(JetDb& db, const QStringList& grades);

// The window's grid: 2(P + 1) rows and n·D + 1 columns, the day names in row 0
// over the first class of each day, the classes in row 1, period p's number
// in row 2p, the courses in row 2p and the teachers in row 2p + 1. Each
// column and row is at least as wide and tall as its texts.
void DrawMasterTimetable(TimetableGrid& grid, const MasterTimetable& table);

// The sheet: the grid two rows lower and one column further right, the day
// heads merged over their classes, the period numbers as numbers merged over
// their two rows and a thin line on every cell edge from A2 to the last
// teacher row. `labels` writes "星期" and "班级" into A2 and A3 (the exchange
// sheet). `classDone` is called after each class's lessons. Returns the area
// written. Throws WorkbookError (Limit) when the classes pass the sheet's columns.
CellRange FillMasterSheet(Worksheet& sheet, const MasterTimetable& table, bool labels,
                          const std::function<void(int k)>& classDone = {});

// Readies a filled sheet for paper at a size a person reads, whatever the
// number of classes: one day's periods down a page and as many pages across as
// the classes need, taken in pasting order, the day and class heads and the
// period column repeated on every page, and each class column as wide as its
// longest text; a class name too long even so wraps in a taller head row.
void LayOutMasterPrint(Worksheet& sheet, const CellRange& area);

} // namespace orv
