#pragma once
#include "platform/JetDb.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The one spelling the school's file keeps of each name, decided where a name
// enters the file (the editors, the imports), so that every table names a
// class, a teacher or a course alike and joins by exact text.
namespace orv::NameForms {

// A class name as stored: trimmed as every name (TrimName, so a name of
// zero-width characters is no name, and "一\u200B(1)班" is 一(1)班), full-width
// the full-width letters and digits of nameForm, brackets made ASCII
// (ToHalfWidth), so "初二(１０)班" and "初二(10)班" are one class. A grade is the start of its classes' names and
// takes the same form.
QString classForm(const QString& name);
// A teacher or course name as stored: TrimName, full-width Latin letters and
// digits read as the half-width ones they look like ("Ｍikaele" is "Mikaele").
QString nameForm(const QString& name);

// A name with each character its form drops, makes a plain blank or reads
// as half-width written as its code ("<U+FF2D>ikaele"), for a message that
// names it beside the spelling it differs from only in what the eye cannot see.
QString shownApart(const QString& name);

// What a new class names as its head teacher until the clerk fills it in.
inline const QString kUnfilled = QStringLiteral("未填");
// A value of a list's column that names no one: blank, or kUnfilled.
bool unfilled(const QString& value);

// Brings a file that still holds other spellings of class names to the one
// form, in one transaction: the class list, the assignments, the lessons left
// to place, both timetables, the rule tables and the grades of the course
// hours. Two rows of the class list that become one class are merged into the
// first (the head teacher and the latest change stamp kept); in the class
// timetable a free row gives way where the other spelling has a row at the
// same slot, so a slot keeps its lesson and the week no extra row. Lessons are
// never removed; assignments are renamed, never merged. Returns what the
// clerk must be told when two spellings met: which spellings became one
// class, the slots where it now holds a lesson of each, and the assignments
// it now holds twice; empty when no two spellings met.
QString mendClassNames(JetDb& db);
// The same for teachers' names (a name the form would leave empty, such as
// the blank teacher of a class's empty lesson, stays as written): the teacher
// list (the sex and the latest stamp kept), the teacher timetable, the class
// timetable, the assignments, the lessons left to place, the rules, the head
// teachers and the saved invigilation table.
QString mendTeacherNames(JetDb& db);
// For a file whose text columns still compare byte for byte (made outside
// the program): names of classes, teachers and courses that differ in letter
// case alone ("Tom", "tom"; "Math", "math"), which the program's comparison
// reads as one name, become one spelling, the first the list holds, through
// every table, with the forms above (a grade's course listed twice so becomes
// one row, its weekly lessons added); returns what the clerk must be told, as the mends do
// (empty when nothing met). Run before the file's text is brought to the
// program's comparison.
QString mendCaseTwins(JetDb& db);
// True when a name in its stored form is one the timetables read as a
// marker: the free cell's "null" (in any letter case, as the database
// compares names) or "空课", the course of a class's empty lesson.
bool isMarker(const QString& name);
// The refusal of a marker given as a name, `where` naming the row or cell it
// was given in ("第3行“张三”的教师名"), without the closing words each path
// adds; nothing when the name is no marker. Every path a name enters by asks it.
std::optional<QString> markerRefusal(const QString& where, const QString& name);

// A class, teacher or course renamed in its list (`to` in its stored form),
// carried in one transaction through every table that names it: the tables
// the mends above bring to one form (the class list's own row is the
// editor's to write). A course is renamed within its grade: in the rows of
// the grade's classes. Refused, with the words why and nothing written, when
// `to` is listed already or the assignments or timetables name it. Where
// another row of the list still holds the old name, nothing is carried:
// what names it stays with that row.
std::optional<QString> renameClass(JetDb& db, const QString& from, const QString& to);
std::optional<QString> renameTeacher(JetDb& db, const QString& from, const QString& to);
std::optional<QString> renameCourse(JetDb& db, const QString& grade, const QString& from, const QString& to);

// Each teacher named in the exam cells of the saved invigilation table (`jkb`)
// passed through `map`, a name mapped to nothing taken out of its cell; the
// number of cells that change, written only with `write`.
int mapInvigilators(JetDb& db, const std::function<QString(const QString&)>& map, bool write);

// The classes of a grade, as the class list, the assignments and the class
// timetable name them: a class belongs to the grade its stored form starts
// with, so a course's rename and its delete reach the same classes.
QStringList classesOfGrade(JetDb& db, const QString& grade);

// mendClassNames, mendTeacherNames and the same for course names in one
// transaction (each spelling that differs from the one kept only in what the
// eye cannot see shown with the difference as its code, "<U+FF2D>ikaele"), then the
// assignments they (or an older file) leave in several rows of one class,
// teacher and course merged into one (AssignmentLessons::mergeDoubledRows),
// showing in one message what they return.
void mendAndTell(JetDb& db);

} // namespace orv::NameForms
