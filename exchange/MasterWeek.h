#pragma once
#include "core/SchoolShape.h"
#include "exchange/MasterSheets.h"

namespace orv {

// The school's week after a master timetable is imported: the sheets' days
// and periods a day (the highest read). While the periods a day stay as they
// were, their split into morning, afternoon and evening stays too, so a round
// trip leaves the settings as they were; otherwise half the periods are
// morning, the rest afternoon, none evening. The name is kept; with no
// settings row, the name is empty.
SchoolShape weekAfterImport(const std::optional<SchoolShape>& before, const LessonCells& cells);

// The question asked before an import changes the school's week, in the
// words the school settings use for a change of week: the days and periods
// that go or come, and the lessons of the timetable before and after.
// Empty when the week stays (or the school had no settings row).
QString weekChangeQuestion(const std::optional<SchoolShape>& before, const SchoolShape& after, int lessonsBefore,
                           int lessonsAfter);

// What a successful import read, for the clerk to check against the sheets:
// "总课表导入成功！共18个班、190条任课、576节课，每周5天、每天8节。"
QString masterImportDone(int classes, int assignments, int lessons, const SchoolShape& week);

} // namespace orv
