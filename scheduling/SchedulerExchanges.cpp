// The two exchanges that make room for a lesson: swap-in and three-way swap.
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"
#include "core/SlotLocks.h"
#include "scheduling/RepairModel.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/Scheduler.h"

namespace orv {

bool Scheduler::given(const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm) const {
    return m_given && RepairModel::holds(*m_given, bjm, xq, jc, jsm, kcm);
}

int Scheduler::SwapIn(int xq, int jc, const Assignment& a, int kss) {
    const QString& C = a.bjm;
    const QString& T = a.jsm;
    const QString& K = a.kcm;
    int k = kss;
    int answer = 0;
    const Recordset teachers = m_db.query(QStringLiteral("select distinct jsm from rktmp where bjm=? order by jsm"), {C});
    for (const QVariantList& teacherRow : teachers.rows()) {
        const QString U = teacherRow.value(0).toString();
        if (!teacherFree(U, xq, jc))
            continue;
        const Recordset candidates = m_db.query(
            QStringLiteral("select xq, jc, kcm from jskb where " ORV_UNLOCKED_SQL " and jsm=? and bjm=? order by rom, xq, jc"), {U, C});
        for (const QVariantList& cand : candidates.rows()) {
            const int d2 = cand.value(0).toInt();
            const int p2 = cand.value(1).toInt();
            const QString K2 = cand.value(2).toString();
            if (given(C, d2, p2, U, K2))
                continue; // it stays as a locked lesson does
            // The candidate may stand at the target, the placing lesson at the
            // candidate's cell, and the candidate's course is not on the target's day yet.
            const bool qualifies = checktj(facts(), xq, jc, C, U, K2, SlotRef{d2, p2})
                                   && checktj(facts(), d2, p2, C, T, K) && CourseFreeOnDay(K2, C, xq, d2);
            if (!qualifies) {
                answer = k;
                continue;
            }
            const bool current = weeksCurrent();
            bool moved = false;
            {
                Transaction tx(m_db);
                moved = m_db.exec(QStringLiteral("update jskb set bjm=?, kcm=? where jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL),
                                  {C, K2, U, xq, jc}) > 0
                        && m_db.exec(QStringLiteral("update bjkb set jsm=?, kcm=? where bjm=? and xq=? and jc=? and jsm=" ORV_FREE_SLOT_SQL),
                                     {U, K2, C, xq, jc}) > 0
                        && m_db.exec(QStringLiteral("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where jsm=? and xq=? and jc=?"
                                                    " and bjm=? and kcm=? and " ORV_UNLOCKED_SQL),
                                     {U, d2, p2, C, K2}) > 0
                        && m_db.exec(QStringLiteral("update bjkb set " ORV_FREED_CLASS_ROW_SQL " where bjm=? and xq=? and jc=?"
                                                    " and jsm=? and kcm=? and " ORV_UNLOCKED_SQL),
                                     {C, d2, p2, U, K2}) > 0;
                if (moved) {
                    SettleTeacherSlot(m_db, U, d2, p2);
                    LessonTakesClassLock(m_db, C, U, xq, jc);
                    tx.commit();
                }
            }
            wroteWeeks(current, {C}, {U});
            if (!moved) { // the tables changed since they were read: try the next candidate
                answer = k;
                continue;
            }
            // Refill: every free cell of the class where the placing teacher is
            // free, latest period first, with no rule test.
            for (const Cell& c : freeClassCells(C, CellOrder::LatestPeriodFirst)) {
                if (k <= 0)
                    break;
                if (teacherFree(T, c.xq, c.jc) && placeLesson(a, c.xq, c.jc))
                    --k;
            }
            return k;
        }
    }
    return answer;
}

bool Scheduler::ThreeWaySwap(const QString& jsm, const QString& bjm, const QString& kcm, int xq, int jc) {
    const QString& T = jsm;
    const QString& C = bjm;
    const QString& K = kcm;
    // The class T teaches at the target: 'null' when he is free there (no
    // class bears that name) and the fixed blanks when his row is locked.
    const QString C2 = TeacherCellClass(T, xq, jc);
    if (C2 == kNoUnlockedTeacherRow || C2 == SlotMarkers::kFree)
        return false;
    const Recordset tFree = m_db.query(
        QStringLiteral("select xq, jc from jskb where bjm=" ORV_FREE_SLOT_SQL " and jsm=? order by jc desc, xq"), {T});
    for (const QVariantList& row : tFree.rows()) {
        const int d2 = row.value(0).toInt();
        const int p2 = row.value(1).toInt();
        const QString U = ClassCellTeacher(C2, d2, p2); // who teaches C2 while T is free
        if (U == kNoUnlockedClassRow || U == kClassEmptyLesson || U == SlotMarkers::kFree)
            continue;
        if (!teacherFree(U, xq, jc))
            continue;
        const QString Q = ClassCellCourse(C2, d2, p2);
        const QString R = TeacherCellCourse(T, xq, jc);
        if (given(C2, xq, jc, T, R))
            return false; // T's lesson at the target stays as a locked one does
        if (given(C2, d2, p2, U, Q))
            continue;
        const auto set = [&](const char* sql, const QVariantList& params) {
            return m_db.exec(QString::fromLatin1(sql), params) > 0;
        };
        const bool current = weeksCurrent();
        bool done = false;
        {
            Transaction tx(m_db);
            // T's and U's lessons of C2 change places; T then takes the target.
            done = set("update bjkb set jsm=?, kcm=? where bjm=? and xq=? and jc=? and jsm=? and " ORV_UNLOCKED_SQL, {U, Q, C2, xq, jc, T})
                   && set("update bjkb set jsm=?, kcm=? where bjm=? and xq=? and jc=? and jsm=" ORV_FREE_SLOT_SQL, {T, K, C, xq, jc})
                   && set("update bjkb set jsm=?, kcm=? where bjm=? and xq=? and jc=? and jsm=? and " ORV_UNLOCKED_SQL,
                          {T, R, C2, d2, p2, U})
                   && set("update jskb set bjm=?, kcm=? where jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL, {C2, Q, U, xq, jc})
                   && set("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where jsm=? and xq=? and jc=? and bjm=? and " ORV_UNLOCKED_SQL,
                          {U, d2, p2, C2})
                   && set("update jskb set bjm=?, kcm=? where jsm=? and xq=? and jc=? and bjm=" ORV_FREE_SLOT_SQL, {C2, R, T, d2, p2})
                   && set("update jskb set bjm=?, kcm=? where jsm=? and xq=? and jc=? and bjm=? and " ORV_UNLOCKED_SQL,
                          {C, K, T, xq, jc, C2});
            if (done) {
                SettleTeacherSlot(m_db, U, d2, p2);
                LessonTakesClassLock(m_db, C2, U, xq, jc);
                LessonTakesClassLock(m_db, C, T, xq, jc);
                LessonTakesClassLock(m_db, C2, T, d2, p2);
                tx.commit();
            }
        }
        wroteWeeks(current, {C, C2}, {T, U});
        if (done)
            return true;
    }
    return false;
}

} // namespace orv
