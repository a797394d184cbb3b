/*
 * Maps each stored day and period of the old week onto the new one and applies that map to `bjkb`,
 * `jskb` and `xztj`. The constructor turns both shapes into Kept ranges. periodAfter evaluates the
 * ranges in C++, while periodAfterSql, goneSql and banGoneSql emit them as SQL. Each SQL fragment
 * must be bound with its matching *Params list, in text order. The counts and question only read.
 * apply writes in the caller's transaction: bans first, then lessons given back, rows deleted and
 * renumbered, and free rows added.
 */
#include "core/WeekReshape.h"
#include "core/AssignmentLessons.h"
#include "core/ClerkMarks.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "core/WeekChangeText.h"
#include <QStringList>
#include <algorithm>
#include <array>

namespace orv {

namespace {
// A row counts as a lesson when its `jsm` is neither the free-slot SQL marker nor ' '.
const QString kLesson = QStringLiteral("jsm<>" ORV_FREE_SLOT_SQL " and jsm<>' '");

// Periods first+1 to first+count belong to the part.
struct Part {
    const char16_t* name;
    int first; // the period before the part's first
    int count;
};
// Each part starts where the previous one ends. With 4, 3 and 2 periods, the firsts are 0, 4 and
// 7.
std::array<Part, 3> partsOf(const SchoolShape& s) {
    return {Part{u"上午", 0, s.swkss}, Part{u"下午", s.swkss, s.xwkss}, Part{u"晚上", s.swkss + s.xwkss, s.wskss}};
}

} // namespace

WeekReshape::WeekReshape(const std::optional<SchoolShape>& before, const SchoolShape& after)
    : m_before(before), m_after(after) {
    // Without a stored week, periods 1 to periodsPerDay keep their numbers with shift 0, and any
    // higher period maps to 0.
    if (!before) {
        m_kept.push_back({0, after.periodsPerDay(), 0});
        return;
    }
    const auto old = partsOf(*before), now = partsOf(after);
    // Each part keeps its first min(old, new) periods, shifted by the difference of the part
    // starts. Example: morning 4→5 moves the afternoon from first 4 to first 5, so it keeps old
    // periods 5 to 7 at shift +1, which become 6 to 8. A part with nothing kept adds no range, so
    // its periods map to 0.
    for (size_t i = 0; i < old.size(); ++i)
        if (const int kept = std::min(old[i].count, now[i].count); kept > 0)
            m_kept.push_back({old[i].first, old[i].first + kept, now[i].first - old[i].first});
}

QString WeekReshape::periodAfterSql() const {
    // No range means every period goes. The literal 0 takes no parameters, matching the empty
    // periodAfterParams.
    if (m_kept.empty())
        return QStringLiteral("0");
    QString sql = QStringLiteral("(case");
    // One WHEN per Kept range, each with three placeholders bound as after, last, shift.
    for (size_t i = 0; i < m_kept.size(); ++i)
        sql += QStringLiteral(" when jc>? and jc<=? then jc+?");
    return sql + QStringLiteral(" else 0 end)");
}

QVariantList WeekReshape::periodAfterParams() const {
    QVariantList params;
    for (const Kept& k : m_kept)
        params << k.after << k.last << k.shift;
    return params;
}

// The day count placeholder comes before the range placeholders, as goneParams binds them.
QString WeekReshape::goneSql() const { return QStringLiteral("(xq<1 or xq>? or %1=0)").arg(periodAfterSql()); }

QVariantList WeekReshape::goneParams() const { return QVariantList{m_after.days()} + periodAfterParams(); }

int WeekReshape::lessonsRemoved(JetDb& db) const {
    if (!db.tableExists(QStringLiteral("bjkb")))
        return 0;
    return db.scalar(QStringLiteral("select count(*) from bjkb where %1 and %2").arg(kLesson, goneSql()), goneParams())
        .toInt();
}

int WeekReshape::lessonsMoved(JetDb& db) const {
    if (!db.tableExists(QStringLiteral("bjkb")))
        return 0;
    // periodAfterSql appears twice here, inside goneSql and again alone, so the parameters are
    // goneParams followed by periodAfterParams.
    return db.scalar(QStringLiteral("select count(*) from bjkb where %1 and not %2 and %3<>jc")
                         .arg(kLesson, goneSql(), periodAfterSql()),
                     goneParams() + periodAfterParams())
        .toInt();
}

bool WeekReshape::touchesTimetableRows(JetDb& db) const {
    // Every row counts, free ones included. Returns at the first table that has such a row.
    for (const char* table : {"bjkb", "jskb"})
        if (db.tableExists(QLatin1String(table))
            && db.scalar(QStringLiteral("select 1 from %1 where %2 or %3<>jc limit 1")
                             .arg(QLatin1String(table), goneSql(), periodAfterSql()),
                         goneParams() + periodAfterParams())
                   .isValid())
            return true;
    return false;
}

// The C++ twin of periodAfterSql. It must stay in step with it.
int WeekReshape::periodAfter(int jc) const {
    for (const Kept& k : m_kept)
        if (jc > k.after && jc <= k.last)
            return jc + k.shift;
    return 0;
}

std::pair<QList<ClerkMarks::Mark>, QList<ClerkMarks::Mark>> WeekReshape::marksGone(JetDb& db) const {
    using K = ClerkMarks::Kind;
    const ClerkMarks marks = ClerkMarks::read(db);
    std::pair<QList<ClerkMarks::Mark>, QList<ClerkMarks::Mark>> gone;
    for (const ClerkMarks::Mark& m : marks.timetableMarks())
        if (m.day < 1 || m.day > m_after.days() || periodAfter(m.period) == 0)
            gone.first << m;
    for (const ClerkMarks::Mark& ban : marks.marks(K::Rule)) // a time ban's 0 is every day or the whole day
        if ((ban.period >= 1 && periodAfter(ban.period) == 0) || ban.day > m_after.days())
            gone.second << ban;
    return gone;
}

MarkLines WeekReshape::marksRemoved(JetDb& db) const {
    const auto [timetableMarks, bans] = marksGone(db);
    return MarkLinesOf(timetableMarks, bans);
}

QString WeekReshape::question(JetDb& db) const {
    const int removed = lessonsRemoved(db);
    const MarkLines marks = marksRemoved(db);
    // lessonsMoved is evaluated only when nothing is removed and no mark goes.
    if (removed == 0 && lessonsMoved(db) == 0 && marks.isEmpty())
        return {};
    QStringList lines;
    // Shape lines need a stored week. Without one, the question gives only the removals and marks.
    if (m_before) {
        if (m_before->days() != m_after.days())
            lines << weekChangeLine(QStringLiteral("周上课天数"), QStringLiteral("天"), m_before->days(), m_after.days(), 0);
        const auto old = partsOf(*m_before), now = partsOf(m_after);
        QStringList moves;
        for (size_t i = 0; i < old.size(); ++i) {
            const QString name = QString::fromUtf16(old[i].name);
            // The start passed is the old one when the part shrinks, since the gone periods carry
            // old numbers, and the new one when it grows. Example: an afternoon at old first 4
            // going 3→1 lists 6、7.
            if (old[i].count != now[i].count)
                lines << weekChangeLine(name + QStringLiteral("课时数"), QStringLiteral("节"), old[i].count, now[i].count,
                                    now[i].count < old[i].count ? old[i].first : now[i].first);
            const int kept = std::min(old[i].count, now[i].count);
            if (kept > 0 && old[i].first != now[i].first)
                moves << QStringLiteral("%1第%2节的课移到第%3节")
                             .arg(name, numbersText(old[i].first + 1, old[i].first + kept),
                                  numbersText(now[i].first + 1, now[i].first + kept));
        }
        if (!moves.isEmpty())
            lines << moves.join(u'，') + u'。';
    }
    if (removed > 0)
        lines << QStringLiteral("课表中有%1节课排在去掉的课时中，保存后这些课将从课表中取下，重新成为待排的课。")
                     .arg(removed);
    if (!marks.isEmpty())
        lines << QStringLiteral("下边%1项排在去掉的课时中，保存后不再保留：").arg(marks.count) << marks.lines;
    lines << QStringLiteral("是否保存？");
    return lines.join(u'\n');
}

void WeekReshape::returnLessonsOfGoneSlots(JetDb& db) const {
    // One giveBack call per (`jsm`, `bjm`, `kcm`) group, carrying its lesson count. Groups are
    // ordered by their first rowid.
    const Recordset lessons = db.query(QStringLiteral("select jsm, bjm, kcm, count(*) from bjkb where %1 and %2"
                                                      " group by jsm, bjm, kcm order by min(rowid)")
                                           .arg(kLesson, goneSql()),
                                       goneParams());
    for (const QVariantList& l : lessons.rows())
        AssignmentLessons::giveBack(db, l.mid(0, 3), l.value(3).toInt());
}

// Gives every class of `bjkb` and every teacher of `jskb` a free row at each
// new slot where they have no row, so the slots are open to lessons at once.
// The rows follow their owners' first rows, period by period and day by day,
// as the set-up writes a week.
void WeekReshape::addFreeRowsOfNewSlots(JetDb& db) const {
    if (!m_before)
        return;
    // Bit p is set when new-week period p did not exist in its part before. Example: morning 4→5
    // sets bit 0+5=5.
    qint64 newPeriods = 0; // bit p: period p of the new week is new
    const auto old = partsOf(*m_before), now = partsOf(m_after);
    for (size_t i = 0; i < old.size(); ++i)
        for (int k = std::max(old[i].count, 0) + 1; k <= now[i].count; ++k)
            newPeriods |= qint64(1) << (now[i].first + k);
    // The recursive CTEs list days 1 to days and periods 1 to periodsPerDay. A slot is inserted
    // when its day is beyond the old day count or its period bit is set, and only when the owner
    // has no row there. `rom` gets a random value below 10000. Parameters follow placeholder
    // order, ending with the old day count and the bitmask.
    for (const auto& [table, owner, other] : {std::array{"bjkb", "bjm", "jsm"}, std::array{"jskb", "jsm", "bjm"}})
        db.exec(QStringLiteral("with recursive d(xq) as (select 1 union all select xq+1 from d where xq<?),"
                               " p(jc) as (select 1 union all select jc+1 from p where jc<?)"
                               " insert into %1 (%2,rom,jc,xq,%3,kcm,zt)"
                               " select n.owner, abs(random()) % 10000, p.jc, d.xq, ?, ?, ?"
                               " from (select %2 as owner, min(rowid) as first from %1 group by %2) n, p, d"
                               " where (d.xq>? or (?>>p.jc)&1) and not exists"
                               " (select 1 from %1 r where r.%2=n.owner and r.xq=d.xq and r.jc=p.jc)"
                               " order by n.first, p.jc, d.xq")
                    .arg(QLatin1String(table), QLatin1String(owner), QLatin1String(other)),
                {m_after.days(), m_after.periodsPerDay(), SlotMarkers::kFree, SlotMarkers::kBlankCourse,
                 SlotMarkers::kUnlocked, m_before->days(), newPeriods});
}

QString WeekReshape::banGoneSql() const {
    // Whole-day bans (jc 0) never go by period. Range placeholders come before the day count, the
    // reverse of goneSql.
    return QStringLiteral("((jc>=1 and %1=0) or xq>?)").arg(periodAfterSql());
}

QVariantList WeekReshape::banGoneParams() const { return periodAfterParams() + QVariantList{m_after.days()}; }

int WeekReshape::bansRemoved(JetDb& db) const {
    if (!db.tableExists(QStringLiteral("xztj")))
        return 0;
    return db.scalar(QStringLiteral("select count(*) from xztj where %1").arg(banGoneSql()), banGoneParams()).toInt();
}

int WeekReshape::bansMoved(JetDb& db) const {
    if (!db.tableExists(QStringLiteral("xztj")))
        return 0;
    return db.scalar(QStringLiteral("select count(*) from xztj where jc>=1 and %1<>jc and not %2")
                         .arg(periodAfterSql(), banGoneSql()),
                     periodAfterParams() + banGoneParams())
        .toInt();
}

void WeekReshape::applyToBans(JetDb& db) const {
    if (!db.tableExists(QStringLiteral("xztj")))
        return;
    // A period's bans stay with its lessons; the bans of a period or a day that goes go with it.
    db.exec(QStringLiteral("delete from xztj where %1").arg(banGoneSql()), banGoneParams());
    // Must follow the delete: this update maps gone periods to 0, and jc>=1 would then keep them
    // out of the delete. periodAfterSql appears twice, so its parameters are bound twice.
    db.exec(QStringLiteral("update xztj set jc=%1 where jc>=1 and %1<>jc").arg(periodAfterSql()),
            periodAfterParams() + periodAfterParams());
}

void WeekReshape::apply(JetDb& db) const {
    // Bans are reshaped even when a timetable table is missing. Lessons are given back before
    // their rows are deleted, and free rows are added last, so the not-exists test sees the kept
    // rows at their new periods.
    applyToBans(db);
    if (!db.tableExists(QStringLiteral("bjkb")) || !db.tableExists(QStringLiteral("jskb")))
        return;
    returnLessonsOfGoneSlots(db);
    for (const char* table : {"bjkb", "jskb"}) {
        db.exec(QStringLiteral("delete from %1 where %2").arg(QLatin1String(table), goneSql()), goneParams());
        // The `<>jc` test leaves rows whose period keeps its number untouched.
        db.exec(QStringLiteral("update %1 set jc=%2 where %2<>jc").arg(QLatin1String(table), periodAfterSql()),
                periodAfterParams() + periodAfterParams());
    }
    addFreeRowsOfNewSlots(db);
}

} // namespace orv
