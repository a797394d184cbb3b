#include "adjust/DayBalancing.h"
#include "core/MarkerNames.h"
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"
#include "core/SlotLocks.h"
#include "platform/EventYield.h"
#include "platform/TextCompare.h"
#include "scheduling/SlotQueries.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/RunProgress.h"
#include "timetable/TimetableWrites.h"
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <tuple>
#include <vector>

namespace orv {

using TimetableWrites::updateFirstRow;

namespace {

// A name read from the tables matches `name` as the database's "=" does: never when null.
bool named(const QString& cell, const QString& name) { return !cell.isNull() && !name.isNull() && sameText(cell, name); }

// The caller's yield, let through once a frame.
class BalancingPace : public RunProgress {
public:
    explicit BalancingPace(const std::function<void()>& yield) : m_yield(yield) {}
    bool yieldDue() override { return m_pace.due(); }
    void yieldNow() override {
        m_yield();
        m_pace.drawn();
    }

private:
    const std::function<void()>& m_yield;
    FramePace m_pace;
};

} // namespace

// A class's cells in day, period and row order; a day or period that is no
// whole number matches no day or period, as in the statements this replaces.
struct DayBalancing::ClassWeek {
    struct Cell {
        int xq, jc;
        QString jsm, kcm;
        // Neither locked nor a combined class: both are the clerk's marks, and
        // balancing asks no question before a move that would part one.
        bool movable;
    };
    std::vector<Cell> cells;

    ClassWeek(JetDb& db, const QString& cls) {
        const Recordset rs = db.query(
            QStringLiteral("select xq, jc, jsm, kcm, " ORV_UNLOCKED_SQL " and not exists (select 1 from bjkb o"
                           " where o.jsm=b.jsm and " ORV_TEACHER_LESSON_SQL("o.jsm")
                           " and o.xq=b.xq and o.jc=b.jc and o.bjm<>b.bjm)"
                           " from bjkb b where bjm=?"
                           " and xq=cast(xq as integer) and jc=cast(jc as integer) order by xq, jc, rowid"),
            {cls});
        cells.reserve(size_t(rs.recordCount()));
        for (const QVariantList& r : rs.rows())
            cells.push_back({r.value(0).toInt(), r.value(1).toInt(), r.value(2).toString(), r.value(3).toString(),
                             r.value(4).toBool()});
    }
};

struct DayBalancing::Reads {
    Reads(JetDb& db, const QString& cls) : week(db, cls), rules(db), loopRuns(eventLoopRuns()) {}
    ClassWeek week;
    RuleSnapshot rules;
    quint64 loopRuns;
};

DayBalancing::DayBalancing(JetDb& db, Draw draw, std::function<void()> yield)
    : m_db(db), m_draw(std::move(draw)), m_yield(std::move(yield)) {}

DayBalancing::~DayBalancing() = default;

void DayBalancing::dropScratchTables() {
    for (const char* t : {"kstmp", "mkstmp"})
        if (m_db.tableExists(QString::fromLatin1(t)))
            m_db.exec(QStringLiteral("Drop table ") + QString::fromLatin1(t));
}

void DayBalancing::yield() {
    if (m_steps)
        m_steps->yieldNow();
    else
        m_yield();
}

DayBalancing::Reads& DayBalancing::reads(std::unique_ptr<Reads>& kept, const QString& cls) {
    if (!kept || kept->loopRuns != eventLoopRuns())
        kept = std::make_unique<Reads>(m_db, cls);
    return *kept;
}

DayBalancing::Result DayBalancing::run() {
    struct Candidate {
        QString cls, course;
        int maxks;
    };
    RefuseRunOn(m_db);
    // The rule tables are read once; a save of the rules during a yield has them read again.
    RuleTablesInMemory rules(m_db);
    BalancingPace pace(m_yield);
    CommittedSteps steps(m_db, pace);
    m_steps = &steps;
    const auto detach = qScopeGuard([this] { m_steps = nullptr; });
    std::vector<Candidate> candidates;
    {
        // A leftover of an interrupted run would refuse every later one.
        dropScratchTables();
        const auto drop = qScopeGuard([this] {
            try {
                dropScratchTables();
            } catch (const DbError&) {
            }
        });
        // Free cells are no course to balance; they are known by their marker, never by a course text.
        m_db.exec(QStringLiteral("select count (kcm) as ks,bjm,kcm,xq  into kstmp from bjkb  where  jsm<>" ORV_FREE_SLOT_SQL
                                 "  group  by  bjm,kcm ,xq "));
        m_db.exec(QStringLiteral("select max(ks) as maxks ,count(xq) as xqs,bjm,kcm into mkstmp from kstmp  group by bjm,kcm  "));
        m_daysInUse = m_db.scalar(QStringLiteral("select max(xq) as mxq from kstmp ")).toInt();
        if (m_daysInUse == 0)
            return {};
        const Recordset rs = m_db.query(
            QStringLiteral("select bjm, kcm, maxks from mkstmp where xqs<? and maxks>1 order by bjm, kcm"), {m_daysInUse});
        for (const QVariantList& row : rs.rows())
            candidates.push_back({row.value(0).toString(), row.value(1).toString(), row.value(2).toInt()});
    }
    Result result;
    result.candidates = int(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        m_draw(c.cls, int(i), int(candidates.size()));
        yield();
        if (MoveLessonToFreeDay(c.cls, c.course, c.maxks))
            ++result.exchanges;
    }
    return result;
}

bool DayBalancing::PartnerDayAllowance(const QString& teacher, const QString& cls, int day) {
    return allowance(ClassWeek(m_db, cls), teacher, day);
}

bool DayBalancing::allowance(const ClassWeek& week, const QString& teacher, int day) const {
    QSet<int> days;
    int onDay = 0;
    for (const ClassWeek::Cell& c : week.cells)
        if (named(c.jsm, teacher)) {
            days.insert(c.xq);
            onDay += c.xq == day;
        }
    return onDay == (days.size() >= m_daysInUse ? 1 : 0);
}

bool DayBalancing::MoveLessonToFreeDay(const QString& cls, const QString& course, int maxks) {
    // Every candidate reads the timetables afresh.
    std::unique_ptr<Reads> kept;
    std::vector<bool> courseDay(size_t(m_daysInUse) + 1, false), fullDay(size_t(m_daysInUse) + 1, false);
    {
        std::vector<int> lessons(size_t(m_daysInUse) + 1, 0);
        for (const ClassWeek::Cell& c : reads(kept, cls).week.cells)
            if (c.xq >= 1 && c.xq <= m_daysInUse && named(c.kcm, course))
                ++lessons[size_t(c.xq)];
        for (int d = 1; d <= m_daysInUse; ++d) {
            courseDay[size_t(d)] = lessons[size_t(d)] > 0;
            fullDay[size_t(d)] = lessons[size_t(d)] == maxks;
        }
    }
    for (int d = 1; d <= m_daysInUse; ++d) {
        if (!fullDay[size_t(d)])
            continue;
        // The second movable lesson of the course that day moves.
        const ClassWeek::Cell* moving = nullptr;
        int movable = 0;
        for (const ClassWeek::Cell& c : reads(kept, cls).week.cells)
            if (c.xq == d && c.movable && named(c.kcm, course) && ++movable == 2) {
                moving = &c;
                break;
            }
        if (!moving)
            continue;
        const QString mover = moving->jsm;
        const int p0 = moving->jc;
        for (int t = 1; t <= m_daysInUse; ++t) {
            if (courseDay[size_t(t)])
                continue;
            std::vector<int> free;
            for (const RuleSnapshot::Cell& cell : reads(kept, cls).rules.teacherWeek(mover))
                if (cell.xq == t && named(cell.other, SlotMarkers::kFree))
                    free.push_back(cell.jc);
            for (const int p : free) {
                yield();
                Reads& r = reads(kept, cls);
                const auto partner = std::find_if(r.week.cells.cbegin(), r.week.cells.cend(), [&](const ClassWeek::Cell& c) {
                    return c.xq == t && c.jc == p && c.movable;
                });
                if (partner == r.week.cells.cend())
                    continue;
                const QString partnerTeacher = partner->jsm;
                const QString partnerCourse = partner->kcm.isNull() ? QStringLiteral("") : partner->kcm;
                const std::vector<RuleSnapshot::Cell>& partnerWeek = r.rules.teacherWeek(partnerTeacher);
                const bool partnerFree = std::any_of(partnerWeek.cbegin(), partnerWeek.cend(), [&](const RuleSnapshot::Cell& c) {
                    return c.xq == d && c.jc == p0 && named(c.other, SlotMarkers::kFree);
                });
                if (!partnerFree)
                    continue;
                // All three are asked, as the clerk's rules are judged both ways.
                const bool allowed = allowance(r.week, partnerTeacher, d);
                const bool moverFits = checktj(r.rules, t, p, cls, mover, course, SlotRef{d, p0});
                const bool partnerFits = checktj(r.rules, d, p0, cls, partnerTeacher, partnerCourse, SlotRef{t, p});
                if (allowed && moverFits && partnerFits && keepsSpread(r.week, course, partnerCourse, d, t)
                    && exchange(cls, course, mover, d, p0, partnerTeacher, partnerCourse, t, p))
                    return true;
            }
        }
    }
    return false;
}

bool DayBalancing::keepsSpread(const ClassWeek& week, const QString& course, const QString& partnerCourse, int d,
                               int t) {
    // Each course leaves one day for the other; a day that lacks a course
    // gains a single lesson of it, never a doubled day, so the days it holds suffice.
    for (const auto& [moved, from, to] : {std::tuple{course, d, t}, std::tuple{partnerCourse, t, d}}) {
        QHash<int, int> lessonsOnDay;
        for (const ClassWeek::Cell& c : week.cells)
            if (named(c.kcm, moved))
                ++lessonsOnDay[c.xq];
        int before = 0, after = 0;
        for (auto it = lessonsOnDay.cbegin(); it != lessonsOnDay.cend(); ++it) {
            const int day = it.key(), lessons = it.value();
            before += lessons >= 2;
            after += lessons - (day == from) + (day == to) >= 2;
        }
        if (after > before)
            return false;
    }
    return true;
}

bool DayBalancing::exchange(const QString& cls, const QString& course, const QString& mover, int d, int p0,
                            const QString& partner, const QString& partnerCourse, int t, int p) {
    // A teacher row freed on its own does not free a teacher whom another class has there.
    if (TeacherTeachesAt(m_db, partner, d, p0) || TeacherTeachesAt(m_db, mover, t, p))
        return false;
    // Each write names the row as it was read; one that changed meanwhile undoes all six.
    Transaction tx(m_db);
    const QString teacherRow = QStringLiteral("jsm=? and xq=? and jc=? and bjm=? and ifnull(kcm,'')=?");
    const QString freeTeacherRow = QStringLiteral("jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL);
    const QString classRow = QStringLiteral("bjm=? and xq=? and jc=? and jsm=? and ifnull(kcm,'')=? and " ORV_UNLOCKED_SQL);
    const QString freed = QStringLiteral(ORV_FREED_TEACHER_ROW_SQL);
    const bool done =
        updateFirstRow(m_db, "jskb", "bjm=?, kcm=?", freeTeacherRow, {cls, partnerCourse, partner, d, p0})
        && updateFirstRow(m_db, "jskb", freed, teacherRow, {partner, t, p, cls, partnerCourse})
        && updateFirstRow(m_db, "jskb", "bjm=?, kcm=?", freeTeacherRow, {cls, course, mover, t, p})
        && updateFirstRow(m_db, "jskb", freed, teacherRow, {mover, d, p0, cls, course})
        && updateFirstRow(m_db, "bjkb", "jsm=?, kcm=?", classRow, {partner, partnerCourse, cls, d, p0, mover, course})
        && updateFirstRow(m_db, "bjkb", "jsm=?, kcm=?", classRow, {mover, course, cls, t, p, partner, partnerCourse});
    if (done) {
        SettleTeacherSlot(m_db, partner, t, p);
        SettleTeacherSlot(m_db, mover, d, p0);
        // The lock stays with the class's slot rows; the lessons' teacher rows follow them.
        LessonTakesClassLock(m_db, cls, partner, d, p0);
        LessonTakesClassLock(m_db, cls, mover, t, p);
        tx.commit();
    }
    return done;
}

} // namespace orv
