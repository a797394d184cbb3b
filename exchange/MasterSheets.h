#pragma once
#include "core/ExportProgress.h"
#include "exchange/ImportFailure.h"
#include <QStringList>
#include <functional>
#include <variant>
#include <vector>

namespace orv {

class Workbook;
class Worksheet;

// One cell of the class timetable as the master-timetable import reads it.
struct LessonCell {
    QString jsm, bjm;
    int xq = 0, jc = 0;
    QString kcm;
    int rom = 0;
    int zt = 0;
    bool operator==(const LessonCell&) const = default;
};
using LessonCells = std::vector<LessonCell>;

// A cell's teacher is a person: the cell is neither free nor a class's empty lesson.
bool namesTeacher(const QString& jsm);

// The reserved sheets of the exchange workbook that are never offered as
// master timetables (whole names compared).
bool isReservedSheet(const QString& name);
// The sheets offered for the master-timetable import, of a workbook's sheet
// names in order (Workbook::sheetNamesOf: no sheet is read to list them).
QStringList ListImportableSheets(const QStringList& sheetNames);
// The sheets of the workbook file, or nothing after saying why it is refused.
std::optional<QStringList> ImportableSheetsOf(const QString& workbookPath);

// Gives the `rom` values of one sheet's rows (0..9999); made afresh, seeded,
// for every sheet read.
using RomSource = std::function<std::function<int()>()>;
// Seeded from the clock.
RomSource clockRoms();

// A sheet in the layout of "总课表": class names in row 3 from B; period
// numbers in column A of rows 4, 6, …; course in row 2n+2 and teacher in row
// 2n+3. Classes per day follow from where B3's name comes back. The sheet is a
// fixed grid from B to the last class name of row 3 and from row 4 to the
// teacher row of the last number in column A (to the last cell written when
// the row or the column names none): text below or right of it (a clerk's
// note) is refused naming the cell and the grid; a wholly empty column or
// period inside it is refused naming it, never read as the end of the week;
// a period's lessons need its number, lessons need their class, the last day
// needs every class of the first, and a teacher needs a course (a course
// alone is an empty lesson). An empty B3 with nothing under it is no data; A2
// and A3 must hold the heads "星期" and "班级"; a period number that is not a
// whole number from 1 up is a bad cell; a class, course or teacher name
// longer than SchoolValues allows or named as a marker (NameForms::isMarker;
// 空课 stands as the course of an empty lesson), a class twice in one day, more classes a
// day or teachers than SchoolLimits allows, or more days, is refused naming
// the cell. A free slot gets the free markers (SlotMarkers).
// The layout judged from the top of a sheet alone (rows 1 to 3, as
// Workbook::loadHead reads them): a class named in row 3 under heads other
// than "星期" and "班级" in A2 and A3 is the refusal parseMasterSheet gives,
// known before a large sheet is read whole.
std::optional<ImportFailure> masterHeadingFailure(const Worksheet& top);

// The largest grid a master timetable can fill: every period a school's day
// may have (the settings' morning and afternoon at their most) and every
// class of every day. A value outside it is refused whatever the rest holds,
// so a sheet is read within these bounds (Workbook::loadWithin) and refused
// from the first value past them (its overflow) without reading further.
int masterLastRow();
int masterLastColumn();
std::optional<ImportFailure> masterOverflowFailure(const Worksheet& bounded);

// parseMasterSheet also refuses a merge over the class names and lessons
// (B3 to the grid's last cell), naming its range: a spreadsheet program shows
// one cell of it where the import would read them all.
std::variant<LessonCells, ImportFailure> parseMasterSheet(const Worksheet& sheet, const std::function<int()>& rom,
                                                         const ExportProgress& view);

// One sheet as read, for the checks across the sheets of one import.
struct ReadSheet {
    QString name;
    LessonCells cells;
};
// Sheets of one import agree on the week (days, periods a day) and hold each
// class once: the first sheet that does not is refused, naming the sheet it
// disagrees with. A sheet that gave no cell takes no part.
std::optional<ImportFailure> checkSheetsAgree(const std::vector<ReadSheet>& sheets);

// Teachers booked twice at one day and period: how many teachers (each
// counted once however many periods clash) and lessons, and the report's
// text (empty when there are none). A teacher's lessons at a slot that `held`
// (the school's timetable) already has there, the same classes and courses,
// are classes the school combines, no clash. A clashing lesson put over
// another the school holds at its class's slot names what it displaces.
struct DoubleBookings {
    int teachers = 0;
    int lessons = 0;
    QString report;
};
DoubleBookings findDoubleBookings(const LessonCells& cells, const LessonCells& held = {});

} // namespace orv
