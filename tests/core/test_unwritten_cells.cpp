#include "tests/support/TestPrelude.h"
#include "bench/BenchSchool.h"
#include "core/DayNames.h"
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
            db.exec("insert into bjgl (bjm) values ('一(1)班')");
            db.exec("insert into jsgl (jsm) values ('甲'),('乙'),('丙'),('丁')");
        }
        ScriptedPrompt::Scope prompt;
        Session::useSchoolDatabase();
        // The course taken from the teacher's row is named; the rest is what the windows showed already.
        QCOMPARE(prompt->texts(), QStringList("课表中以下的课没有填老师或课程，已按教师课表补上：\n一(1)班星期二第1节乙的课：课程填为数学"));
        JetDb db = Session::db();
        QCOMPARE(bench::queryRows(db, "select quote(jsm)||quote(kcm)||zt from bjkb order by rowid"),
                 QStringList({"' ''自习'0", "'null'' '1", "'null'' '0", "' ''空课'0", "'乙''数学'1", "'丙'''0",
                              "'丁''语文'0"}));
        QCOMPARE(bench::queryRows(db, "select quote(jsm)||quote(bjm)||quote(kcm)||zt from jskb order by rowid"),
                 QStringList({"'甲'''' '1", "'乙''一(1)班''数学'1", "'丙''一(1)班'NULL0", "'丁''一(1)班''语文'0"}));
    }

    // A class lesson whose teacher was written NULL is no empty lesson the
    // clerk set: where the teacher's row still holds it the teacher comes back
    // from it; otherwise the cell is freed, the lesson waits to be placed
    // again, and the clerk is told.
    void aLessonWithoutItsTeacherIsNoEmptyLesson() {
        TestFolder folder;
        QVariantList kept, freed;
        {
            JetDb db = folder.demo();
            const Recordset lessons = db.query("select bjm,xq,jc,jsm,kcm from bjkb where jsm not in ('null',' ')"
                                               " order by bjm,xq,jc limit 2");
            kept = lessons.row(0);
            freed = lessons.row(1);
            for (const QVariantList& l : {kept, freed})
                db.exec("update bjkb set jsm=null where bjm=? and xq=? and jc=?", l.mid(0, 3));
            db.exec("update jskb set bjm='null', kcm=' ', zt=0 where jsm=? and xq=? and jc=?",
                    QVariantList{freed[3], freed[1], freed[2]});
        }
        const QString cls = freed[0].toString(), course = freed[4].toString();
        JetDb before = folder.demo();
        const int waiting = before.scalar("select ifnull(sum(kss),0) from rktmp where jsm=? and bjm=? and kcm=?",
                                          {freed[3], cls, course}).toInt();
        const int emptyLessons = before.scalar("select count(*) from bjkb where jsm=' '").toInt();
        ScriptedPrompt::Scope prompt;
        Session::setConn(Session::demoConn());
        QCOMPARE(prompt->texts(), QStringList{"课表中以下的课没有老师，已从课表中取下，等待重新安排：\n"
                                              + cls + SlotName(freed[1].toInt(), freed[2].toInt()) + "的" + course
                                              + "\n\n课表中以下的课没有填老师或课程，已按教师课表补上：\n"
                                              + kept[0].toString() + SlotName(kept[1].toInt(), kept[2].toInt()) + "的"
                                              + kept[4].toString() + "：老师填为" + kept[3].toString()});
        JetDb db = Session::db();
        QCOMPARE(db.scalar("select jsm from bjkb where bjm=? and xq=? and jc=?", kept.mid(0, 3)), kept[3]);
        QCOMPARE(db.scalar("select jsm||'|'||kcm||'|'||zt from bjkb where bjm=? and xq=? and jc=?", freed.mid(0, 3)).toString(),
                 QString("null| |0"));
        QCOMPARE(db.scalar("select ifnull(sum(kss),0) from rktmp where jsm=? and bjm=? and kcm=?", {freed[3], cls, course}).toInt(),
                 waiting + 1);
        QCOMPARE(db.scalar("select count(*) from bjkb where jsm=' ' or jsm is null").toInt(), emptyLessons);
    }

    // What opening fills from the teacher's rows, and the lock it takes off
    // a teacher's free row, the clerk is told, cell by cell.
    void openingNamesWhatItFilledAndUnlocked() {
        TestFolder folder;
        QVariantList noTeacher, noCourse, free;
        {
            JetDb db = folder.demo();
            const Recordset lessons = db.query("select bjm,xq,jc,jsm,kcm from bjkb where jsm not in ('null',' ')"
                                               " order by bjm,xq,jc limit 2");
            noTeacher = lessons.row(0);
            noCourse = lessons.row(1);
            db.exec("update bjkb set jsm=null where bjm=? and xq=? and jc=?", noTeacher.mid(0, 3));
            db.exec("update bjkb set kcm=null where bjm=? and xq=? and jc=?", noCourse.mid(0, 3));
            free = db.query("select jsm,xq,jc from jskb where bjm='null' order by rowid limit 1").row(0);
            db.exec("update jskb set zt=1 where jsm=? and xq=? and jc=?", free);
        }
        const auto at = [](const QVariantList& l) { return l[0].toString() + SlotName(l[1].toInt(), l[2].toInt()); };
        ScriptedPrompt::Scope prompt;
        Session::setConn(Session::demoConn());
        QCOMPARE(prompt->texts(), QStringList{"课表中以下的课没有填老师或课程，已按教师课表补上：\n" + at(noTeacher) + "的"
                                              + noTeacher[4].toString() + "：老师填为" + noTeacher[3].toString() + "\n"
                                              + at(noCourse) + noCourse[3].toString() + "的课：课程填为" + noCourse[4].toString()
                                              + "\n\n教师课表中以下的空节被锁定，已解除锁定：\n" + at(free)});
        JetDb db = Session::db();
        QCOMPARE(db.scalar("select jsm from bjkb where bjm=? and xq=? and jc=?", noTeacher.mid(0, 3)), noTeacher[3]);
        QCOMPARE(db.scalar("select kcm from bjkb where bjm=? and xq=? and jc=?", noCourse.mid(0, 3)), noCourse[4]);
        QCOMPARE(db.scalar("select zt from jskb where jsm=? and xq=? and jc=?", free).toInt(), 0);
    }
};

QTEST_MAIN(TestUnwrittenCells)
#include "test_unwritten_cells.moc"
