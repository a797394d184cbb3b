#pragma once
// A small school in the temporary folder's pk.mdb for the scheduler's tests.
#include "core/SlotMarkers.h"
#include "platform/JetDb.h"
#include "scheduling/SlotTables.h"
#include "tests/support/TestFolder.h"

namespace orv::test {

// Every row of the class and teacher timetables and of `rktmp`, for "nothing
// changed" comparisons.
inline QString timetableRows(JetDb& db) {
    QString out;
    for (const char* t : {"bjkb", "jskb", "rktmp"}) {
        const Recordset rs = db.query(QStringLiteral("select * from %1 order by rowid").arg(t));
        for (const QVariantList& row : rs.rows())
            for (const QVariant& v : row)
                out += v.toString() + '|';
    }
    return out;
}

// Every assignment's lessons are in the class timetable or still counted.
inline int uncountedAssignments(JetDb& db) {
    return db.scalar("select count(*) from (select bjm, jsm, kcm, sum(kss) as n from rkqk group by bjm, jsm, kcm) k"
                     " where k.n <> (select count(*) from bjkb b where b.bjm=k.bjm and b.jsm=k.jsm and b.kcm=k.kcm)"
                     " + (select coalesce(sum(kss),0) from rktmp r where r.bjm=k.bjm and r.jsm=k.jsm and r.kcm=k.kcm"
                     " and r.kss>0)").toInt();
}

class SchedulingFixture {
public:
    SchedulingFixture(int days, int periods) : db(folder.school()) {
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('测试学校',?,?,0,0)", {days, periods});
    }
    // The teacher and the class are listed as well, as every school lists
    // what it assigns (a run refuses names no list holds).
    void assign(const QString& jsm, const QString& bjm, const QString& kcm, int kss) {
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {jsm, bjm, kcm, kss});
        db.exec("insert into jsgl (jsm) select ? where not exists (select 1 from jsgl where jsm=?)", {jsm, jsm});
        db.exec("insert into bjgl (bjm) select ? where not exists (select 1 from bjgl where bjm=?)", {bjm, bjm});
    }
    void prepare(std::uint32_t seed = 1) {
        RunProgress quiet;
        SlotTables::PrepareSlots(db, quiet, seed);
    }
    // Places a lesson by hand (both cells and one count off), locked or not.
    void put(const QString& bjm, const QString& jsm, const QString& kcm, int xq, int jc, bool locked = false) {
        const int zt = locked ? 1 : 0;
        db.exec("update bjkb set jsm=?, kcm=?, zt=? where bjm=? and xq=? and jc=?", {jsm, kcm, zt, bjm, xq, jc});
        db.exec("update jskb set bjm=?, kcm=?, zt=? where jsm=? and xq=? and jc=?", {bjm, kcm, zt, jsm, xq, jc});
        db.exec("update rktmp set kss=kss-1 where Id=(select Id from rktmp where bjm=? and jsm=? and kcm=?"
                " and kss>0 order by Id limit 1)", {bjm, jsm, kcm});
    }
    QString classCell(const QString& bjm, int xq, int jc, const char* field = "jsm") {
        return db.scalar(QStringLiteral("select %1 from bjkb where bjm=? and xq=? and jc=?").arg(field), {bjm, xq, jc})
            .toString();
    }
    QString teacherCell(const QString& jsm, int xq, int jc, const char* field = "bjm") {
        return db.scalar(QStringLiteral("select %1 from jskb where jsm=? and xq=? and jc=?").arg(field), {jsm, xq, jc})
            .toString();
    }
    int left(const QString& bjm, const QString& jsm, const QString& kcm) {
        return db.scalar("select sum(kss) from rktmp where bjm=? and jsm=? and kcm=?", {bjm, jsm, kcm}).toInt();
    }
    QString snapshot() { return timetableRows(db); }

    TestFolder folder;
    JetDb db;
};

} // namespace orv::test
