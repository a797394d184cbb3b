#include "tests/support/TestPrelude.h"
#include "netserver/RequestDispatcher.h"
#include "netserver/ServerTexts.h"
#include "tests/scheduling/SchedulingFixture.h"
#include "tests/support/TimetableInvariant.h"
#include <QTest>
#include <functional>

using namespace orv;
using net::JointReply;
using test::SchedulingFixture;

namespace {
const QString C = "初一(1)班", C2 = "初一(2)班";

// Two days of two periods. 甲 teaches 语文 twice in C, 乙 数学 in C and in C2.
struct School : SchedulingFixture {
    School() : SchedulingFixture(2, 2) {
        assign("甲'", C, "语文", 2);
        assign("乙", C, "数学", 1);
        assign("乙", C2, "数学", 1);
        prepare();
    }
    QString ask(const QString& word, const QStringList& fields) {
        const JointReply r = RequestDispatcher::serve(db, {word, fields});
        return r.word == word ? r.payload : r.word + ":" + r.payload;
    }
    int zt(const char* table, const QString& owner, int xq, int jc) {
        const QString key = QString(table) == "bjkb" ? "bjm" : "jsm";
        return db.scalar(QStringLiteral("select zt from %1 where %2=? and xq=? and jc=?").arg(table, key), {owner, xq, jc})
            .toInt();
    }
};

class TestLessonRequests : public QObject {
    Q_OBJECT
private slots:
    void placing() {
        struct Case {
            const char* name;
            std::function<void(School&)> before;
            QStringList fields; // class, teacher, course, day, period
            QString payload;
            bool written;
        };
        const auto banChinese = [](School& s) {
            s.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,1,'语文')");
        };
        const QList<Case> cases = {
            {"placed", {}, {C, "甲'", "语文", "1", "1"}, ServerText::Placed, true},
            {"a fraction is dropped", {}, {C, "甲'", "语文", "1.9", "2.33333333333333"}, ServerText::Placed, true},
            {"free rows with an empty course are free", // as files written before one marker hold them
             [](School& s) {
                 s.db.exec("update bjkb set kcm='' where bjm=? and xq=1 and jc=1", {C});
                 s.db.exec("update jskb set kcm=NULL where jsm=? and xq=1 and jc=1", {"甲'"});
             },
             {C, "甲'", "语文", "1", "1"}, ServerText::Placed, true},
            {"class slot taken", [](School& s) { s.put(C, "乙", "数学", 1, 1); }, {C, "甲'", "语文", "1", "1"},
             ServerText::SlotTaken, false},
            {"teacher busy in another class", [](School& s) { s.put(C2, "乙", "数学", 1, 1); },
             {C, "乙", "数学", "1", "1"}, ServerText::SlotTaken, false},
            {"teacher's row freed alone while another class holds his lesson",
             [](School& s) {
                 s.put(C2, "乙", "数学", 1, 1);
                 s.db.exec("update jskb set bjm='null', kcm=' ' where jsm='乙' and xq=1 and jc=1");
             },
             {C, "乙", "数学", "1", "1"}, ServerText::SlotTaken, false},
            // The teacher's own blocked period is named, never blamed on another client.
            {"the teacher's blocked period",
             [](School& s) { s.db.exec("update jskb set bjm='', kcm='空课' where jsm='乙' and xq=1 and jc=1"); },
             {C, "乙", "数学", "1", "1"}, "乙老师星期一第1节上空课，不能排课！", false},
            // The clerk's lock on a free class cell reserves the period, whatever the client tested.
            {"a free class cell the clerk locked",
             [](School& s) { s.db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=1", {C}); },
             {C, "甲'", "语文", "1", "1"}, "这一节已被锁定，不能排课！", false},
            {"a lock left on the teacher's free row is no lock",
             [](School& s) { s.db.exec("update jskb set zt=1 where jsm=? and xq=1 and jc=1", {"甲'"}); },
             {C, "甲'", "语文", "1", "1"}, ServerText::Placed, true},
            {"rules refuse", banChinese, {C, "甲'", "语文", "1", "1"}, ServerText::RulesRefuse, false},
            {"rules refuse and slot taken",
             [&](School& s) {
                 banChinese(s);
                 s.put(C, "乙", "数学", 1, 1);
             },
             {C, "甲'", "语文", "1", "1"}, ServerText::RulesRefuse + ServerText::SlotTaken, false},
            {"no lessons left", [](School& s) { s.db.exec("update rktmp set kss=0 where jsm='甲'''"); },
             {C, "甲'", "语文", "1", "1"}, ServerText::AllPlaced, false},
            // Names the school does not have are refused with their cause, never blamed on another teacher.
            {"class that does not exist", {}, {"初九(9)班", "甲'", "语文", "1", "1"}, "Err:班级不存在！", false},
            {"course the teacher does not teach in the class", {}, {C, "乙", "语文", "1", "1"},
             "Err:该老师在此班没有这门课！", false},
            {"teacher tested first", {}, {"", "", "语文", "1", "1"}, ServerText::ChooseTeacher, false},
            {"then the class", {}, {"", "甲'", "", "1", "1"}, ServerText::ChooseClass, false},
            {"then the course", {}, {C, "甲'", "", "1", "1"}, ServerText::ChooseCourse, false},
        };
        for (const Case& c : cases) {
            School s;
            if (c.before)
                c.before(s);
            const QString before = s.snapshot();
            test::TimetableInvariant invariant(s.db);
            const QString reply = s.ask("djpk", c.fields);
            QVERIFY2(reply == c.payload, qPrintable(QString(c.name) + ": " + reply));
            QVERIFY2((s.snapshot() != before) == c.written, c.name);
            if (c.written) {
                QCOMPARE(s.classCell(C, 1, 2 - (c.fields[4] == "1")), QString("甲'"));
                QCOMPARE(s.left(C, "甲'", "语文"), 1);
                QVERIFY2(invariant.broken(test::TimetableInvariant::Locks::MayChange).isEmpty(), c.name);
            }
        }
        School s;
        QCOMPARE(net::formatReply({"djpk", s.ask("djpk", {C, "甲'", "语文", "1", "1"})}), QString("djpk,5,排课成功！"));
        s.put(C, "乙", "数学", 2, 2);
        s.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',2,2,'语文')");
        QCOMPARE(s.ask("djpk", {C, "甲'", "语文", "2", "2"}).size(), 17);
    }

    void deletingAndLocking() {
        School s;
        s.put(C, "甲'", "语文", 1, 1, true);
        s.put(C, "乙", "数学", 2, 1);
        QCOMPARE(s.left(C, "甲'", "语文"), 1);

        // A locked lesson is deleted; the freed slot is unlocked in both tables.
        QCOMPARE(s.zt("jskb", "甲'", 1, 1), 1);
        QCOMPARE(s.ask("pdel", {C, "语文", "甲'", "1", "1"}), ServerText::Deleted);
        QCOMPARE(s.classCell(C, 1, 1), QString("null"));
        QCOMPARE(s.classCell(C, 1, 1, "kcm"), QString(" "));
        QCOMPARE(s.teacherCell("甲'", 1, 1), QString("null"));
        QCOMPARE(s.zt("bjkb", C, 1, 1), 0);
        QCOMPARE(s.zt("jskb", "甲'", 1, 1), 0);
        QCOMPARE(s.left(C, "甲'", "语文"), 2);

        // Deleting what is not there frees nothing and keeps the count.
        const QString before = s.snapshot();
        QCOMPARE(s.ask("pdel", {C, "语文", "甲'", "1", "1"}), ServerText::DeleteFailed);
        QCOMPARE(s.ask("pdel", {C, "数学", "", "1", "2"}), ServerText::DeleteFailed);
        QCOMPARE(s.snapshot(), before);

        // The class's empty lesson, sent with its blank teacher: freed, no count raised.
        s.db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and xq=1 and jc=1", {C});
        QCOMPARE(s.ask("pdel", {C, "空课", " ", "1", "1"}), ServerText::Deleted);
        QCOMPARE(s.snapshot(), before);
        QCOMPARE(s.ask("pdel", {C, "空课", "", "1", "1"}), ServerText::DeleteFailed);

        QCOMPARE(s.ask("psuo", {C, "数学", "乙", "1", "2"}), ServerText::Locked);
        QCOMPARE(s.zt("bjkb", C, 2, 1), 1);
        QCOMPARE(s.zt("jskb", "乙", 2, 1), 1);
        QCOMPARE(s.ask("psuo", {C, "数学", "乙", "1", "2"}), ServerText::Locked);
        QCOMPARE(s.ask("psuo", {C, "语文", "乙", "1", "2"}), ServerText::LockFailed);
        QCOMPARE(s.ask("psuo", {C, "语文", "甲'", "1", "1"}), ServerText::LockFailed);

        // An empty lesson, sent as the client shows it (no teacher), is known by its blank teacher.
        s.db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and xq=2 and jc=2", {C});
        QCOMPARE(s.ask("psuo", {C, "空课", "", "2", "2"}), ServerText::Locked);
        QCOMPARE(s.zt("bjkb", C, 2, 2), 1);
        QCOMPARE(s.classCell(C, 2, 2, "kcm"), QString("空课"));
    }

    // 乙 teaches 数学 to C and C2 together at day 1, period 1. The client's
    // question named one class: its delete parts nothing and says why, from
    // either class; the lesson stays whole and can still be locked in each.
    void aCombinedShareIsNotDeletedAlone() {
        School s;
        s.put(C, "乙", "数学", 1, 1);
        s.put(C2, "乙", "数学", 1, 1);
        s.db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,zt) values ('乙',?,1,1,'数学',0)", {C});
        const QString before = s.snapshot();
        const QString why = ServerText::DeleteFailed + "这节课是" + C + "、" + C2 + "的合班课，不能只删除其中一个班的这节课。";
        for (const QString& cls : {C, C2}) {
            QCOMPARE(s.ask("pdel", {cls, "数学", "乙", "1", "1"}), why);
            QCOMPARE(s.snapshot(), before);
        }
        QCOMPARE(s.left(C, "乙", "数学"), 0);
        QCOMPARE(s.ask("psuo", {C2, "数学", "乙", "1", "1"}), ServerText::Locked);
        QCOMPARE(s.zt("bjkb", C2, 1, 1), 1);
        QCOMPARE(s.classCell(C, 1, 1), QString("乙"));
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestLessonRequests)
#include "test_lesson_requests.moc"
