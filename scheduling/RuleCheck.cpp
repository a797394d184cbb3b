#include "scheduling/RuleCheck.h"
#include <QHash>
#include <memory>

namespace orv {

QString cbcolor;

namespace {

const QString kAllClasses = QStringLiteral("所有班");
const QString kAllTeachers = QStringLiteral("所有");
const QString kAnyClass = QStringLiteral("班级不限");
const QString kSameClass = QStringLiteral("同一个班");

// A period no cell has: excludes nothing in the "jc<>?" tests below.
constexpr int kNoPeriod = -1;

// Names compare as the rule tables' text columns do: letter case ignored.
QString key(const QString& name) { return name.toCaseFolded(); }
bool sameName(const QString& a, const QString& b) { return key(a) == key(b); }

struct DailyLimit {
    QString scope;   // "班级不限", "同一个班" or a class
    QVariant limit;  // a row without a number limits nothing
};

struct Exclusion {
    QString bjm;   // class or "所有班"
    QString other; // the course that may not share the day
};

// The three rule tables, read once, laid out by what the check looks up.
struct Rules {
    // Time bans by course and class: the (day, period) pairs, 0 meaning every
    // day / the whole day.
    QHash<QString, QHash<QString, QList<QPair<int, int>>>> bans;
    QHash<QString, QList<Exclusion>> exclusions; // by course, both directions
    QHash<QString, QList<DailyLimit>> limits;    // by teacher (or "所有"), in stored order

    explicit Rules(JetDb& db) {
        // Only whole numbers equal a day or period, as in the query they replace.
        const Recordset ban = db.query(QStringLiteral(
            "select kcm, bjm, xq, jc from xztj where kcm is not null and bjm is not null"
            " and xq=cast(xq as integer) and jc=cast(jc as integer)"));
        for (const QVariantList& r : ban.rows())
            bans[key(r.value(0).toString())][key(r.value(1).toString())].append({r.value(2).toInt(), r.value(3).toInt()});
        const Recordset hc = db.query(QStringLiteral("select bjm, kcm, kcm1 from xztjhc where bjm is not null"));
        for (const QVariantList& r : hc.rows()) {
            if (r.value(1).isNull() || r.value(2).isNull())
                continue; // compares equal to nothing
            const QString bjm = r.value(0).toString(), a = r.value(1).toString(), b = r.value(2).toString();
            exclusions[key(a)].append({bjm, b});
            exclusions[key(b)].append({bjm, a});
        }
        const Recordset js = db.query(QStringLiteral("select jsm, bjm, kss from xztjjs where jsm is not null order by rowid"));
        for (const QVariantList& r : js.rows())
            limits[key(r.value(0).toString())].append({r.value(1).toString(), r.value(2)});
    }
};

struct ActiveSnapshot {
    QString path;
    int depth = 0;
    std::unique_ptr<Rules> rules;
};
thread_local ActiveSnapshot t_snapshot;

const Rules* snapshotFor(JetDb& db) {
    if (t_snapshot.depth == 0 || db.filePath() != t_snapshot.path)
        return nullptr;
    if (!t_snapshot.rules)
        t_snapshot.rules = std::make_unique<Rules>(db);
    return t_snapshot.rules.get();
}

bool timeBanned(JetDb& db, const Rules* rules, int xq, int jc, const QString& bjm, const QString& kcm) {
    if (!rules)
        return db.scalar(QStringLiteral("select count(*) from xztj where kcm=? and (bjm=? or bjm=?)"
                                        " and (xq=? or xq=0) and (jc=? or jc=0)"),
                         {kcm, bjm, kAllClasses, xq, jc}).toInt() > 0;
    const auto course = rules->bans.constFind(key(kcm));
    if (course == rules->bans.cend())
        return false;
    for (const QString& cls : {key(bjm), key(kAllClasses)}) {
        const auto cells = course->constFind(cls);
        if (cells == course->cend())
            continue;
        for (const auto& [d, p] : *cells)
            if ((d == xq || d == 0) && (p == jc || p == 0))
                return true;
    }
    return false;
}

bool excluded(JetDb& db, const Rules* rules, int xq, const QString& bjm, const QString& kcm, int skipJc) {
    // Lessons only (a free cell's course text is no lesson); the moving lesson's
    // own cell does not count.
    if (!rules) {
        static const QString sql = QStringLiteral(
            "select count(*) from xztjhc h where (h.bjm=? or h.bjm=?) and ("
            " (h.kcm=? and exists (select 1 from bjkb b where b.bjm=? and b.xq=? and b.kcm=h.kcm1"
            "  and b.jsm<>'null' and b.jc<>?))"
            " or (h.kcm1=? and exists (select 1 from bjkb b where b.bjm=? and b.xq=? and b.kcm=h.kcm"
            "  and b.jsm<>'null' and b.jc<>?)))");
        return db.scalar(sql, {bjm, kAllClasses, kcm, bjm, xq, skipJc, kcm, bjm, xq, skipJc}).toInt() > 0;
    }
    const auto rows = rules->exclusions.constFind(key(kcm));
    if (rows == rules->exclusions.cend())
        return false;
    QVariantList others;
    for (const Exclusion& e : *rows)
        if (sameName(e.bjm, bjm) || sameName(e.bjm, kAllClasses))
            others << e.other;
    if (others.isEmpty())
        return false;
    // One question for every course this one may not share the day with.
    QStringList marks(others.size(), QStringLiteral("?"));
    return db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and xq=? and jsm<>'null' and jc<>? and kcm in (")
                         + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                     QVariantList{bjm, xq, skipJc} + others).toInt() > 0;
}

QList<DailyLimit> limitsOf(JetDb& db, const Rules* rules, const QString& jsm) {
    if (rules) {
        // Rows of the teacher and of "所有" in stored order, as the query gives them.
        QList<DailyLimit> out = rules->limits.value(key(jsm));
        if (!sameName(jsm, kAllTeachers))
            out += rules->limits.value(key(kAllTeachers));
        return out;
    }
    const Recordset rows = db.query(QStringLiteral("select bjm, kss from xztjjs where jsm=? or jsm=?"), {jsm, kAllTeachers});
    QList<DailyLimit> out;
    for (const QVariantList& r : rows.rows())
        out.append({r.value(0).toString(), r.value(1)});
    return out;
}

bool overDailyLimit(JetDb& db, const Rules* rules, int xq, const QString& bjm, const QString& jsm, int skipJc) {
    const QList<DailyLimit> limits = limitsOf(db, rules, jsm);
    // The teacher's lessons that day in all classes and in this class, read
    // together once a row applies.
    std::optional<std::pair<int, int>> counts;
    for (const DailyLimit& row : limits) {
        if (row.limit.isNull())
            continue; // a row without a number limits nothing
        const bool anyClass = sameName(row.scope, kAnyClass);
        if (!anyClass && !sameName(row.scope, kSameClass) && !sameName(row.scope, bjm))
            continue; // a row naming another class
        if (!counts) {
            const Recordset rs = db.query(QStringLiteral("select count(*), coalesce(sum(bjm=?),0) from jskb"
                                                         " where jsm=? and xq=? and bjm<>'null' and jc<>?"),
                                          {bjm, jsm, xq, skipJc});
            counts = {rs.row(0).value(0).toInt(), rs.row(0).value(1).toInt()};
        }
        const int count = anyClass ? counts->first : counts->second;
        if (count + 1 > row.limit.toInt())
            return true;
    }
    return false;
}

} // namespace

RuleSnapshot::RuleSnapshot(JetDb& db) {
    if (t_snapshot.depth > 0 && t_snapshot.path != db.filePath())
        t_snapshot.rules.reset(); // another file's rules
    t_snapshot.path = db.filePath();
    ++t_snapshot.depth;
}

RuleSnapshot::~RuleSnapshot() {
    if (--t_snapshot.depth == 0)
        t_snapshot.rules.reset();
}

void RuleSnapshot::rulesMayHaveChanged() { t_snapshot.rules.reset(); }

void createRuleIndexes(JetDb& db) {
    static const char* const statements[] = {
        "create index if not exists ix_xztj_course on xztj (kcm, bjm)",
        "create index if not exists ix_xztjhc_course on xztjhc (kcm)",
        "create index if not exists ix_xztjhc_other on xztjhc (kcm1)",
        "create index if not exists ix_xztjjs_teacher on xztjjs (jsm)",
    };
    for (const char* s : statements)
        db.exec(QString::fromLatin1(s));
}

QString ruleKindCode(RuleKind kind) {
    switch (kind) {
    case RuleKind::TimeBan: return QStringLiteral("tj");
    case RuleKind::Exclusion: return QStringLiteral("hc");
    case RuleKind::DailyLimit: return QStringLiteral("js");
    case RuleKind::None: break;
    }
    return {};
}

RuleKind refusingRule(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
                      std::optional<SlotRef> origin) {
    const int skipJc = origin && origin->xq == xq ? origin->jc : kNoPeriod;
    const Rules* rules = snapshotFor(db);
    if (timeBanned(db, rules, xq, jc, bjm, kcm))
        return RuleKind::TimeBan;
    if (excluded(db, rules, xq, bjm, kcm, skipJc))
        return RuleKind::Exclusion;
    if (overDailyLimit(db, rules, xq, bjm, jsm, skipJc))
        return RuleKind::DailyLimit;
    return RuleKind::None;
}

bool checktj(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
             std::optional<SlotRef> origin) {
    const RuleKind kind = refusingRule(db, xq, jc, bjm, jsm, kcm, origin);
    if (kind == RuleKind::None)
        return true;
    cbcolor = ruleKindCode(kind);
    return false;
}

} // namespace orv
