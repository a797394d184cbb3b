#pragma once
#include "platform/JetDb.h"
#include <optional>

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

// While one lives, the rule check reads the rule tables of its database from
// memory instead of querying them at every call (a run checks thousands of
// cells). The tables can only change while the program yields, so whoever
// yields calls rulesMayHaveChanged() and the next check reads them afresh;
// so does a save of the rules. Scopes nest; the timetables are always read
// as they stand.
class RuleSnapshot {
public:
    explicit RuleSnapshot(JetDb& db);
    ~RuleSnapshot();
    RuleSnapshot(const RuleSnapshot&) = delete;
    RuleSnapshot& operator=(const RuleSnapshot&) = delete;

    static void rulesMayHaveChanged();
};

// Creates the indexes the rule check's queries use (kept with the tables).
void createRuleIndexes(JetDb& db);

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
RuleKind refusingRule(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
                      std::optional<SlotRef> origin = std::nullopt);

// The kind of rule that refused last ("tj", "hc" or "js"). checktj sets it when
// it refuses and leaves it as it is when it allows; nothing clears it.
extern QString cbcolor;

// True when no rule refuses the lesson there; on a refusal sets `cbcolor`.
bool checktj(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
             std::optional<SlotRef> origin = std::nullopt);

} // namespace orv
