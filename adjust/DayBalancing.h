#pragma once
#include "platform/JetDb.h"
#include <functional>
#include <memory>

namespace orv {

class RunProgress;

// Day balancing over the whole school: for every class and course that has
// two or more lessons on one day while it misses a day in use, one exchange
// moves the second movable lesson of its first full day onto a day without
// the course, with a movable lesson of another teacher there (movable: neither
// locked nor part of a combined class, since no question comes first; both
// teachers free at each other's slot, the partner's allowance on the origin
// day, the rules accepting both lessons at their new slots, and no course of
// the class ending with more days that hold two or more of its lessons, so
// the lesson swapped in never carries the imbalance onto its own course).
// No change stamp.
class DayBalancing {
public:
    // `draw` shows a candidate's class (index from 0 of `count`); `yield`
    // lets the event loop run. The run asks for a yield once per candidate
    // and once per tested slot and lets one through once a frame (the first
    // at once), with every exchange made since committed: a commit per
    // exchange would cost more than the search.
    using Draw = std::function<void(const QString& cls, int index, int count)>;
    DayBalancing(JetDb& db, Draw draw, std::function<void()> yield);
    ~DayBalancing();

    struct Result {
        int candidates = 0;
        int exchanges = 0;
    };
    // Refused (RunRefused, nothing written) while the file holds a name no
    // run may place (RunRefusal). The scratch tables `kstmp` and `mkstmp` are dropped if left over, made,
    // read and dropped on every path. Candidates by class then course; a
    // day's lessons and a teacher's free cells by period. DbError goes to the
    // caller, the exchanges made so far kept.
    Result run();

    // The highest day that holds a course (0 when none): what the last run read.
    int daysInUse() const { return m_daysInUse; }

    // True when the partner teacher's lessons in the class on the day match
    // the allowance: 1 when he teaches the class on every day in use, else 0.
    bool PartnerDayAllowance(const QString& teacher, const QString& cls, int day);
    // At most one exchange for the class and course; true when written.
    bool MoveLessonToFreeDay(const QString& cls, const QString& course, int maxks);

private:
    struct ClassWeek;
    struct Reads;
    // What the candidate's tests read: the class's week and, for the rule
    // check, the weeks of the teachers asked about, read once and again only
    // after the event loop ran (a click may have changed them).
    Reads& reads(std::unique_ptr<Reads>& kept, const QString& cls);
    bool allowance(const ClassWeek& week, const QString& teacher, int day) const;
    void yield();
    void dropScratchTables();
    // False when moving `course` from day d to t and `partnerCourse` from t
    // to d leaves either with more doubled days in the class than before.
    static bool keepsSpread(const ClassWeek& week, const QString& course, const QString& partnerCourse, int d, int t);
    bool exchange(const QString& cls, const QString& course, const QString& mover, int d, int p0,
                  const QString& partner, const QString& partnerCourse, int t, int p);

    JetDb& m_db;
    Draw m_draw;
    std::function<void()> m_yield;
    RunProgress* m_steps = nullptr; // the run's paced, committed yields while it runs
    int m_daysInUse = 0;
};

} // namespace orv
