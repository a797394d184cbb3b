#pragma once
#include "invigilation/InvigilationPlan.h"
#include "platform/JetDb.h"
#include <QStringList>
#include <QTest>

namespace orv::test {

// Teaching assignments whose classes become the planner's rooms and whose
// teachers its list: teacher i teaches class i (classes repeat when fewer).
// The class and teacher lists hold every name, as a school's do.
inline void addAssignments(JetDb db, const QStringList& teachers, const QStringList& classes) {
    for (const QString& t : teachers)
        if (!t.isEmpty())
            db.exec("insert into jsgl (jsm) select ? where not exists (select 1 from jsgl where jsm=?)", {t, t});
    for (const QString& c : classes)
        if (!c.isEmpty())
            db.exec("insert into bjgl (bjm) select ? where not exists (select 1 from bjgl where bjm=?)", {c, c});
    const int n = int(std::max(teachers.size(), classes.size()));
    for (int i = 0; i < n; ++i)
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,'语文',4)",
                {teachers.isEmpty() ? QString("") : teachers[i % teachers.size()],
                 classes.isEmpty() ? QString("") : classes[i % classes.size()]});
}

// A saved table in the form the save writes: the three header records, then
// one record per room; `cells` holds, per room, the room name and its cells.
inline QVector<QStringList> savedRecords(int exams, const QVector<QStringList>& rooms) {
    QVector<QStringList> records{{"考试日期"}, {"考试科目"}, {"考试时间"}};
    for (int e = 1; e <= exams; ++e) {
        records[0] << QString("6月%1日").arg(e);
        records[1] << QString("科目%1").arg(e);
        records[2] << "08:00-10:00";
    }
    return records + rooms;
}

// The list's counts describe the grid: each entry counts the room cells of
// the counted exams that hold its name.
inline bool countsMatchCells(const InvigilationPlan& p) {
    for (const Invigilator& e : p.list()) {
        int n = 0;
        for (int r = InvigilationPlan::kFirstRoomRow; r <= p.roomCount + 2; ++r)
            for (int c = 1; c <= p.examCount; ++c)
                n += p.text(r, c) == e.name;
        if (n != e.count) {
            qWarning() << "entry" << e.name << "counts" << e.count << "but holds" << n;
            return false;
        }
    }
    return true;
}

inline QStringList names(const InvigilationPlan& p) {
    QStringList out;
    for (const Invigilator& e : p.list())
        out << e.name;
    return out;
}

inline QStringList column(const InvigilationPlan& p, int c) {
    QStringList out;
    for (int r = 0; r < p.rows(); ++r)
        out << p.text(r, c);
    return out;
}

} // namespace orv::test
