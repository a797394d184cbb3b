#pragma once
#include "core/SchoolShape.h"
#include "core/SlotMarkers.h"
#include <QString>
#include <optional>
#include <vector>

namespace orv {

// What one cell of a shown week holds, beside the grid that shows it.
struct TimetableCell {
    QString teacher;   // `jsm` as stored: 'null' a free cell, one blank an empty lesson
    QString cls;       // the class drawn (a teacher's week: `bjm` of the row)
    QString course;    // `kcm`; an absent value reads as empty text
    int lock = 0;      // 10 locked (`zt` 1), 0 free
    int swapState = 2; // 2 not judged, 3 picked, 30/10/20 targets, 0 refused
    QString reason;    // why the cell is refused as a target
    int reasonCode = 0;          // 0 a target; 10, 20, 30, 40, 50: who is busy (see SwapJudge.h)
    QString text;                // what the grid shows
    std::optional<long> colour;  // back colour given by the judging; none: the grid's own
    bool rulesRefuseHere = false;   // the rules refuse this cell's lesson at the picked slot
    bool rulesRefusePick = false;   // the rules refuse the picked lesson at this cell's slot
    bool pickedTeacherBusy = false; // the picked teacher has no row at this slot or teaches another class there
    bool hasRow = false;         // a timetable row filled the cell

    // A lesson of a teacher in a class, whatever the cell shows: neither a
    // free slot nor an empty lesson (one blank as teacher in a class's week,
    // no class in a teacher's week).
    bool holdsLesson() const {
        return hasRow && teacher != SlotMarkers::kFree && teacher != SlotMarkers::kEmptyLessonTeacher
               && cls != SlotMarkers::kFree && !cls.isEmpty();
    }
};

// The cells of one week, sized from the school's days and periods, indexed
// from 1 (row 0 and column 0 of a grid are headings). Every load reshapes
// them blank, so nothing of an earlier week can be picked or swapped.
class TimetableCells {
public:
    void reshape(int periods, int days);
    int periods() const { return m_periods; }
    int days() const { return m_days; }
    bool contains(int p, int d) const { return p >= 1 && d >= 1 && p <= m_periods && d <= m_days; }
    TimetableCell& at(int p, int d) { return m_cells[index(p, d)]; }
    const TimetableCell& at(int p, int d) const { return m_cells[index(p, d)]; }

private:
    size_t index(int p, int d) const { return size_t((p - 1) * m_days + (d - 1)); }
    int m_periods = 0;
    int m_days = 0;
    std::vector<TimetableCell> m_cells;
};

// Draws a class's week from `bjkb` into the cells (rows of the same slot in
// the order of their rowid): the cell text is the row's course followed by
// what the cell shows, trimmed; a free row of a slot whose lesson was drawn
// from an earlier row is deleted from `bjkb` for good (a free row is kept when
// it is the slot's only row, so the slot is never lost), and of two free rows
// of a slot the later goes unless it alone is locked (a reserved period
// stays, whichever row holds it); any other row sets
// the cell's teacher, class, course and lock. Rows outside the school's shape
// are left alone. False when `xxxx` has no row (the cells are then empty).
// A class without rows gives blank cells of the school's shape. Readers that
// must not write (the network server) keep the leftover rows.
// `CourseAlone` shows the row's course alone (the query results window).
enum class LeftoverFreeRows { Delete, Keep };
enum class ClassCellText { CourseBeforeShown, CourseAlone };
bool LoadClassGrid(JetDb& db, const QString& bjm, TimetableCells& cells,
                   LeftoverFreeRows leftovers = LeftoverFreeRows::Delete,
                   ClassCellText text = ClassCellText::CourseBeforeShown);

// A teacher's week from `jskb`; nothing is deleted. Every row sets the cell's
// teacher, class, course and lock; the text is the class alone
// (`ClassOnly`, the by-teacher grid) or the course and class joined before
// what the cell shows, a blank where a name of another script (Latin,
// Arabic, …) meets the next (scriptsMeet), else a
// name break (kNameBreak), so a narrow cell wraps between the names
// (`CourseAndClass`: "English 初一(4)班", "数学初一(2)班"), or the same on lines of
// their own, course over class, so a narrow cell wraps between the names,
// never inside one (`CourseOverClass`, the by-class preview); free rows
// ('null' class) show nothing.
enum class TeacherCellText { ClassOnly, CourseAndClass, CourseOverClass };
bool LoadTeacherGrid(JetDb& db, const QString& jsm, TimetableCells& cells, TeacherCellText text);

} // namespace orv
