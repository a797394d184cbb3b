#include "bench/BenchSchool.h"
#include "core/Session.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

class TestUnwrittenCells : public QObject {
    Q_OBJECT
private slots:
    // A file an older version wrote with NULL where a timetable names a
    // class, teacher or course is given, when the program opens it, what the
    // windows read there: a teacher row without a class is his blocked
    // period; a class row without a teacher an empty lesson when it names a
    // course, else a free cell; a course missing from a free cell, an empty
    // lesson or a lesson is the free course, 空课, or the course the teacher's
    // row names (else the empty text). Locks stay. Values are compared with
    // their SQL type.
    void anOlderFileIsWrittenOneWayWhenOpened() {
        TestFolder folder;
        {
            JetDb db = folder.school();
            db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values (null,'一(1)班',1,1,'自习',1,0),"
                    "(null,'一(1)班',1,2,null,2,1),('null','一(1)班',1,3,null,3,0),(' ','一(1)班',1,4,null,4,0),"
                    "('乙','一(1)班',2,1,null,5,1),('丙','一(1)班',2,2,null,6,0),('丁','一(1)班',2,3,'语文',7,0)");
            db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('甲',null,1,1,' ',1,1),"
                    "('乙','一(1)班',2,1,'数学',5,1),('丙','一(1)班',2,2,null,6,0),('丁','一(1)班',2,3,'语文',7,0)");
        }
        ScriptedPrompt::Scope prompt;
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        QCOMPARE(bench::queryRows(db, "select quote(jsm)||quote(kcm)||zt from bjkb order by rowid"),
                 QStringList({"' ''自习'0", "'null'' '1", "'null'' '0", "' ''空课'0", "'乙''数学'1", "'丙'''0",
                              "'丁''语文'0"}));
        QCOMPARE(bench::queryRows(db, "select quote(jsm)||quote(bjm)||quote(kcm)||zt from jskb order by rowid"),
                 QStringList({"'甲'''' '1", "'乙''一(1)班''数学'1", "'丙''一(1)班'NULL0", "'丁''一(1)班''语文'0"}));
    }
};

QTEST_MAIN(TestUnwrittenCells)
#include "test_unwritten_cells.moc"
