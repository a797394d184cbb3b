#pragma once
#include "core/SchoolShape.h"
#include "exchange/MasterSheets.h"

namespace orv {

// The school's week after a master timetable is imported: the sheets' days
// and periods a day (the highest read). The periods that stay keep their part
// of the day, so a change is made at the end of the day: fewer periods leave
// the evening first, then the afternoon, then the morning; more periods join
// the last part the school has (each part at most what the settings editor
// accepts, the rest going to the later parts, then to the earlier ones). With
// no settings row, or none with periods, half the periods are morning, the
// rest afternoon, none evening, and the name is empty; otherwise it is kept.
SchoolShape weekAfterImport(const std::optional<SchoolShape>& before, const LessonCells& cells);

// The lessons of a timetable: with a teacher, and a class's empty lessons.
struct TimetableLessons {
    int lessons = 0;
    int empty = 0;
};
TimetableLessons countLessons(const LessonCells& cells);

// What the import changes beyond the timetable, for the question before it.
struct WeekChange {
    int lessonsBefore = 0;   // lessons with a teacher in the timetable now
    TimetableLessons after;  // in the sheets
    int bansMoved = 0;       // time bans that follow their period
};

// The question asked before an import changes the school's week, in the
// words the school settings use for a change of week: the days and periods
// that go or come, `dropped` (the lines naming the clerk's marks outside
// the new week, time bans included), the time bans that move, and the
// lessons of the timetable before and after. Empty when the week stays or the school had
// no settings row: the bans outside the week then go without a word, as
// they go when the school settings are saved.
QString weekChangeQuestion(const std::optional<SchoolShape>& before, const SchoolShape& after, const WeekChange& change,
                           const QString& dropped);

// What a successful import read, for the clerk to check against the sheets:
// "总课表导入成功！共18个班、190条任课、576节课，另有36节空课，4节课待排，每周5天、每天8节。"
// (the empty lessons and the lessons waiting to be placed only when there are some).
QString masterImportDone(int classes, int assignments, const TimetableLessons& lessons, int waiting,
                         const SchoolShape& week);

} // namespace orv
