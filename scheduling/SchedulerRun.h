#pragma once
#include "scheduling/RepairSearch.h"
#include "scheduling/Scheduler.h"
#include "scheduling/SlotTables.h"
#include "scheduling/TimetableAudit.h"
#include <stdexcept>

namespace orv {

// An assignment that a run left with lessons in `rktmp`.
struct UnplacedLesson {
    QString bjm, jsm, kcm;
    int kss = 0;
};

// How a run of the phases ended.
struct RunOutcome {
    enum Kind {
        Stopped,     // phase 3 stopped at an assignment it could not finish
        LessonsLeft, // went through, but `rktmp` still counts lessons
        Complete     // every lesson placed; the teacher timetable was reconciled
    };
    Kind kind = Complete;
    int phase3Answer = 0;
    std::vector<UnplacedLesson> unplaced; // LessonsLeft: `rktmp` rows with kss > 0, as stored
    // Complete: lessons that the last-resort pass or the three-way exchange
    // placed where a rule refuses them.
    std::vector<RuleBreak> ruleBreaks;
    // What the repair search found and did, when the phases left it work.
    std::optional<RepairOutcome> repair;
    // A run that builds on a timetable: how many lessons it was given no
    // longer stand where they stood.
    int givenMoved = 0;

    int lessonsLeft() const;
    // The closing messages; when the run moved lessons it was given, each
    // says so (kGivenMovedText) after what happened and before what to do.
    // Complete: kRunCompleteText when no placed lesson breaks a rule; else
    // how many do, one line each (class, day, period, course, rule), and
    // what the clerk can do about it.
    QString completeMessage() const;
    // LessonsLeft: one blank, then class, teacher, course, count and "节，"
    // for each row, then "：以上课没有排成功！请调整一下上边老师的课务！".
    QString unplacedMessage() const;
    // Stopped: kRunStoppedText.
    QString stoppedMessage() const;
};

inline const QString kRunStoppedHappened = QStringLiteral("排课不成功，");
inline const QString kRunStoppedAdvice = QStringLiteral("请重新点击菜单自动排课，系统将自动执行下一套排课方案。");
inline const QString kRunStoppedText = kRunStoppedHappened + kRunStoppedAdvice;
inline const QString kRunCompleteText = QStringLiteral("排课成功，数据完全正确！");
// %1: how many lessons that stood in the timetable before the run it moved.
inline const QString kGivenMovedText = QStringLiteral("另有%1节原已排好的课被移动。");

// A run is under way; a second one may not start until it ends.
class SchedulerBusy : public std::runtime_error {
public:
    SchedulerBusy() : std::runtime_error("scheduler run in progress") {}
};

// The driver the scheduling window calls: the set-up of the mode
// "删除旧课表重排", then `dnpk` on whatever `rktmp` still holds (also after a
// hand-over to manual scheduling or another mode's preparation). Only one
// set-up or run goes on at a time in the program: starting another while one
// yields throws SchedulerBusy.
class SchedulerRun {
public:
    SchedulerRun(JetDb& db, RunProgress& progress, SchedulerOptions options = {}, RepairBounds repair = {});

    static bool running();

    // Phase 1 (PrepareSlots); `seed` fixes the random order keys.
    SlotTables::PrepareResult prepare(std::optional<std::uint32_t> seed = std::nullopt);
    // Phases 2 and 3; when phase 3 went through, the lessons left or, when
    // none are, the reconciliation of the teacher timetable (phase 5). The
    // lessons the timetable held when it began stay where they stand unless
    // a lesson can be placed no other way or a mending move of RuleMender
    // takes them (a new run holds only what the clerk placed before it).
    // A run that builds on a timetable (SchedulerOptions) holds them in its
    // exchanges too, so until its searches find no other way, it moves them
    // no more than locked lessons; it counts those it moved.
    RunOutcome dnpk();

    // `rktmp` rows with lessons left, in stored order.
    static std::vector<UnplacedLesson> unplacedLessons(JetDb& db);

private:
    JetDb& m_db;
    RunProgress& m_progress;
    SchedulerOptions m_options;
    RepairBounds m_repair;
};

} // namespace orv
