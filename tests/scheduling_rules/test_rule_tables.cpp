/*
 * Tests RuleTables directly on a small school database. save takes a RuleSet of time bans, daily
 * limits and exclusions and returns an empty string on success or the text of its refusal. It
 * writes xztj, xztjjs and xztjhc and marks the rktmp rows that bans touch; read returns a RuleSet.
 * The tests cover how bans spread over periods, that reads give back what was saved, that a
 * refused or failing save leaves the old rules and marks, and that bans need the school settings.
 */
#include "tests/support/TestPrelude.h"
#include "core/SchoolShape.h"
#include "scheduling/rules/RuleTables.h"
#include "tests/scheduling_rules/RulesFixture.h"
#include <QTest>

using namespace orv;
using test::SmallSchool;

// Lets RuleSet be used as a QTest data column.
Q_DECLARE_METATYPE(orv::RuleSet)

namespace {
// Includes a duplicate ban, so the round trip also checks that duplicates are kept.
RuleSet someRules() {
    RuleSet r;
    // In the order the editor reads bans back: by course, then period.
    r.timeBans = {{"所有班", "整周", "1", "体育"}, {"七(1)班", "2", "3", "语文"}, {"七(1)班", "2", "3", "语文"}};
    r.dailyLimits = {{"所有", "班级不限", "5"}, {"王老师", "同一个班", "2"}, {"李老师", "七(1)班", "1"}};
    r.exclusions = {{"所有班", "历史", "地理"}, {"七(2)班", "体育", "数学"}};
    return r;
}
} // namespace

class TestRuleTables : public QObject {
    Q_OBJECT
private slots:
    // The first two columns size the named parts of the day. With 4 and 3, 上午 stores periods 1 to
    // 4 and 下午 stores 5 to 7. 全天 stores period 0 and 整周 stores day 0.
    void timeBansAreStoredPeriodByPeriod_data() {
        QTest::addColumn<int>("swkss");
        QTest::addColumn<int>("xwkss");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one period, whole week") << 4 << 3 << "整周" << "3" << QStringList{"七(1)班|0|3|语文"};
        QTest::newRow("morning of 4") << 4 << 3 << "2" << "上午"
                                      << QStringList{"七(1)班|2|1|语文", "七(1)班|2|2|语文", "七(1)班|2|3|语文",
                                                     "七(1)班|2|4|语文"};
        QTest::newRow("morning of 1") << 1 << 3 << "整周" << "上午" << QStringList{"七(1)班|0|1|语文"};
        // With a first count of 0, 上午 still stores period 1.
        QTest::newRow("morning of 0 keeps period 1") << 0 << 3 << "整周" << "上午" << QStringList{"七(1)班|0|1|语文"};
        QTest::newRow("afternoon") << 4 << 3 << "5" << "下午"
                                   << QStringList{"七(1)班|5|5|语文", "七(1)班|5|6|语文", "七(1)班|5|7|语文"};
        // With a second count of 0, 下午 stores no row at all.
        QTest::newRow("no afternoon") << 4 << 0 << "整周" << "下午" << QStringList{};
        QTest::newRow("whole day") << 4 << 3 << "1" << "全天" << QStringList{"七(1)班|1|0|语文"};
        QTest::newRow("evening by number") << 4 << 3 << "整周" << "8" << QStringList{"七(1)班|0|8|语文"};
    }
    void timeBansAreStoredPeriodByPeriod() {
        QFETCH(int, swkss);
        QFETCH(int, xwkss);
        QFETCH(QString, day);
        QFETCH(QString, period);
        QFETCH(QStringList, rows);
        SmallSchool school(swkss, xwkss);
        RuleSet rules;
        rules.timeBans = {{"七(1)班", day, period, "语文"}};
        // An empty string means the save went through.
        QCOMPARE(RuleTables(school.db).save(rules), QString());
        QCOMPARE(school.timeBanRows(), rows);
        // The ban marks the course whatever periods it stands for.
        QCOMPARE(school.priorities().first(), QString("七(1)班|语文|5"));
    }

    void savedRulesReadBackUnchanged() {
        SmallSchool school;
        RuleTables tables(school.db);
        const RuleSet rules = someRules();
        QCOMPARE(tables.save(rules), QString());
        QCOMPARE(school.db.scalar("select count(*) from xztj").toInt(), 3); // duplicates stay
        // read returns the saved rules in the order given, duplicate included.
        QCOMPARE(tables.read(), rules);
        Recordset limit = school.db.query("select * from xztjjs order by rowid");
        // The first limit, by rowid, has its count stored as the number 5.
        QCOMPARE(limit.value("kss").toInt(), 5);
        // Ban rows leave jsm unset.
        QVERIFY(school.db.query("select * from xztj where jsm is not null").isEmpty());

        // A morning ban reads back as one row per period, sorted with the others.
        RuleSet morning;
        morning.timeBans = {{"七(1)班", "整周", "上午", "语文"}, {"所有班", "整周", "2", "体育"}};
        // Each save replaces all three tables; this one stores four 上午 rows plus one 体育 row.
        QCOMPARE(tables.save(morning), QString());
        const RuleSet back = tables.read();
        // Read back, the 体育 row comes before the 语文 rows, following the course-then-period order.
        QCOMPARE(back.timeBans, (QList<TimeBanRow>{{"所有班", "整周", "2", "体育"},
                                                   {"七(1)班", "整周", "1", "语文"},
                                                   {"七(1)班", "整周", "2", "语文"},
                                                   {"七(1)班", "整周", "3", "语文"},
                                                   {"七(1)班", "整周", "4", "语文"}}));
        // Lists left empty in the saved set empty their tables.
        QVERIFY(back.dailyLimits.isEmpty());
        QVERIFY(back.exclusions.isEmpty());
    }

    void bansMarkTheirAssignmentsForPriority() {
        SmallSchool school;
        // After kss is set to 2, the 语文 mark reads 2, while the 体育 rows read 3.
        school.db.exec("update rktmp set kss=2 where bjm='七(1)班' and kcm='语文'");
        RuleSet rules;
        rules.timeBans = {{"七(1)班", "整周", "1", "语文"}, {"所有班", "整周", "1", "体育"}};
        QCOMPARE(RuleTables(school.db).save(rules), QString());
        QCOMPARE(school.priorities(),
                 (QStringList{"七(1)班|语文|2", "七(1)班|数学|", "七(2)班|语文|", "七(2)班|体育|3", "八(1)班|班会|",
                              "八(1)班|数学|", "八(1)班|体育|3"}));
        // Removing the bans keeps the marks.
        QCOMPARE(RuleTables(school.db).save(RuleSet{}), QString());
        QCOMPARE(school.priorities().first(), QString("七(1)班|语文|2"));
        // An empty set clears xztj but leaves rktmp's marks.
        QCOMPARE(school.db.scalar("select count(*) from xztj").toInt(), 0);
    }

    void aBadRowIsRefusedAndTheOldRulesStay_data() {
        QTest::addColumn<RuleSet>("rules");
        QTest::addColumn<QString>("refusal");
        // Helpers that build a RuleSet holding only one kind of row.
        auto bans = [](QList<TimeBanRow> rows) { RuleSet r; r.timeBans = rows; return r; };
        auto limits = [](QList<DailyLimitRow> rows) { RuleSet r; r.dailyLimits = rows; return r; };
        const TimeBanRow good{"七(1)班", "整周", "1", "语文"};
        // Rows are counted from 1 within their page, so the bad second ban is reported as 第2行.
        QTest::newRow("day beyond the week") << bans({good, {"七(1)班", "6", "1", "语文"}})
                                             << "“尽量不排”第2行：星期“6”不对，请填“整周”或1到5的数字！";
        QTest::newRow("day not a number") << bans({{"七(1)班", "周一", "1", "语文"}})
                                          << "“尽量不排”第1行：星期“周一”不对，请填“整周”或1到5的数字！";
        QTest::newRow("period beyond the day") << bans({{"七(1)班", "1", "9", "语文"}})
                                               << "“尽量不排”第1行：节次“9”不对，请填“上午”、“下午”、“全天”或1到8的数字！";
        // An empty period is refused with the same wording as an out-of-range one.
        QTest::newRow("period empty") << bans({{"七(1)班", "1", "", "语文"}})
                                      << "“尽量不排”第1行：节次“”不对，请填“上午”、“下午”、“全天”或1到8的数字！";
        QTest::newRow("limit not a number") << limits({{"所有", "班级不限", "2"}, {"王老师", "班级不限", "两"}})
                                            << "“节数限制”第2行：节数“两”不对，请填一个不小于0的整数！";
        // A negative count is refused even though it parses as an integer.
        QTest::newRow("limit negative") << limits({{"王老师", "班级不限", "-1"}})
                                        << "“节数限制”第1行：节数“-1”不对，请填一个不小于0的整数！";
    }
    // A refused save must write none of its rows and change no marks.
    void aBadRowIsRefusedAndTheOldRulesStay() {
        QFETCH(RuleSet, rules);
        QFETCH(QString, refusal);
        SmallSchool school;
        RuleTables tables(school.db);
        QCOMPARE(tables.save(someRules()), QString());
        const QStringList marks = school.priorities();
        rules.exclusions = {{"七(1)班", "语文", "数学"}}; // good rows of another page are not written either
        QCOMPARE(tables.save(rules), refusal);
        // The earlier rules read back whole.
        QCOMPARE(tables.read(), someRules());
        QCOMPARE(school.priorities(), marks);
    }

    void bansNeedTheSchoolSettings() {
        // The third argument builds the school without its settings row.
        SmallSchool school(4, 3, false);
        RuleSet rules;
        rules.timeBans = {{"七(1)班", "整周", "1", "语文"}};
        // A ban needs the settings, so it is refused with this message.
        QCOMPARE(RuleTables(school.db).save(rules), QString("还没有填学校信息！"));
        rules.timeBans.clear();
        rules.dailyLimits = {{"所有", "班级不限", "3"}};
        // Limits alone save without the settings.
        QCOMPARE(RuleTables(school.db).save(rules), QString());
    }

    void aDatabaseFailureRollsTheWholeSaveBack() {
        SmallSchool school;
        RuleTables tables(school.db);
        QCOMPARE(tables.save(someRules()), QString());
        // The priority marking fails after xztj was re-created and filled.
        school.db.exec("drop table rktmp");
        // The set holds one ban and no limits or exclusions; the DbError propagates out of save.
        QVERIFY_THROWS_EXCEPTION(DbError, tables.save(RuleSet{{{"八(1)班", "1", "1", "班会"}}, {}, {}}));
        // The save rolled back completely: xztj holds the old bans, not the new one.
        QCOMPARE(tables.read(), someRules());
    }
};

// Builds the test executable's main for this class.
QTEST_MAIN(TestRuleTables)
#include "test_rule_tables.moc"
