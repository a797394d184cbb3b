/*
 * Exercises JetDb transactions on fresh empty files in one temporary directory. Nested Transaction
 * objects commit level by level, a commit that throws DbError leaves depth 0 and the connection
 * ready for a new transaction, and yieldToEventLoop() refuses while any connection of the thread
 * has a transaction open, including one begun with plain SQL. A failing select-into leaves nothing
 * behind, computed columns it writes compare as the checks expect, and an insert-select follows a
 * column added by a separate QSqlDatabase connection.
 */
#include "tests/support/TestPrelude.h"
#include "platform/EventYield.h"
#include "platform/JetDb.h"
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace orv;

// Transactions of the database layer, and what may run while one is open.
class TestTransactions : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Each test passes its own file name, so tables made by one test never reach another in the
    // shared directory.
    JetDb fresh(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        return JetDb(path);
    }

private slots:
    void aFailedCommitRollsBackAndLeavesTheConnectionUsable() {
        JetDb db = fresh("commit.mdb");
        db.exec("pragma foreign_keys=on");
        db.exec("create table p (id integer primary key)");
        // The reference is checked only at commit, so the orphan insert into c succeeds and the
        // failure comes from tx.commit().
        db.exec("create table c (pid integer references p(id) deferrable initially deferred)");
        db.exec("create table t (a short)");
        // Inner levels first: a failed release of a savepoint undoes that level only.
        {
            Transaction outer(db);
            db.exec("insert into t values (1)");
            {
                Transaction inner(db);
                db.exec("insert into t values (2)");
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 2);
        // A deferred constraint fails at the commit.
        {
            Transaction tx(db);
            db.exec("insert into t values (3)");
            db.exec("insert into c values (7)");
            QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
            // Both hold right after the throw, before tx's destructor runs.
            QCOMPARE(db.transactionDepth(), 0);
            QVERIFY(!JetDb::transactionOpenOnThisThread());
        }
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 2); // the failed work is gone
        QCOMPARE(db.scalar("select count(*) from c").toInt(), 0);
        Transaction again(db); // a new transaction starts
        db.exec("insert into t values (4)");
        again.commit();
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 3);
    }

    void yieldsRefuseWhileATransactionIsOpen() {
#ifndef QT_NO_DEBUG
        QSKIP("a debug build stops at the assertion instead");
#endif
        JetDb a = fresh("a.mdb");
        JetDb b = fresh("b.mdb");
        int delivered = 0;
        // The zero-delay timer runs only when events are processed, so `delivered` shows whether a
        // yield really ran the queue.
        auto post = [&delivered] { QTimer::singleShot(0, qApp, [&delivered] { ++delivered; }); };
        post();
        QVERIFY(yieldToEventLoop());
        QCOMPARE(delivered, 1);
        {
            Transaction tx(b); // any connection of the thread counts
            post();
            // The refused yield returns false and runs nothing; the event posted here waits.
            QVERIFY(!yieldToEventLoop());
            QCOMPARE(delivered, 1);
        }
        a.exec("begin"); // also a transaction begun by hand-typed SQL
        QVERIFY(!yieldToEventLoop());
        a.exec("commit");
        // The event posted inside the Transaction block is delivered only now, taking the count to
        // 2.
        QVERIFY(yieldToEventLoop());
        QCOMPARE(delivered, 2);
    }

    void selectIntoIsWholeOrNothing() {
        JetDb db = fresh("into.mdb");
        db.exec("create table s (n integer)");
        db.exec("insert into s values (1)");
        db.exec("insert into s values (-9223372036854775808)"); // abs() of it overflows
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec("select abs(n) as v into u from s"));
        QVERIFY(!db.tableExists("u"));
        QCOMPARE(db.transactionDepth(), 0);
        db.exec("delete from s where n < 0");
        // The result 1 matches the one row left in s.
        QCOMPARE(db.exec("select abs(n) as v into u from s"), 1); // a retry works
        // Inside a transaction of the caller, only the select's own work is undone.
        Transaction tx(db);
        db.exec("insert into s values (5)");
        db.exec("insert into s values (-9223372036854775808)");
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec("select abs(n) as v into w from s"));
        // Only the select's own work is undone; the caller's transaction stays at depth 1, so its
        // inserts survive: 1, 5 and the bad row make 3.
        QCOMPARE(db.transactionDepth(), 1);
        tx.commit();
        QVERIFY(!db.tableExists("w"));
        QCOMPARE(db.scalar("select count(*) from s").toInt(), 3);
    }

    void computedColumnsOfSelectIntoCompareAsJet() {
        JetDb db = fresh("computed.mdb");
        db.exec("create table t (a text, n short)");
        db.exec("insert into t values ('abc', 2)");
        db.exec("insert into t values ('b', 10)");
        db.exec("select a||'x' as ax, n*1 as m, trim(a) as ta into u from t");
        // ax holds 'abcx' yet matches 'ABCX', and m matches the text '2'.
        QCOMPARE(db.scalar("select count(*) from u where ax='ABCX'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from u where m='2'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from u where ta='ABC'").toInt(), 1);
        // Descending order puts 10 before 2; ordered as text, '2' would come first.
        QCOMPARE(db.scalar("select m from u order by m desc").toInt(), 10); // numbers stay numbers
    }

    void columnListsFollowChangesByAnotherConnection() {
        JetDb db = fresh("stale.mdb");
        db.exec("create table s (a text)");
        db.exec("create table d (a text, b text)");
        db.exec("insert into s values ('1')");
        db.exec("insert into d select * from s");
        {
            // A named connection lets removeDatabase below drop it once `other` and `q` are out of
            // scope.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(db.filePath());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("alter table s add b text"));
            QVERIFY(q.exec("update s set b='2'"));
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        // The second insert-select must use s's new column b, or the value '2' would not reach d.
        db.exec("insert into d select * from s");
        QCOMPARE(db.scalar("select b from d where b is not null").toString(), QString("2"));
    }
};

QTEST_GUILESS_MAIN(TestTransactions)
#include "test_transactions.moc"
