// The cell lookups of the scheduler and the one way it writes a lesson.
#include "core/SlotMarkers.h"
#include "scheduling/Scheduler.h"
#include "scheduling/SlotQueries.h"

namespace orv {

Scheduler::Scheduler(JetDb& db, RunProgress& progress, SchedulerOptions options)
    : m_db(db), m_progress(progress), m_options(options) {}

QString Scheduler::phase2Text(const QString& name) {
    return QStringLiteral("第二阶段：正在给") + name + QStringLiteral("排课，请稍候……");
}

QString Scheduler::phase3Text(const QString& bjm) {
    return QStringLiteral("第三阶段：忽略一些条件，对") + bjm + QStringLiteral("未成功的课进行安排……");
}

std::vector<Scheduler::Cell> Scheduler::freeClassCells(const QString& bjm, const QString& order) {
    const Recordset rs = m_db.query(QStringLiteral("select xq, jc from bjkb where bjm=? and jsm='null' order by ") + order,
                                    {bjm});
    std::vector<Cell> cells;
    cells.reserve(size_t(rs.recordCount()));
    for (const QVariantList& row : rs.rows())
        cells.push_back({row.value(0).toInt(), row.value(1).toInt()});
    return cells;
}

bool Scheduler::teacherFree(const QString& jsm, int xq, int jc) { return TeacherFreeAt(m_db, jsm, xq, jc); }

bool Scheduler::teacherFreeAndNotYetInClassOnDay(const Assignment& a, int xq, int jc) {
    return m_db.scalar(QStringLiteral("select (select count(*) from jskb where jsm=? and xq=? and jc=? and bjm='null') > 0"
                                      " and (select count(*) from bjkb where bjm=? and jsm=? and xq=?) = 0"),
                       {a.jsm, xq, jc, a.bjm, a.jsm, xq}).toInt() != 0;
}

bool Scheduler::TeacherFreeOfClassOnDay(const QString& jsm, const QString& bjm, int xq) {
    return m_db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and jsm=? and xq=?"),
                       {bjm, jsm, xq}).toInt() == 0;
}

bool Scheduler::countPlaced(const Assignment& a) { return orv::countPlaced(m_db, a); }

bool Scheduler::placeLesson(const Assignment& a, int xq, int jc) { return orv::placeLesson(m_db, a, xq, jc); }

QString Scheduler::ClassCellCourse(const QString& bjm, int xq, int jc) {
    return m_db.scalar(QStringLiteral("select kcm from bjkb where bjm=? and xq=? and jc=? order by rowid"),
                       {bjm, xq, jc}).toString();
}

QString Scheduler::ClassCellTeacher(const QString& bjm, int xq, int jc) {
    const Recordset rs = m_db.query(
        QStringLiteral("select jsm from bjkb where zt=0 and bjm=? and xq=? and jc=? order by rowid"), {bjm, xq, jc});
    if (rs.isEmpty())
        return kNoUnlockedClassRow;
    const QString jsm = rs.row(0).value(0).toString();
    return jsm == SlotMarkers::kEmptyLessonTeacher ? kClassEmptyLesson : jsm;
}

QString Scheduler::TeacherCellCourse(const QString& jsm, int xq, int jc) {
    return m_db.scalar(QStringLiteral("select kcm from jskb where jsm=? and xq=? and jc=? order by rowid"),
                       {jsm, xq, jc}).toString();
}

QString Scheduler::TeacherCellClass(const QString& jsm, int xq, int jc) {
    const Recordset rs = m_db.query(
        QStringLiteral("select bjm from jskb where zt=0 and jsm=? and xq=? and jc=? order by rowid"), {jsm, xq, jc});
    return rs.isEmpty() ? kNoUnlockedTeacherRow : rs.row(0).value(0).toString();
}

bool Scheduler::CourseFreeOnDay(const QString& kcm, const QString& bjm, int xq, int xq2) {
    if (xq == xq2)
        return true;
    return m_db.scalar(QStringLiteral("select count(*) from bjkb where bjm=? and kcm=? and xq=?"),
                       {bjm, kcm, xq}).toInt() == 0;
}

} // namespace orv
