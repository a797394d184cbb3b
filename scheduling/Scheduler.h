#pragma once
#include "platform/JetDb.h"
#include "platform/ReadMark.h"
#include "scheduling/LessonPlacement.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/RunProgress.h"
#include <QSet>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

// The stride of the placement pass over a class's free cells, by algorithm.
enum class Algorithm { One = 2, Two = 1, Three = 3 }; // "算法一", "算法二", "算法三"

struct SchedulerOptions {
    bool byTeacher = true;            // "按教师排课表": phase 2 teacher by teacher
    Algorithm algorithm = Algorithm::One;
    // 电脑继续排课 and the modes that lead to it (删除部分班级重排,
    // 保留原课表增加班级): the run builds on the timetable it finds and moves
    // the lessons it was given only where what it must place fits no other
    // way. A whole new run (false) moves any unlocked lesson.
    bool buildsOnTimetable = false;
    int stride() const { return int(algorithm); }
};

// Phases 2 and 3 of an automatic run, with the exchanges that make room and
// the cell lookups they use. Every routine reads `bjkb`, `jskb` and `rktmp`
// as they stand and writes at once, so each test sees every earlier write.
// Each placement and each exchange is one transaction whose statements
// re-test the cells they change: a cell that another window or a network
// client took meanwhile is left alone and the step is skipped. Locked rows
// (`zt` 1) are never moved, nor the lessons that hold() names. Database
// failures propagate as DbError.
// The tests read the teachers' and the classes' weeks from memory: read once,
// kept current by the scheduler's own placements, read again after any other
// write and after the event loop ran (ReadMark).
class Scheduler {
public:
    Scheduler(JetDb& db, RunProgress& progress, SchedulerOptions options = {});

    // The exchanges leave the lessons of `given` (RepairModel::heldLessons)
    // where they stand, as they leave locked ones; nullptr frees them again.
    void hold(const QSet<QString>* given) { m_given = given; }

    // Phase 2: by teacher (assignments with more than 2 lessons left) or by
    // class (every assignment). Answers the first count left above 0 that
    // PlaceAssignment reports (stopping there), else its last answer.
    int RunPhase2();
    // Phase 3: class by class every assignment with lessons left, stopping at
    // the first one left unfinished (answering its count); when none is, the
    // last-resort pass RelaxedPlace over all classes, and the answer 0.
    int RunPhase3();

    // The stride pass over the class's free cells (period, then day): a cell
    // takes a lesson when the teacher is free there, the rules allow it and
    // the teacher has no lesson in the class that day. What is left goes to
    // PlaceFallback when the pass comes to rest at the end; a stride step
    // taken past the end, or a fallback with no free cell left to try, ends
    // it with 0 and leaves the lessons to phase 3.
    int PlaceAssignment(const Assignment& a);
    // Every free cell (latest period first) where the teacher is free and
    // the rules allow; then SwapIn at the latest free cell when the rules
    // refuse it; then ThreeWaySwap at each free cell. Answers the count left.
    // An empty class makes it fail (std::nullopt).
    std::optional<int> PlaceFallback(const Assignment& a, int kss);
    // The last resort: wherever the teacher is free, with no rule test, then
    // ThreeWaySwap. Answers the count left.
    int RelaxedPlace(const Assignment& a);
    bool TeacherFreeOfClassOnDay(const QString& jsm, const QString& bjm, int xq);

    // Moves another unlocked lesson of the class into the free cell (xq, jc)
    // that the rules refuse to the placing lesson, then fills the class's free
    // cells where the teacher is free. Answers the count left after an
    // exchange; `kss` when every candidate was refused; 0 when none was examined.
    int SwapIn(int xq, int jc, const Assignment& a, int kss);
    // Frees the teacher at the class's free cell (xq, jc) by exchanging two
    // lessons of the class he teaches there, and puts the lesson in. No rule
    // test; `rktmp` is left to the caller. True when the lesson now stands there.
    bool ThreeWaySwap(const QString& jsm, const QString& bjm, const QString& kcm, int xq, int jc);

    // Cell lookups. The fixed blank answers name what could not be found.
    static inline const QString kNoUnlockedClassRow = QString(12, QLatin1Char(' '));
    static inline const QString kClassEmptyLesson = QString(6, QLatin1Char(' '));
    static inline const QString kNoUnlockedTeacherRow = QString(8, QLatin1Char(' '));
    QString ClassCellCourse(const QString& bjm, int xq, int jc);
    QString ClassCellTeacher(const QString& bjm, int xq, int jc);
    QString TeacherCellCourse(const QString& jsm, int xq, int jc);
    QString TeacherCellClass(const QString& jsm, int xq, int jc);
    bool CourseFreeOnDay(const QString& kcm, const QString& bjm, int xq, int xq2);

    // Texts of the status line.
    static QString phase2Text(const QString& name);
    static QString phase3Text(const QString& bjm);

private:
    struct Cell { int xq, jc; };
    // The rule tables and the weeks read so far (made on first use, made
    // again when anything else may have written meanwhile).
    RuleSnapshot& facts();
    // Whether the weeks read so far still stand.
    bool weeksCurrent();
    // After a write of the scheduler's own that changed only the weeks of
    // these classes and teachers (committed or undone): those are read again,
    // the rest stand if they stood before it.
    void wroteWeeks(bool wasCurrent, std::initializer_list<QString> classes, std::initializer_list<QString> teachers);
    enum class CellOrder { PeriodThenDay, LatestPeriodFirst }; // days ascending within a period
    // The class's free cells, but those the clerk locked.
    std::vector<Cell> freeClassCells(const QString& bjm, CellOrder order);
    bool teacherFree(const QString& jsm, int xq, int jc);
    // teacherFree and TeacherFreeOfClassOnDay in one question (the stride
    // pass asks both at every cell).
    bool teacherFreeAndNotYetInClassOnDay(const Assignment& a, int xq, int jc);
    // The one placement write (LessonPlacement.h), unlocked.
    bool placeLesson(const Assignment& a, int xq, int jc);
    bool countPlaced(const Assignment& a);
    // Whether hold() keeps the lesson of this class cell where it stands.
    bool given(const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm) const;
    // ThreeWaySwap and the count it placed, in one transaction.
    bool swapThreeWayAndCount(const Assignment& a, int xq, int jc);
    // ThreeWaySwap at each free cell of the class, latest period first; answers the count left.
    int threeWayPass(const Assignment& a, int k);
    int runPhase(const QString& outerSql, const QString& rowsSql, bool phase3);

    JetDb& m_db;
    RunProgress& m_progress;
    SchedulerOptions m_options;
    const QSet<QString>* m_given = nullptr;
    std::unique_ptr<RuleSnapshot> m_facts;
    ReadMark m_factsRead; // since m_facts was read or last kept current
    int m_innerMax = 1;
    int m_innerValue = 0;
};

} // namespace orv
