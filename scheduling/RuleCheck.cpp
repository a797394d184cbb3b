/*
 * Decides whether a lesson may stand in a cell under three rule tables: time bans, courses that
 * may not share a day, and teachers' daily limits. refusingRule asks a RuleFacts about each rule
 * in that order and returns the first kind that refuses; checktj wraps it and records that kind's
 * code in cbcolor. DbRuleFacts answers from the database, using the rule tables read once while a
 * RuleTablesInMemory scope is open on the same file in this thread. RuleSnapshot reads each class
 * or teacher week once, keeps it sorted by day and period, and answers from memory. lessonPlaced
 * and forgetWeek keep the snapshot in step with what callers write.
 */
#include "scheduling/RuleCheck.h"
#include "core/SlotMarkers.h"
#include "scheduling/rules/RuleTables.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace orv {

// The code of the last rule that checktj found refusing ("tj", "hc" or "js"). A passing check
// leaves it unchanged, so it is only meaningful right after a false result.
QString cbcolor;

namespace {

// A period no cell has: excludes nothing in the "jc<>?" tests below.
constexpr int kNoPeriod = -1;

// Unlike sameText, a null on either side never matches, not even another null. An unset name
// therefore never counts as the free marker or as a course.
bool same(const QString& a, const QString& b) { return !a.isNull() && !b.isNull() && sameText(a, b); }

// A day or period as a week keeps it; a null or a fraction matches no number.
constexpr int kNoNumber = RuleSnapshot::kNoNumber;
// Turns a stored day or period into a number. For example, 3 and 3.0 give 3, while 2.5, a value of
// 1e9 or more, text, or null give kNoNumber, which then matches no cell.
int dayOrPeriod(const QVariant& v) {
    if (v.isNull())
        return kNoNumber;
    if (v.typeId() == QMetaType::LongLong) {
        const qlonglong n = v.toLongLong();
        // Values at or below kNoNumber, and values too large for an int, become kNoNumber, so they
        // cannot be mistaken for a real period.
        return n > kNoNumber && n <= std::numeric_limits<int>::max() ? int(n) : kNoNumber;
    }
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        return d == std::floor(d) && std::abs(d) < 1e9 ? int(d) : kNoNumber;
    }
    return kNoNumber; // a text matches no number
}
// Used with skipJc, so a period that could not be read never counts as "another period".
bool isNot(int v, int n) { return v != kNoNumber && v != n; }

} // namespace

// The three rule tables in memory, laid out by what the check looks up; keys
// are textKey()s, so names match as the database matches them. Outside the
// anonymous namespace because RuleSnapshot::Tables holds them.
struct RulesInMemory {
    // Time bans by course and class: (day, period), 0 meaning every day / the whole day.
    QHash<QString, QHash<QString, QList<QPair<int, int>>>> bans;
    // bjm is kept as written and compared with sameText in partners. other is the course on the
    // other side of the pair.
    struct Exclusion { QString bjm, other; };
    // Each row is filed under both of its courses, so a lookup by either course finds its partner.
    QHash<QString, QList<Exclusion>> exclusions; // by course, both directions
    QHash<QString, std::vector<RuleFacts::Limit>> limits; // by teacher (or "所有")

    // Reads the three tables in three queries. Each rule's meaning is fixed here, so later lookups
    // only index the hashes.
    explicit RulesInMemory(JetDb& db) {
        // Only whole numbers equal a day or period, as in the query this replaces.
        const Recordset ban = db.query(QStringLiteral(
            "select kcm, bjm, xq, jc from xztj where kcm is not null and bjm is not null"
            " and xq=cast(xq as integer) and jc=cast(jc as integer)"));
        // The SQL already dropped days and periods that are not whole numbers, so toInt loses
        // nothing here.
        for (const QVariantList& r : ban.rows())
            bans[textKey(r.value(0).toString())][textKey(r.value(1).toString())].append(
                {r.value(2).toInt(), r.value(3).toInt()});
        const Recordset hc = db.query(QStringLiteral(
            "select bjm, kcm, kcm1 from xztjhc where bjm is not null and kcm is not null and kcm1 is not null"));
        for (const QVariantList& r : hc.rows()) {
            const QString bjm = r.value(0).toString(), a = r.value(1).toString(), b = r.value(2).toString();
            exclusions[textKey(a)].append({bjm, b});
            exclusions[textKey(b)].append({bjm, a});
        }
        // The order by rowid keeps each teacher's limits in table order, and limitsOf keeps that
        // order.
        const Recordset js = db.query(QStringLiteral("select jsm, bjm, kss from xztjjs where jsm is not null order by rowid"));
        for (const QVariantList& r : js.rows())
            limits[textKey(r.value(0).toString())].push_back({r.value(1).toString(), r.value(2)});
    }

    // Looks at the class's own rows, then those for every class. A 0 in a ban is a wildcard: (0,
    // 3) bans period 3 on every day, and (2, 0) bans all of day 2.
    bool banned(int xq, int jc, const QString& bjm, const QString& kcm) const {
        const auto course = bans.constFind(textKey(kcm));
        if (course == bans.cend())
            return false;
        for (const QString& cls : {textKey(bjm), textKey(RuleWords::kAllClasses)}) {
            const auto cells = course->constFind(cls);
            if (cells != course->cend())
                for (const auto& [d, p] : *cells)
                    if ((d == xq || d == 0) && (p == jc || p == 0))
                        return true;
        }
        return false;
    }

    // The courses that course `kcm` may not share a day with in class `bjm`.
    QVariantList partners(const QString& bjm, const QString& kcm) const {
        QVariantList others;
        for (const Exclusion& e : exclusions.value(textKey(kcm)))
            if (sameText(e.bjm, bjm) || sameText(e.bjm, RuleWords::kAllClasses))
                others << e.other;
        return others;
    }

    // The teacher's rows, then those of "所有".
    std::vector<RuleFacts::Limit> limitsOf(const QString& jsm) const {
        // The teacher's own rows come first. When the teacher is the "all teachers" word itself,
        // its rows are not appended a second time.
        std::vector<RuleFacts::Limit> out = limits.value(textKey(jsm));
        if (!sameText(jsm, RuleWords::kAllTeachers))
            for (const RuleFacts::Limit& l : limits.value(textKey(RuleWords::kAllTeachers)))
                out.push_back(l);
        return out;
    }
};

namespace {

// Rule tables shared within one thread. depth counts the open RuleTablesInMemory scopes, path is
// their file, and rules is read lazily on first use.
struct ActiveRules {
    QString path;
    int depth = 0;
    std::shared_ptr<const RulesInMemory> rules;
};
thread_local ActiveRules t_rules;

// Returns a copy only inside an open scope on the same file. Otherwise it returns null, and
// callers fall back to their own queries or their own read.
std::shared_ptr<const RulesInMemory> rulesInMemory(JetDb& db) {
    if (t_rules.depth == 0 || db.filePath() != t_rules.path)
        return nullptr;
    // The first question inside a scope reads the tables. Later ones share that copy until the
    // scope ends or rulesMayHaveChanged resets it.
    if (!t_rules.rules)
        t_rules.rules = std::make_shared<const RulesInMemory>(db);
    return t_rules.rules;
}

class DbRuleFacts : public RuleFacts {
public:
    // The class given here is the class whose lesson counts are cached together with the teacher's
    // counts.
    DbRuleFacts(JetDb& db, const QString& bjm) : m_db(db), m_rules(rulesInMemory(db)), m_bjm(bjm) {}

    bool timeBanned(int xq, int jc, const QString& bjm, const QString& kcm) override {
        if (m_rules)
            return m_rules->banned(xq, jc, bjm, kcm);
        // Same test as RulesInMemory::banned, asked of the table directly: the class's own rows or
        // the all-classes rows, with 0 as a wildcard day or period.
        return m_db.scalar(QStringLiteral("select count(*) from xztj where kcm=? and (bjm=? or bjm=?)"
                                          " and (xq=? or xq=0) and (jc=? or jc=0)"),
                           {kcm, bjm, RuleWords::kAllClasses, xq, jc}).toInt() > 0;
    }

    // skipJc is the period the lesson is leaving on the same day. It is left out so the lesson
    // does not exclude itself.
    bool excluded(int xq, const QString& bjm, const QString& kcm, int skipJc) override {
        if (m_rules) {
            // One question for every course this one may not share the day with.
            const QVariantList others = m_rules->partners(bjm, kcm);
            // No partner course means no row can clash, so the database is not asked.
            if (others.isEmpty())
                return false;
            // One "?" per partner course, so the list is bound as parameters and never spliced
            // into the SQL text.
            const QStringList marks(others.size(), QStringLiteral("?"));
            return m_db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and xq=? and jsm<>" ORV_FREE_SLOT_SQL " and jc<>?"
                                              " and kcm in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                               QVariantList{bjm, xq, skipJc} + others).toInt() > 0;
        }
        // Without rules in memory, a single query joins the exclusion rows, in either direction,
        // to the class's lessons on that day.
        static const QString sql = QStringLiteral(
            "select count(*) from xztjhc h where (h.bjm=? or h.bjm=?) and ("
            " (h.kcm=? and exists (select 1 from bjkb b where b.bjm=? and b.xq=? and b.kcm=h.kcm1"
            "  and b.jsm<>" ORV_FREE_SLOT_SQL " and b.jc<>?))"
            " or (h.kcm1=? and exists (select 1 from bjkb b where b.bjm=? and b.xq=? and b.kcm=h.kcm"
            "  and b.jsm<>" ORV_FREE_SLOT_SQL " and b.jc<>?)))");
        return m_db.scalar(sql, {bjm, RuleWords::kAllClasses, kcm, bjm, xq, skipJc, kcm, bjm, xq, skipJc}).toInt() > 0;
    }

    std::vector<Limit> limits(const QString& jsm) override {
        if (m_rules)
            return m_rules->limitsOf(jsm);
        // Same rows as limitsOf, the teacher's and those of "所有", read from the table.
        const Recordset rows = m_db.query(QStringLiteral("select bjm, kss from xztjjs where jsm=? or jsm=?"),
                                          {jsm, RuleWords::kAllTeachers});
        std::vector<Limit> out;
        for (const QVariantList& r : rows.rows())
            out.push_back({r.value(0).toString(), r.value(1)});
        return out;
    }

    // A question about one lesson asks both counts of the same teacher and
    // day; they are read together and kept for the question's length.
    int lessonsOnDay(const QString& jsm, int xq, int skipJc) override { return counts(jsm, xq, skipJc).first; }

    // Only the question's own class shares the cached count. Any other class gets a query of its
    // own.
    int lessonsInClassOnDay(const QString& jsm, const QString& bjm, int xq, int skipJc) override {
        if (!sameText(bjm, m_bjm))
            return m_db.scalar(QStringLiteral("select count(distinct jc) from jskb where jsm=? and bjm=? and xq=? and jc<>?"),
                               {jsm, bjm, xq, skipJc}).toInt();
        return counts(jsm, xq, skipJc).second;
    }

private:
    // The teacher's lessons that day in any class and in the question's class.
    std::pair<int, int> counts(const QString& jsm, int xq, int skipJc) {
        // Both counts come from one query and are reused while teacher, day and skipped period
        // stay the same. A new key triggers a new read.
        if (!m_counts || m_countsFor != std::tuple(jsm, xq, skipJc)) {
            // count(distinct jc) counts periods, not rows. Free cells (bjm is the free marker) and
            // the skipped period do not count.
            const Recordset rs = m_db.query(QStringLiteral("select count(distinct jc), count(distinct case when bjm=? then jc end) from jskb"
                                                           " where jsm=? and xq=? and bjm<>" ORV_FREE_SLOT_SQL " and jc<>?"),
                                            {m_bjm, jsm, xq, skipJc});
            m_counts = {rs.row(0).value(0).toInt(), rs.row(0).value(1).toInt()};
            m_countsFor = {jsm, xq, skipJc};
        }
        return *m_counts;
    }

    JetDb& m_db;
    std::shared_ptr<const RulesInMemory> m_rules;
    QString m_bjm; // the class of the question
    std::optional<std::pair<int, int>> m_counts;
    std::tuple<QString, int, int> m_countsFor;
};

// Each count is read at most once, however many limit rows apply. For example, with a limit of 4
// in any class and 4 lessons already that day, 4 + 1 > 4, so the lesson is refused.
bool overDailyLimit(RuleFacts& facts, int xq, const QString& bjm, const QString& jsm, int skipJc) {
    std::optional<int> inAllClasses, inThisClass;
    for (const DailyLimit& limit : dailyLimits(facts, jsm, bjm)) {
        std::optional<int>& count = limit.allClasses ? inAllClasses : inThisClass;
        if (!count)
            count = limit.allClasses ? facts.lessonsOnDay(jsm, xq, skipJc) : facts.lessonsInClassOnDay(jsm, bjm, xq, skipJc);
        // The +1 is the lesson being tested: the limit refuses a lesson that would exceed it.
        if (*count + 1 > limit.lessons)
            return true;
    }
    return false;
}

} // namespace


// Turns a teacher's limit rows into DailyLimits for class bjm. The any-class word limits all the
// teacher's lessons that day. The same-class word, or bjm itself, limits only the lessons in bjm.
std::vector<DailyLimit> dailyLimits(RuleFacts& facts, const QString& jsm, const QString& bjm) {
    std::vector<DailyLimit> out;
    for (const RuleFacts::Limit& row : facts.limits(jsm)) {
        if (row.kss.isNull())
            continue; // a row without a number limits nothing
        if (sameText(row.bjm, RuleWords::kAnyClass))
            out.push_back({true, row.kss.toInt()});
        else if (sameText(row.bjm, RuleWords::kSameClass) || sameText(row.bjm, bjm))
            out.push_back({false, row.kss.toInt()});
        // a row naming another class does not apply
    }
    return out;
}

// The short code that checktj stores in cbcolor. None has no code and gives an empty string.
QString ruleKindCode(RuleKind kind) {
    switch (kind) {
    case RuleKind::TimeBan: return QStringLiteral("tj");
    case RuleKind::Exclusion: return QStringLiteral("hc");
    case RuleKind::DailyLimit: return QStringLiteral("js");
    case RuleKind::None: break;
    }
    return {};
}

// Scopes may nest. A nested scope on another file drops the copy read for the first, and
// rulesInMemory then reads the new file's tables.
RuleTablesInMemory::RuleTablesInMemory(JetDb& db) {
    if (t_rules.depth > 0 && t_rules.path != db.filePath())
        t_rules.rules.reset(); // another file's rules
    t_rules.path = db.filePath();
    ++t_rules.depth;
}

// Only the outermost scope's end releases the copy, so nested scopes share a single read.
RuleTablesInMemory::~RuleTablesInMemory() {
    if (--t_rules.depth == 0)
        t_rules.rules.reset();
}

// Drops the copy without closing the scope. The next question reads the tables afresh.
void RuleTablesInMemory::rulesMayHaveChanged() { t_rules.rules.reset(); }

RuleKind refusingRule(RuleFacts& facts, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
                      std::optional<SlotRef> origin) {
    // The origin's period is skipped only when the lesson moves within the same day. For example,
    // a move from (2, 3) to (2, 5) skips period 3, while a move to (4, 5) skips nothing.
    const int skipJc = origin && origin->xq == xq ? origin->jc : kNoPeriod;
    // The order fixes which kind is reported when several rules refuse: a time ban, then an
    // exclusion, then a daily limit.
    if (facts.timeBanned(xq, jc, bjm, kcm))
        return RuleKind::TimeBan;
    if (facts.excluded(xq, bjm, kcm, skipJc))
        return RuleKind::Exclusion;
    if (overDailyLimit(facts, xq, bjm, jsm, skipJc))
        return RuleKind::DailyLimit;
    return RuleKind::None;
}

RuleKind refusingRule(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
                      std::optional<SlotRef> origin) {
    // The counts cached in facts last only for this one question.
    DbRuleFacts facts(db, bjm);
    return refusingRule(facts, xq, jc, bjm, jsm, kcm, origin);
}

bool checktj(RuleFacts& facts, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
             std::optional<SlotRef> origin) {
    const RuleKind kind = refusingRule(facts, xq, jc, bjm, jsm, kcm, origin);
    if (kind == RuleKind::None)
        return true;
    // Records which rule refused, for callers that read cbcolor after a false result.
    cbcolor = ruleKindCode(kind);
    return false;
}

bool checktj(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
             std::optional<SlotRef> origin) {
    DbRuleFacts facts(db, bjm);
    return checktj(facts, xq, jc, bjm, jsm, kcm, origin);
}

// The snapshot: the three rule tables read at once, weeks read on first use.
struct RuleSnapshot::Tables {
    // The rule tables of the running scope when there is one, else read here.
    explicit Tables(JetDb& db) : rules(rulesInMemory(db)), readHere(!rules) {
        // Without an open scope the snapshot reads its own copy of the rule tables. The
        // constructor counts those three queries in m_queries.
        if (readHere)
            rules = std::make_shared<const RulesInMemory>(db);
    }
    std::shared_ptr<const RulesInMemory> rules;
    bool readHere;
    // The weeks of one timetable by textKey() of the name; a name asked
    // before, as written, finds its week without folding it again (a run
    // asks for the same few dozen names thousands of times).
    struct Weeks {
        // byKey owns the cells. Its elements keep their addresses across inserts, so byName can
        // point into it. Any erase must also clear byName.
        std::unordered_map<QString, std::vector<Cell>> byKey;
        QHash<QString, std::vector<Cell>*> byName;
    };
    Weeks classes, teachers;
    // Any table name other than "bjkb" selects the teachers' weeks.
    Weeks& of(const char* table) { return qstrcmp(table, "bjkb") == 0 ? classes : teachers; }
};

RuleSnapshot::RuleSnapshot(JetDb& db) : m_db(db), m_t(std::make_unique<Tables>(db)) {
    m_queries = m_t->readHere ? 3 : 0;
}

RuleSnapshot::~RuleSnapshot() = default;

namespace {

using Week = std::vector<RuleSnapshot::Cell>;
// Compares days only. rowsOn uses it to take every period of one day from a week sorted by day and
// period.
constexpr auto byDay = [](const RuleSnapshot::Cell& a, const RuleSnapshot::Cell& b) { return a.xq < b.xq; };
constexpr auto bySlot = [](const RuleSnapshot::Cell& a, const RuleSnapshot::Cell& b) {
    return std::tie(a.xq, a.jc) < std::tie(b.xq, b.jc);
};

// Day, period, then row order: the order the tables' cell indexes give.
void sortWeek(Week& week) { std::stable_sort(week.begin(), week.end(), bySlot); }

// The rows of a sorted week at a day, or at a day and period; none for a
// number no cell has.
struct WeekRows {
    // The rows in [first, last) of a week, usable in a range-for.
    Week::const_iterator first, last;
    Week::const_iterator begin() const { return first; }
    Week::const_iterator end() const { return last; }
};
template <class Less>
WeekRows rowsWhere(const Week& week, int xq, int jc, Less less) {
    // An unreadable day or period yields an empty range, so it matches no cell.
    if (xq == kNoNumber || jc == kNoNumber)
        return {week.end(), week.end()};
    // The probe cell carries only day and period. The comparator ignores its other fields, and its
    // jc is ignored by byDay.
    const auto [first, last] = std::equal_range(week.begin(), week.end(), RuleSnapshot::Cell{0, xq, jc, {}, {}}, less);
    return {first, last};
}
WeekRows rowsOn(const Week& week, int xq) { return rowsWhere(week, xq, 0, byDay); }
WeekRows rowsAt(const Week& week, int xq, int jc) { return rowsWhere(week, xq, jc, bySlot); }

// Reads six columns from first onward: rowid, day, period, the other name (teacher in bjkb, class
// in jskb), course, and state. A cell is locked when its state equals SlotMarkers::kLocked.
RuleSnapshot::Cell cellOf(const QVariantList& r, int first) {
    return {r.value(first).toLongLong(), dayOrPeriod(r.value(first + 1)), dayOrPeriod(r.value(first + 2)),
            r.value(first + 3).toString(), r.value(first + 4).toString(),
            r.value(first + 5).toInt() == SlotMarkers::kLocked};
}

} // namespace

// A name asked before, in the same spelling, is found through byName. A new spelling of a known
// key costs one textKey. Only an unknown key costs a query.
std::vector<RuleSnapshot::Cell>& RuleSnapshot::week(const char* table, const QString& name) {
    Tables::Weeks& weeks = m_t->of(table);
    if (std::vector<Cell>* known = weeks.byName.value(name))
        return *known;
    const QString key = textKey(name);
    auto it = weeks.byKey.find(key);
    if (it == weeks.byKey.end()) {
        const bool classes = &weeks == &m_t->classes;
        const Recordset rs = m_db.query(
            classes ? QStringLiteral("select rowid, xq, jc, jsm, kcm, zt from bjkb where bjm=? order by rowid")
                    : QStringLiteral("select rowid, xq, jc, bjm, kcm, zt from jskb where jsm=? order by rowid"),
            {name});
        ++m_queries;
        std::vector<Cell> cells;
        cells.reserve(size_t(rs.recordCount()));
        for (const QVariantList& r : rs.rows())
            cells.push_back(cellOf(r, 0));
        sortWeek(cells);
        it = weeks.byKey.emplace(key, std::move(cells)).first;
    }
    weeks.byName.insert(name, &it->second);
    return it->second;
}

const std::vector<RuleSnapshot::Cell>& RuleSnapshot::classWeek(const QString& bjm) { return week("bjkb", bjm); }

const std::vector<RuleSnapshot::Cell>& RuleSnapshot::teacherWeek(const QString& jsm) { return week("jskb", jsm); }

// Finds the free teacher row first, and asks for the class row only if that exists. No result when
// either is missing or the class cell is locked. The row ids returned are those a caller would
// fill.
std::optional<FreeRows> RuleSnapshot::freeRows(const QString& bjm, const QString& jsm, int xq, int jc) {
    const auto first = [&](const std::vector<Cell>& week) -> std::optional<Cell> {
        for (const Cell& c : rowsAt(week, xq, jc))
            if (same(c.other, SlotMarkers::kFree))
                return c;
        return std::nullopt;
    };
    const std::optional<Cell> teacherRow = first(week("jskb", jsm));
    const std::optional<Cell> classRow = teacherRow ? first(week("bjkb", bjm)) : std::nullopt;
    if (!classRow || classRow->locked)
        return std::nullopt;
    return FreeRows{teacherRow->rowid, classRow->rowid};
}

// True only for a free class cell that is locked, i.e. a cell that must stay empty.
bool RuleSnapshot::classCellLocked(const QString& bjm, int xq, int jc) {
    for (const Cell& c : rowsAt(week("bjkb", bjm), xq, jc))
        if (c.locked && same(c.other, SlotMarkers::kFree))
            return true;
    return false;
}

// True when any row of the class at this slot names someone other than the free marker.
bool RuleSnapshot::classCellTaken(const QString& bjm, int xq, int jc) {
    for (const Cell& c : rowsAt(week("bjkb", bjm), xq, jc))
        if (!c.other.isNull() && !same(c.other, SlotMarkers::kFree))
            return true;
    return false;
}

bool RuleSnapshot::classHasCourseOnDay(const QString& bjm, const QString& kcm, int xq) {
    for (const Cell& c : rowsOn(week("bjkb", bjm), xq))
        if (same(c.kcm, kcm))
            return true;
    return false;
}

// Keeps already-read weeks in step after a caller fills the two rows. A week not yet read is
// skipped, since it will be read with the write in it.
void RuleSnapshot::lessonPlaced(const FreeRows& rows, const QString& bjm, const QString& jsm, const QString& kcm) {
    const auto fill = [&](const char* table, const QString& name, qint64 rowid, const QString& other) {
        Tables::Weeks& weeks = m_t->of(table);
        const auto it = weeks.byKey.find(textKey(name));
        if (it == weeks.byKey.end())
            return;
        for (Cell& c : it->second)
            if (c.rowid == rowid) {
                c.other = other;
                c.kcm = kcm;
                return;
            }
    };
    fill("bjkb", bjm, rows.classRow, jsm);
    fill("jskb", jsm, rows.teacherRow, bjm);
}

// Erasing the week would leave byName pointing at freed cells, so the whole name cache is dropped.
void RuleSnapshot::forgetWeek(const char* table, const QString& name) {
    Tables::Weeks& weeks = m_t->of(table);
    weeks.byKey.erase(textKey(name));
    weeks.byName.clear();
}

// Reads every lesson of both tables in two queries instead of one per name. The weeks hold only
// rows that are not free, and they replace whatever was read before.
void RuleSnapshot::readAllLessons() {
    for (const char* table : {"bjkb", "jskb"}) {
        Tables::Weeks& weeks = m_t->of(table);
        const Recordset rs = m_db.query(
            &weeks == &m_t->classes
                ? QStringLiteral("select bjm, rowid, xq, jc, jsm, kcm, zt from bjkb where bjm is not null and jsm<>" ORV_FREE_SLOT_SQL
                                 " order by rowid")
                : QStringLiteral("select jsm, rowid, xq, jc, bjm, kcm, zt from jskb where jsm is not null and bjm<>" ORV_FREE_SLOT_SQL
                                 " order by rowid"));
        ++m_queries;
        weeks.byKey.clear();
        weeks.byName.clear();
        for (const QVariantList& r : rs.rows())
            weeks.byKey[textKey(r.value(0).toString())].push_back(cellOf(r, 1));
        for (auto& [key, cells] : weeks.byKey)
            sortWeek(cells);
    }
}

// Only exclusions and daily limits look at weeks; time bans need only the rule tables.
bool RuleSnapshot::asksWeeks() const { return !m_t->rules->exclusions.isEmpty() || !m_t->rules->limits.isEmpty(); }

bool RuleSnapshot::timeBanned(int xq, int jc, const QString& bjm, const QString& kcm) {
    return m_t->rules->banned(xq, jc, bjm, kcm);
}

bool RuleSnapshot::excluded(int xq, const QString& bjm, const QString& kcm, int skipJc) {
    const QVariantList others = m_t->rules->partners(bjm, kcm);
    if (others.isEmpty())
        return false;
    // The lesson's own leaving period (skipJc) and free or unset cells cannot clash. Any other
    // lesson that day whose course is a partner makes the lesson excluded.
    for (const Cell& c : rowsOn(week("bjkb", bjm), xq)) {
        if (c.other.isNull() || same(c.other, SlotMarkers::kFree) || !isNot(c.jc, skipJc))
            continue;
        for (const QVariant& course : others)
            if (same(c.kcm, course.toString()))
                return true;
    }
    return false;
}

std::vector<RuleFacts::Limit> RuleSnapshot::limits(const QString& jsm) { return m_t->rules->limitsOf(jsm); }

QStringList RuleSnapshot::exclusionPartners(const QString& bjm, const QString& kcm) {
    QStringList out;
    for (const QVariant& course : m_t->rules->partners(bjm, kcm))
        out << course.toString();
    return out;
}

namespace {
// The periods of a day's rows (sorted by period) whose row `counts`.
template <typename Rows, typename Counts>
int periodsWhere(const Rows& rows, int skipJc, Counts counts) {
    // Rows arrive sorted by period, so comparing with the last counted period is enough to count
    // each period once, matching SQL count(distinct jc).
    int n = 0;
    std::optional<int> last;
    for (const RuleSnapshot::Cell& c : rows)
        if (counts(c) && isNot(c.jc, skipJc) && last != c.jc) {
            ++n;
            last = c.jc;
        }
    return n;
}
} // namespace

// The teacher's lessons that day in any class. Rows with no class or the free marker do not count.
int RuleSnapshot::lessonsOnDay(const QString& jsm, int xq, int skipJc) {
    return periodsWhere(rowsOn(week("jskb", jsm), xq), skipJc,
                        [](const Cell& c) { return !c.other.isNull() && !same(c.other, SlotMarkers::kFree); });
}

// Only the teacher's rows naming class bjm count, once per period.
int RuleSnapshot::lessonsInClassOnDay(const QString& jsm, const QString& bjm, int xq, int skipJc) {
    return periodsWhere(rowsOn(week("jskb", jsm), xq), skipJc, [&](const Cell& c) { return same(c.other, bjm); });
}

} // namespace orv
