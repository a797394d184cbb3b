#pragma once
#include "core/Session.h"
#include "tests/support/TestFolder.h"

namespace orv::test {

// A school in pk.mdb (the database in use) with the given week and no rows
// yet; the tests add the rows that show their case.
inline JetDb reportSchool(TestFolder&, int days, int swkss, int xwkss, int wskss,
                          const QString& xxm = QStringLiteral("青山中学")) {
    Session::useSchoolDatabase();
    JetDb db = Session::db();
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values (?,?,?,?,?)", {xxm, days, swkss, xwkss, wskss});
    return db;
}

inline void classRow(JetDb& db, const QString& bjm, int xq, int jc, const QString& kcm, const QString& jsm) {
    db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,?,?,?,0,0)", {jsm, bjm, xq, jc, kcm});
}

inline void teacherRow(JetDb& db, const QString& jsm, int xq, int jc, const QString& kcm, const QString& bjm) {
    db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,?,?,?,0,0)", {jsm, bjm, xq, jc, kcm});
}

inline void assignment(JetDb& db, const QString& jsm, const QString& bjm, const QString& kcm, int kss) {
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {jsm, bjm, kcm, kss});
}

} // namespace orv::test
