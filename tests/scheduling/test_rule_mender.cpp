#include "tests/support/TestPrelude.h"
#include "scheduling/RuleMender.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/ClassReset.h"
#include "scheduling/run/RuleOptimiser.h"
#include "tests/scheduling/SchedulingFixture.h"
#include <QRegularExpression>
#include <QTest>

using namespace orv;
using test::SchedulingFixture;

namespace {

// Every row of both timetables: "bjkb A 1 1 X 语文" or "jskb X 1 1 A 语文",
// a free cell as "… null".
QStringList cells(JetDb& db) {
    QStringList out;
    for (const QString& t : {QStringLiteral("bjkb"), QStringLiteral("jskb")}) {
        const QString owner = t == "bjkb" ? "bjm" : "jsm", other = t == "bjkb" ? "jsm" : "bjm";
        const Recordset rs = db.query(QStringLiteral("select %1, xq, jc, %2, kcm from %3 order by rowid").arg(owner, other, t));
        for (const QVariantList& r : rs.rows()) {
            QString line = t + ' ' + r.value(0).toString() + ' ' + r.value(1).toString() + ' ' + r.value(2).toString() + ' '
                           + r.value(3).toString();
            if (r.value(3).toString() != SlotMarkers::kFree)
                line += ' ' + r.value(4).toString();
            out << line;
        }
    }
    return out;
}

// The cells that differ, each as "bjkb A 1 1" / "jskb X 2 1", sorted.
QStringList changedCells(const QStringList& before, const QStringList& after) {
    QStringList out;
    for (int i = 0; i < before.size(); ++i)
        if (before[i] != after.value(i))
            out << before[i].section(' ', 0, 3);
    out.sort();
    return out;
}

// Class A of two days of three periods: X 语文 at 星期一 1, Y 数学 at 2, Z 英语 at 3; Tuesday free.
void threeLessons(SchedulingFixture& f) {
    f.assign("X", "A", "语文", 1);
    f.assign("Y", "A", "数学", 1);
    f.assign("Z", "A", "英语", 1);
    f.prepare();
    f.put("A", "X", "语文", 1, 1);
    f.put("A", "Y", "数学", 1, 2);
    f.put("A", "Z", "英语", 1, 3);
}

// Class A of two days of two periods: X's two 语文 on Monday, Y 数学 at 星期二 1.
// X may teach one lesson a day and 语文 is banned all Tuesday: no move mends
// either 语文 without breaking the ban, which is worse for the clerk.
void doubledTeacher(SchedulingFixture& f) {
    f.put("A", "X", "语文", 1, 1);
    f.put("A", "X", "语文", 1, 2);
    f.put("A", "Y", "数学", 2, 1);
    f.db.exec("insert into xztjjs (jsm,bjm,kss) values ('X','班级不限',1)");
    f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('A',2,0,'语文')");
}

} // namespace

class TestRuleMender : public QObject {
    Q_OBJECT
private slots:
    // 课程优化 changes the cells of the smallest move that mends and nothing
    // else, never moves a lesson into a cell where it breaks a rule, and
    // leaves what it cannot mend as it was; its message counts what it did
    // and names the lessons it moved, where each stood.
    void theOptimisationChangesOnlyWhatMends_data() {
        QTest::addColumn<QString>("setup"); // what the timetable and its rules are
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QString>("message");
        QTest::addRow("a free cell before an exchange")
            << "ban" << QStringList{"bjkb A 1 1", "bjkb A 2 1", "jskb X 1 1", "jskb X 2 1"}
            << "课程优化完成：1节课已调整。\n被移动的课：\nA星期一第1节X的语文";
        QTest::addRow("an exchange where no free cell serves")
            << "ban, Tuesday banned"
            << QStringList{"bjkb A 1 1", "bjkb A 1 2", "jskb X 1 1", "jskb X 1 2", "jskb Y 1 1", "jskb Y 1 2"}
            << "课程优化完成：2节课已调整。\n被移动的课：\nA星期一第1节X的语文\nA星期一第2节Y的数学";
        QTest::addRow("a move into a banned cell is no mend") << "doubled teacher" << QStringList{}
            << "课程优化完成：0节课已调整，还有2节课不符合排课条件：\n"
               "A 星期一 第1节 语文（节数限制）\nA 星期一 第2节 语文（节数限制）";
        QTest::addRow("a locked break and a whole-week ban stay, the rest is mended")
            << "locked and unmeetable" << QStringList{"bjkb A 1 3", "bjkb A 2 1", "jskb Z 1 3", "jskb Z 2 1"}
            << "课程优化完成：1节课已调整，还有2节课不符合排课条件：\n"
               "A 星期一 第1节 语文（尽量不排）\nA 星期一 第2节 数学（尽量不排）\n被移动的课：\nA星期一第3节Z的英语";
    }
    void theOptimisationChangesOnlyWhatMends() {
        QFETCH(QString, setup);
        QFETCH(QStringList, changed);
        QFETCH(QString, message);
        SchedulingFixture f(2, setup == "doubled teacher" ? 2 : 3);
        if (setup == "doubled teacher") {
            f.assign("X", "A", "语文", 2);
            f.assign("Y", "A", "数学", 1);
            f.prepare();
            doubledTeacher(f);
        } else {
            threeLessons(f);
        }
        if (setup.startsWith("ban"))
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('A',1,1,'语文')");
        if (setup == "ban, Tuesday banned")
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('A',2,0,'语文')");
        if (setup == "locked and unmeetable") {
            f.db.exec("update bjkb set zt=1 where bjm='A' and xq=1 and jc=1");
            f.db.exec("update jskb set zt=1 where jsm='X' and xq=1 and jc=1");
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('A',1,1,'语文'), ('A',0,0,'数学'), ('A',1,3,'英语')");
        }
        const QStringList before = cells(f.db);
        RunProgress quiet;
        int days = 2, periods = 3;
        const RuleOptimisation result = RuleOptimiser(f.db, quiet, days, periods).mendRuleBreaks();
        QCOMPARE(changedCells(before, cells(f.db)), changed);
        QCOMPARE(result.message(), message);
        // No lesson that moved breaks a rule where it stands now.
        for (const RuleBreak& r : lessonsBreakingRules(f.db))
            QVERIFY2(before.contains(QStringLiteral("bjkb %1 %2 %3 %4 %5").arg(r.bjm).arg(r.xq).arg(r.jc).arg(r.jsm, r.kcm)),
                     qPrintable(r.kcm));
        const TimetableAudit a = TimetableAudit::of(f.db);
        QCOMPARE(a.teacherClashes, 0);
        QCOMPARE(a.mirrorMismatches, 0);
    }

    // 电脑继续排课 and 删除部分班级重排 place the lessons they have to place and
    // keep the rest of the timetable as they were given it, where moving a
    // given lesson would mend nothing without breaking another rule.
    void runsThatBuildOnATimetableKeepWhatTheyWereGiven_data() {
        QTest::addColumn<bool>("reset");
        QTest::addRow("电脑继续排课") << false;
        QTest::addRow("删除部分班级重排") << true;
    }
    void runsThatBuildOnATimetableKeepWhatTheyWereGiven() {
        QFETCH(bool, reset);
        SchedulingFixture f(2, 2);
        f.assign("X", "A", "语文", 2);
        f.assign("Y", "A", "数学", 1);
        f.assign("W", "B", "英语", 1);
        f.prepare();
        doubledTeacher(f);
        if (reset) {
            f.put("B", "W", "英语", 1, 1);
            ClassReset::ResetClassForRescheduling(f.db, "B", ClassReset::CopyForm::WholeRows);
            ClassReset::CreateMissingGrids(f.db);
        }
        const auto classA = [&] {
            return cells(f.db).filter(QRegularExpression("^(bjkb A|jskb X|jskb Y) "));
        };
        const QStringList before = classA();
        RunProgress quiet;
        const RunOutcome outcome = SchedulerRun(f.db, quiet).dnpk();
        QCOMPARE(outcome.kind, RunOutcome::Complete);
        QCOMPARE(f.left("B", "W", "英语"), 0);
        QCOMPARE(f.db.scalar("select count(*) from bjkb where bjm='B' and jsm='W'").toInt(), 1);
        QCOMPARE(classA(), before);
        QCOMPARE(int(outcome.ruleBreaks.size()), 2);
    }

    // A lesson that can be placed only by moving a given one is still placed.
    void placingComesBeforeKeeping() {
        SchedulingFixture f(1, 2);
        f.assign("X", "A", "语文", 1);
        f.assign("X", "B", "语文", 1);
        f.assign("Y", "B", "数学", 1);
        f.prepare();
        f.put("A", "X", "语文", 1, 1);
        f.put("B", "Y", "数学", 1, 2);
        RunProgress quiet;
        const RunOutcome outcome = SchedulerRun(f.db, quiet).dnpk();
        QCOMPARE(outcome.kind, RunOutcome::Complete);
        QCOMPARE(f.classCell("A", 1, 2), QString("X"));
        QCOMPARE(f.classCell("B", 1, 1), QString("X"));
    }
};

QTEST_GUILESS_MAIN(TestRuleMender)
#include "test_rule_mender.moc"
