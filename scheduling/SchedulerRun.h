#pragma once
#include "core/MarkerNames.h"
#include "scheduling/RepairSearch.h"
#include "scheduling/RunReading.h"
#include "scheduling/Scheduler.h"
#include "scheduling/SlotTables.h"
#include "scheduling/TimetableAudit.h"
#include <QString>
#include <stdexcept>
#include <utility>

namespace orv {

// How a run of the phases ended.
struct RunOutcome {
    enum Kind {
        Stopped,     // phase 3 stopped at an assignment it could not finish
        LessonsLeft, // went through, but `rktmp` still counts lessons
        Complete     // every lesson placed; the teacher timetable was reconciled
    };
    Kind kind = Complete;
    int phase3Answer = 0;
    // Measured from the timetable before and after the run (RunReading):
    // `rktmp` rows with kss > 0, as stored, each with why it fits nowhere
    // when it does not; every lesson now against a rule; and how many of the
    // lessons that stood when the run began stand there no more, named when
    // `moved` holds them all.
    std::vector<UnplacedLesson> unplaced;
    std::vector<QString> unplacedWhy; // by row of `unplaced`; empty where the search ran out
    std::vector<RuleBreak> ruleBreaks;
    int givenMoved = 0;
    std::vector<StandingLesson> moved;
    // What the repair search found and did, when the phases left it work.
    std::optional<RepairOutcome> repair;

    int lessonsLeft() const;
    // The closing messages; when the run moved lessons it was given, each
    // says so (kGivenMovedText) after what happened and before what to do,
    // and names them at the end when they are few. Each names every lesson
    // left against a rule (class, day, period, course, rule).
    // Complete: kRunCompleteText when no placed lesson breaks a rule; else
    // how many do, one line each, and what the clerk can do about it.
    QString completeMessage() const;
    // LessonsLeft: one blank, then class, teacher, course, count and "节"
    // for each row (with why it fits nowhere, where known), apart by "，",
    // then "：以上课没有排成功！请调整一下上边老师的课务！".
    QString unplacedMessage() const;
    // Stopped: kRunStoppedHappened, how many lessons are left ("还有N节课没
    // 有排：") and, up to kNamedLeftRows, which, then kRunStoppedAdvice;
    // where a lesson fits nowhere a new run cannot help, so the lessons are
    // listed as LessonsLeft lists them.
    QString stoppedMessage() const;
    static constexpr size_t kNamedLeftRows = 10;
};

// Why the assignment's waiting lessons fit nowhere as the timetable stands:
// kClassFullText when its class has no free period left (the clerk's
// reserved periods and empty lessons take theirs), kTeacherBusyText when its
// teacher teaches at each that is; else empty.
QString whyUnplaced(JetDb& db, const UnplacedLesson& u);
inline const QString kClassFullText = QStringLiteral("本班已没有空节");
inline const QString kTeacherBusyText = QStringLiteral("老师在本班每个空节都有课");

inline const QString kRunStoppedHappened = QStringLiteral("排课不成功，");
inline const QString kRunStoppedAdvice = QStringLiteral("请重新点击菜单自动排课，系统将自动执行下一套排课方案。");
inline const QString kRunStoppedText = kRunStoppedHappened + kRunStoppedAdvice;
inline const QString kRunCompleteText = QStringLiteral("排课成功，数据完全正确！");

// A run is under way; a second one may not start until it ends.
class SchedulerBusy : public std::runtime_error {
public:
    SchedulerBusy() : std::runtime_error("scheduler run in progress") {}
};

// The driver the scheduling window calls: the set-up of the mode
// "删除旧课表重排", then `dnpk` on whatever `rktmp` still holds (also after a
// hand-over to manual scheduling or another mode's preparation). Only one
// set-up or run goes on at a time in the program: starting another while one
// yields throws SchedulerBusy. Each refuses, writing nothing, while the file
// holds a name read as a marker or a name no list holds (RunRefusal):
// throws RunRefused.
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
    // no more than locked lessons, and only for more lessons placed. What
    // the outcome says is measured from the timetable before and after
    // (RunReading), in every mode.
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
