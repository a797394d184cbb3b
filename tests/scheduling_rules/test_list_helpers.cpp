/*
 * Tests the helpers used to choose classes and teachers: grades derived from class names, a check
 * list whose first entry ticks all, ListShuttle moving entries between two QListWidgets with
 * prompts, and blank timetables written to bjkb and jskb. ScriptedPrompt records messages instead
 * of showing them. SmallSchool supplies the database with its school settings.
 */
#include "tests/support/TestPrelude.h"
#include "core/BlankGrids.h"
#include "core/GradeList.h"
#include "core/ListShuttle.h"
#include "core/TickAllList.h"
#include "tests/scheduling_rules/RulesFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::SmallSchool;

namespace {
// Reads each item's tick in row order, including the tick-all caption.
QList<bool> ticks(const QListWidget& list) {
    QList<bool> out;
    for (int i = 0; i < list.count(); ++i)
        out << (list.item(i)->checkState() == Qt::Checked);
    return out;
}
// Toggles the check state directly, without a mouse event; the tests show that the tick-all
// behaviour follows from this state change alone.
void click(QListWidget& list, int row) { list.item(row)->setCheckState(list.item(row)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

// Rows of a timetable table for one owner: jc|xq|jsm|bjm|kcm|rom|zt, NULL shown as "~".
QStringList gridRows(JetDb& db, const QString& table, const QString& column, const QString& owner) {
    QStringList out;
    // The table and column names are formatted into the SQL, while the owner is bound as a
    // parameter. Rows come in insertion order, so the tests can check the order in which a grid
    // was written.
    Recordset rs = db.query(QStringLiteral("select * from %1 where %2=? order by rowid").arg(table, column), {owner});
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (const char* f : {"jc", "xq", "jsm", "bjm", "kcm", "rom", "zt"})
            cells << (rs.isNull(f) ? QStringLiteral("~") : rs.text(f));
        out << cells.join('|');
    }
    return out;
}
} // namespace

class TestListHelpers : public QObject {
    Q_OBJECT
private slots:
    // A class without a bracket and one whose bracket comes too late both yield an empty grade,
    // which is listed once like any repeated grade.
    void gradesFollowRunsOfClassNames_data() {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("grades");
        QTest::newRow("grade by grade") << QStringList{"七(1)班", "七(2)班", "八(1)班"} << QStringList{"七", "八"};
        QTest::newRow("a grade returns, listed once") << QStringList{"七(1)班", "八(1)班", "七(2)班"} << QStringList{"七", "八"};
        QTest::newRow("no bracket or too late") << QStringList{"高一实验班", "一二三四五六七八九十一十(1)班", "初一(1)班"}
                                                << QStringList{"", "初一"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void gradesFollowRunsOfClassNames() {
        QFETCH(QStringList, classes);
        QFETCH(QStringList, grades);
        QCOMPARE(DistinctGrades(classes), grades);
    }

    // The grades offered for picking: no entry for classes without a grade,
    // and 年级 appended only where the grade does not end in it.
    void pickableGradesReadOnce() {
        // 高一实验班 has no grade and is dropped; 一年级 appears twice but is offered once.
        const QStringList classes{"一年级(1)班", "高一实验班", "十一年级(2)班", "七(1)班", "一年级(2)班"};
        QCOMPARE(PickableGrades(classes), (QStringList{"一年级", "十一年级", "七"}));
        QListWidget list;
        AddGradeEntries(list, PickableGrades(classes));
        QStringList captions, grades;
        for (int i = 0; i < list.count(); ++i) {
            captions << list.item(i)->text();
            grades << GradeOfEntry(*list.item(i));
        }
        // Only 七 gains 年级 in its caption, yet GradeOfEntry still returns the bare grade, matching
        // PickableGrades.
        QCOMPARE(captions, (QStringList{"一年级", "十一年级", "七年级"}));
        QCOMPARE(grades, PickableGrades(classes));
    }

    void theFirstEntryTicksAll() {
        QListWidget list;
        FillTickAllList(list, "全选", {"七(1)班", "七(2)班", "八(1)班"});
        AttachTickAll(list);
        // FillTickAllList puts the caption in row 0 ahead of the three classes, giving four ticks,
        // all off at first.
        QCOMPARE(ticks(list), (QList<bool>{false, false, false, false}));
        click(list, 0);
        QCOMPARE(ticks(list), (QList<bool>{true, true, true, true}));
        click(list, 2); // one item off: the caption keeps its tick
        QCOMPARE(ticks(list), (QList<bool>{true, true, false, true}));
        // TickedEntries leaves out the caption and the unticked 七(2)班.
        QCOMPARE(TickedEntries(list), (QStringList{"七(1)班", "八(1)班"}));
        click(list, 0);
        QCOMPARE(ticks(list), (QList<bool>{false, false, false, false}));
        for (int i = 1; i < list.count(); ++i) // every item by hand: the caption stays unticked
            click(list, i);
        QCOMPARE(ticks(list), (QList<bool>{false, true, true, true}));
        QCOMPARE(TickedEntries(list).size(), 3);

        QListWidget alone;
        // With no entries only the caption exists, and ticking it yields no chosen entries.
        FillTickAllList(alone, "全选", {});
        AttachTickAll(alone);
        click(alone, 0);
        QCOMPARE(ticks(alone), QList<bool>{true});
        QVERIFY(TickedEntries(alone).isEmpty());
    }

    void theShuttleChoosesEntries() {
        // The scope records every prompt, so texts, titles and icons can be checked without a
        // dialog.
        ScriptedPrompt::Scope prompt;
        QListWidget source, target;
        source.addItems({"七(1)班", "七(2)班", "八(1)班"});
        ListShuttle shuttle(&source, &target, "请选择要删除课表的班级！", "请选择不想删除课表的班级！");
        QPushButton add, addAll, remove, removeAll;
        shuttle.connectButtons(&add, &addAll, &remove, &removeAll);

        // With no current row, each button prompts with its own text in a 友情提示 information box.
        add.click(); // nothing selected
        remove.click();
        QCOMPARE(prompt->texts(), (QStringList{"请选择要删除课表的班级！", "请选择不想删除课表的班级！"}));
        for (const auto& s : prompt->shown()) {
            QCOMPARE(s.title, QString("友情提示"));
            QCOMPARE(s.icon, PromptIcon::Information);
        }
        prompt->clear();

        source.setCurrentRow(1);
        add.click();
        // Double-clicking an entry already in the target adds no second copy and shows no second
        // prompt.
        emit source.itemDoubleClicked(source.item(1)); // again, by double-click
        QCOMPARE(test::listTexts(&target), QStringList{"七(2)班"});
        QCOMPARE(prompt->texts(), QStringList{"七(2)班已添加！"});
        QCOMPARE(prompt->shown().last().title, QString("友情提示"));
        source.setCurrentRow(2);
        emit source.itemDoubleClicked(source.item(2));
        QCOMPARE(test::listTexts(&target), (QStringList{"七(2)班", "八(1)班"}));

        addAll.click();
        // Add-all leaves the target equal to the source, in source order, with no duplicates of
        // the two entries already chosen.
        QCOMPARE(test::listTexts(&target), test::listTexts(&source));
        QCOMPARE(test::listTexts(&source).size(), 3); // the source never changes

        target.setCurrentRow(0);
        remove.click();
        QCOMPARE(test::listTexts(&target), (QStringList{"七(2)班", "八(1)班"}));
        prompt->clear();
        remove.click(); // the removal left nothing selected
        QCOMPARE(prompt->texts(), QStringList{"请选择不想删除课表的班级！"});
        target.setCurrentRow(1);
        // A double-click on a target entry removes it.
        emit target.itemDoubleClicked(target.item(1));
        QCOMPARE(test::listTexts(&target), QStringList{"七(2)班"});
        removeAll.click();
        QVERIFY(test::listTexts(&target).isEmpty());
    }

    // The click that chose a popup menu's item and a quick click on the list
    // beneath it make a double-click for the system; the list's entry, pressed
    // long before, must not be chosen by it. Both clicks on the list choose it.
    void onlyADoubleClickBegunOnTheListChooses() {
        ScriptedPrompt::Scope prompt;
        QListWidget source, target;
        source.addItems({"七(1)班", "七(2)班"});
        ListShuttle shuttle(&source, &target, "请选择要删除课表的班级！", "请选择不想删除课表的班级！");
        source.show();
        QVERIFY(QTest::qWaitForWindowExposed(&source));
        // Every event hits the centre of the second entry and goes to the viewport, where the list
        // receives its mouse input.
        const QPoint at = source.visualItemRect(source.item(1)).center();
        const auto send = [&](QEvent::Type type, quint64 time) {
            // Press and double-click report the left button held; release reports none.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, source.viewport()->mapToGlobal(at), Qt::LeftButton, held, {});
            e.setTimestamp(time);
            QApplication::sendEvent(source.viewport(), &e);
        };
        // pairedByTheSystem mimics the platform inserting a double-click event after a press that
        // follows another click quickly.
        const auto clickAt = [&](quint64 time, bool pairedByTheSystem) {
            send(QEvent::MouseButtonPress, time);
            if (pairedByTheSystem)
                send(QEvent::MouseButtonDblClick, time);
            send(QEvent::MouseButtonRelease, time + 10);
        };
        clickAt(1000, false);  // the entry chosen long before
        // The system pairs this press with a click elsewhere, but the list's own previous press
        // was at 1000, 59 seconds earlier, so no entry moves.
        clickAt(60000, true);  // the second click of a pair begun on a menu
        QVERIFY(test::listTexts(&target).isEmpty());
        // Now the list's previous press was at 60000, 300 ms earlier, so the pair counts and 七(2)班
        // is chosen.
        clickAt(60300, true);  // with the click before it: a double-click on the list
        QCOMPARE(test::listTexts(&target), QStringList{"七(2)班"});
        // Choosing by double-click shows no prompt, unlike the add button.
        QVERIFY(prompt->shown().isEmpty());
    }

    void blankGridsFillTheWeekOfANameWithoutRows() {
        // Two morning periods, one afternoon period and the fixture's one evening period make 4
        // periods over 5 days, so 20 cells.
        SmallSchool school(2, 1); // 2+1+1 periods, 5 days
        JetDb& db = school.db;
        QCOMPARE(CreateBlankClassGrid(db, "七(1)班"), BlankGridOutcome::Created);
        const QStringList rows = gridRows(db, "bjkb", "bjm", "七(1)班");
        QCOMPARE(rows.size(), 20);
        // Columns read jc|xq|jsm|bjm|kcm|rom|zt. A blank class cell holds the text null as jsm, a
        // space as kcm, NULL as rom and 0 as zt.
        QCOMPARE(rows.first(), QString("1|1|null|七(1)班| |~|0"));
        QCOMPARE(rows.at(1), QString("1|2|null|七(1)班| |~|0")); // period by period, day within
        QCOMPARE(rows.last(), QString("4|5|null|七(1)班| |~|0"));

        // A class with rows gets nothing more.
        QCOMPARE(CreateBlankClassGrid(db, "七(1)班"), BlankGridOutcome::AlreadyHasRows);
        QCOMPARE(gridRows(db, "bjkb", "bjm", "七(1)班").size(), 20);

        QCOMPARE(CreateBlankTeacherGrid(db, "王老师"), BlankGridOutcome::Created);
        const QStringList teacher = gridRows(db, "jskb", "jsm", "王老师");
        QCOMPARE(teacher.size(), 20);
        QCOMPARE(teacher.first(), QString("1|1|王老师|null| |~|0"));
        QCOMPARE(CreateBlankTeacherGrid(db, "王老师"), BlankGridOutcome::AlreadyHasRows);
        // The teacher grid writes only to jskb.
        QVERIFY(gridRows(db, "bjkb", "bjm", "王老师").isEmpty());

        // No settings: nothing, and the caller's message.
        db.exec("delete * from xxxx");
        QCOMPARE(CreateBlankClassGrid(db, "八(1)班"), BlankGridOutcome::NoSchoolSettings);
        QVERIFY(gridRows(db, "bjkb", "bjm", "八(1)班").isEmpty());
        QCOMPARE(noSchoolSettingsText(), QString("还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！"));

        // No periods: no rows, so the class counts as without rows next time.
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('x',5,0,0,0)");
        // With zero periods the call reports Created yet writes nothing, so a later call still
        // finds no rows.
        QCOMPARE(CreateBlankClassGrid(db, "八(1)班"), BlankGridOutcome::Created);
        QVERIFY(gridRows(db, "bjkb", "bjm", "八(1)班").isEmpty());
    }
};

QTEST_MAIN(TestListHelpers)
#include "test_list_helpers.moc"
