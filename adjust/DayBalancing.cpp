#include "adjust/DayBalancing.h"
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"
#include "scheduling/SlotQueries.h"
#include "scheduling/RuleCheck.h"
#include "timetable/TimetableWrites.h"
#include <QScopeGuard>
#include <tuple>
#include <vector>

namespace orv {

using TimetableWrites::updateFirstRow;

DayBalancing::DayBalancing(JetDb& db, Draw draw, std::function<void()> yield)
    : m_db(db), m_draw(std::move(draw)), m_yield(std::move(yield)) {}

void DayBalancing::dropScratchTables() {
    for (const char* t : {"kstmp", "mkstmp"})
        if (m_db.tableExists(QString::fromLatin1(t)))
            m_db.exec(QStringLiteral("Drop table ") + QString::fromLatin1(t));
}

DayBalancing::Result DayBalancing::run() {
    struct Candidate {
        QString cls, course;
        int maxks;
    };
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
        m_yield();
        if (MoveLessonToFreeDay(c.cls, c.course, c.maxks))
            ++result.exchanges;
    }
    return result;
}

bool DayBalancing::PartnerDayAllowance(const QString& teacher, const QString& cls, int day) {
    const int days = m_db.scalar(QStringLiteral("select count(distinct xq) from bjkb where bjm=? and jsm=?"),
                                 {cls, teacher})
                         .toInt();
    const int onDay = m_db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and jsm=? and xq=?"),
                                  {cls, teacher, day})
                          .toInt();
    return onDay == (days >= m_daysInUse ? 1 : 0);
}

bool DayBalancing::MoveLessonToFreeDay(const QString& cls, const QString& course, int maxks) {
    std::vector<bool> courseDay(size_t(m_daysInUse) + 1, false), fullDay(size_t(m_daysInUse) + 1, false);
    const Recordset counts = m_db.query(
        QStringLiteral("select count(*) as c, xq from bjkb where bjm=? and kcm=? group by xq"), {cls, course});
    for (const QVariantList& row : counts.rows()) {
        const int d = row.value(1).toInt();
        if (d < 1 || d > m_daysInUse)
            continue;
        courseDay[size_t(d)] = true;
        fullDay[size_t(d)] = row.value(0).toInt() == maxks;
    }
    for (int d = 1; d <= m_daysInUse; ++d) {
        if (!fullDay[size_t(d)])
            continue;
        const Recordset lessons = m_db.query(
            QStringLiteral("select jsm, jc from bjkb where " ORV_UNLOCKED_SQL " and bjm=? and kcm=? and xq=? order by jc, rowid"),
            {cls, course, d});
        if (lessons.recordCount() < 2)
            continue;
        const QString mover = lessons.row(1).value(0).toString();
        const int p0 = lessons.row(1).value(1).toInt();
        for (int t = 1; t <= m_daysInUse; ++t) {
            if (courseDay[size_t(t)])
                continue;
            const Recordset free = m_db.query(
                QStringLiteral("select jc from jskb where bjm=" ORV_FREE_SLOT_SQL " and jsm=? and xq=? order by jc, rowid"), {mover, t});
            for (const QVariantList& cell : free.rows()) {
                const int p = cell.value(0).toInt();
                m_yield();
                const Recordset partner = m_db.query(
                    QStringLiteral("select jsm, ifnull(kcm,'') from bjkb where " ORV_UNLOCKED_SQL " and bjm=? and xq=? and jc=?"
                                   " order by rowid limit 1"),
                    {cls, t, p});
                if (partner.isEmpty())
                    continue;
                const QString partnerTeacher = partner.row(0).value(0).toString();
                const QString partnerCourse = partner.row(0).value(1).toString();
                const bool partnerFree =
                    m_db.scalar(QStringLiteral("select count(*) from jskb where bjm=" ORV_FREE_SLOT_SQL " and jsm=? and xq=? and jc=?"),
                                {partnerTeacher, d, p0})
                        .toInt()
                    > 0;
                if (!partnerFree)
                    continue;
                // All three are asked, as the clerk's rules are judged both ways.
                const bool allowance = PartnerDayAllowance(partnerTeacher, cls, d);
                const bool moverFits = checktj(m_db, t, p, cls, mover, course, SlotRef{d, p0});
                const bool partnerFits = checktj(m_db, d, p0, cls, partnerTeacher, partnerCourse, SlotRef{t, p});
                if (allowance && moverFits && partnerFits && keepsSpread(cls, course, partnerCourse, d, t)
                    && exchange(cls, course, mover, d, p0, partnerTeacher, partnerCourse, t, p))
                    return true;
            }
        }
    }
    return false;
}

bool DayBalancing::keepsSpread(const QString& cls, const QString& course, const QString& partnerCourse, int d,
                               int t) {
    // Each course leaves one day for the other; a day that lacks a course
    // gains a single lesson of it, never a doubled day, so the days it holds suffice.
    for (const auto& [moved, from, to] : {std::tuple{course, d, t}, std::tuple{partnerCourse, t, d}}) {
        int before = 0, after = 0;
        const Recordset counts = m_db.query(
            QStringLiteral("select xq, count(*) from bjkb where bjm=? and kcm=? group by xq"), {cls, moved});
        for (const QVariantList& row : counts.rows()) {
            const int day = row.value(0).toInt(), lessons = row.value(1).toInt();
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
    const QString freed = QStringLiteral("bjm=" ORV_FREE_SLOT_SQL ", kcm=" ORV_BLANK_COURSE_SQL);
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
        tx.commit();
    }
    return done;
}

} // namespace orv
