#include "platform/JetDb.h"
#include "platform/JetSql.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

class TestJetDb : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;

    JetDb fresh() {
        static int n = 0;
        path = dir.filePath(QStringLiteral("t%1.mdb").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        return JetDb(path);
    }

private slots:
    void translatesJetForms_data() {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("delete star") << "delete * from bjkb where bjm='x';" << "delete from bjkb where bjm='x'";
        QTest::newRow("top") << "select top 1 * from xxxx" << "select * from xxxx limit 1";
        QTest::newRow("counter") << "create table t (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,a text ,b short);"
                                 << "create table t (Id INTEGER PRIMARY KEY AUTOINCREMENT,a TEXT COLLATE NOCASE ,b INTEGER)";
        QTest::newRow("alter") << "alter table rktmp add zy short" << "alter table rktmp add zy INTEGER";
        QTest::newRow("plain") << "select * from bjkb order by jc,xq" << "select * from bjkb order by jc,xq";
    }
    void translatesJetForms() {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        QCOMPARE(translateJetSql(jet).sql, sqlite);
    }

    void selectIntoMakesATableWithJetTextCompare() {
        JetDb db = fresh();
        db.exec("create table rkqk (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,bjm text ,kcm text,kss short);");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {"Wang", "c1", "Math", 4});
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {"Li", "c1", "Art", 2});
        db.exec("select * into rktmp from rkqk;");
        db.exec("alter table rktmp add zy short");
        QCOMPARE(db.scalar("select count(*) from rktmp").toInt(), 2);
        // Text compares ignore letter case, also in a table made by SELECT INTO.
        QCOMPARE(db.scalar("select kss from rktmp where jsm='wang'").toInt(), 4);
        db.exec("select sum(kss) as kkks,bjm into kktmp from rkqk group by bjm;");
        QCOMPARE(db.scalar("select kkks from kktmp where bjm='C1'").toInt(), 6);
        // Making an existing table again fails with the database's message.
        try {
            db.exec("select * into rktmp from rkqk;");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains("rktmp"));
        }
    }

    void keepsNullEmptyAndBlankApart() {
        JetDb db = fresh();
        db.exec("create table bjkb (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);");
        db.exec("insert into bjkb (jsm,kcm) values ('null',' ')");
        db.exec("insert into bjkb (jsm,kcm) values ('a','')");
        db.exec("insert into bjkb (jsm) values ('b')");
        QCOMPARE(db.scalar("select jsm from bjkb where kcm=' '").toString(), QString("null"));
        QCOMPARE(db.scalar("select jsm from bjkb where kcm=''").toString(), QString("a"));
        QCOMPARE(db.scalar("select jsm from bjkb where kcm is null").toString(), QString("b"));
        Recordset rs = db.query("select * from bjkb where jsm='b'");
        QVERIFY(rs.isNull("kcm"));
        QVERIFY(!rs.isNull("jsm"));
    }

    void bindsValuesAsTyped() {
        JetDb db = fresh();
        db.exec("create table jsgl (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,xb text,riqi text);");
        const QString odd = "O'Neil %_ 张（１）";
        db.exec("insert into jsgl (jsm) values (?)", {odd});
        QCOMPARE(db.scalar("select jsm from jsgl where jsm=?", {odd}).toString(), odd);
        QCOMPARE(db.scalar("select count(*) from jsgl").toInt(), 1);
    }

    void recordsetWalksLikeACursor() {
        JetDb db = fresh();
        db.exec("create table t (a text, b short)");
        for (int i = 1; i <= 3; ++i)
            db.exec("insert into t values (?,?)", {QString("r%1").arg(i), i});
        Recordset rs = db.query("select * from t order by b");
        QCOMPARE(rs.recordCount(), 3);
        QStringList seen;
        for (; !rs.eof(); rs.moveNext())
            seen << rs.text("A"); // field names ignore case
        QCOMPARE(seen, QStringList({"r1", "r2", "r3"}));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value("a"));
        rs.moveFirst();
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value("nosuch"));
        QCOMPARE(db.scalar("select b from t where a='none'").isValid(), false);
    }

    void transactionsRollBackAndNest() {
        JetDb db = fresh();
        db.exec("create table t (a short)");
        {
            Transaction tx(db);
            db.exec("insert into t values (1)");
        } // no commit: rolled back
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 0);
        {
            Transaction outer(db);
            db.exec("insert into t values (1)");
            {
                Transaction inner(db);
                db.exec("insert into t values (2)");
            }
            outer.commit();
        }
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 1);
        QCOMPARE(db.transactionDepth(), 0);
    }

    void jetFunctions() {
        JetDb db = fresh();
        QCOMPARE(db.scalar("select mid('初一(1)班',3,3)").toString(), QString("(1)"));
        QCOMPARE(db.scalar("select left('abc',2) || right('abc',1)").toString(), QString("abc"));
        QCOMPARE(db.scalar("select len('初一')").toInt(), 2);
        QCOMPARE(db.scalar("select val('12abc')").toInt(), 12);
        QCOMPARE(db.scalar("select val('x')").toInt(), 0);
        QCOMPARE(db.scalar("select int(3.7)").toInt(), 3);
    }

    void errorsCarryTheDatabaseMessageAndNameTheFile() {
        JetDb db = fresh();
        try {
            db.query("select * from nosuchtable");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("nosuchtable"), qPrintable(e.message()));
        }
        const QString missing = dir.filePath("missing.mdb");
        try {
            JetDb m(missing);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(missing));
        }
        const QString junk = dir.filePath("junk.mdb");
        QFile f(junk);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(4096, 'x'));
        f.close();
        try {
            JetDb j(junk);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(junk));
        }
    }

    void closeReleasesTheFileAndReopens() {
        JetDb db = fresh();
        db.exec("create table t (a short)");
        JetDb::close(path);
        db.exec("insert into t values (5)"); // reopens on use
        QCOMPARE(db.scalar("select a from t").toInt(), 5);
    }
};

QTEST_GUILESS_MAIN(TestJetDb)
#include "test_jetdb.moc"
