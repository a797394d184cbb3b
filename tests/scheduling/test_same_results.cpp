// A fixed seed gives the same timetable, row for row, whatever the engine
// does to go faster: the digests below were taken from the engine as it was
// before its queries, rule reads and transactions were reworked. Where the
// phases leave rules broken, the repair search that follows them is part of
// the run, and its digests are those of the run with the search; a run the
// phases finish (by class, 算法二) keeps the phases' own. The runs that free
// cells by exchanges were taken again when every freed cell came to carry
// the one free marker (one blank as its course): only those courses differ.
#include "tests/support/TestPrelude.h"
#include "bench/BenchSchool.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/run/RuleOptimiser.h"
#include "tests/support/TestFolder.h"
#include <QCryptographicHash>
#include <QTest>

using namespace orv;

namespace {

QByteArray digest(JetDb& db, const char* table) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    const Recordset rs = db.query(QStringLiteral("select rowid, * from %1 order by rowid").arg(table));
    for (const QVariantList& row : rs.rows())
        for (const QVariant& v : row)
            h.addData((v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '|');
    return h.result().toHex().left(16);
}

} // namespace

class TestSameResults : public QObject {
    Q_OBJECT
private slots:
    void sameTimetableForTheSeed_data() {
        QTest::addColumn<bool>("byTeacher");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QByteArray>("afterRun");       // bjkb, jskb, rktmp
        QTest::addColumn<QByteArray>("afterOptimising"); // bjkb, jskb after zdyhtjxz
        QTest::addRow("by teacher, 算法一") << true << int(Algorithm::One)
            << QByteArray("7767efe9bc6d150d,f2e8c63bec041afa,7a2140d29add116e") << QByteArray("7767efe9bc6d150d,f2e8c63bec041afa");
        QTest::addRow("by class, 算法二") << false << int(Algorithm::Two)
            << QByteArray("56e1cc0713b3c0cc,a01b0ba682488787,7a2140d29add116e") << QByteArray("56e1cc0713b3c0cc,a01b0ba682488787");
        QTest::addRow("by teacher, 算法三") << true << int(Algorithm::Three)
            << QByteArray("d9c244ccd547986d,aa6feaefef32e0ee,7a2140d29add116e") << QByteArray("d9c244ccd547986d,aa6feaefef32e0ee");
    }
    void sameTimetableForTheSeed() {
        QFETCH(bool, byTeacher);
        QFETCH(int, algorithm);
        QFETCH(QByteArray, afterRun);
        QFETCH(QByteArray, afterOptimising);
        test::TestFolder folder;
        JetDb db = folder.school();
        // Bans of a class, of every class, for a day, for every day; same-day
        // exclusions of every class and of one; limits over all classes, in
        // the same class and for one class.
        bench::makeSchool(db, {8, 6, bench::Rules::Many});
        RunProgress quiet;
        SchedulerRun run(db, quiet, {byTeacher, Algorithm(algorithm)});
        QCOMPARE(run.prepare(4242), SlotTables::PrepareResult::Prepared);
        run.dnpk();
        const QByteArray ran = digest(db, "bjkb") + ',' + digest(db, "jskb") + ',' + digest(db, "rktmp");
        int days = 6, periods = 8;
        RuleOptimiser(db, quiet, days, periods).zdyhtjxz();
        const QByteArray optimised = digest(db, "bjkb") + ',' + digest(db, "jskb");
        QCOMPARE(ran, afterRun);
        QCOMPARE(optimised, afterOptimising);
    }
};

QTEST_GUILESS_MAIN(TestSameResults)
#include "test_same_results.moc"
