#pragma once
#include "core/Session.h"
#include "platform/JetDb.h"
#include "tests/support/TestFolder.h"

namespace orv::test {

// A small school on the school database: 5 days of 4+3+1 periods, three
// classes of two grades, three teachers, the assignments copied to rktmp.
struct SmallSchool {
    TestFolder folder;
    JetDb db;

    explicit SmallSchool(int swkss = 4, int xwkss = 3, bool withSettings = true)
        : db((Session::setProgramFolder(folder.path()), Session::useSchoolDatabase(), Session::db())) {
        if (withSettings)
            db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('测试学校',5,?,?,1)", {swkss, xwkss});
        const QList<QVariantList> rows = {
            {"王老师", "七(1)班", "语文", 5}, {"李老师", "七(1)班", "数学", 5}, {"王老师", "七(2)班", "语文", 5},
            {"赵老师", "七(2)班", "体育", 3}, {"王老师", "八(1)班", "班会", 1}, {"李老师", "八(1)班", "数学", 5},
            {"赵老师", "八(1)班", "体育", 3}};
        for (const QVariantList& r : rows)
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", r);
        db.exec("insert into rktmp (jsm,bjm,kcm,kss) select jsm,bjm,kcm,kss from rkqk order by Id");
    }

    // bjm|xq|jc|kcm of every xztj row in insertion order.
    QStringList timeBanRows() {
        QStringList out;
        Recordset rs = db.query("select * from xztj order by rowid");
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4").arg(rs.text("bjm"), rs.text("xq"), rs.text("jc"), rs.text("kcm"));
        return out;
    }
    // bjm|kcm|zy of every rktmp row ("" for an empty zy).
    QStringList priorities() {
        QStringList out;
        Recordset rs = db.query("select * from rktmp order by Id");
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3").arg(rs.text("bjm"), rs.text("kcm"),
                                                  rs.isNull("zy") ? QString() : rs.text("zy"));
        return out;
    }
};

} // namespace orv::test
