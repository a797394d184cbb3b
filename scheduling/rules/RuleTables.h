#pragma once
#include "core/SchoolShape.h"
#include "platform/JetDb.h"
#include <QList>
#include <QString>
#include <optional>

namespace orv {

// The scheduling rules as the rule editor's grids hold them: every value is
// the text of a grid cell (fixed words of a sentence are not kept).

// A course kept away from a slot (xztj): class or "所有班"; day number or
// "整周"; period number, "上午", "下午" or "全天"; course.
struct TimeBanRow {
    QString bjm, day, period, kcm;
    bool operator==(const TimeBanRow&) const = default;
};
// A teacher's daily limit (xztjjs): teacher or "所有"; scope "班级不限",
// "同一个班" or a class; most lessons a day.
struct DailyLimitRow {
    QString jsm, scope, limit;
    bool operator==(const DailyLimitRow&) const = default;
};
// Two courses not to share a day (xztjhc): class or "所有班", kcm, kcm1.
struct ExclusionRow {
    QString bjm, kcm, kcm1;
    bool operator==(const ExclusionRow&) const = default;
};

struct RuleSet {
    QList<TimeBanRow> timeBans;
    QList<DailyLimitRow> dailyLimits;
    QList<ExclusionRow> exclusions;
    bool operator==(const RuleSet&) const = default;
};

namespace RuleWords {
inline const QString kAllClasses = QStringLiteral("所有班");
inline const QString kWholeWeek = QStringLiteral("整周");
inline const QString kWholeDay = QStringLiteral("全天");
inline const QString kMorning = QStringLiteral("上午");
inline const QString kAfternoon = QStringLiteral("下午");
inline const QString kAllTeachers = QStringLiteral("所有");
inline const QString kAnyClass = QStringLiteral("班级不限");
inline const QString kSameClass = QStringLiteral("同一个班");
} // namespace RuleWords

// Reads and writes the three rule tables `xztj`, `xztjjs` and `xztjhc`.
class RuleTables {
public:
    explicit RuleTables(JetDb& db) : m_db(db) {}

    // The stored rules as the editor shows them: time bans by course and
    // period (day 0 as "整周", a morning or afternoon ban as one row per
    // period), the other two in the order they were written.
    RuleSet read();

    // The refusal of the first row that cannot be stored, or nothing when
    // every row can.
    static QString check(const RuleSet& rules, const std::optional<SchoolShape>& shape);

    // Checks every row first; a refusal writes nothing and is returned. Then
    // re-creates the three tables from the rows and marks in `rktmp`.`zy` the
    // assignments of every banned course, all in one transaction, so a
    // failure leaves the old rules in place. Returns nothing on success;
    // database failures are thrown after the rollback.
    QString save(const RuleSet& rules);

    // The periods a time ban's period text stands for: "全天" 0 (the whole
    // day), "上午" 1 to `swkss` (at least 1), "下午" `swkss`+1 to
    // `swkss`+`xwkss`, a number itself. Empty for a text that is none of these.
    static QList<int> periodsOf(const QString& period, const SchoolShape& shape);

private:
    JetDb& m_db;
};

} // namespace orv
