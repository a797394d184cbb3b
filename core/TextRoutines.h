#pragma once
#include "core/DayNames.h"
#include "platform/NameText.h"
#include <QStringList>
#include <optional>

namespace orv {

// Full-width digits and brackets to their ASCII forms; nothing else changes.
QString ToHalfWidth(const QString& text);
// The heading of a timetable: the school's name, the name and `title`, a
// blank where a name of another script (Latin, Arabic, …) meets Chinese, as
// the cells write it ("青岚初级中学 Alice Smith 课程表").
QString TimetableHeading(const QString& schoolName, const QString& name,
                         const QString& title = QStringLiteral("课程表"));
// The heading as a window's label shows it: each name in its own direction
// (nameInItsDirection), so an Arabic name reads "⁨حسن⁩ 的课程表" and keeps its
// place. Files and prints take TimetableHeading.
QString ShownHeading(const QString& schoolName, const QString& name, const QString& title = QStringLiteral("课程表"));
// A number as a box or a cell gives it, in the form every number is read in:
// blanks trimmed (TrimBlanks) and full-width digits made ASCII ("１２" is 12).
QString NumberText(const QString& text);
// A whole number typed into a box: NumberText read as a whole number from
// `low` to `high`; nothing for any other text.
std::optional<int> WholeNumber(const QString& text, int low, int high);
// The grade of a class: the text before the first "(" found at character
// positions 2 to 12 of the name; nothing when there is none.
QString GradeOfClass(const QString& className);
// What a busy teacher does at a slot, as refusals name it: "在初一(2)班上语文课",
// or "上空课" for the teacher's own empty lesson, whose row names no class.
QString TeacherSlotLesson(const QString& cls, const QString& course);
// The lines one message box shows: the first `shown`, then "……另有N个问题。"
// for the rest, so that a long list stays one readable box.
QStringList screenfulOf(const QStringList& lines, int shown = 20);

} // namespace orv
