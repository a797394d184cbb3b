/*
 * Moves the scheduling rules between the editor's text grids and the tables `xztj`, `xztjjs` and
 * `xztjhc`. convert checks time bans and daily limits and turns them into stored records, stopping
 * at the first bad row. check returns only that refusal. save runs convert, then rewrites all
 * three tables and marks priorities in `rktmp`. read goes the other way, turning stored numbers
 * back into grid text.
 */
#include "scheduling/rules/RuleTables.h"
#include "scheduling/RuleCheck.h"
#include "core/NameForms.h"
#include "core/Schema.h"
#include "core/TextRoutines.h"

namespace orv {

namespace {

using namespace RuleWords;

const QString kNoSchoolSettings = QStringLiteral("还没有填学校信息！");
// The upper bound of a daily limit: the largest 16-bit signed integer.
constexpr int kShortMax = 32767;

struct TimeBanRecord {
    QString bjm;
    int xq;
    QList<int> periods;
    QString kcm;
};
struct DailyLimitRecord {
    QString jsm, bjm;
    int kss;
};

// The rows as they are stored, or the refusal of the first that cannot be.
struct Converted {
    QList<TimeBanRecord> timeBans;
    QList<DailyLimitRecord> dailyLimits;
    QString refusal;
};

Converted convert(const RuleSet& rules, const std::optional<SchoolShape>& shape) {
    Converted out;
    // Only time bans need the school's days and periods. Without bans, a missing shape is no
    // refusal, and the ban loop that dereferences the shape never runs.
    if (!rules.timeBans.isEmpty() && !shape) {
        out.refusal = kNoSchoolSettings;
        return out;
    }
    for (int i = 0; i < rules.timeBans.size(); ++i) {
        const TimeBanRow& r = rules.timeBans[i];
        // Row numbers in refusals count from 1, as the grid shows them.
        const int row = i + 1;
        // "整周" is stored as day 0. Any other text goes through WholeNumber with bounds 0 and the
        // day count, and an empty answer refuses the row.
        std::optional<int> xq = r.day == kWholeWeek ? 0 : WholeNumber(r.day, 0, shape->days());
        if (!xq) {
            out.refusal = QStringLiteral("“尽量不排”第%1行：星期“%2”不对，请填“整周”或1到%3的数字！")
                              .arg(QString::number(row), r.day, QString::number(shape->days()));
            return out;
        }
        const QList<int> periods = RuleTables::periodsOf(r.period, *shape);
        // An afternoon ban may yield no periods when the school has no afternoon periods (`xwkss`
        // 0). That is accepted, and no `xztj` row is stored for it.
        if (periods.isEmpty() && r.period != kAfternoon) {
            out.refusal = QStringLiteral("“尽量不排”第%1行：节次“%2”不对，请填“上午”、“下午”、“全天”或1到%3的数字！")
                              .arg(QString::number(row), r.period, QString::number(shape->periodsPerDay()));
            return out;
        }
        out.timeBans.append({NameForms::classForm(r.bjm), *xq, periods, r.kcm});
    }
    for (int i = 0; i < rules.dailyLimits.size(); ++i) {
        const DailyLimitRow& r = rules.dailyLimits[i];
        const std::optional<int> kss = WholeNumber(r.limit, 0, kShortMax);
        if (!kss) {
            out.refusal =
                QStringLiteral("“节数限制”第%1行：节数“%2”不对，请填一个不小于0的整数！").arg(QString::number(i + 1), r.limit);
            return out;
        }
        out.dailyLimits.append({r.jsm, NameForms::classForm(r.scope), *kss});
    }
    return out;
}

} // namespace

QList<int> RuleTables::periodsOf(const QString& period, const SchoolShape& shape) {
    // "全天" is stored as the single period 0, not as a list of every period.
    if (period == kWholeDay)
        return {0};
    QList<int> out;
    if (period == kMorning) {
        // The row itself stands for period 1, so a morning ban always keeps it.
        out << 1;
        // With `swkss` 4 the morning gives 1, 2, 3, 4; with `swkss` 0 it still gives 1.
        for (int p = 2; p <= shape.swkss; ++p)
            out << p;
        return out;
    }
    if (period == kAfternoon) {
        // With `swkss` 4 and `xwkss` 3 the afternoon gives 5, 6, 7; with `xwkss` 0 it is empty.
        for (int p = shape.swkss + 1; p <= shape.swkss + shape.xwkss; ++p)
            out << p;
        return out;
    }
    // A number passes through WholeNumber with bounds 0 and periodsPerDay. Any other text leaves
    // the list empty.
    if (const std::optional<int> p = WholeNumber(period, 0, shape.periodsPerDay()))
        out << *p;
    return out;
}

RuleSet RuleTables::read() {
    RuleSet rules;
    const auto numberText = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toInt()); };

    // Ordering by course, then period, then rowid keeps each course's rows together. A morning ban
    // stored as several rows reads back as several rows.
    Recordset bans = m_db.query(QStringLiteral("select * from xztj order by kcm,jc,rowid"));
    for (; !bans.eof(); bans.moveNext()) {
        const QVariant xq = bans.value(QStringLiteral("xq"));
        // A stored day 0 reads back as "整周"; a null day or period becomes empty text.
        rules.timeBans.append({bans.text(QStringLiteral("bjm")),
                               !xq.isNull() && xq.toInt() == 0 ? kWholeWeek : numberText(xq),
                               numberText(bans.value(QStringLiteral("jc"))), bans.text(QStringLiteral("kcm"))});
    }
    Recordset limits = m_db.query(QStringLiteral("select * from xztjjs order by rowid"));
    for (; !limits.eof(); limits.moveNext())
        rules.dailyLimits.append({limits.text(QStringLiteral("jsm")), limits.text(QStringLiteral("bjm")),
                                  numberText(limits.value(QStringLiteral("kss")))});
    Recordset exclusions = m_db.query(QStringLiteral("select * from xztjhc order by rowid"));
    for (; !exclusions.eof(); exclusions.moveNext())
        rules.exclusions.append({exclusions.text(QStringLiteral("bjm")), exclusions.text(QStringLiteral("kcm")),
                                 exclusions.text(QStringLiteral("kcm1"))});
    return rules;
}

QString RuleTables::check(const RuleSet& rules, const std::optional<SchoolShape>& shape) {
    return convert(rules, shape).refusal;
}

QString RuleTables::save(const RuleSet& rules) {
    const Converted rows = convert(rules, SchoolShape::read(m_db));
    if (!rows.refusal.isEmpty())
        return rows.refusal;

    Transaction tx(m_db);
    Schema::recreateTable(m_db, QStringLiteral("xztj"));
    for (const TimeBanRecord& r : rows.timeBans) {
        // One row is written per period: a morning ban over 4 periods writes 4 rows. An afternoon
        // ban with no periods writes none, yet the priority update below still runs.
        for (int jc : r.periods)
            m_db.exec(QStringLiteral("insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)"), {r.bjm, r.xq, jc, r.kcm});
        // The banned course goes first in the placement order: its
        // assignments get their lessons still to place as priority.
        if (r.bjm == kAllClasses)
            m_db.exec(QStringLiteral("update rktmp set zy=kss where kcm=?"), {r.kcm});
        else
            m_db.exec(QStringLiteral("update rktmp set zy=kss where kcm=? and bjm=?"), {r.kcm, r.bjm});
    }

    Schema::recreateTable(m_db, QStringLiteral("xztjhc"));
    // Exclusions are not checked by convert. They are written as given, with only the class passed
    // through NameForms::classForm.
    for (const ExclusionRow& r : rules.exclusions)
        m_db.exec(QStringLiteral("insert into xztjhc (bjm,kcm,kcm1) values (?,?,?)"),
                  {NameForms::classForm(r.bjm), r.kcm, r.kcm1});

    Schema::recreateTable(m_db, QStringLiteral("xztjjs"));
    for (const DailyLimitRecord& r : rows.dailyLimits)
        m_db.exec(QStringLiteral("insert into xztjjs (jsm,bjm,kss) values (?,?,?)"), {r.jsm, r.bjm, r.kss});
    tx.commit();
    // This runs only after the commit succeeds; a throw earlier in save skips it.
    RuleTablesInMemory::rulesMayHaveChanged();
    return QString();
}

} // namespace orv
