#pragma once
#include "platform/JetDb.h"
#include "scheduling/LessonPlacement.h"
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

// A cell of a timetable: day and period.
struct SlotRef {
    int xq = 0;
    int jc = 0;
};

// The kinds of rule the check knows, in the order it tests them.
enum class RuleKind { None, TimeBan, Exclusion, DailyLimit };

// The short name of a kind as `cbcolor` holds it: "tj", "hc", "js" ("" for None).
QString ruleKindCode(RuleKind kind);

// What the rule check reads. The database form asks the tables at every
// question; RuleSnapshot reads the rule tables once and each week it needs
// once, for many questions on timetables that do not change meanwhile (the
// judging of every cell of a pick) or that its caller keeps current (a
// scheduler run). Names compare as the database compares text.
class RuleFacts {
public:
    struct Limit {
        QString bjm;  // "班级不限", "同一个班" or a class
        QVariant kss; // the daily limit; null limits nothing
    };
    virtual ~RuleFacts() = default;
    // A time ban of the course for the class or "所有班" at that day (or 0) and period (or 0).
    virtual bool timeBanned(int xq, int jc, const QString& bjm, const QString& kcm) = 0;
    // A same-day exclusion refusing the course on a day where the class has a
    // lesson (not a free cell) of the other course, the cell at period skipJc aside.
    virtual bool excluded(int xq, const QString& bjm, const QString& kcm, int skipJc) = 0;
    // The daily-limit rows of the teacher and of "所有".
    virtual std::vector<Limit> limits(const QString& jsm) = 0;
    // The teacher's lessons that day in any class / in the class, the cell at
    // period skipJc aside. A lesson is a period he teaches: a combined class
    // (several classes at one period) is one lesson of his day, as the lesson
    // itself counts once where it stands.
    virtual int lessonsOnDay(const QString& jsm, int xq, int skipJc) = 0;
    virtual int lessonsInClassOnDay(const QString& jsm, const QString& bjm, int xq, int skipJc) = 0;
};

class RuleSnapshot : public RuleFacts {
public:
    explicit RuleSnapshot(JetDb& db);
    ~RuleSnapshot() override;
    bool timeBanned(int xq, int jc, const QString& bjm, const QString& kcm) override;
    bool excluded(int xq, const QString& bjm, const QString& kcm, int skipJc) override;
    std::vector<Limit> limits(const QString& jsm) override;
    int lessonsOnDay(const QString& jsm, int xq, int skipJc) override;
    int lessonsInClassOnDay(const QString& jsm, const QString& bjm, int xq, int skipJc) override;
    // The courses that `kcm` may not share a day with in class `bjm`.
    QStringList exclusionPartners(const QString& bjm, const QString& kcm);
    // Statements run so far (the benchmark reports them per pick).
    int queries() const { return m_queries; }

    // A row of a week: `other` is the class's teacher or the teacher's class;
    // a day or period that is null or not a whole number is kNoNumber;
    // `locked` when its `zt` is 1.
    static constexpr int kNoNumber = -2147483647 - 1;
    struct Cell { qint64 rowid; int xq, jc; QString other, kcm; bool locked = false; };
    // The weeks as read, row by row in day, period and row order. A caller
    // that writes the timetable keeps them true with lessonPlaced() for the
    // lesson it wrote into freeRows() (as placeLesson does), forgetWeek() for
    // the weeks another write of its own touched, and reads them afresh
    // after any other write.
    const std::vector<Cell>& classWeek(const QString& bjm);
    const std::vector<Cell>& teacherWeek(const QString& jsm);
    // The lessons of every week of both timetables at once, for rule
    // questions about them all; the weeks then lack their free cells, which
    // no rule question reads, so they answer nothing else.
    void readAllLessons();
    // Whether any rule asks about the weeks (a same-day exclusion or a daily
    // limit): time bans alone never read one.
    bool asksWeeks() const;
    // The first free row of the teacher's and of the class's cell, when both
    // are free and the class's is not locked (the clerk reserved the period).
    std::optional<FreeRows> freeRows(const QString& bjm, const QString& jsm, int xq, int jc);
    // The clerk locked a free row of the class's cell (ClassCellLocked, from the week).
    bool classCellLocked(const QString& bjm, int xq, int jc);
    // A row of the class's cell holds a lesson: a teacher, not the free marker.
    bool classCellTaken(const QString& bjm, int xq, int jc);
    // A row of the class's day is of the course (ClassHasCourseOnDay, from the week).
    bool classHasCourseOnDay(const QString& bjm, const QString& kcm, int xq);
    void lessonPlaced(const FreeRows& rows, const QString& bjm, const QString& jsm, const QString& kcm);
    // Drops one week ("bjkb" or "jskb"), read again when next asked.
    void forgetWeek(const char* table, const QString& name);

private:
    std::vector<Cell>& week(const char* table, const QString& name);

    JetDb& m_db;
    int m_queries = 0;
    struct Tables;
    std::unique_ptr<Tables> m_t;
};

// While one lives, the database form of the rule check reads the rule tables
// of its database from memory instead of asking them at every question (a
// run asks thousands); the timetables are still read as they stand. The rule
// tables can only change while the program yields, so whoever yields calls
// rulesMayHaveChanged() when anything changed meanwhile (CommittedSteps does),
// and so does a save of the rules; the next question reads them afresh.
// Scopes nest.
class RuleTablesInMemory {
public:
    explicit RuleTablesInMemory(JetDb& db);
    ~RuleTablesInMemory();
    RuleTablesInMemory(const RuleTablesInMemory&) = delete;
    RuleTablesInMemory& operator=(const RuleTablesInMemory&) = delete;

    static void rulesMayHaveChanged();
};

// A daily limit as it applies to one teacher's lessons in one class: at most
// `lessons` a day, counted in all classes or only in that class.
struct DailyLimit {
    bool allClasses = false;
    int lessons = 0;
};
// The teacher's limit rows that apply to his lessons in class `bjm`, in the
// order the rule check tests them (rows without a number are left out).
std::vector<DailyLimit> dailyLimits(RuleFacts& facts, const QString& jsm, const QString& bjm);

// Which rule refuses course `kcm` of teacher `jsm` in class `bjm` at day `xq`,
// period `jc` (None when every rule allows it). It reads the rule tables and
// the timetables as they stand and keeps nothing:
// - time bans (`xztj`): any row of the course for the class or "所有班", for
//   the day or 0 (every day), for the period or 0 (the whole day) refuses;
// - same-day exclusions (`xztjhc`): a row (class or "所有班", A, B) refuses A
//   on a day holding B and B on a day holding A;
// - daily limits (`xztjjs`): every row of the teacher and of "所有" applies; a
//   limit of N allows N lessons on the day, this one included. "班级不限"
//   counts the teacher's lessons in all classes, "同一个班" those in the class
//   being placed, and a row naming a class applies only to lessons of that class.
// `origin` is where the lesson stands now when it is being moved: it is not
// counted a second time.
RuleKind refusingRule(RuleFacts& facts, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
                      std::optional<SlotRef> origin = std::nullopt);
RuleKind refusingRule(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
                      std::optional<SlotRef> origin = std::nullopt);

// The kind of rule that refused last ("tj", "hc" or "js"). checktj sets it when
// it refuses and leaves it as it is when it allows; nothing clears it, so it
// is only meaningful right after a refusal. Code that needs the kind at any
// other time asks refusingRule() (or ruleKindCode(refusingRule(...))).
extern QString cbcolor;

// True when no rule refuses the lesson there; on a refusal sets `cbcolor`.
bool checktj(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
             std::optional<SlotRef> origin = std::nullopt);
bool checktj(RuleFacts& facts, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
             std::optional<SlotRef> origin = std::nullopt);

} // namespace orv
