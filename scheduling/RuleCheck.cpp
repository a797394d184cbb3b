#include "scheduling/RuleCheck.h"
#include "core/SlotMarkers.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <memory>
#include <optional>
#include <tuple>

namespace orv {

QString cbcolor;

namespace {

const QString kAllClasses = QStringLiteral("所有班");
const QString kAllTeachers = QStringLiteral("所有");
const QString kAnyClass = QStringLiteral("班级不限");
const QString kSameClass = QStringLiteral("同一个班");

// A period no cell has: excludes nothing in the "jc<>?" tests below.
constexpr int kNoPeriod = -1;

bool same(const QString& a, const QString& b) { return !a.isNull() && !b.isNull() && sameText(a, b); }

// A number column matching a value (a null matches nothing).
bool is(const QVariant& v, int n) { return !v.isNull() && v.toInt() == n; }
bool isNot(const QVariant& v, int n) { return !v.isNull() && v.toInt() != n; }

// The three rule tables in memory, laid out by what the check looks up; keys
// are textKey()s, so names match as the database matches them.
struct RulesInMemory {
    // Time bans by course and class: (day, period), 0 meaning every day / the whole day.
    QHash<QString, QHash<QString, QList<QPair<int, int>>>> bans;
    struct Exclusion { QString bjm, other; };
    QHash<QString, QList<Exclusion>> exclusions; // by course, both directions
    QHash<QString, std::vector<RuleFacts::Limit>> limits; // by teacher (or "所有")

    explicit RulesInMemory(JetDb& db) {
        // Only whole numbers equal a day or period, as in the query this replaces.
        const Recordset ban = db.query(QStringLiteral(
            "select kcm, bjm, xq, jc from xztj where kcm is not null and bjm is not null"
            " and xq=cast(xq as integer) and jc=cast(jc as integer)"));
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
        const Recordset js = db.query(QStringLiteral("select jsm, bjm, kss from xztjjs where jsm is not null order by rowid"));
        for (const QVariantList& r : js.rows())
            limits[textKey(r.value(0).toString())].push_back({r.value(1).toString(), r.value(2)});
    }
};

struct ActiveRules {
    QString path;
    int depth = 0;
    std::unique_ptr<RulesInMemory> rules;
};
thread_local ActiveRules t_rules;

const RulesInMemory* rulesInMemory(JetDb& db) {
    if (t_rules.depth == 0 || db.filePath() != t_rules.path)
        return nullptr;
    if (!t_rules.rules)
        t_rules.rules = std::make_unique<RulesInMemory>(db);
    return t_rules.rules.get();
}

class DbRuleFacts : public RuleFacts {
public:
    DbRuleFacts(JetDb& db, const QString& bjm) : m_db(db), m_rules(rulesInMemory(db)), m_bjm(bjm) {}

    bool timeBanned(int xq, int jc, const QString& bjm, const QString& kcm) override {
        if (m_rules) {
            const auto course = m_rules->bans.constFind(textKey(kcm));
            if (course == m_rules->bans.cend())
                return false;
            for (const QString& cls : {textKey(bjm), textKey(kAllClasses)}) {
                const auto cells = course->constFind(cls);
                if (cells != course->cend())
                    for (const auto& [d, p] : *cells)
                        if ((d == xq || d == 0) && (p == jc || p == 0))
                            return true;
            }
            return false;
        }
        return m_db.scalar(QStringLiteral("select count(*) from xztj where kcm=? and (bjm=? or bjm=?)"
                                          " and (xq=? or xq=0) and (jc=? or jc=0)"),
                           {kcm, bjm, kAllClasses, xq, jc}).toInt() > 0;
    }

    bool excluded(int xq, const QString& bjm, const QString& kcm, int skipJc) override {
        if (m_rules) {
            // One question for every course this one may not share the day with.
            QVariantList others;
            for (const RulesInMemory::Exclusion& e : m_rules->exclusions.value(textKey(kcm)))
                if (sameText(e.bjm, bjm) || sameText(e.bjm, kAllClasses))
                    others << e.other;
            if (others.isEmpty())
                return false;
            const QStringList marks(others.size(), QStringLiteral("?"));
            return m_db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and xq=? and jsm<>'null' and jc<>?"
                                              " and kcm in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                               QVariantList{bjm, xq, skipJc} + others).toInt() > 0;
        }
        static const QString sql = QStringLiteral(
            "select count(*) from xztjhc h where (h.bjm=? or h.bjm=?) and ("
            " (h.kcm=? and exists (select 1 from bjkb b where b.bjm=? and b.xq=? and b.kcm=h.kcm1"
            "  and b.jsm<>'null' and b.jc<>?))"
            " or (h.kcm1=? and exists (select 1 from bjkb b where b.bjm=? and b.xq=? and b.kcm=h.kcm"
            "  and b.jsm<>'null' and b.jc<>?)))");
        return m_db.scalar(sql, {bjm, kAllClasses, kcm, bjm, xq, skipJc, kcm, bjm, xq, skipJc}).toInt() > 0;
    }

    std::vector<Limit> limits(const QString& jsm) override {
        if (m_rules) {
            std::vector<Limit> out = m_rules->limits.value(textKey(jsm));
            if (!sameText(jsm, kAllTeachers))
                for (const Limit& l : m_rules->limits.value(textKey(kAllTeachers)))
                    out.push_back(l);
            return out;
        }
        const Recordset rows = m_db.query(QStringLiteral("select bjm, kss from xztjjs where jsm=? or jsm=?"),
                                          {jsm, kAllTeachers});
        std::vector<Limit> out;
        for (const QVariantList& r : rows.rows())
            out.push_back({r.value(0).toString(), r.value(1)});
        return out;
    }

    // A question about one lesson asks both counts of the same teacher and
    // day; they are read together and kept for the question's length.
    int lessonsOnDay(const QString& jsm, int xq, int skipJc) override { return counts(jsm, xq, skipJc).first; }

    int lessonsInClassOnDay(const QString& jsm, const QString& bjm, int xq, int skipJc) override {
        if (!sameText(bjm, m_bjm))
            return m_db.scalar(QStringLiteral("select count(*) from jskb where jsm=? and bjm=? and xq=? and jc<>?"),
                               {jsm, bjm, xq, skipJc}).toInt();
        return counts(jsm, xq, skipJc).second;
    }

private:
    // The teacher's lessons that day in any class and in the question's class.
    std::pair<int, int> counts(const QString& jsm, int xq, int skipJc) {
        if (!m_counts || m_countsFor != std::tuple(jsm, xq, skipJc)) {
            const Recordset rs = m_db.query(QStringLiteral("select count(*), coalesce(sum(bjm=?),0) from jskb"
                                                           " where jsm=? and xq=? and bjm<>'null' and jc<>?"),
                                            {m_bjm, jsm, xq, skipJc});
            m_counts = {rs.row(0).value(0).toInt(), rs.row(0).value(1).toInt()};
            m_countsFor = {jsm, xq, skipJc};
        }
        return *m_counts;
    }

    JetDb& m_db;
    const RulesInMemory* m_rules;
    QString m_bjm; // the class of the question
    std::optional<std::pair<int, int>> m_counts;
    std::tuple<QString, int, int> m_countsFor;
};

bool overDailyLimit(RuleFacts& facts, int xq, const QString& bjm, const QString& jsm, int skipJc) {
    std::optional<int> inAllClasses, inThisClass;
    for (const RuleFacts::Limit& row : facts.limits(jsm)) {
        if (row.kss.isNull())
            continue; // a row without a number limits nothing
        const QString& scope = row.bjm;
        int count = 0;
        if (sameText(scope, kAnyClass)) {
            if (!inAllClasses)
                inAllClasses = facts.lessonsOnDay(jsm, xq, skipJc);
            count = *inAllClasses;
        } else {
            if (!sameText(scope, kSameClass) && !sameText(scope, bjm))
                continue; // a row naming another class
            if (!inThisClass)
                inThisClass = facts.lessonsInClassOnDay(jsm, bjm, xq, skipJc);
            count = *inThisClass;
        }
        if (count + 1 > row.kss.toInt())
            return true;
    }
    return false;
}

} // namespace


QString ruleKindCode(RuleKind kind) {
    switch (kind) {
    case RuleKind::TimeBan: return QStringLiteral("tj");
    case RuleKind::Exclusion: return QStringLiteral("hc");
    case RuleKind::DailyLimit: return QStringLiteral("js");
    case RuleKind::None: break;
    }
    return {};
}

RuleTablesInMemory::RuleTablesInMemory(JetDb& db) {
    if (t_rules.depth > 0 && t_rules.path != db.filePath())
        t_rules.rules.reset(); // another file's rules
    t_rules.path = db.filePath();
    ++t_rules.depth;
}

RuleTablesInMemory::~RuleTablesInMemory() {
    if (--t_rules.depth == 0)
        t_rules.rules.reset();
}

void RuleTablesInMemory::rulesMayHaveChanged() { t_rules.rules.reset(); }

RuleKind refusingRule(RuleFacts& facts, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
                      std::optional<SlotRef> origin) {
    const int skipJc = origin && origin->xq == xq ? origin->jc : kNoPeriod;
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
    DbRuleFacts facts(db, bjm);
    return refusingRule(facts, xq, jc, bjm, jsm, kcm, origin);
}

bool checktj(RuleFacts& facts, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
             std::optional<SlotRef> origin) {
    const RuleKind kind = refusingRule(facts, xq, jc, bjm, jsm, kcm, origin);
    if (kind == RuleKind::None)
        return true;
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
    struct Ban { QString bjm, kcm; QVariant xq, jc; };
    struct Exclusion { QString bjm, kcm, kcm1; };
    struct LimitRow { QString jsm; Limit limit; };
    std::vector<Ban> bans;
    std::vector<Exclusion> exclusions;
    std::vector<LimitRow> limits;
    QHash<QString, std::vector<Cell>> weeks;
};

RuleSnapshot::RuleSnapshot(JetDb& db) : m_db(db), m_t(std::make_unique<Tables>()) {
    const Recordset bans = db.query(QStringLiteral("select bjm, kcm, xq, jc from xztj"));
    for (const QVariantList& r : bans.rows())
        m_t->bans.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2), r.value(3)});
    const Recordset exclusions = db.query(QStringLiteral("select bjm, kcm, kcm1 from xztjhc"));
    for (const QVariantList& r : exclusions.rows())
        m_t->exclusions.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
    const Recordset limits = db.query(QStringLiteral("select jsm, bjm, kss from xztjjs"));
    for (const QVariantList& r : limits.rows())
        m_t->limits.push_back({r.value(0).toString(), {r.value(1).toString(), r.value(2)}});
    m_queries = 3;
}

RuleSnapshot::~RuleSnapshot() = default;

const std::vector<RuleSnapshot::Cell>& RuleSnapshot::week(const char* table, const QString& name) {
    const QString key = QString::fromLatin1(table) + QLatin1Char('|') + textKey(name);
    auto it = m_t->weeks.find(key);
    if (it != m_t->weeks.end())
        return *it;
    const bool classes = qstrcmp(table, "bjkb") == 0;
    const Recordset rs = m_db.query(classes ? QStringLiteral("select xq, jc, jsm, kcm from bjkb where bjm=?")
                                            : QStringLiteral("select xq, jc, bjm, kcm from jskb where jsm=?"),
                                    {name});
    ++m_queries;
    std::vector<Cell> cells;
    cells.reserve(size_t(rs.recordCount()));
    for (const QVariantList& r : rs.rows())
        cells.push_back({r.value(0), r.value(1), r.value(2).toString(), r.value(3).toString()});
    return *m_t->weeks.insert(key, std::move(cells));
}

bool RuleSnapshot::timeBanned(int xq, int jc, const QString& bjm, const QString& kcm) {
    for (const Tables::Ban& b : m_t->bans)
        if (same(b.kcm, kcm) && (same(b.bjm, bjm) || same(b.bjm, kAllClasses)) && (is(b.xq, xq) || is(b.xq, 0))
            && (is(b.jc, jc) || is(b.jc, 0)))
            return true;
    return false;
}

bool RuleSnapshot::excluded(int xq, const QString& bjm, const QString& kcm, int skipJc) {
    const auto classHas = [&](const QString& course) {
        for (const Cell& c : week("bjkb", bjm))
            if (is(c.xq, xq) && same(c.kcm, course) && !c.other.isNull() && !same(c.other, SlotMarkers::kFree)
                && isNot(c.jc, skipJc))
                return true;
        return false;
    };
    for (const Tables::Exclusion& h : m_t->exclusions) {
        if (!same(h.bjm, bjm) && !same(h.bjm, kAllClasses))
            continue;
        if ((same(h.kcm, kcm) && classHas(h.kcm1)) || (same(h.kcm1, kcm) && classHas(h.kcm)))
            return true;
    }
    return false;
}

std::vector<RuleFacts::Limit> RuleSnapshot::limits(const QString& jsm) {
    std::vector<Limit> out;
    for (const Tables::LimitRow& r : m_t->limits)
        if (same(r.jsm, jsm) || same(r.jsm, kAllTeachers))
            out.push_back(r.limit);
    return out;
}

int RuleSnapshot::lessonsOnDay(const QString& jsm, int xq, int skipJc) {
    int n = 0;
    for (const Cell& c : week("jskb", jsm))
        n += is(c.xq, xq) && !c.other.isNull() && !same(c.other, SlotMarkers::kFree) && isNot(c.jc, skipJc);
    return n;
}

int RuleSnapshot::lessonsInClassOnDay(const QString& jsm, const QString& bjm, int xq, int skipJc) {
    int n = 0;
    for (const Cell& c : week("jskb", jsm))
        n += same(c.other, bjm) && is(c.xq, xq) && isNot(c.jc, skipJc);
    return n;
}

} // namespace orv
