#pragma once
#include "core/ClerkMarks.h"
#include "core/SchoolShape.h"
#include "platform/JetDb.h"
#include <QStringList>
#include <vector>

namespace orv {

// What a new shape of the week does to the timetable. Each part of the day
// (morning, afternoon, evening) keeps its first periods: a part that shrinks
// loses its last ones, a part that grows gains free periods at its end, and
// the later parts move with their lessons so that the evening stays the
// evening. A week of fewer days loses its last days, one of more days gains
// free days at its end.
class WeekReshape {
public:
    // `before` is the stored week, or nothing when `xxxx` holds no row (then
    // every period keeps its number and the week only loses what lies outside).
    WeekReshape(const std::optional<SchoolShape>& before, const SchoolShape& after);

    // The lessons of the class timetable that stand where the new week has no
    // slot, and those that stay but change their period (empty lessons not counted).
    int lessonsRemoved(JetDb& db) const;
    int lessonsMoved(JetDb& db) const;
    // Whether any row of either timetable stands where the new week has no
    // slot or changes its period: free rows too, since a lesson of a name
    // read as a marker looks like one.
    bool touchesTimetableRows(JetDb& db) const;

    // The question to ask before saving, saying which periods and days go,
    // which are new, which lessons move, how many go back to the lessons
    // left and the clerk's marks that go: the timetables' marks one a line,
    // the bans one a line where a class and day has one, else counted for
    // the class and day; empty when no lesson would move or go and no mark would go.
    QString question(JetDb& db) const;
    // The clerk's marks at a slot that goes, as a question names them
    // (MarkLinesOf): the locks of lessons and of free cells, teachers'
    // blocked periods, classes' empty lessons one a line, then the time bans
    // by class and day.
    MarkLines marksRemoved(JetDb& db) const;

    // The time bans of `xztj` at a period or day that goes, and those at a
    // period that stays but changes its number.
    int bansRemoved(JetDb& db) const;
    int bansMoved(JetDb& db) const;

    // In the caller's transaction: gives every lesson at a slot that goes
    // back to `rktmp` (one lesson more on the first row of its class, teacher
    // and course, or a new row) and removes every row at such a slot from
    // `bjkb` and `jskb`; moves the rows that stay to their new periods (and
    // the bans with them, applyToBans); and gives every class and teacher of
    // the timetable a free row at each new slot.
    void apply(JetDb& db) const;
    // The bans alone, in the caller's transaction: a period's bans move with
    // it; the bans of a period or day that goes are removed. An import that
    // replaces the timetable reshapes only these.
    void applyToBans(JetDb& db) const;

private:
    // The marks at a slot that goes: the timetables' marks, then the time bans.
    std::pair<QList<ClerkMarks::Mark>, QList<ClerkMarks::Mark>> marksGone(JetDb& db) const;
    // A stored period's number in the new week, 0 when it goes.
    int periodAfter(int jc) const;
    // "case when jc>? and jc<=? then jc+? … else 0 end": a row's period in the new week.
    QString periodAfterSql() const;
    QVariantList periodAfterParams() const;
    // "xq<1 or xq>? or (new period)=0": a row at a slot that goes.
    QString goneSql() const;
    QVariantList goneParams() const;
    // "(jc>=1 and (new period)=0) or xq>?": a ban at a slot that goes.
    QString banGoneSql() const;
    QVariantList banGoneParams() const;
    void returnLessonsOfGoneSlots(JetDb& db) const;
    void addFreeRowsOfNewSlots(JetDb& db) const;

    std::optional<SchoolShape> m_before;
    SchoolShape m_after;
    // The stored periods after `after` up to `last` stay, `shift` later.
    struct Kept {
        int after;
        int last;
        int shift;
    };
    std::vector<Kept> m_kept;
};

} // namespace orv
