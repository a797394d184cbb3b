// Single lessons, the hand-over, the consistency check, the repair, the
// SQL console and the result check, without windows.
#include "tests/support/TestPrelude.h"
#include "core/NameForms.h"
#include "postmgmt/ConsistencyCheck.h"
#include "postmgmt/LessonCounts.h"
#include "postmgmt/LessonEdits.h"
#include "postmgmt/SqlConsole.h"
#include "timetable/TeacherHandover.h"
#include "postmgmt/TimetableRepair.h"
#include "scheduling/TimetableAudit.h"
#include "tests/support/TimetableInvariant.h"
#include "tests/timetable/TimetableFixture.h"
#include "timetable/TimetableWrites.h"
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

int rows(JetDb& db, const QString& sql, const QVariantList& params = {}) {
    return db.scalar("select count(*) from " + sql, params).toInt();
}

int assigned(JetDb& db, const QString& jsm, const QString& bjm, const QString& kcm) {
    return db.scalar("select sum(kss) from rkqk where jsm=? and bjm=? and kcm=?", {jsm, bjm, kcm}).toInt();
}

QString lessonList(JetDb& db, const QString& sql) {
    QStringList out;
    const Recordset rs = db.query(sql);
    for (const QVariantList& row : rs.rows()) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << v.toString();
        out << cells.join('|');
    }
    return out.join('\n');
}

// Every lesson row of the class timetable, all columns.
QString lessonRows(JetDb& db) {
    return lessonList(db, "select jsm,bjm,kcm,xq,jc,zt,rom from bjkb where jsm<>'null' order by bjm,xq,jc,jsm");
}

// Every teacher row naming a class, and every class lesson: teacher, class, course, slot and lock.
QString teacherLessons(JetDb& db) {
    return lessonList(db, "select jsm,bjm,kcm,xq,jc,zt from jskb where bjm<>'null' order by jsm,xq,jc,bjm");
}
QString classLessons(JetDb& db) {
    return lessonList(db, "select jsm,bjm,kcm,xq,jc,zt from bjkb where jsm<>'null' and jsm<>' ' order by jsm,xq,jc,bjm");
}

// Assignments whose lessons left to place (`rktmp`) are not what `rkqk`
// counts less the lessons the class table holds (none where it holds more),
// as "teacher class course placed+left/assigned".
QStringList lessonsAstray(JetDb& db) {
    QStringList out;
    const Recordset rs = db.query(
        "select jsm, bjm, kcm, placed, left_, assigned from (select jsm, bjm, kcm, sum(kss) as assigned,"
        " (select count(*) from bjkb b where b.jsm=k.jsm and b.bjm=k.bjm and b.kcm=k.kcm) as placed,"
        " (select ifnull(sum(kss),0) from rktmp r where r.jsm=k.jsm and r.bjm=k.bjm and r.kcm=k.kcm and r.kss>0) as left_"
        " from rkqk k group by jsm, bjm, kcm) where left_ <> max(assigned - placed, 0)");
    for (const QVariantList& r : rs.rows())
        out << QString("%1 %2 %3 %4+%5/%6").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                                                r[4].toString(), r[5].toString());
    return out;
}

// The check's findings as "owner|problem" lines.
QStringList flat(const ConsistencyFindings& found) {
    QStringList out;
    for (const OwnerProblems& o : found.owners)
        for (const QString& p : o.problems)
            out << o.owner + '|' + p;
    return out;
}

} // namespace

class TestPostmgmtLogic : public QObject {
    Q_OBJECT
private slots:
    void addOnAFreeCellWritesBothTablesAndTheAssignment() {
        TimetableFixture f;
        TimetableInvariant inv(f.db);
        const QString rktmp = f.db.query("select * from rktmp order by rowid").columnTexts(3).join(',');
        // 李 is free at 星期二 2; 一(1)班 has a free row there.
        QVERIFY(AddLesson(f.db, C1, "李", "数学", 2, 2, AddAt::FreeCell).done());
        QCOMPARE(f.classCell(C1, 2, 2), QString("李"));
        QCOMPARE(f.classCell(C1, 2, 2, "kcm"), QString("数学"));
        QCOMPARE(f.teacherCell("李", 2, 2), C1);
        QCOMPARE(assigned(f.db, "李", C1, "数学"), 2);
        QCOMPARE(f.db.query("select * from rktmp order by rowid").columnTexts(3).join(','), rktmp);
        QCOMPARE(inv.broken(), QString());
        QVERIFY(!f.db.scalar("select riqi from jsgl where jsm='李'").toString().isEmpty());

        // A new pair gets an assignment of one lesson; a teacher without rows a blank week first.
        QVERIFY(AddLesson(f.db, C1, "新'老师%", "书法", 2, 3, AddAt::FreeCell).done());
        QCOMPARE(assigned(f.db, "新'老师%", C1, "书法"), 1);
        QCOMPARE(rows(f.db, "jskb where jsm=?", {"新'老师%"}), 10);
        QCOMPARE(rows(f.db, "jskb where jsm=? and rom is null and bjm='null'", {"新'老师%"}), 9);
        QCOMPARE(f.teacherCell("新'老师%", 2, 3), C1);
        QVERIFY(TimetableInvariant(f.db).broken().isEmpty());
    }

    void addRefusalsWriteNothing_data() {
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("setup");
        const QString busy = "张老师星期一第5节，在一(2)班上语文课！请先调整再添加！";
        QTest::newRow("busy elsewhere") << "张" << "语文" << busy << "";
        QTest::newRow("busy elsewhere by the class table, his row freed alone")
            << "张" << "语文" << busy << "update jskb set bjm='null', kcm=' ' where jsm='张' and xq=1 and jc=5";
        QTest::newRow("his own empty lesson") << "孙" << "美术" << "孙老师星期一第5节，上空课！请先调整再添加！"
                                              << "update jskb set bjm='', zt=1 where jsm='孙' and xq=1 and jc=5";
        QTest::newRow("a free cell the clerk locked")
            << "李" << "数学" << "一(1)班星期一第5节已被锁定，不能添加。可以按住CTRL单击解锁！！"
            << "update bjkb set zt=1 where bjm='一(1)班' and xq=1 and jc=5";
        QTest::newRow("no teacher") << "  " << "语文" << "请选择或输入老师和课程！" << "";
        QTest::newRow("no course") << "李" << "" << "请选择或输入老师和课程！" << "";
        QTest::newRow("free marker") << "null" << "语文" << "请选择或输入老师和课程！" << "";
    }
    void addRefusalsWriteNothing() {
        QFETCH(QString, teacher);
        QFETCH(QString, course);
        QFETCH(QString, text);
        QFETCH(QString, setup);
        TimetableFixture f;
        if (!setup.isEmpty())
            f.db.exec(setup);
        f.db.exec("update bjkb set jsm='null', kcm=' ' where bjm=? and xq=1 and jc=5", {C1});
        f.db.exec("update jskb set bjm='null', kcm=' ' where jsm='王' and xq=1 and jc=5");
        const QString before = f.snapshot();
        const EditOutcome out = AddLesson(f.db, C1, teacher, course, 1, 5, AddAt::FreeCell);
        QCOMPARE(out.text, text);
        QCOMPARE(f.snapshot(), before);
    }

    void addOnAnOccupiedCellLeavesTwoLessonsThere() {
        TimetableFixture f;
        TimetableInvariant inv(f.db);
        // 孙 is free at 星期一 3, where 李 teaches 一(1)班; a free row left there (by an older build's
        // unconfirmed addition) takes the lesson, and no other is added.
        EnsureFreeClassRow(f.db, C1, 1, 3);
        EnsureFreeClassRow(f.db, C1, 1, 3);
        QCOMPARE(rows(f.db, "bjkb where bjm=? and xq=1 and jc=3", {C1}), 2);
        QVERIFY(AddLesson(f.db, C1, "孙", "美术", 1, 3, AddAt::BesideLesson).done());
        QCOMPARE(rows(f.db, "bjkb where bjm=? and xq=1 and jc=3", {C1}), 2);
        QCOMPARE(rows(f.db, "bjkb where bjm=? and xq=1 and jc=3 and jsm<>'null'", {C1}), 2);
        QCOMPARE(f.teacherCell("孙", 1, 3), C1);
        QCOMPARE(f.teacherCell("李", 1, 3), C1);
        // The only faults: the doubled class slot and its new row's key.
        QCOMPARE(inv.broken(), QString("bjkb: 1 slots with more than one row\nrom changed"));
        QCOMPARE(flat(CheckTimetableConsistency(f.db, 5, 2)), QStringList{"一(1)班|一(1)班星期一第3节有问题！有2条记录。"});

        // Deleting one of them leaves the other, one row at the slot.
        QVERIFY(DeleteLesson(f.db, "孙", C1, "美术", 1, 3).done());
        QCOMPARE(rows(f.db, "bjkb where bjm=? and xq=1 and jc=3", {C1}), 1);
        QCOMPARE(f.classCell(C1, 1, 3), QString("李"));
        QCOMPARE(f.teacherCell("孙", 1, 3), QString("null"));
        QCOMPARE(inv.broken(), QString());
    }

    void deleteFreesTheLessonAndLowersItsAssignment() {
        TimetableFixture f;
        f.db.exec("update rkqk set kss=kss+1 where jsm='王'"); // a second 英语 lesson still to be placed elsewhere
        f.db.exec("update rktmp set kss=kss+1 where jsm='王'");
        TimetableInvariant inv2(f.db);
        QVERIFY(DeleteLesson(f.db, "王", C1, "英语", 1, 5).done());
        QCOMPARE(f.classCell(C1, 1, 5), QString("null"));
        QCOMPARE(f.classCell(C1, 1, 5, "kcm"), QString(" "));
        QCOMPARE(f.teacherCell("王", 1, 5), QString("null"));
        QCOMPARE(assigned(f.db, "王", C1, "英语"), 1);
        QCOMPARE(inv2.broken(), QString());

        // The last lesson of an assignment takes the assignment with it, and
        // its row of lessons left to place: nothing waits for what is gone.
        QCOMPARE(rows(f.db, "rktmp where jsm='孙'"), 1);
        QVERIFY(DeleteLesson(f.db, "孙", C1, "美术", 2, 5).done());
        QCOMPARE(rows(f.db, "rkqk where jsm='孙'"), 0);
        QCOMPARE(rows(f.db, "rktmp where jsm='孙'"), 0);
        QCOMPARE(rows(f.db, "bjkb where bjm=? and xq=2 and jc=5", {C1}), 1);
        // A lesson no longer there: nothing written.
        const QString before = f.snapshot();
        QCOMPARE(DeleteLesson(f.db, "孙", C1, "美术", 2, 5).text, timetableChangedText());
        QCOMPARE(f.snapshot(), before);
    }

    void deleteBesideAnUnconfirmedAddKeepsOneFreeRow() {
        TimetableFixture f;
        EnsureFreeClassRow(f.db, C1, 1, 5);
        QVERIFY(DeleteLesson(f.db, "王", C1, "英语", 1, 5).done());
        QCOMPARE(rows(f.db, "bjkb where bjm=? and xq=1 and jc=5", {C1}), 1);
        QCOMPARE(f.classCell(C1, 1, 5), QString("null"));
    }

    // Each fault planted into the small scheduled school (statements split at ';'): what the check
    // says, what the repair changes, and what the check finds afterwards (a double booking is the
    // clerk's to decide). No repair loses a lesson: afterwards every assignment's lessons placed
    // and left to place make up what it counts.
    void checkRepairCheck_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("repaired");
        QTest::addColumn<QStringList>("left");
        const QString restored = "修复完毕！\n按班级课表补回教师的课1节。";
        const QString corrected = "修复完毕！\n按班级课表更正教师课表的课程或锁定1处。";
        QTest::newRow("sound") << "" << QStringList{} << "修复完毕，没有需要修复的地方！" << QStringList{};
        QTest::newRow("teacher row deleted")
            << "delete from jskb where jsm='王' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！王老师的英语课在教师课表里没有。", "王老师|星期一第5节没有记录。"}
            << restored << QStringList{};
        QTest::newRow("teacher row freed")
            << "update jskb set bjm='null', kcm='  ', zt=0 where jsm='王' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！王老师的英语课在教师课表里没有。"} << restored << QStringList{};
        QTest::newRow("locked lesson's teacher row deleted")
            << "delete from jskb where jsm='赵' and xq=1 and jc=4"
            << QStringList{"一(1)班|一(1)班星期一第4节有问题！赵老师的音乐课在教师课表里没有。", "赵老师|星期一第4节没有记录。"}
            << restored << QStringList{};
        QTest::newRow("class row duplicated")
            << "insert into bjkb select * from bjkb where bjm='一(1)班' and xq=1 and jc=3"
            << QStringList{"一(1)班|一(1)班星期一第3节有问题！有2条记录。", "任课信息|一(1)班数学（李）任课1节，课表中已排2节，待排0节。"} << "修复完毕！\n删除重复的记录1条。" << QStringList{};
        QTest::newRow("teacher row duplicated")
            << "insert into jskb select * from jskb where jsm='李' and xq=1 and jc=3"
            << QStringList{"李老师|星期一第3节有2条记录。"} << "修复完毕！\n删除重复的记录1条。" << QStringList{};
        QTest::newRow("teacher row duplicated in another letter case")
            << "update jskb set jsm='Wang' where jsm='王';update bjkb set jsm='Wang' where jsm='王';"
               "update rkqk set jsm='Wang' where jsm='王';update rktmp set jsm='Wang' where jsm='王';"
               "update jsgl set jsm='Wang' where jsm='王';insert into jskb select * from jskb where jsm='Wang' and xq=1 and jc=5;"
               "update jskb set jsm='wang' where rowid=(select max(rowid) from jskb)"
            << QStringList{"Wang老师|星期一第5节有2条记录。"} << "修复完毕！\n删除重复的记录1条。" << QStringList{};
        QTest::newRow("course differs")
            << "update jskb set kcm='物理' where jsm='王' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！班级课表是王老师的英语课，教师课表是王老师的物理课。"} << corrected
            << QStringList{};
        QTest::newRow("lock differs")
            << "update jskb set zt=0 where jsm='赵' and xq=1 and jc=4"
            << QStringList{"一(1)班|一(1)班星期一第4节有问题！赵老师的音乐课在班级课表锁定，在教师课表未锁定。"} << corrected
            << QStringList{};
        QTest::newRow("teacher differs")
            << "update bjkb set jsm='孙' where bjm='一(1)班' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！孙老师的英语课，任课信息中没有一(1)班英语（孙）。",
                           "一(1)班|一(1)班星期一第5节有问题！班级课表是孙老师的英语课，教师课表是王老师的英语课。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"}
            << "修复完毕！\n按教师课表补回班级的课1节；\n"
               "一(1)班星期一第5节孙老师的英语课：任课信息中没有一(1)班英语（孙），已从课表中取下。"
            << QStringList{}; // 孙 teaches no 英语 there: 王's lesson, which his row still holds, comes back
        QTest::newRow("class cell freed under its teacher's lesson")
            << "update bjkb set jsm='null',kcm=' ' where bjm='一(1)班' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！教师课表里有王老师的英语课，班级课表里没有。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"}
            << "修复完毕！\n按教师课表补回班级的课1节。" << QStringList{};
        QTest::newRow("locked lesson's class cell freed")
            << "update bjkb set jsm='null',kcm=' ',zt=0 where bjm='一(1)班' and xq=1 and jc=4"
            << QStringList{"一(1)班|一(1)班星期一第4节有问题！教师课表里有赵老师的音乐课，班级课表里没有。", "任课信息|一(1)班音乐（赵）任课1节，课表中已排0节，待排0节。"}
            << "修复完毕！\n按教师课表补回班级的课1节。" << QStringList{};
        QTest::newRow("class cell freed and its lesson given back to place")
            << "update bjkb set jsm='null',kcm=' ' where bjm='一(1)班' and xq=1 and jc=5;"
               "update rktmp set kss=kss+1 where jsm='王'"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！教师课表里有王老师的英语课，班级课表里没有。"}
            << "修复完毕！\n清除班级课表里没有的教师的课1节。" << QStringList{};
        QTest::newRow("class cell freed under a lesson no longer assigned")
            << "update bjkb set jsm='null',kcm=' ' where bjm='一(1)班' and xq=1 and jc=5;delete from rkqk where jsm='王'"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！教师课表里有王老师的英语课，班级课表里没有。"}
            << "修复完毕！\n清除班级课表里没有的教师的课1节。" << QStringList{};
        QTest::newRow("two teachers' lessons on one freed class cell")
            << "update bjkb set jsm='null',kcm=' ' where bjm='一(1)班' and xq=1 and jc=5;"
               "update jskb set bjm='一(1)班', kcm='美术' where jsm='孙' and xq=1 and jc=5;"
               "update rkqk set kss=2 where jsm='孙'"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！教师课表里有王老师的英语课，班级课表里没有。",
                           "一(1)班|一(1)班星期一第5节有问题！教师课表里有孙老师的美术课，班级课表里没有。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。", "任课信息|一(1)班美术（孙）任课2节，课表中已排1节，待排0节。"}
            << "修复完毕！\n按教师课表补回班级的课1节；\n清除班级课表里没有的教师的课1节；\n按任课情况补回待排的课1节。"
            << QStringList{};
        QTest::newRow("lesson gone from both tables")
            << "delete from bjkb where bjm='一(1)班' and xq=1 and jc=5;delete from jskb where jsm='王' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！没有记录。", "王老师|星期一第5节没有记录。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"}
            << "修复完毕！\n补上缺少的空位记录2条；\n按任课情况补回待排的课1节。" << QStringList{};
        QTest::newRow("placed lesson still counted to place")
            << "update rktmp set kss=1 where jsm='王'" << QStringList{"任课信息|一(1)班英语（王）任课1节，课表中已排1节，待排1节。"}
            << "修复完毕！\n按任课情况去掉多余的待排的课1节。" << QStringList{};
        QTest::newRow("teacher lesson on a free class slot")
            << "update jskb set bjm='一(1)班', kcm='数学' where jsm='李' and xq=2 and jc=3"
            << QStringList{"一(1)班|一(1)班星期二第3节有问题！教师课表里有李老师的数学课，班级课表里没有。"}
            << "修复完毕！\n清除班级课表里没有的教师的课1节。" << QStringList{};
        QTest::newRow("teacher lesson on an empty lesson")
            << "update jskb set bjm='一(1)班', kcm='体育' where jsm='钱' and xq=2 and jc=4"
            << QStringList{"一(1)班|一(1)班星期二第4节有问题！教师课表里有钱老师的体育课，班级课表里没有。"}
            << "修复完毕！\n清除班级课表里没有的教师的课1节。" << QStringList{};
        QTest::newRow("class lesson row deleted")
            << "delete from bjkb where bjm='一(2)班' and xq=1 and jc=1"
            << QStringList{"一(2)班|一(2)班星期一第1节有问题！没有记录。",
                           "一(2)班|一(2)班星期一第1节有问题！教师课表里有李老师的数学课，班级课表里没有。", "任课信息|一(2)班数学（李）任课1节，课表中已排0节，待排0节。"}
            << "修复完毕！\n按教师课表补回班级的课1节。" << QStringList{};
        QTest::newRow("free row beside a lesson")
            << "insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) values ('null','一(2)班','x',1,1,1,0)"
            << QStringList{"一(2)班|一(2)班星期一第1节有问题！有2条记录。"} << "修复完毕！\n删除多余的空位记录1条。" << QStringList{};
        QTest::newRow("free class row missing")
            << "delete from bjkb where bjm='一(2)班' and xq=1 and jc=2" << QStringList{"一(2)班|一(2)班星期一第2节有问题！没有记录。"}
            << "修复完毕！\n补上缺少的空位记录1条。" << QStringList{};
        QTest::newRow("teacher in two classes")
            << "update bjkb set jsm='张', kcm='语文' where bjm='一(2)班' and xq=1 and jc=2"
            << QStringList{"一(1)班|一(1)班星期一第2节有问题！张老师同时在一(1)班和一(2)班上课。",
                           "一(2)班|一(2)班星期一第2节有问题！张老师的语文课在教师课表里没有。", "任课信息|一(2)班语文（张）任课2节，课表中已排3节，待排0节。"}
            << "修复完毕！\n按班级课表补回教师的课1节；\n一(2)班张老师的语文排了3节，比任课情况多1节，请删除多出的课或修改任课情况。"
            << QStringList{"任课信息|一(2)班语文（张）任课2节，课表中已排3节，待排0节。"}; // with both teacher rows it is a combined class
        // A lesson without a course is counted under the course its teacher row or assignment gives it.
        const QString named = "修复完毕！\n按教师课表或任课情况补上班级课表的课程名1节。";
        QTest::newRow("class lesson without a course")
            << "update bjkb set kcm=null where bjm='一(1)班' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！班级课表是王老师的没有课程名的课，教师课表是王老师的英语课。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"} << named
            << QStringList{};
        QTest::newRow("class lesson with a blank course")
            << "update bjkb set kcm='  ' where bjm='一(1)班' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！班级课表是王老师的  课，教师课表是王老师的英语课。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"} << named
            << QStringList{};
        QTest::newRow("lesson without a course in both tables")
            << "update bjkb set kcm=null where bjm='一(1)班' and xq=1 and jc=5;"
               "update jskb set kcm=null where jsm='王' and xq=1 and jc=5"
            << QStringList{"任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"} << "修复完毕！\n按教师课表或任课情况补上班级课表的课程名1节；\n按班级课表更正教师课表的课程或锁定1处。"
            << QStringList{};
        QTest::newRow("teacher row without a course")
            << "update jskb set kcm=null where jsm='王' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！班级课表是王老师的英语课，教师课表是王老师的没有课程名的课。"} << corrected
            << QStringList{};
        // More lessons than assigned: named, none deleted.
        QTest::newRow("count lowered")
            << "update rkqk set kss=1 where jsm='张' and bjm='一(1)班'" << QStringList{"任课信息|一(1)班语文（张）任课1节，课表中已排2节，待排0节。"}
            << "修复完毕！\n一(1)班张老师的语文排了2节，比任课情况多1节，请删除多出的课或修改任课情况。" << QStringList{"任课信息|一(1)班语文（张）任课1节，课表中已排2节，待排0节。"};
        QTest::newRow("a copy in an occupied slot")
            << "insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) values ('王','一(1)班','英语',1,3,1,0)"
            << QStringList{"一(1)班|一(1)班星期一第3节有问题！有2条记录。", "一(1)班|一(1)班星期一第3节有问题！王老师的英语课在教师课表里没有。", "任课信息|一(1)班英语（王）任课1节，课表中已排2节，待排0节。"}
            << "修复完毕！\n按班级课表补回教师的课1节；\n一(1)班王老师的英语排了2节，比任课情况多1节，请删除多出的课或修改任课情况。"
            << QStringList{"一(1)班|一(1)班星期一第3节有问题！有2条记录。", "任课信息|一(1)班英语（王）任课1节，课表中已排2节，待排0节。"};
        QTest::newRow("a lesson of no assignment")
            << "update bjkb set kcm='物理' where bjm='一(1)班' and xq=1 and jc=5;"
               "update jskb set kcm='物理' where jsm='王' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！王老师的物理课，任课信息中没有一(1)班物理（王）。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"}
            << "修复完毕！\n按任课情况补回待排的课1节；\n"
               "一(1)班星期一第5节王老师的物理课：任课信息中没有一(1)班物理（王），已从课表中取下。"
            << QStringList{};
        // Every lesson's class and teacher are listed and it is an assignment; a
        // class lesson without a teacher is no empty lesson.
        QTest::newRow("a lesson of a teacher not listed")
            << "delete from jsgl where jsm='孙'"
            << QStringList{"一(1)班|一(1)班星期二第5节有问题！孙老师的美术课，教师信息中没有孙。",
                           "孙老师|教师信息中没有孙，教师课表中有它的10条记录。", "任课信息|一(1)班美术（孙）任课1节：教师信息中没有孙。"}
            << "修复完毕！\n一(1)班星期二第5节孙老师的美术课：教师信息中没有孙，已从课表中取下；\n一(1)班美术（孙）：教师信息中没有孙，任课1节、待排的课0节已删除；\n"
               "孙老师：教师信息中没有孙，教师课表中的10条记录已删除。"
            << QStringList{};
        QTest::newRow("a lesson of a class not listed")
            << "delete from bjgl where bjm='一(3)班'"
            << QStringList{"一(3)班|班级信息中没有一(3)班，班级课表中有它的10条记录。",
                           "一(3)班|一(3)班星期一第1节有问题！钱老师的体育课，班级信息中没有一(3)班。",
                           "一(3)班|一(3)班星期二第1节有问题！张老师的语文课，班级信息中没有一(3)班。", "任课信息|一(3)班体育（钱）任课1节：班级信息中没有一(3)班。", "任课信息|一(3)班语文（张）任课1节：班级信息中没有一(3)班。"}
            << "修复完毕！\n一(3)班星期一第1节钱老师的体育课：班级信息中没有一(3)班，已从课表中取下；\n一(3)班星期二第1节张老师的语文课：班级信息中没有一(3)班，已从课表中取下；\n一(3)班体育（钱）：班级信息中没有一(3)班，任课1节、待排的课0节已删除；\n一(3)班语文（张）：班级信息中没有一(3)班，任课1节、待排的课0节已删除；\n"
               "一(3)班：班级信息中没有一(3)班，班级课表中的10条记录已删除。"
            << QStringList{};
        QTest::newRow("class lesson without a teacher, its teacher row holding it")
            << "update bjkb set jsm=null where bjm='一(1)班' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！英语课没有老师。", "一(1)班|一(1)班星期一第5节有问题！教师课表里有王老师的英语课，班级课表里没有。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"}
            << "修复完毕！\n按教师课表补上班级课表的老师1节。" << QStringList{};
        QTest::newRow("class lesson without a teacher, no teacher row holding it")
            << "update bjkb set jsm=null where bjm='一(1)班' and xq=1 and jc=5;"
               "update jskb set bjm='null', kcm=' ' where jsm='王' and xq=1 and jc=5"
            << QStringList{"一(1)班|一(1)班星期一第5节有问题！英语课没有老师。", "任课信息|一(1)班英语（王）任课1节，课表中已排0节，待排0节。"}
            << "修复完毕！\n按任课情况补回待排的课1节；\n一(1)班星期一第5节的英语课没有老师，已从课表中取下，等待重新安排。"
            << QStringList{};
    }
    void checkRepairCheck() {
        QFETCH(QString, damage);
        QFETCH(QStringList, found);
        QFETCH(QString, repaired);
        QFETCH(QStringList, left);
        TimetableFixture f;
        for (const QString& statement : damage.split(';', Qt::SkipEmptyParts))
            f.db.exec(statement);
        int lastDone = 0, total = 0;
        const ConsistencyFindings before =
            CheckTimetableConsistency(f.db, 5, 2, [&](int done, int all) { lastDone = done, total = all; });
        QCOMPARE(flat(before), found);
        QCOMPARE(before.closingText(), found.isEmpty() ? QString("检查完毕，没有发现问题！")
                                                       : QString("检查完毕，共发现%1个问题！").arg(found.size()));
        QCOMPARE(lastDone, 3);
        QCOMPARE(total, 3);
        QCOMPARE(RepairTimetables(f.db, 5, 2).summary(), repaired);
        QCOMPARE(flat(CheckTimetableConsistency(f.db, 5, 2)), left);
        QCOMPARE(teacherLessons(f.db), classLessons(f.db)); // the teacher table mirrors every class lesson
        QCOMPARE(lessonsAstray(f.db), QStringList{});
        QCOMPARE(rows(f.db, "bjkb where jsm<>'null' and jsm<>' ' and (kcm is null or trim(kcm)='')"), 0);
        QCOMPARE(RepairTimetables(f.db, 5, 2).total(), 0);
    }

    // An older file naming a class or teacher by a marker: 检查 names it under
    // its list, 修复 leaves the timetables (their lessons read as free cells)
    // and says what to rename; once renamed in its list nothing is amiss. A
    // course so named is reported and leaves the repair free to run.
    void markerNamesAreReportedAndLeftToARename_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("repaired");
        const QString free = "%1“%2”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称，请在%3管理中改名。";
        const QString stopped = "下边的名称是课表中的标记，用这些名称的课与空节次分不清，改名以前课表没有修复：\n";
        QTest::newRow("teacher null") << "jsm" << "孙" << "null"
            << QStringList{"教师信息|" + free.arg("教师名", "null", "教师信息"),
                           "一(1)班|一(1)班星期二第5节有问题！教师课表里有null老师的美术课，班级课表里没有。"}
            << stopped + free.arg("教师名", "null", "教师信息");
        QTest::newRow("teacher ' null', the marker once trimmed") << "jsm" << "孙" << " null"
            << QStringList{"教师信息|" + free.arg("教师名", "null", "教师信息")} << "修复完毕，没有需要修复的地方！";
        QTest::newRow("teacher 空课, beside the markers") << "jsm" << "孙" << "空课"
            << QStringList{"教师信息|教师名“空课”是课表中表示空课的标记，不能用作班级、教师或课程的名称，请在教师信息管理中改名。"}
            << "修复完毕，没有需要修复的地方！";
        QTest::newRow("class Null") << "bjm" << "一(3)班" << "Null"
            << QStringList{"班级信息|" + free.arg("班级名", "Null", "班级信息")} // its teachers' rows read as free
            << stopped + free.arg("班级名", "Null", "班级信息");
        QTest::newRow("course 空课") << "kcm" << "英语" << "空课"
            << QStringList{"课程信息|课程名“空课”是课表中表示空课的标记，不能用作班级、教师或课程的名称，请在课程信息管理中改名。"}
            << "修复完毕，没有需要修复的地方！";
    }
    void markerNamesAreReportedAndLeftToARename() {
        QFETCH(QString, kind);
        QFETCH(QString, from);
        QFETCH(QString, marker);
        QFETCH(QStringList, found);
        QFETCH(QString, repaired);
        TimetableFixture f;
        const QString list = kind == "jsm" ? "jsgl" : kind == "bjm" ? "bjgl" : "kcgl";
        if (kind == "kcm")
            f.db.exec("insert into kcgl (njm,kcm,kss) values ('一',?,1)", {from});
        for (const QString& table : {list, QString("rkqk"), QString("rktmp"), QString("bjkb"), QString("jskb")})
            f.db.exec(QString("update %1 set %2=? where %2=?").arg(table, kind), {marker, from});
        const QString before = lessonList(f.db, "select * from bjkb order by rowid") + lessonList(f.db, "select * from jskb order by rowid");
        QCOMPARE(flat(CheckTimetableConsistency(f.db, 5, 2)), found);
        QCOMPARE(RepairTimetables(f.db, 5, 2).summary(), repaired);
        QCOMPARE(lessonList(f.db, "select * from bjkb order by rowid") + lessonList(f.db, "select * from jskb order by rowid"), before);
        // The rename in its list, which carries the name through every table.
        if (kind == "jsm")
            QCOMPARE(NameForms::renameTeacher(f.db, marker, from), std::nullopt);
        else if (kind == "bjm")
            QCOMPARE(NameForms::renameClass(f.db, marker, from), std::nullopt);
        else
            QCOMPARE(NameForms::renameCourse(f.db, "一", marker, from), std::nullopt);
        f.db.exec(QString("update %1 set %2=? where %2=?").arg(list, kind), {from, marker});
        QCOMPARE(flat(CheckTimetableConsistency(f.db, 5, 2)), QStringList());
        QCOMPARE(RepairTimetables(f.db, 5, 2).total(), 0);
        QCOMPARE(lessonsAstray(f.db), QStringList{});
    }

    // 王 spelled "Wang" in the class timetable and his assignments, "wang" in
    // his own timetable, or a class spelled so: the database reads one name,
    // and the check and the repair find nothing to mend.
    void aNameSpelledInTwoLetterCasesNeedsNoRepair() {
        const QStringList damages{
            "update bjkb set jsm='Wang' where jsm='王';update rkqk set jsm='Wang' where jsm='王';"
            "update rktmp set jsm='Wang' where jsm='王';update jsgl set jsm='Wang' where jsm='王';"
            "update jskb set jsm='wang' where jsm='王'",
            "update bjkb set bjm='Class1' where bjm='一(1)班';update rkqk set bjm='Class1' where bjm='一(1)班';"
            "update rktmp set bjm='Class1' where bjm='一(1)班';update bjgl set bjm='Class1' where bjm='一(1)班';"
            "update jskb set bjm='class1' where bjm='一(1)班'"};
        for (const QString& damage : damages) {
            TimetableFixture f;
            for (const QString& statement : damage.split(';'))
                f.db.exec(statement);
            const QString before = lessonRows(f.db) + teacherLessons(f.db);
            QCOMPARE(flat(CheckTimetableConsistency(f.db, 5, 2)), QStringList());
            QCOMPARE(RepairTimetables(f.db, 5, 2).summary(), QString("修复完毕，没有需要修复的地方！"));
            QCOMPARE(lessonRows(f.db) + teacherLessons(f.db), before);
        }
    }

    // An empty lesson named the free cell's marker: 检查 names it, 修复 names it 空课.
    void anEmptyLessonNamedAMarkerIsRenamed() {
        TimetableFixture f;
        f.db.exec("update bjkb set kcm='NULL' where jsm=' '");
        QCOMPARE(flat(CheckTimetableConsistency(f.db, 5, 2)),
                 QStringList{"一(1)班|一(1)班星期二第4节有问题！空课名称“NULL”是课表中表示空节次的标记（不分大小写），"
                             "不能用作班级、教师或课程的名称。"});
        QCOMPARE(RepairTimetables(f.db, 5, 2).summary(), QString("修复完毕！\n一(1)班星期二第4节的空课“NULL”改名为“空课”。"));
        QCOMPARE(f.db.scalar("select kcm from bjkb where jsm=' '").toString(), QString("空课"));
        QCOMPARE(flat(CheckTimetableConsistency(f.db, 5, 2)), QStringList());
    }

    void repairRebuildsAnEmptiedTeacherTable() {
        TimetableFixture f;
        const QString lessons = teacherLessons(f.db);
        f.db.exec("delete from jskb");
        const ConsistencyFindings found = CheckTimetableConsistency(f.db, 5, 2);
        QCOMPARE(found.count(), 12); // every class lesson
        QCOMPARE(found.messages().first(),
                 QString("一(1)班有7个问题：\n一(1)班星期一第1节有问题！张老师的语文课在教师课表里没有。\n"
                         "一(1)班星期二第1节有问题！钱老师的体育课在教师课表里没有。\n一(1)班星期一第2节有问题！张老师的语文课在教师课表里没有。\n"
                         "一(1)班星期一第3节有问题！李老师的数学课在教师课表里没有。\n一(1)班星期一第4节有问题！赵老师的音乐课在教师课表里没有。\n"
                         "一(1)班星期一第5节有问题！王老师的英语课在教师课表里没有。\n一(1)班星期二第5节有问题！孙老师的美术课在教师课表里没有。"));
        QCOMPARE(RepairTimetables(f.db, 5, 2).summary(),
                 QString("修复完毕！\n按班级课表补回教师的课12节；\n补上缺少的空位记录48条。"));
        QCOMPARE(teacherLessons(f.db), lessons);
        QCOMPARE(rows(f.db, "jskb"), 60);
        QCOMPARE(CheckTimetableConsistency(f.db, 5, 2).count(), 0);
    }

    // A name that holds a place marker of the message shows as it is.
    // A lock on a teacher's free row is nobody's: 检查 lists it under the teacher.
    void aLockedTeacherFreeRowIsListed() {
        TimetableFixture f;
        f.db.exec("update jskb set zt=1 where jsm='孙' and xq=1 and jc=3");
        QCOMPARE(flat(CheckTimetableConsistency(f.db, 5, 2)), QStringList{"孙老师|星期一第3节没有课，却被锁定。"});
    }

    void findingsShowNamesAsTheyAre() {
        ConsistencyFindings found;
        found.owners.push_back({"五%1(2)班%2", {"星期一第1节：缺少记录。"}});
        QCOMPARE(found.messages(), QStringList{"五%1(2)班%2有1个问题：\n星期一第1节：缺少记录。"});
    }

    void consistencyCheckStaysInsideTheGridsWeek() {
        TimetableFixture f;
        f.db.exec("update jskb set kcm='物理' where jsm='孙' and xq=2 and jc=5");
        QCOMPARE(CheckTimetableConsistency(f.db, 4, 2).count(), 0);
        QCOMPARE(CheckTimetableConsistency(f.db, 5, 1).count(), 0);
    }

    void handoverMovesTheCourseAndTheFreeRows() {
        TimetableFixture f;
        TimetableInvariant inv(f.db);
        // 王 gives 一(1)班 英语 to a new teacher, who gets a blank week.
        const Handover h{"王", C1, "英语", "周"};
        QVERIFY(!RenameTeacherAssignment(f.db, h, false));
        QCOMPARE(f.classCell(C1, 1, 5), QString("周"));
        QCOMPARE(f.teacherCell("周", 1, 5), C1);
        QCOMPARE(f.teacherCell("王", 1, 5), QString("null"));
        QCOMPARE(rows(f.db, "jskb where jsm='周'"), 10);
        QCOMPARE(rows(f.db, "jskb where jsm='王'"), 10);
        QCOMPARE(rows(f.db, "rkqk where jsm='周' and bjm=? and kcm='英语'", {C1}), 1);
        QCOMPARE(rows(f.db, "rktmp where jsm='周'"), 1);
        // The assignment's key moved to the new teacher, whose blank week brought new rows.
        QCOMPARE(inv.broken(), QString("placed + left − assigned changed\nrom changed\nzt changed"));
        QVERIFY(TimetableAudit::of(f.db).mirrorMismatches == 0);
    }

    void handoverConflicts() {
        TimetableFixture f;
        // 张 (一(1)班 语文 at 星期一 1 and 2) to 李: 李 has no row at 星期一 1 and a lesson at 星期一 2.
        f.db.exec("delete from jskb where jsm='李' and xq=1 and jc=1");
        f.db.exec("update jskb set bjm=?, kcm='数学' where jsm='李' and xq=1 and jc=2", {C3});
        f.db.exec("update bjkb set jsm='李', kcm='数学' where bjm=? and xq=1 and jc=2", {C3});
        const Handover h{"张", C1, "语文", "李"};
        const QString clash = "李老师星期一第2节在一(3)班上数学课，不能上一(1)班的语文！请调整后再换！";
        QCOMPARE(RenameConflict(f.db, h), std::optional<QString>(clash));
        const QString before = f.snapshot();
        QCOMPARE(RenameTeacherAssignment(f.db, h, false)->text, clash);
        QCOMPARE(f.snapshot(), before);

        // Combined classes: the new teacher holds two lessons at once; the old one is free at every
        // slot he handed over, whether the new one had a free row there to give or not.
        QVERIFY(!RenameTeacherAssignment(f.db, h, true));
        QCOMPARE(rows(f.db, "jskb where jsm='李' and xq=1 and jc=2 and bjm<>'null'"), 2);
        for (const char* slot : {"xq=1 and jc=1", "xq=1 and jc=2"}) { // 李 had no row at the first to give
            QCOMPARE(rows(f.db, QString("jskb where jsm='张' and bjm='null' and ifnull(zt,0)=0 and ") + slot), 1);
            QCOMPARE(rows(f.db, QString("jskb where jsm='张' and ") + slot), 1);
        }
    }

    // The new teacher's own empty lesson at a slot of the course is named as such.
    void aHandoverOntoAnEmptyLessonNamesIt() {
        TimetableFixture f;
        f.db.exec("update jskb set bjm='', zt=1 where jsm='孙' and xq=1 and jc=2");
        QCOMPARE(RenameTeacherAssignment(f.db, {"张", C1, "语文", "孙"}, false)->text,
                 QString("孙老师星期一第2节上空课，不能上一(1)班的语文！请调整后再换！"));
    }

    // 张's 语文 of 一(1)班 handed to 李, who teaches 一(2)班 数学 at 星期一 1, as a combined class:
    // its rows are no fault, but a combined class is one course, so the check names the
    // two courses he teaches at once; the repair has nothing to mend.
    void aCombinedClassIsNoFault() {
        TimetableFixture f;
        QVERIFY(!RenameTeacherAssignment(f.db, {"张", C1, "语文", "李"}, true));
        QCOMPARE(rows(f.db, "jskb where jsm='李' and xq=1 and jc=1 and bjm<>'null'"), 2);
        QCOMPARE(rows(f.db, "jskb where jsm='张' and xq=1 and jc=1 and bjm='null'"), 1);
        const QStringList found = flat(CheckTimetableConsistency(f.db, 5, 2));
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.value(0).contains("一节上2门课"), qPrintable(found.value(0)));
        QCOMPARE(RepairTimetables(f.db, 5, 2).summary(), QString("修复完毕，没有需要修复的地方！"));
        QCOMPARE(rows(f.db, "jskb where jsm='李' and xq=1 and jc=1 and bjm<>'null'"), 2);
    }

    void handoverOfNothingIsRefused() {
        TimetableFixture f;
        const QString before = f.snapshot();
        const auto refusal = RenameTeacherAssignment(f.db, {"王", C1, "数学", "周"}, false);
        QVERIFY(refusal);
        QCOMPARE(refusal->text, QString("王老师没有一(1)班的数学课，不能换名！"));
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(rows(f.db, "jskb where jsm='周'"), 0);
    }

    void repairMendsADamagedFixture() {
        TimetableFixture f;
        const QString lessons = lessonRows(f.db);
        // Duplicates (differing only in zt, or both without rom), a class over-full by two free rows,
        // a teacher missing a slot and a whole day.
        f.db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) select jsm,bjm,kcm,xq,jc,rom+5,1 from bjkb"
                  " where bjm=? and xq=1 and jc=1", {C1});
        f.db.exec("update jskb set rom=null where jsm='孙'");
        f.db.exec("insert into jskb (jsm,bjm,kcm,xq,jc) select jsm,bjm,kcm,xq,jc from jskb where jsm='孙' and xq=1 and jc=1");
        f.db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) values ('null',?,'x',2,2,1,0),('null',?,'y',2,2,2,0)",
                  {C2, C2});
        f.db.exec("delete from jskb where jsm='赵' and (xq=2 or (xq=1 and jc=2))");
        const RepairCounts counts = RepairTimetables(f.db, 5, 2);
        QCOMPARE(counts.duplicatesRemoved, 2);
        QVERIFY(counts.freeRowsAdded >= 6);
        for (const char* check : {"select count(*) from (select 1 from bjkb group by bjm,xq,jc having count(*)>1)",
                                  "select count(*) from (select 1 from jskb group by jsm,xq,jc having count(*)>1)"})
            QCOMPARE(f.db.scalar(check).toInt(), 0);
        for (const char* owners : {"select count(*) from (select bjm from bjkb group by bjm having count(*)<>10)",
                                   "select count(*) from (select jsm from jskb group by jsm having count(*)<>10)"})
            QCOMPARE(f.db.scalar(owners).toInt(), 0);
        QCOMPARE(rows(f.db, "jskb where jsm='赵' and kcm=' ' and rom=21345 and zt=0"), 6);
        QCOMPARE(TimetableAudit::of(f.db).mirrorMismatches, 0);
        // A second run, and a run on a sound school, change nothing.
        const QString mended = f.snapshot();
        QCOMPARE(RepairTimetables(f.db, 5, 2).total(), 0);
        QCOMPARE(f.snapshot(), mended);
        // Of the copies differing in their lock the locked one stayed, and the teacher row took its lock.
        QCOMPARE(f.classCell(C1, 1, 1, "zt"), QString("1"));
        QCOMPARE(f.teacherCell("张", 1, 1, "zt"), QString("1"));
        f.db.exec("update bjkb set zt=0, rom=rom-5 where bjm=? and xq=1 and jc=1", {C1});
        QCOMPARE(lessonRows(f.db), lessons);
    }

    void sqlConsole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("teachers");
        QTest::newRow("update") << "update jsgl set xb='女' where jsm='王';" << "" << 1;
        QTest::newRow("empty") << "   " << "" << 0;
        QTest::newRow("select") << "select * from bjkb" << "" << 0;
        QTest::newRow("quoted semicolon") << "update jsgl set xb='a;b' where jsm='王'" << "" << 0;
        QTest::newRow("two statements") << "update jsgl set xb='女'; delete from rkqk"
                                        << "一次只能执行一条SQL语句！请去掉分号后面的语句。" << 0;
        const QString refused = "这里不能执行开始或结束事务的语句（BEGIN、COMMIT、ROLLBACK等）！每条语句执行后都会立即保存。";
        for (const char* control : {"begin", "BEGIN TRANSACTION;", "/* x */ begin", "-- x\n commit", "end", "rollback",
                                    "savepoint a", "release a"})
            QTest::newRow(control) << control << refused << 0;
        const QString shared = "这里不能执行改变数据库连接的语句（ATTACH、DETACH、设置参数的PRAGMA等），它们会影响整个程序！"
                               "只读的PRAGMA（如pragma table_info(bjkb)）可以执行。";
        for (const char* setting : {"pragma journal_mode=wal", "PRAGMA main.journal_mode = WAL", "pragma query_only=1",
                                    "pragma locking_mode=exclusive", "pragma query_only(1)", "attach ':memory:' as x",
                                    "detach x", "pragma foreign_keys=on"})
            QTest::newRow(setting) << setting << shared << 0;
        const QString extension = "这里不能执行加载扩展模块的语句（load_extension）！它会把外部的程序装进本程序运行。";
        for (const char* loading : {"select load_extension('/tmp/x.so')", "SELECT Load_Extension('x', 'init')",
                                    "update jsgl set xb=load_extension('x') where jsm='王'"})
            QTest::newRow(loading) << loading << extension << 0;
        for (const char* reading : {"pragma table_info(bjkb)", "pragma query_only", "pragma integrity_check"})
            QTest::newRow(reading) << reading << "" << 0;
    }
    void sqlConsole() {
        QFETCH(QString, text);
        QFETCH(QString, failure);
        QFETCH(int, teachers);
        TimetableFixture f; // 王 is listed
        QCOMPARE(RunConsoleStatement(f.db, text).value_or(QString()), failure);
        QCOMPARE(rows(f.db, "jsgl where xb='女'"), teachers);
        QVERIFY(!f.db.insideTransaction());
        QCOMPARE(f.db.scalar("pragma journal_mode").toString(), QString("delete"));
        QCOMPARE(f.db.scalar("pragma query_only").toInt(), 0);
        QCOMPARE(f.db.scalar("pragma locking_mode").toString(), QString("normal"));
        QCOMPARE(f.db.scalar("pragma foreign_keys").toInt(), 0);
        QCOMPARE(rows(f.db, "pragma_database_list where name not in ('main','temp')"), 0);
        QVERIFY(rows(f.db, "rkqk") > 0);
        f.db.exec("update jsgl set riqi='x'"); // the windows still write
    }

    void sqlConsoleShowsTheDatabasesErrorAndLeavesNoTransaction() {
        TimetableFixture f;
        const QString failure = RunConsoleStatement(f.db, "update nosuchtable set a=1").value_or(QString());
        QVERIFY2(failure.startsWith("SQL语句执行失败！\n") && failure.contains("no such table: nosuchtable"),
                 qPrintable(failure));
        QCOMPARE(f.db.scalar("pragma journal_mode").toString(), QString("delete"));
        // A transaction still open after the statement is rolled back, its change with it.
        f.db.exec("begin");
        QCOMPARE(RunConsoleStatement(f.db, "update rkqk set kss=9"),
                 std::optional<QString>("这条语句之后还有没有结束的事务，已全部撤销（回滚），它的改动没有保存！"));
        QVERIFY(!f.db.insideTransaction());
        QCOMPARE(rows(f.db, "rkqk where kss=9"), 0);
        // Windows write again afterwards.
        Transaction tx(f.db);
        f.db.exec("update rkqk set kss=kss");
        tx.commit();
    }

    void resultCheckCountsAgainstTheAssignments() {
        TimetableFixture f;
        // 张 teaches 语文 in 一(1)班 (2 of 2), 一(2)班 (2 of 2), 一(3)班 (1 of 1).
        LessonCountMatrix m = CheckLessonCounts(f.db, CountView::Teachers);
        const int zhang = int(m.names.indexOf("张")), yuwen = int(m.courses.indexOf("语文"));
        QCOMPARE(m.cells[zhang][yuwen].split('/').size(), 3);
        QVERIFY(m.problems.isEmpty());
        QCOMPARE(m.closingText(CountView::Teachers), QString("教师课表完全正确！双击可以查看详细内容！"));
        QVERIFY(!m.courses.contains(" "));

        // Two lessons in one class slot: the class cell joins two teachers' counts with "和"; a missing assignment is red.
        EnsureFreeClassRow(f.db, C1, 1, 3);
        f.db.exec("update bjkb set jsm='孙', kcm='数学' where bjm=? and xq=1 and jc=3 and jsm='null'", {C1});
        m = CheckLessonCounts(f.db, CountView::Classes);
        const int c1 = int(m.names.indexOf(C1)), shuxue = int(m.courses.indexOf("数学"));
        QCOMPARE(m.cells[c1][shuxue], QString("1和1"));
        QVERIFY(m.red[c1][shuxue]);
        QCOMPARE(m.problems, QStringList("一(1)班孙1节数学"));
        QCOMPARE(m.closingText(CountView::Classes), QString("一(1)班孙1节数学\n存在问题！建议删除有问题的班重排！"));
        // A right-to-left teacher is set apart, so the count stays after him.
        f.db.exec("update bjkb set jsm='حسين' where bjm=? and xq=1 and jc=3 and jsm='孙'", {C1});
        m = CheckLessonCounts(f.db, CountView::Classes);
        QCOMPARE(m.problems, QStringList(QString("一(1)班 %1حسين%2 1节数学").arg(QChar(0x2068)).arg(QChar(0x2069))));
        f.db.exec("update bjkb set jsm='孙' where bjm=? and xq=1 and jc=3 and jsm='حسين'", {C1});

        // Each problem stands on a line of its own.
        f.db.exec("update bjkb set jsm='周', kcm='化学' where bjm=? and xq=1 and jc=4", {C1});
        m = CheckLessonCounts(f.db, CountView::Classes);
        QCOMPARE(m.problems.size(), 2);
        QCOMPARE(m.closingText(CountView::Classes), m.problems.join('\n') + "\n存在问题！建议删除有问题的班重排！");

        QVERIFY(m.courses.contains(" ")); // the free rows' blank course heads a column of its own

        // A null, a blank and a written 空课 of the teachers' table head one column.
        f.db.exec("update jskb set kcm=null where jsm='钱' and xq=1 and jc=1");
        f.db.exec("update jskb set kcm='空课' where jsm='钱' and xq=1 and jc=2");
        QCOMPARE(CheckLessonCounts(f.db, CountView::Teachers).courses.count("空课"), 1);

        QCOMPARE(LessonCountDetail(f.db, CountView::Teachers, "张", "语文"),
                 std::optional<QString>("张一(1)班语文2节,张一(2)班语文2节,张一(3)班语文1节,共3个班！"));
        QCOMPARE(LessonCountDetail(f.db, CountView::Teachers, "孙", "数学"), std::optional<QString>("共0个班！"));
        QCOMPARE(LessonCountDetail(f.db, CountView::Classes, C1, "物理"), std::nullopt);

        f.db.exec("delete from jskb");
        QVERIFY(CheckLessonCounts(f.db, CountView::Teachers).empty);
    }
};

QTEST_GUILESS_MAIN(TestPostmgmtLogic)
#include "test_postmgmt_logic.moc"
