// The ledger of the clerk's marks: what it reads from the demonstration
// school and how it names what a change of the tables did to them.
#include "tests/support/TestPrelude.h"
#include "core/ClerkMarks.h"
#include "core/TextRoutines.h"
#include "tests/support/TestFolder.h"
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

// Flattens differences into their text() strings in list order, so a test can match a whole
// outcome, losses and gains in sequence, with one QCOMPARE against a QStringList.
QStringList texts(const QList<ClerkMarks::Difference>& diffs) {
    QStringList out;
    for (const ClerkMarks::Difference& d : diffs)
        out << d.text();
    return out;
}

// A free cell of 初一(1)班 (the demonstration school leaves some each week).
QVariantList freeCellOfClassOne(JetDb& db) {
    // Takes the first row by xq then jc whose jsm is the literal text 'null', the free-cell
    // marker; limit 1 fixes the choice for a given demo file. The row is [xq, jc], and callers
    // bind it directly as the two parameters of an update.
    const Recordset rs = db.query("select xq,jc from bjkb where bjm='初一(1)班' and jsm='null' order by xq,jc limit 1");
    return rs.row(0);
}

} // namespace

class TestClerkMarks : public QObject {
    Q_OBJECT
private slots:
    // Plants one mark of each lock kind on a copy of the demo school, then checks the count per
    // Kind. HeadTeacher, Rule, WeekSplit and CourseCount come from the demo file unchanged.
    void readsEveryKindOfMark() {
        TestFolder folder;
        JetDb db = folder.demo();
        const QVariantList cell = freeCellOfClassOne(db);
        db.exec("update bjkb set zt=1 where bjm='初一(1)班' and xq=? and jc=?", cell);
        // The lines below set zt=1 on the same taught lesson in both bjkb and jskb, yet only one
        // LessonLock is expected. The two rows of one lesson count as one mark.
        db.exec("update bjkb set zt=1 where bjm='初一(2)班' and xq=1 and jc=1");
        db.exec("update jskb set zt=1 where bjm='初一(2)班' and xq=1 and jc=1");
        // min(rowid) picks exactly one of 周雪梅's 'null' rows, so exactly one BlockedPeriod appears.
        // Its day is not fixed, so only the name's prefix is checked.
        db.exec("update jskb set bjm='', zt=1 where rowid=(select min(rowid) from jskb where jsm='周雪梅' and bjm='null')");
        const ClerkMarks marks = ClerkMarks::read(db);
        using K = ClerkMarks::Kind;
        QCOMPARE(marks.marks(K::FreeCellLock).size(), 1);
        QCOMPARE(marks.marks(K::FreeCellLock)[0].name,
                 FreeCellLockName("初一(1)班", cell[0].toInt(), cell[1].toInt()));
        QCOMPARE(marks.marks(K::LessonLock).size(), 1);
        QVERIFY(marks.marks(K::LessonLock)[0].name.startsWith("初一(2)班星期一第1节锁定的"));
        QCOMPARE(marks.marks(K::BlockedPeriod).size(), 1);
        QVERIFY(marks.marks(K::BlockedPeriod)[0].name.startsWith("周雪梅老师星期"));
        // 18 matches the 18 classes of bjgl checked in demoSchoolFitsItsWeek: one head-teacher
        // mark per class.
        QCOMPARE(marks.marks(K::HeadTeacher).size(), 18);
        QCOMPARE(marks.marks(K::Rule).size(), 3);
        QCOMPARE(marks.marks(K::WeekSplit)[0].name, QString("每周5天，上午4节、下午3节、晚上1节"));
        // contains() compares whole Marks: kind, the grade "初一" as key, two zero fields and the
        // text.
        QVERIFY(marks.marks(K::CourseCount).contains(
            ClerkMarks::Mark{K::CourseCount, "初一", 0, 0, "初一的语文课时6节"}));
        // Two readings of an unchanged database must give no difference at all.
        QCOMPARE(marks.changesTo(ClerkMarks::read(db)), QList<ClerkMarks::Difference>());
    }

    void namesWhatAChangeDid_data() {
        QTest::addColumn<QString>("setup"); // the mark in place before the first reading
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("changes");
        // Blocks 周雪梅's Friday period 8. namesWhatAChangeDid requires this to update exactly one
        // row, so the mark exists before the first reading.
        const QString blocked = "update jskb set bjm='', zt=1 where jsm='周雪梅' and xq=5 and jc=8 and bjm='null'";
        // A NULL class is not read as '': the blocked mark is lost, and a new mark names the class
        // as a null value.
        QTest::newRow("a blocked period written with a NULL class is lost")
            << blocked << QStringList{"update jskb set bjm=null where jsm='周雪梅' and xq=5 and jc=8"}
            << QStringList{"不再有：周雪梅老师星期五第8节的空课", "新有：周雪梅老师星期五第8节的班级是空值"};
        QTest::newRow("a blocked period freed")
            << blocked << QStringList{"update jskb set bjm='null', zt=0 where jsm='周雪梅' and xq=5 and jc=8"}
            << QStringList{"不再有：周雪梅老师星期五第8节的空课"};
        // Re-inserting puts 语文 behind the other courses of 初一, so the first-course order mark also
        // changes to 数学. The count 6 becomes two count marks, 2 and 4, one per row. In every
        // expected list, losses come before gains.
        QTest::newRow("a course count split into one row per count")
            << QString() << QStringList{"delete from kcgl where njm='初一' and kcm='语文'",
                           "insert into kcgl (njm,kcm,kss) values ('初一','语文',2)",
                           "insert into kcgl (njm,kcm,kss) values ('初一','语文',4)"}
            << QStringList{"不再有：初一课程的顺序：第1个是语文", "不再有：初一的语文课时6节",
                           "新有：初一课程的顺序：第1个是数学", "新有：初一的语文课时2节", "新有：初一的语文课时4节"};
        // A NULL kss is shown as （空值）, not as 0.
        QTest::newRow("a count written as NULL")
            << QString() << QStringList{"update kcgl set kss=null where njm='初一' and kcm='音乐'"}
            << QStringList{"不再有：初一的音乐课时1节", "新有：初一的音乐课时（空值）节"};
        // The new class has an empty bzr and gives no head-teacher mark. The deleted class loses
        // only its own mark, and no order mark of the other classes changes.
        QTest::newRow("a class added at the end or deleted keeps the order of the others")
            << QString() << QStringList{"insert into bjgl (bjm,bzr) values ('初四(1)班','')", "delete from bjgl where bjm='初一(3)班'"}
            << QStringList{"不再有：初一(3)班的班主任李国庆"};
        // The temporary name 'x' keeps the two names from ever being equal mid-swap. Only the
        // first-position order mark is expected to change, though position 2 changed too.
        QTest::newRow("two classes change places")
            << QString() << QStringList{"update bjgl set bjm='x' where bjm='初一(1)班'", "update bjgl set bjm='初一(1)班' where bjm='初一(2)班'",
                           "update bjgl set bjm='初一(2)班' where bjm='x'"}
            << QStringList{"不再有：班级的顺序：第1个是初一(1)班", "新有：班级的顺序：第1个是初一(2)班"};
        // Unlike a NULL count, a NULL head teacher yields no new mark, only the loss.
        QTest::newRow("a head teacher cleared")
            << QString() << QStringList{"update bjgl set bzr=null where bjm='初一(5)班'"}
            << QStringList{"不再有：初一(5)班的班主任张立新"};
        // The copy gets a new Id at the end, so the row that had Id 2 becomes first in order.
        QTest::newRow("an assignment moved to the end")
            << QString() << QStringList{"insert into rkqk (jsm,bjm,kcm,kss) select jsm,bjm,kcm,kss from rkqk where Id=1",
                           "delete from rkqk where Id=1"}
            << QStringList{"不再有：任课的顺序：第1个是王丽华教初一(1)班语文", "新有：任课的顺序：第1个是周雪梅教初一(1)班数学"};
        QTest::newRow("a lesson's course written as NULL")
            << QString() << QStringList{"update bjkb set kcm=null where bjm='初一(1)班' and xq=1 and jc=1"}
            << QStringList{"新有：初一(1)班星期一第1节的课程是空值"};
        // swkss goes from 4 to 5 and xwkss from 3 to 2. Emptying xztjhc loses its one rule mark.
        QTest::newRow("the week's split and a rule change")
            << QString() << QStringList{"update xxxx set swkss=5, xwkss=2", "delete from xztjhc"}
            << QStringList{"不再有：所有班的历史和地理不排在同一天", "不再有：每周5天，上午4节、下午3节、晚上1节",
                           "新有：每周5天，上午5节、下午2节、晚上1节"};
        // jc=0 is read as the whole day (全天) rather than as a period.
        QTest::newRow("a time ban of every day")
            << QString() << QStringList{"update xztj set jc=0"}
            << QStringList{"不再有：所有班每天第1节不排体育", "新有：所有班每天全天不排体育"};
    }
    void namesWhatAChangeDid() {
        QFETCH(QString, setup);
        QFETCH(QStringList, sql);
        QFETCH(QStringList, changes);
        TestFolder folder;
        JetDb db = folder.demo();
        if (!setup.isEmpty())
            QCOMPARE(db.exec(setup), 1);
        const ClerkMarks before = ClerkMarks::read(db);
        for (const QString& s : sql)
            db.exec(s);
        QCOMPARE(texts(before.changesTo(ClerkMarks::read(db))), changes);
    }

    // A locked free cell, a locked lesson and a class's empty lesson move
    // from one reading to the other as three kinds, each in its own words.
    void namesLocksAndEmptyLessons() {
        TestFolder folder;
        JetDb db = folder.demo();
        const QVariantList cell = freeCellOfClassOne(db);
        db.exec("update bjkb set zt=1 where bjm='初一(1)班' and xq=? and jc=?", cell);
        const ClerkMarks before = ClerkMarks::read(db);
        // One row change turns the locked free cell into a locked empty lesson and also into an
        // empty-lesson mark: one loss, two gains.
        db.exec("update bjkb set jsm=' ', kcm='空课' where bjm='初一(1)班' and xq=? and jc=?", cell);
        const QString at = "初一(1)班" + SlotName(cell[0].toInt(), cell[1].toInt());
        QCOMPARE(texts(before.changesTo(ClerkMarks::read(db))),
                 QStringList({"不再有：" + at + "锁定的空节", "新有：" + at + "锁定的空课", "新有：" + at + "的空课"}));
        // The course text is quoted in “”; day 2 and period 7 give 星期二第7节.
        QCOMPARE(EmptyLessonName("初一(1)班", 2, 7, "自习"), QString("初一(1)班星期二第7节的空课“自习”"));
        QCOMPARE(LessonLockName("初一(1)班", 2, 7, "王丽华", "语文"), QString("初一(1)班星期二第7节锁定的王丽华的语文"));
    }

    // A right-to-left name in a mark's words is set apart in its own
    // direction, so it takes neither the day nor a count into its run.
    void rightToLeftNamesKeepTheirPlace() {
        // U+2068 and U+2069 are the Unicode First Strong Isolate and Pop Directional Isolate
        // characters. The expected strings wrap each Arabic-script name in them and leave the
        // Chinese parts bare.
        const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
        const QString hasan = fsi + "حسن" + pdi, din = fsi + "دين" + pdi;
        QCOMPARE(LessonLockName("一年级(5)班", 5, 7, "حسن", "دين"), "一年级(5)班星期五第7节锁定的" + hasan + "的" + din);
        QCOMPARE(BlockedPeriodName("حسن", 2, 4), hasan + "老师星期二第4节的空课");
        QCOMPARE(CourseCountName("一年级", "دين", 5), "一年级的" + din + "课时5节");
        QCOMPARE(HeadTeacherName("一年级(5)班", "حسن"), "一年级(5)班的班主任" + hasan);
        QCOMPARE(EmptyLessonName("一年级(5)班", 1, 1, "حسن"), "一年级(5)班星期一第1节的空课“" + hasan + "”");
    }
};

// No QApplication is needed here; these tests build no widgets.
QTEST_GUILESS_MAIN(TestClerkMarks)
#include "test_clerk_marks.moc"
