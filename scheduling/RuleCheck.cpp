#include "scheduling/RuleCheck.h"
#include "platform/TextCompare.h"

namespace orv {

QString cbcolor;

namespace {

const QString kAllClasses = QStringLiteral("所有班");
const QString kAllTeachers = QStringLiteral("所有");
const QString kAnyClass = QStringLiteral("班级不限");
const QString kSameClass = QStringLiteral("同一个班");

// A period no cell has: excludes nothing in the "jc<>?" tests below.
constexpr int kNoPeriod = -1;

bool timeBanned(JetDb& db, int xq, int jc, const QString& bjm, const QString& kcm) {
    return db.scalar(QStringLiteral("select count(*) from xztj where kcm=? and (bjm=? or bjm=?)"
                                    " and (xq=? or xq=0) and (jc=? or jc=0)"),
                     {kcm, bjm, kAllClasses, xq, jc}).toInt() > 0;
}

bool excluded(JetDb& db, int xq, const QString& bjm, const QString& kcm, int skipJc) {
    // Lessons only (a free cell's course text is no lesson); the moving lesson's
    // own cell does not count.
    static const QString sql = QStringLiteral(
        "select count(*) from xztjhc h where (h.bjm=? or h.bjm=?) and ("
        " (h.kcm=? and exists (select 1 from bjkb b where b.bjm=? and b.xq=? and b.kcm=h.kcm1"
        "  and b.jsm<>'null' and b.jc<>?))"
        " or (h.kcm1=? and exists (select 1 from bjkb b where b.bjm=? and b.xq=? and b.kcm=h.kcm"
        "  and b.jsm<>'null' and b.jc<>?)))");
    return db.scalar(sql, {bjm, kAllClasses, kcm, bjm, xq, skipJc, kcm, bjm, xq, skipJc}).toInt() > 0;
}

bool overDailyLimit(JetDb& db, int xq, const QString& bjm, const QString& jsm, int skipJc) {
    const Recordset rows = db.query(QStringLiteral("select bjm, kss from xztjjs where jsm=? or jsm=?"),
                                    {jsm, kAllTeachers});
    std::optional<int> inAllClasses, inThisClass;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QVariant limit = rows.at(r, QStringLiteral("kss"));
        if (limit.isNull())
            continue; // a row without a number limits nothing
        const QString scope = rows.at(r, QStringLiteral("bjm")).toString();
        int count = 0;
        if (sameText(scope, kAnyClass)) {
            if (!inAllClasses)
                inAllClasses = db.scalar(QStringLiteral("select count(*) from jskb where jsm=? and xq=?"
                                                        " and bjm<>'null' and jc<>?"),
                                         {jsm, xq, skipJc}).toInt();
            count = *inAllClasses;
        } else {
            if (!sameText(scope, kSameClass) && !sameText(scope, bjm))
                continue; // a row naming another class
            if (!inThisClass)
                inThisClass = db.scalar(QStringLiteral("select count(*) from jskb where jsm=? and bjm=?"
                                                       " and xq=? and jc<>?"),
                                        {jsm, bjm, xq, skipJc}).toInt();
            count = *inThisClass;
        }
        if (count + 1 > limit.toInt())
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

RuleKind refusingRule(JetDb& db, int xq, int jc, const QString& bjm, const QString& jsm, const QString& kcm,
                      std::optional<SlotRef> origin) {
    const int skipJc = origin && origin->xq == xq ? origin->jc : kNoPeriod;
    if (timeBanned(db, xq, jc, bjm, kcm))
        return RuleKind::TimeBan;
    if (excluded(db, xq, bjm, kcm, skipJc))
        return RuleKind::Exclusion;
    if (overDailyLimit(db, xq, bjm, jsm, skipJc))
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
