#pragma once
#include "manual/OrderTable.h"
#include "platform/JetDb.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace orv {

// What the computer-assisted placement asks of whoever runs it: the by-class
// window (its lists, boxes and CTRL+click) or a benchmark working on the
// database alone.
class AssistedHost {
public:
    virtual ~AssistedHost() = default;
    // Marks the slots full in every class and takes their numbers out.
    virtual void markFullSlots(OrderTable& order) = 0;
    // Chooses the classes of the ticked grades and the course.
    virtual void chooseClassesAndCourse(const QString& course) = 0;
    // The course is taken up: its tick goes; `last` when no course is ticked any more.
    virtual void courseTakenUp(int entry, bool last) = 0;
    // True when no chosen class has a lesson of the course left.
    virtual bool courseDone() = 0;
    // Places the course for the chosen classes at the slot; false when no
    // chosen class is left afterwards.
    virtual bool placeAt(int period, int day) = 0;
    // Called after every cell visited.
    virtual void yieldNow() = 0;
};

struct QueuedCourse {
    QString course;
    bool ticked = false;
};

enum class AssistedEnd { Finished, NoClassLeft };

// For each ticked course in queue order, the slots of the order table in the
// order of their numbers (a course ends when its classes have nothing left).
// The full slots are marked before every entry of the queue. Refused first,
// nothing placed, while `db` holds a name no run may place (RefuseRunOn
// throws RunRefused).
AssistedEnd RunAssistedPlacement(JetDb& db, AssistedHost& host, OrderTable& order, QVector<QueuedCourse> queue);

} // namespace orv

#include "platform/JetDb.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "scheduling/LessonPlacement.h"
#include "scheduling/RuleCheck.h"
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

namespace orv {
// Marks in `order` the slots where every class of `classes` has a row whose
// teacher is not the free marker (a lesson or an empty lesson).
void MarkFullSlots(JetDb& db, const QStringList& classes, OrderTable& order);
// The same from the weeks of a run that keeps them current.
void MarkFullSlots(RuleSnapshot& weeks, const QStringList& classes, OrderTable& order);

// The assignment rows of a course for the chosen classes, read for all of
// them in one statement: the lessons each class has left (the most any of its
// rows has; 0 for a class without the course) and the row its next placement
// takes. Names match as the database compares them.
class LessonsLeftByClass {
public:
    void read(JetDb& db, const QStringList& classes, const QString& course);
    int of(const QString& cls) const;
    // The row a placement of the course in the class takes: the first by
    // rowid with lessons left, else the first (a null count counts first).
    std::optional<Assignment> toPlace(const QString& cls) const;
    // One lesson placed from that row.
    void placedOne(const QString& cls);
    bool anyLeft() const;

private:
    struct Row {
        qint64 rowid = 0;
        QString jsm;
        std::optional<int> kss; // none where the count is null
    };
    static int rowToPlace(const std::vector<Row>& rows); // -1 for none

    QString m_course;
    QHash<QString, std::vector<Row>> m_rows; // by textKey() of the class, in rowid order
};

// The run's placements committed a frame at a time: a commit of its own for
// every lesson costs far more than the lesson, so one transaction stays open
// over whole placements (each a savepoint of its own) and is committed before
// anything lets the event loop in, then begun again. The rule tables are read
// once, not at every lesson's rule check, and again only when something wrote
// while the event loop was in: nothing else can change them.
class FrameCommits {
public:
    explicit FrameCommits(JetDb db);
    ~FrameCommits();
    FrameCommits(const FrameCommits&) = delete;
    FrameCommits& operator=(const FrameCommits&) = delete;

    // Runs `work`, which may run the event loop, with everything committed.
    template <class Work>
    decltype(auto) outside(Work&& work) {
        m_db.commit();
        struct Again {
            FrameCommits& commits;
            QString before;
            ~Again() {
                commits.afterOpening(before);
                try {
                    commits.m_db.begin();
                } catch (const DbError&) {
                    // Not begun: the placements commit one by one, each still whole.
                }
            }
        } again{*this, m_db.changeMark()};
        return work();
    }
    // Moves whenever anything wrote to the database while the event loop ran:
    // what was read before may have changed.
    int openings() const { return m_openings; }

private:
    void afterOpening(const QString& markBefore);

    JetDb m_db;
    RuleTablesInMemory m_rules;
    int m_openings = 0;
};

// What the assisted run reads of the chosen classes for one course, read for
// all of them in one statement and kept until something wrote while the event
// loop ran (FrameCommits::openings) or the course or day asked changes.
class AssistedReads {
public:
    explicit AssistedReads(const FrameCommits& commits) : m_commits(commits) {}
    // The lessons of `course` class `cls` has left, and whether any chosen class has any.
    int lessonsLeft(JetDb& db, const QStringList& classes, const QString& course, const QString& cls);
    // The assignment row the next placement of `course` in `cls` takes.
    std::optional<Assignment> toPlace(JetDb& db, const QStringList& classes, const QString& course,
                                      const QString& cls);
    bool anyLeft(JetDb& db, const QStringList& classes, const QString& course);
    // The classes of a grade as its entry in the grade list lists them
    // (RuleChoices::scheduledClassesOfGrade), read once for every course.
    QStringList classesOfGrade(JetDb& db, const QString& grade);
    // One lesson of the course placed for `cls`.
    void placedOne(const QString& cls);
    void forget() { m_leftRead = -1; }
    // The timetables' weeks for the rule check and the free cells. They stay
    // while each write since is a placement that kept them true (say so with
    // weeksKeptCurrent()); any other write, or one while the event loop ran,
    // has them read again.
    RuleSnapshot& weeks(JetDb& db);
    void weeksKeptCurrent(JetDb& db);

private:
    void readLeft(JetDb& db, const QStringList& classes, const QString& course);

    const FrameCommits& m_commits;
    LessonsLeftByClass m_left;
    QString m_leftCourse;
    int m_leftRead = -1;
    QHash<QString, QStringList> m_grades;
    int m_gradesRead = -1;
    std::optional<JetDb> m_weeksDb; // the connection the weeks read through, as long as they live
    std::unique_ptr<RuleSnapshot> m_weeks;
    int m_weeksRead = -1;
    qint64 m_weeksChanges = -1;
};

// The lessons still waiting, after a run, of each course it took up in the
// classes it took it up for.
int LessonsLeftOf(JetDb& db, const QVector<std::pair<QStringList, QString>>& taken);
// The hint a run ends with: what it placed and what it left, counted in
// lessons, the count a clerk can check against the timetables.
QString AssistedResult(int placed, int left);

// While it lives, every prompt goes through `commits` first, so no message
// box's event loop runs inside the run's transaction.
class CommitsBeforePrompts {
public:
    explicit CommitsBeforePrompts(FrameCommits& commits);
    ~CommitsBeforePrompts();
    CommitsBeforePrompts(const CommitsBeforePrompts&) = delete;
    CommitsBeforePrompts& operator=(const CommitsBeforePrompts&) = delete;

private:
    class Backend;
    Backend* m_backend; // owned by the prompt layer while this lives
};
} // namespace orv
