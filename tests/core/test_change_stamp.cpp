/*
 * Tests that ChangeStamp writes a date-time as a twelve-digit zero-padded string, and that logo
 * puts that string into the riqi column of matching jsgl and bjgl rows. Each test builds a fresh
 * database through TestFolder, seeds rows, calls logo with the fixed kWhen, then reads riqi back
 * through the stamps helper. Cases cover adding a new teacher, a full roll of 3,000, classes that
 * are never added, empty names, apostrophes, failures that stay silent, and which database the
 * two-argument logo writes to.
 */
#include "tests/support/TestPrelude.h"
#include "core/ChangeStamp.h"
#include "core/Session.h"
#include "tests/support/TestFolder.h"
#include <QTest>

using namespace orv;
using test::TestFolder;

namespace {
const QDateTime kWhen(QDate(2026, 3, 5), QTime(8, 7));
// kWhen written as year, month, day, hour and minute, each padded: 2026, 03, 05, 08, 07.
const QString kStamp = "202603050807";

// Returns riqi for each row whose column equals name, in rowid order; a null riqi comes back as an
// empty QString through toString.
QStringList stamps(JetDb db, const QString& table, const QString& column, const QString& name) {
    QStringList out;
    // Table and column are pasted into the SQL text because placeholders cannot name them; only
    // name is bound.
    Recordset rs = db.query(QString("select riqi from %1 where %2=? order by rowid").arg(table, column), {name});
    for (int i = 0; i < rs.recordCount(); ++i)
        out << rs.at(i, "riqi").toString();
    return out;
}
int count(JetDb db, const QString& table) { return db.scalar("select count(*) from " + table).toInt(); }
} // namespace

class TestChangeStamp : public QObject {
    Q_OBJECT
private slots:
    // Single-digit month, day, hour and minute all need padding, so 0:05 must give "0005"; the 11
    // Jan and 1 Nov rows catch month and day being swapped.
    void stampIsZeroPaddedMinute_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("shortest") << QDateTime(QDate(2026, 1, 1), QTime(0, 5)) << "202601010005";
        QTest::newRow("longest") << QDateTime(QDate(2026, 12, 31), QTime(23, 59)) << "202612312359";
        QTest::newRow("11 Jan") << QDateTime(QDate(2026, 1, 11), QTime(1, 1)) << "202601110101";
        QTest::newRow("1 Nov") << QDateTime(QDate(2026, 11, 1), QTime(1, 1)) << "202611010101";
    }
    void stampIsZeroPaddedMinute() {
        QFETCH(QDateTime, when);
        QFETCH(QString, stamp);
        QCOMPARE(ChangeStamp(when), stamp);
    }

    void newTeacherIsAddedWithNameAndStamp() {
        TestFolder folder;
        JetDb db = folder.school();
        logo(db, "张老师", "", kWhen);
        Recordset rs = db.query("select * from jsgl");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("jsm"), QString("张老师"));
        QCOMPARE(rs.text("riqi"), kStamp);
        // Only the name and stamp are set: xb stays null while Id still gets a value.
        QVERIFY(rs.isNull("xb"));
        QVERIFY(!rs.isNull("Id"));
    }

    // A full roll (3,000 teachers) takes no more: the stamp of a teacher without a row is not
    // written, one on the roll is, and the change itself stands.
    void aFullRollTakesNoNewTeacher() {
        TestFolder folder;
        JetDb db = folder.school();
        Transaction tx(db);
        for (int i = 0; i < 3000; ++i)
            db.exec("insert into jsgl (jsm) values (?)", {QString("师%1").arg(i)});
        tx.commit();
        // 外聘甲 has no row, so it is neither added nor stamped; 师7 is already on the roll and is
        // stamped.
        logo(db, "外聘甲", "", kWhen);
        logo(db, "师7", "", kWhen);
        QCOMPARE(count(db, "jsgl"), 3000);
        QCOMPARE(stamps(db, "jsgl", "jsm", "师7"), QStringList{kStamp});
    }

    void existingTeacherAndClassAreStampedInEveryRow() {
        TestFolder folder;
        JetDb db = folder.school();
        // Two rows share the name, one with an old stamp and one with null, so logo must overwrite
        // every matching row, not only the first.
        db.exec("insert into jsgl (jsm,xb,riqi) values ('李老师','女','201901010101')");
        db.exec("insert into jsgl (jsm,xb,riqi) values ('李老师','男',null)");
        db.exec("insert into bjgl (bjm,bzr) values ('初一(1)班','李老师')");
        logo(db, "李老师", "初一(1)班", kWhen);
        QCOMPARE(count(db, "jsgl"), 2);
        QCOMPARE(stamps(db, "jsgl", "jsm", "李老师"), QStringList({kStamp, kStamp}));
        QCOMPARE(stamps(db, "bjgl", "bjm", "初一(1)班"), QStringList({kStamp}));
    }

    void missingClassIsNotAddedAndEmptyNamesAreSkipped() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into jsgl (jsm) values ('王老师')");
        db.exec("insert into bjgl (bjm) values ('初二(3)班')");
        // Empty teacher and class names write nothing, and a class with no bjgl row is not
        // inserted.
        logo(db, "", "", kWhen);
        logo(db, "", "初九(9)班", kWhen);
        QCOMPARE(count(db, "jsgl"), 1);
        QCOMPARE(count(db, "bjgl"), 1);
        QCOMPARE(db.scalar("select count(*) from jsgl where riqi is not null").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from bjgl where riqi is not null").toInt(), 0);

        logo(db, "", "初二(3)班", kWhen); // class only
        QCOMPARE(stamps(db, "bjgl", "bjm", "初二(3)班"), QStringList({kStamp}));
        // Passing only a class leaves the teacher's riqi null.
        QCOMPARE(stamps(db, "jsgl", "jsm", "王老师"), QStringList({QString()}));
    }

    void namesWithAnApostropheAreStamped() {
        TestFolder folder;
        JetDb db = folder.school();
        // The bound parameter stores the apostrophe as it is; O'Neil has no row beforehand, so
        // logo adds it.
        db.exec("insert into bjgl (bjm) values (?)", {"O'Brien班"});
        logo(db, "O'Neil", "O'Brien班", kWhen);
        QCOMPARE(stamps(db, "jsgl", "jsm", "O'Neil"), QStringList({kStamp}));
        QCOMPARE(stamps(db, "bjgl", "bjm", "O'Brien班"), QStringList({kStamp}));
    }

    void failureEndsStampingSilently() {
        TestFolder folder;
        JetDb db = folder.school();
        // With bjgl gone, the class stamp fails, but logo does not throw and the teacher stamp
        // still stands.
        db.exec("drop table bjgl");
        logo(db, "赵老师", "初一(1)班", kWhen); // no throw
        QCOMPARE(stamps(db, "jsgl", "jsm", "赵老师"), QStringList({kStamp}));

        // With both tables gone, the only check is that logo returns.
        db.exec("drop table jsgl");
        logo(db, "赵老师", "初一(1)班", kWhen);
    }

    void stampsTheDatabaseInUse() {
        TestFolder folder;
        Session::useSchoolDatabase();
        // before and after bracket the call, so the test still passes if the minute changes during
        // logo.
        const QString before = ChangeStamp(QDateTime::currentDateTime());
        logo("钱老师", "");
        const QString after = ChangeStamp(QDateTime::currentDateTime());
        const QString stamp = stamps(folder.school(), "jsgl", "jsm", "钱老师").value(0);
        QVERIFY2(stamp == before || stamp == after, qPrintable(stamp));
        // The demo database must stay untouched.
        QVERIFY(stamps(folder.demo(), "jsgl", "jsm", "钱老师").isEmpty());
    }
};

QTEST_MAIN(TestChangeStamp)
#include "test_change_stamp.moc"
