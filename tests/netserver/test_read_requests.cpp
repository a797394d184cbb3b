/*
 * Sends read-only requests and malformed requests straight to RequestDispatcher::serve on a
 * database built by SchedulingFixture, and compares the word and payload of each reply. Timetables
 * come back as course, owner and lock for each slot, period by period and day by day. Rows that
 * are odd, out of range or shared are folded into those slots. Refused requests answer with the
 * word "Err" and a fixed text, and they leave the database unchanged.
 */
#include "tests/support/TestPrelude.h"
#include "netserver/RequestDispatcher.h"
#include "netserver/ServerTexts.h"
#include "tests/scheduling/SchedulingFixture.h"
#include <QTest>

using namespace orv;
using net::JointReply;
using net::JointRequest;
using test::SchedulingFixture;

namespace {
const QString C = "初一(1)班";

// A request and the payload of its reply.
struct Case {
    const char* name;
    QString word;
    QStringList fields;
    QString payload;
};

// The whole reply is returned, not just the payload, so that tests can see when the word has
// changed to "Err".
JointReply ask(JetDb& db, const QString& word, const QStringList& fields) {
    return RequestDispatcher::serve(db, {word, fields});
}
} // namespace

class TestReadRequests : public QObject {
    Q_OBJECT
private slots:
    void schoolShapeAndLists() {
        SchedulingFixture f(5, 8);
        f.assign("王'", "初二(1)班", "语文", 4);
        f.assign("李%", C, "数学", 5);
        f.assign("王'", C, "英语", 3);
        f.assign("赵_", "初二(1)班", "体育", 2);
        f.prepare();
        // English gets a count of -1, which the remaining-lessons reply still lists. PE gets 0,
        // which the reply leaves out. The names with ', % and _ check that the names are matched
        // as plain text.
        f.db.exec("update rktmp set kss=-1 where kcm='英语'");
        f.db.exec("update rktmp set kss=0 where kcm='体育'");
        const QList<Case> cases = {
            {"shape: periods, then days", "xxxx", {}, "8,5,"},
            {"classes in name order, field not read", "bjm", {"hqbjm"}, C + ",初二(1)班,"},
            {"teachers of a class", "jsm", {C}, "李%,王',"},
            {"no assignments: empty list", "jsm", {"初三(9)班"}, ""},
            {"a LIKE sign is plain text", "jsm", {"初%"}, ""},
            {"classes of a teacher with an apostrophe", "rkbj", {"王'"}, C + ",初二(1)班,"},
            {"remaining lessons, a negative count listed", "kcm", {"王'", C}, "英语,-1,"},
            {"a count of 0 is left out", "kcm", {"赵_", "初二(1)班"}, ""},
        };
        for (const Case& c : cases) {
            const JointReply r = ask(f.db, c.word, c.fields);
            QVERIFY2(r == (JointReply{c.word, c.payload}), qPrintable(QString(c.name) + ": " + r.word + " " + r.payload));
        }
        // "8,5," is 4 UTF-16 units, so its header length is 4.
        QCOMPARE(net::formatReply(ask(f.db, "xxxx", {})), QString("xxxx,4,8,5,"));
    }

    void timetables() {
        SchedulingFixture f(2, 1);
        f.assign("甲", C, "语文", 1);
        f.prepare();
        // The lesson is placed locked in a week of 2 days with 1 period, so the class timetable
        // reads "语文,甲,1," for the first day and ",,0," for the free second day. A class with no
        // rows gets ",,," for each slot, with no lock value at all.
        f.put(C, "甲", "语文", 1, 1, true);
        QCOMPARE(net::formatReply(ask(f.db, "tckcb", {C})), QString("tckcb,11,语文,甲,1,,,0,"));
        QCOMPARE(ask(f.db, "glkcb", {C}).payload, QString("语文,甲,1,,,0,"));
        QCOMPARE(ask(f.db, "jskcb", {"甲"}).payload, QString("语文," + C + ",1,,,0,"));
        QCOMPARE(ask(f.db, "tcgljsb", {"甲"}), (JointReply{"tcgljsb", "语文," + C + ",1,,,0,"}));
        QCOMPARE(ask(f.db, "tckcb", {"无此班"}).payload, QString(",,,,,,"));
    }

    void timetableCellsFromOddRows() {
        SchedulingFixture f(3, 2);
        f.db.exec("delete from bjkb");
        const QString sql = "insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,?,?,?,0,?)";
        const QVariant null;
        f.db.exec(sql, {" ", C, 1, 1, "空课", 1});        // an empty lesson
        f.db.exec(sql, {"null", C, 2, 1, "", null});      // freed with an empty course, no lock value
        f.db.exec(sql, {"甲", C, 3, 1, "语文", 0});       // two rows of one slot: each named once, parted by 、
        f.db.exec(sql, {"乙", C, 3, 1, "数学", 1});
        f.db.exec(sql, {"丙", C, 4, 1, "音乐", 0});       // outside the week
        f.db.exec(sql, {"丁", C, null, 2, "美术", 0});    // no day
        f.db.exec(sql, {"戊", C, 1, 3, "美术", 0});       // outside the day
        // The six slots run period by period across the three days. Day 1 shows the empty lesson
        // with a blank teacher and lock 1. Day 2 shows the freed row as ",,0,", with the missing
        // lock read as 0. Day 3 joins 甲 and 乙 with 、, and its lock is 1 because one of its two
        // rows is locked. The rows for period 2 with no day, and those for day 4 or period 3, add
        // nothing, so the last three slots stay ",,,".
        QCOMPARE(ask(f.db, "tckcb", {C}).payload, QString("空课,,1,,,0,语文、数学,甲、乙,1,,,,,,,,,,"));
        // A combined class: the teacher's week names its course once and both classes.
        f.db.exec("delete from jskb");
        const QString teacherRow = "insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('甲',?,?,1,?,0,0)";
        f.db.exec(teacherRow, {C, 1, "语文"});
        f.db.exec(teacherRow, {"初一(3)班", 1, "语文"});
        f.db.exec(teacherRow, {"null", 2, " "});
        // Both day-1 rows have 语文, so the course is named once while both classes are listed. The
        // freed day-2 row becomes ",,0,", and the four slots with no rows are ",,,".
        QCOMPARE(ask(f.db, "jskcb", {"甲"}).payload, "语文," + C + "、初一(3)班,0,,,0," + QString(",,,").repeated(4));
    }

    // With one day of 21 periods, the payload is 21 free slots of ",,0,", which is 84 units, and
    // it is sent in full.
    void noFixedSizeLimit() {
        SchedulingFixture f(1, 21);
        f.assign("甲", C, "语文", 1);
        f.prepare();
        const JointReply r = ask(f.db, "tckcb", {C});
        QCOMPARE(r.word, QString("tckcb"));
        QCOMPARE(r.payload, QString(",,0,").repeated(21));
    }

    // Empty or blank names, a day or period that is not a number, that is 0, that is past the
    // shape or that is beyond qint16, an empty teacher, and a wrong field count all get BadFields.
    // Cnn is refused as a request the dispatcher does not serve. The snapshot shows nothing was
    // written.
    void refusals() {
        SchedulingFixture f(5, 8);
        f.assign("甲", C, "语文", 1);
        f.prepare();
        const QString before = f.snapshot();
        const QList<Case> cases = {
            {"empty class", "tckcb", {""}, ServerText::BadFields},
            {"blank teacher", "jskcb", {" "}, ServerText::BadFields},
            {"day not a number", "djpk", {C, "甲", "语文", "x", "1"}, ServerText::BadFields},
            {"day 0", "djpk", {C, "甲", "语文", "0", "1"}, ServerText::BadFields},
            {"day past the week", "gljsb", {"甲", C, "语文", "6", "1"}, ServerText::BadFields},
            {"period past the day", "pdel", {C, "语文", "甲", "9", "1"}, ServerText::BadFields},
            {"period beyond 16 bits", "psuo", {C, "语文", "甲", "40000", "1"}, ServerText::BadFields},
            {"armed teacher empty", "qdd", {"", "", C, "1", "1", "1", "2", "语文", ""}, ServerText::BadFields},
            {"the log-in is the server's own", "Cnn", {"甲", ""}, ServerText::NotRecognised},
            {"wrong number of fields", "tckcb", {C, C}, ServerText::BadFields},
        };
        for (const Case& c : cases) {
            const JointReply r = ask(f.db, c.word, c.fields);
            QVERIFY2(r == (JointReply{"Err", c.payload}), c.name);
        }
        QCOMPARE(f.snapshot(), before);
        // Once the class timetable table is dropped, or the shape table is emptied, the request
        // fails with Failed and not with an empty or zero payload.
        f.db.exec("drop table bjkb");
        QCOMPARE(ask(f.db, "tckcb", {C}), (JointReply{"Err", ServerText::Failed}));
        f.db.exec("delete from xxxx");
        QCOMPARE(ask(f.db, "xxxx", {}), (JointReply{"Err", ServerText::Failed}));
    }
};

QTEST_GUILESS_MAIN(TestReadRequests)
#include "test_read_requests.moc"
