/*
 * Checks the rule test against each kind of rule: time bans, same-day course exclusions and
 * teachers' daily limits. Each data row puts rule rows and placed lessons into a fresh fixture,
 * then asks whether one lesson may stand at one slot. The answer and the refusing kind must agree
 * in three cases: when rules are read from the database, when they are read from an in-memory
 * copy, and when they go through the snapshot that judges pick targets. A second test shows the
 * in-memory copy is read again after a yield that wrote the rule tables, and kept otherwise. A
 * third shows that a cell holding the free marker counts as no lesson, even with a course text
 * left in it.
 */
#include "tests/support/TestPrelude.h"
#include "scheduling/RuleCheck.h"
#include "tests/scheduling/SchedulingFixture.h"
#include <QTest>

using namespace orv;
using test::SchedulingFixture;

namespace {
// Two classes, so each rule can be tried both on the class it names and on one it does not name.
const QString C1 = "初一(1)班", C2 = "初一(2)班";

// A lesson standing in the timetables: class, teacher, course, day, period.
struct Lesson { QString bjm, jsm, kcm; int xq, jc; };

// One table row: rules and lessons set the scene, the slot and lesson are what is asked, and
// allowed and kind are the expected answers.
struct Case {
    QStringList rules;          // inserts into the rule tables
    QList<Lesson> lessons;      // lessons already placed
    int xq, jc;
    QString bjm, jsm, kcm;
    // The expected result of checktj; kind is compared only when this is false, since a pass must
    // leave cbcolor untouched.
    bool allowed;
    QString kind;               // cbcolor after a refusal
    // When set, this is the slot a moved lesson leaves; the daily count then skips the lesson
    // standing there.
    std::optional<SlotRef> origin = std::nullopt;
};
} // namespace

// Registers Case with Qt's metatype system so addColumn<Case> and QFETCH can carry it through the
// data table.
Q_DECLARE_METATYPE(Case)

class TestRuleCheck : public QObject {
    Q_OBJECT
private slots:
    void checksEveryKindOfRule_data() {
        QTest::addColumn<Case>("c");
        // Placeholders are class, day, period and course; a 0 day or period widens the ban to
        // every day or to the whole day, as the rows below show.
        const QString ban = "insert into xztj (bjm,xq,jc,kcm) values ('%1',%2,%3,'%4')";
        const QString hc = "insert into xztjhc (bjm,kcm,kcm1) values ('%1','%2','%3')";
        // A daily limit row holds the teacher, the class scope and the lesson count.
        const QString js = "insert into xztjjs (jsm,bjm,kss) values ('%1','%2',%3)";
        auto add = [](const char* name, const Case& c) { QTest::newRow(name) << c; };

        add("no rules", {{}, {}, 1, 1, C1, "张", "数学", true, ""});
        // Time bans.
        add("class ban at its slot", {{ban.arg(C1).arg(2).arg(3).arg("数学")}, {}, 2, 3, C1, "张", "数学", false, "tj"});
        add("class ban other day", {{ban.arg(C1).arg(2).arg(3).arg("数学")}, {}, 1, 3, C1, "张", "数学", true, ""});
        add("class ban other class", {{ban.arg(C1).arg(2).arg(3).arg("数学")}, {}, 2, 3, C2, "张", "数学", true, ""});
        add("all classes one day", {{ban.arg("所有班").arg(2).arg(1).arg("体育")}, {}, 2, 1, C2, "王", "体育", false, "tj"});
        add("all classes one day, other day", {{ban.arg("所有班").arg(2).arg(1).arg("体育")}, {}, 3, 1, C2, "王", "体育", true, ""});
        add("day 0 bans every day", {{ban.arg("所有班").arg(0).arg(1).arg("体育")}, {}, 4, 1, C1, "王", "体育", false, "tj"});
        add("day 0, other period", {{ban.arg("所有班").arg(0).arg(1).arg("体育")}, {}, 4, 2, C1, "王", "体育", true, ""});
        add("period 0 bans the whole day", {{ban.arg("所有班").arg(3).arg(0).arg("音乐")}, {}, 3, 5, C1, "王", "音乐", false, "tj"});
        add("period 0, other day", {{ban.arg("所有班").arg(3).arg(0).arg("音乐")}, {}, 2, 5, C1, "王", "音乐", true, ""});
        add("whole week for one class", {{ban.arg(C1).arg(0).arg(0).arg("美术")}, {}, 5, 6, C1, "王", "美术", false, "tj"});
        add("whole week, other class", {{ban.arg(C1).arg(0).arg(0).arg("美术")}, {}, 5, 6, C2, "王", "美术", true, ""});
        add("a ban of another class first does not hide the rest",
            {{ban.arg(C2).arg(0).arg(1).arg("数学"), ban.arg("所有班").arg(1).arg(1).arg("数学")}, {}, 1, 1, C1, "张", "数学",
             false, "tj"});
        // Both bans name a class and neither matches: the first names the wrong class and the
        // second the wrong day, so day 1 passes.
        add("a class ban for day 3 leaves day 1",
            {{ban.arg(C2).arg(0).arg(1).arg("数学"), ban.arg(C1).arg(3).arg(1).arg("数学")}, {}, 1, 1, C1, "张", "数学",
             true, ""});
        // Same-day exclusions, both ways.
        add("exclusion refuses a day holding the other course",
            {{hc.arg("所有班", "数学", "物理")}, {{C1, "李", "物理", 2, 4}}, 2, 1, C1, "张", "数学", false, "hc"});
        // The exclusion works within one day only: the other course stands on day 2, and the asked
        // slot is on day 3.
        add("exclusion, other day", {{hc.arg("所有班", "数学", "物理")}, {{C1, "李", "物理", 2, 4}}, 3, 1, C1, "张", "数学", true, ""});
        add("exclusion the other way", {{hc.arg("所有班", "数学", "物理")}, {{C1, "张", "数学", 2, 4}}, 2, 1, C1, "李", "物理", false, "hc"});
        add("exclusion, other class's lesson", {{hc.arg("所有班", "数学", "物理")}, {{C2, "李", "物理", 2, 4}}, 2, 1, C1, "张", "数学", true, ""});
        add("a class row does not hide the rows of all classes",
            {{hc.arg(C1, "数学", "化学"), hc.arg("所有班", "数学", "物理")}, {{C1, "李", "物理", 2, 4}}, 2, 1, C1, "张", "数学",
             false, "hc"});
        // An exclusion tied to C2 does not reach C1, even though the matching course stands in C1
        // that day.
        add("exclusion of another class", {{hc.arg(C2, "数学", "物理")}, {{C1, "李", "物理", 2, 4}}, 2, 1, C1, "张", "数学", true, ""});
        // Daily limits: N allows N lessons, the one placed included.
        add("teacher limit, room for one more",
            {{js.arg("张", "班级不限", "2")}, {{C2, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学", true, ""});
        // With a limit of 2 and two lessons already on day 1, placing a third makes 3 > 2 and is
        // refused; with one standing, as in the row above, 2 ≤ 2 passes.
        add("teacher limit reached",
            {{js.arg("张", "班级不限", "2")}, {{C2, "张", "数学", 1, 1}, {C1, "张", "数学", 1, 2}}, 1, 3, C1, "张", "数学",
             false, "js"});
        add("limit of another teacher", {{js.arg("李", "班级不限", "1")}, {{C2, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学", true, ""});
        add("limit for all teachers", {{js.arg("所有", "班级不限", "1")}, {{C2, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学", false, "js"});
        // The same-class scope counts only the teacher's lessons in the asked class: the standing
        // lesson is in C2, so C1 passes, while in the next row it is in C1 and a limit of 1 is
        // reached.
        add("same class, lesson in the other class",
            {{js.arg("张", "同一个班", "1")}, {{C2, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学", true, ""});
        add("same class, lesson in this class",
            {{js.arg("张", "同一个班", "1")}, {{C1, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学", false, "js"});
        add("all teachers, same class", {{js.arg("所有", "同一个班", "1")}, {{C1, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学", false, "js"});
        add("a named class limits only its own lessons",
            {{js.arg("张", C2, "1")}, {{C1, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学", true, ""});
        add("a named class limits its lessons",
            {{js.arg("张", C2, "1")}, {{C2, "张", "数学", 1, 1}}, 1, 3, C2, "张", "数学", false, "js"});
        // A loose limit of 5 does not excuse a tighter row for the same teacher; each matching row
        // is tested.
        add("every row of the teacher applies",
            {{js.arg("张", "班级不限", "5"), js.arg("张", "同一个班", "1")}, {{C1, "张", "数学", 1, 1}}, 1, 3, C1, "张",
             "数学", false, "js"});
        add("a class row of all teachers does not end the test",
            {{js.arg("所有", C2, "5"), js.arg("张", "班级不限", "1")}, {{C2, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学",
             false, "js"});
        // With origin at day 1 period 1, the only standing lesson is the one being moved, so the
        // count is 0 and a limit of 1 allows the new slot.
        add("a move does not count its origin",
            {{js.arg("张", "班级不限", "1")}, {{C1, "张", "数学", 1, 1}}, 1, 3, C1, "张", "数学", true, "", SlotRef{1, 1}});
        // An origin on day 2 removes nothing from day 1's count, so the lesson standing on day 1
        // reaches the limit of 1.
        add("a move from another day counts",
            {{js.arg("张", "班级不限", "1")}, {{C1, "张", "数学", 1, 1}, {C1, "张", "数学", 2, 1}}, 1, 3, C1, "张", "数学",
             false, "js", SlotRef{2, 1}});
        // Both the ban and the limit refuse here; the expected kind shows that bans are tested
        // before limits.
        add("the first refusing kind is named",
            {{ban.arg(C1).arg(1).arg(3).arg("数学"), js.arg("张", "班级不限", "1")}, {{C2, "张", "数学", 1, 1}}, 1, 3, C1, "张",
             "数学", false, "tj"});
    }
    void checksEveryKindOfRule() {
        QFETCH(Case, c);
        // Each teacher is assigned to both classes before prepare, so the teachers and classes the
        // rows use are known to the fixture.
        SchedulingFixture f(5, 6);
        for (const QString& t : {QString("张"), QString("李"), QString("王")})
            for (const QString& cls : {C1, C2})
                f.assign(t, cls, "课", 1);
        f.prepare();
        for (const QString& sql : c.rules)
            f.db.exec(sql);
        for (const Lesson& l : c.lessons)
            f.put(l.bjm, l.jsm, l.kcm, l.xq, l.jc);
        // Read from the tables and from a run's copy of them in memory, alike.
        for (bool snapshot : {false, true}) {
            // When emplaced, the copy is built after the rules and lessons are in; the pass
            // without it reads the database directly.
            std::optional<RuleTablesInMemory> rules;
            if (snapshot)
                rules.emplace(f.db);
            // Seeding the shared cbcolor with a sentinel lets the next compare tell an untouched
            // value from a written one.
            cbcolor = "before";
            QCOMPARE(checktj(f.db, c.xq, c.jc, c.bjm, c.jsm, c.kcm, c.origin), c.allowed);
            QCOMPARE(cbcolor, c.allowed ? QString("before") : c.kind); // a pass leaves it as it was
        }
        // The snapshot that judges a pick's targets answers the same, with the same kind.
        RuleSnapshot snapshot(f.db);
        // ruleKindCode yields an empty string when no rule refuses, which matches the allowed
        // rows.
        QCOMPARE(ruleKindCode(refusingRule(snapshot, c.xq, c.jc, c.bjm, c.jsm, c.kcm, c.origin)),
                 c.allowed ? QString() : c.kind);
    }

    void rulesInMemoryAreReadAfreshAfterAYieldThatChangedThem() {
        SchedulingFixture f(5, 6);
        f.assign("张", C1, "数学", 1);
        f.prepare();
        // Another window saves a ban while a run yields; a yield during which
        // nothing was written keeps the snapshot.
        struct OtherWindow : RunProgress {
            JetDb* db = nullptr;
            QStringList writes;
            bool yieldDue() override { return true; }
            // Each yield runs at most one queued entry, split on semicolons, so the second entry
            // drops and recreates the ban table within a single yield.
            void yieldNow() override {
                if (!writes.isEmpty())
                    for (const QString& sql : writes.takeFirst().split(';'))
                        db->exec(sql);
            }
        } shown;
        shown.db = &f.db;
        shown.writes = {"insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,1,'数学')",
                        "drop table xztj;create table xztj (bjm text, xq short, jc short, kcm text, jsm text)"};
        RuleTablesInMemory rules(f.db);
        CommittedSteps steps(f.db, shown);
        QVERIFY(checktj(f.db, 1, 1, C1, "张", "数学"));
        // Written outside a yield, this ban at period 2 is not seen by the copy, so the next check
        // still passes.
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,2,'数学')");
        QVERIFY(checktj(f.db, 1, 2, C1, "张", "数学")); // the run's own steps never change rules
        // This yield writes the ban at period 1, and the copy is read afresh; both bans, including
        // the one written before, now refuse.
        steps.yieldNow();
        QVERIFY(!checktj(f.db, 1, 1, C1, "张", "数学"));
        QVERIFY(!checktj(f.db, 1, 2, C1, "张", "数学"));
        steps.yieldNow(); // the bans' table made anew, empty
        // With the table recreated empty, the slot passes again, so a fresh read drops rows as
        // well as adding them.
        QVERIFY(checktj(f.db, 1, 1, C1, "张", "数学"));
    }

    void freeCellsAreNoLessons() {
        // A free cell is known by its marker; a course text left in it is no lesson.
        SchedulingFixture f(5, 6);
        f.assign("张", C1, "数学", 1);
        f.prepare();
        f.db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','数学','物理')");
        // The cell at day 2 period 4 keeps its free marker while its course text is set to the
        // excluded course; the check on day 2 must still pass.
        f.db.exec("update bjkb set kcm='物理' where bjm=? and xq=2 and jc=4", {C1});
        QVERIFY(checktj(f.db, 2, 1, C1, "张", "数学"));
    }
};

// Runs the test slots with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestRuleCheck)
#include "test_rule_check.moc"
