/*
 * Drives the rule editor window through the window registry and checks both what its three grids,
 * two lists and combo boxes show and what its buttons write to xztj, xztjjs, xztjhc and rktmp. A
 * scripted prompt answers every message box, and a small school database is the fixture. Each test
 * seeds the tables, opens the editor through openEditor, and works it inside the dialog callback
 * through Editor, which finds controls by object name. Once the modal call returns, the test
 * checks the prompts shown and the rows stored. The editor is unloaded after each opening, so a
 * second openEditor in the same test reads the database afresh.
 */
#include "tests/support/TestPrelude.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "scheduling/rules/RuleWindows.h"
#include "scheduling/rules/frmxztj.h"
#include "tests/scheduling_rules/RulesFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <functional>

using namespace orv;
using test::ScriptedPrompt;
using test::SmallSchool;

namespace {

// Registry name under which showModal, unload and the prompt's recorded dialog entry all find the
// editor.
const QString kEditor = QStringLiteral("frmxztj");

// The editor as a test drives it.
struct Editor {
    // The running dialog; it is only usable inside the onDialog callback, while the modal call is
    // still open.
    QDialog* d;
    template <class T> T* get(const char* name) const {
        // Every control is looked up by object name at call time, so each helper works on
        // whichever page currently holds the control.
        T* w = d->findChild<T*>(name);
        // A missing control aborts the whole run here instead of returning null and crashing
        // later.
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    TimetableGrid* grid(const char* name) const { return get<TimetableGrid>(name); }
    QListWidget* list(const char* name) const { return get<QListWidget>(name); }
    void click(const char* button) const { get<QPushButton>(button)->click(); }
    // Tests number pages from 1 while the tab bar counts from 0, so tab(3) selects index 2.
    void tab(int t) const { get<QTabBar>("TabStrip1")->setCurrentIndex(t - 1); }
    // setEditText only has an effect on editable combo boxes; the tests rely on this to enter
    // values the list does not offer, such as day 9.
    void type(const char* box, const QString& text) const { get<QComboBox>(box)->setEditText(text); }
    QString boxText(const char* box) const { return get<QComboBox>(box)->currentText(); }
    // Row 0 of List2 is the 全选 entry, so tick(0) toggles select-all and tick(1) the first class or
    // teacher.
    void tick(int row) const {
        QListWidgetItem* it = list("List2")->item(row);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QStringList entries(const char* name) const {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i)
            out << list(name)->item(i)->text();
        return out;
    }
    // Counts the 全选 row as well, so selecting all with three classes gives 1 + 3 = 4.
    int ticked() const {
        int n = 0;
        for (int i = 0; i < list("List2")->count(); ++i)
            n += list("List2")->item(i)->checkState() == Qt::Checked;
        return n;
    }
    // Data rows of a grid, cells joined by "|".
    QStringList rows(const char* name) const {
        QStringList out;
        const TimetableGrid* g = grid(name);
        // Row 0 is the header and is skipped. Only the first five columns are read, so a fully
        // blank row reads as "||||".
        for (int r = 1; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << g->textMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    // Uses the widget's own hidden flag rather than isVisible, so a control still counts as shown
    // when its dialog or page is not on screen.
    bool shown(const char* name) const { return !get<QWidget>(name)->isHidden(); }
};

// Opens the editor modally as its callers do and lets `drive` work it;
// returns the dialog's result. The editor is discarded afterwards.
int openEditor(ScriptedPrompt& prompt, const std::function<void(Editor&)>& drive) {
    // The callback runs while the modal dialog is open. It reads the result only after drive
    // returns, so a test that clicked a closing button sees the code the editor set.
    prompt.onDialog([&](QDialog* d) {
        Editor e{d};
        drive(e);
        return d->result();
    });
    const int result = WindowRegistry::showModal(kEditor);
    // Unloading makes the next showModal build a new editor that loads the stored rules again.
    WindowRegistry::unload(kEditor);
    return result;
}

} // namespace

// Each slot builds its own SmallSchool and prompt scope, so no rows or queued answers carry over
// between tests.
class TestRuleEditor : public QObject {
    Q_OBJECT
private slots:
    // Registers the rule windows once for all slots, so kEditor resolves in WindowRegistry.
    void initTestCase() { registerRuleWindows(); }

    // Loading turns stored numbers into words. Day 0 reads 整周, a fixed phrase is added to each ban
    // row, and limits and exclusions read as sentences.
    void opensWithTheStoredRulesAndTheChoices() {
        SmallSchool school;
        school.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',2,8,'体育')");
        for (int p = 1; p <= 4; ++p) // a morning ban saved earlier
            school.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('七(1)班',0,?,'语文')", {p});
        school.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('八(1)班',0,0,'班会')");
        school.db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','班级不限',5)");
        school.db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','历史','地理')");
        ScriptedPrompt::Scope prompt;
        openEditor(*prompt, [](Editor& e) {
            QCOMPARE(e.d->windowTitle(), QString("设置条件"));
            // The rows come back ordered by course, then period: the 体育 row, then 班会, then the
            // four 语文 rows of periods 1 to 4. Each stored period stays a row of its own.
            QCOMPARE(e.rows("Mg"), (QStringList{"所有班|2|8|尽量不安排|体育", "八(1)班|整周|0|尽量不安排|班会",
                                                "七(1)班|整周|1|尽量不安排|语文", "七(1)班|整周|2|尽量不安排|语文",
                                                "七(1)班|整周|3|尽量不安排|语文", "七(1)班|整周|4|尽量不安排|语文"}));
            QCOMPARE(e.rows("Mg3"), QStringList{"所有|班级不限|同一天不超|5|课时"});
            QCOMPARE(e.rows("Mg2"), QStringList{"所有班|某天安排了|历史|同一天不安排|地理"});
            QCOMPARE(e.grid("Mg")->textMatrix(0, 2), QString("节次"));
            QCOMPARE(e.grid("Mg3")->textMatrix(0, 0), QString("老师"));
            QCOMPARE(e.grid("Mg2")->textMatrix(0, 1), QString("说明"));

            // Page 1 with Option1 lists grades in List1 and, in List2, 全选 followed by every class.
            QCOMPARE(e.entries("List1"), (QStringList{"七年级", "八年级"}));
            QCOMPARE(e.entries("List2"), (QStringList{"全选", "七(1)班", "七(2)班", "八(1)班"}));
            QCOMPARE(e.boxText("Combo1"), QString("请选择"));
            QCOMPARE(e.boxText("Combo2"), QString("整周"));
            QCOMPARE(e.boxText("Combo3"), QString("上午"));
            QCOMPARE(e.boxText("Combo4"), QString("语文"));
            QCOMPARE(e.boxText("Combo13"), QString("班级不限"));
            QCOMPARE(e.boxText("Combo14"), QString("2"));
            // Combo3 holds two named entries plus eight numbered periods, and Combo2 holds 整周 plus
            // five days.
            QCOMPARE(e.get<QComboBox>("Combo3")->count(), 2 + 8);
            QCOMPARE(e.get<QComboBox>("Combo2")->count(), 1 + 5);

            QVERIFY(e.shown("Frame1") && e.shown("Frame2") && e.shown("Command1") && e.shown("Combo1"));
            // On page 1 the teacher controls (Combo5, Command4) and the page-3 frames start
            // hidden.
            QVERIFY(!e.shown("Frame5") && !e.shown("Frame3") && !e.shown("Command4") && !e.shown("Combo5"));
            QVERIFY(e.get<QRadioButton>("Option1")->isChecked());
        });
        QVERIFY(prompt->texts().size() == 1); // only the dialog itself
    }

    void rulesEnteredAreSavedAndReadBackUnchanged() {
        SmallSchool school;
        ScriptedPrompt::Scope prompt;
        // Queues the Yes that answers the 是否保存？ question raised by Command7.
        prompt->answerYes();
        QStringList bans, limits, exclusions;
        const int result = openEditor(*prompt, [&](Editor& e) {
            e.click("Command2"); // nothing stored yet: the one empty row stays
            e.tick(0);           // 全选
            QCOMPARE(e.ticked(), 4);
            e.type("Combo2", "3");
            e.type("Combo3", "2");
            e.type("Combo4", "语文");
            // Command1 replaces the blank row and adds one ban per ticked class, in reverse of
            // List2's order: 八(1)班, 七(2)班, 七(1)班.
            e.click("Command1");
            QCOMPARE(e.rows("Mg"), (QStringList{"八(1)班|3|2|尽量不安排|语文", "七(2)班|3|2|尽量不安排|语文",
                                                "七(1)班|3|2|尽量不安排|语文"}));
            // Page 2 refills List1 with courses and List2 with teachers.
            e.tab(2);
            QCOMPARE(e.entries("List1"), (QStringList{"语文", "数学", "体育", "班会"}));
            QCOMPARE(e.entries("List2"), (QStringList{"全选", "李老师", "王老师", "赵老师"})); // by pinyin
            e.tick(1);
            e.type("Combo13", "同一个班");
            e.type("Combo14", "3");
            // Command10 adds the limit row for the ticked teacher from Combo13 and Combo14.
            e.click("Command10");
            e.tab(3);
            e.tick(1);
            e.type("Combo8", "体育");
            e.type("Combo7", "数学");
            // Command5 adds the exclusion built from Combo8 and Combo7 for the ticked class.
            e.click("Command5");
            QCOMPARE(e.rows("Mg2"), QStringList{"七(1)班|某天安排了|体育|同一天不排|数学"});
            bans = e.rows("Mg");
            limits = e.rows("Mg3");
            exclusions = e.rows("Mg2");
            // Command7 asks whether to save, saves on Yes and closes the dialog as Accepted.
            e.click("Command7");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // Entry 0 of shown() is the dialog itself, so the save question is entry 1.
        QCOMPARE(prompt->shown().at(1).text, QString("是否保存？"));
        QCOMPARE(prompt->shown().at(1).title, QString("orvane"));
        QCOMPARE(prompt->shown().at(1).icon, PromptIcon::Information);
        QCOMPARE(prompt->shown().size(), 2);

        // The bans are stored one row per class, keeping day 3 and period 2.
        QCOMPARE(school.timeBanRows(), (QStringList{"八(1)班|3|2|语文", "七(2)班|3|2|语文", "七(1)班|3|2|语文"}));
        // The limit count is stored as the number 3, not as text.
        QCOMPARE(school.db.query("select * from xztjjs").row(0), (QVariantList{"李老师", "同一个班", 3}));
        QCOMPARE(school.db.query("select * from xztjhc").row(0), (QVariantList{"七(1)班", "体育", "数学"}));
        // Only the rows of courses named by a ban gain a mark in the third column. 八(1)班 has no 语文
        // row, so none of its rows is marked.
        QCOMPARE(school.priorities(), (QStringList{"七(1)班|语文|5", "七(1)班|数学|", "七(2)班|语文|5", "七(2)班|体育|",
                                                   "八(1)班|班会|", "八(1)班|数学|", "八(1)班|体育|"}));

        openEditor(*prompt, [&](Editor& e) {
            QCOMPARE(e.rows("Mg"), bans);
            QCOMPARE(e.rows("Mg3"), limits);
            // The sentence word of a stored exclusion reads in its longer form.
            QCOMPARE(e.rows("Mg2"), QStringList{"七(1)班|某天安排了|体育|同一天不安排|数学"});
            // The reloaded grid holds as many exclusion rows as were entered.
            QCOMPARE(e.rows("Mg2").size(), exclusions.size());
        });
    }

    void aTeachersBanCoversEachOfTheirClassesAndCourses() {
        SmallSchool school;
        ScriptedPrompt::Scope prompt;
        openEditor(*prompt, [](Editor& e) {
            // Option2 switches page 1 to teachers: Combo5, Label4 and Command4 appear, and the
            // class controls hide.
            e.get<QRadioButton>("Option2")->click();
            QVERIFY(e.shown("Combo5") && e.shown("Label4") && e.shown("Command4"));
            QVERIFY(!e.shown("Combo1") && !e.shown("Combo4") && !e.shown("Command1"));
            QCOMPARE(e.boxText("Combo5"), QString("请选择"));
            QCOMPARE(e.entries("List1"), (QStringList{"语文", "数学", "体育", "班会"}));
            // Choosing a course in List1 narrows List2 to the teachers of that course.
            e.list("List1")->setCurrentRow(1); // 数学: its teachers only
            QCOMPARE(e.entries("List2"), (QStringList{"全选", "李老师"}));
            e.list("List1")->setCurrentRow(0); // 语文
            QCOMPARE(e.entries("List2"), (QStringList{"全选", "王老师"}));
            e.tick(1);
            e.type("Combo2", "整周");
            e.type("Combo3", "下午");
            // Command4 expands the ticked teacher into one row per class and course they teach.
            // The word 下午 stays a word in the grid.
            e.click("Command4");
            QCOMPARE(e.rows("Mg"), (QStringList{"八(1)班|整周|下午|尽量不安排|班会", "七(2)班|整周|下午|尽量不安排|语文",
                                                "七(1)班|整周|下午|尽量不安排|语文"}));
            // After adding, Combo5 shows the teacher the rows came from.
            QCOMPARE(e.boxText("Combo5"), QString("王老师"));
        });
    }

    void gradeEntriesRefillTheClassesAndPagesKeepTheirRows() {
        SmallSchool school;
        ScriptedPrompt::Scope prompt;
        openEditor(*prompt, [](Editor& e) {
            // Selecting all and then choosing a grade refills List2 with that grade's classes and
            // clears every tick.
            e.tick(0);
            e.list("List1")->setCurrentRow(0); // 七年级
            QCOMPARE(e.entries("List2"), (QStringList{"全选", "七(1)班", "七(2)班"}));
            QCOMPARE(e.ticked(), 0);
            // In the refilled list, row 2 is 七(2)班.
            e.tick(2);
            e.click("Command1");
            e.tab(3);
            // Page 3 shows its own frames and Command5 and hides the page-1 controls, the option
            // buttons included.
            QVERIFY(e.shown("Frame3") && e.shown("Frame4") && e.shown("Command5"));
            QVERIFY(!e.shown("Frame1") && !e.shown("Option1") && !e.shown("Command1") && !e.shown("Command4"));
            e.get<QRadioButton>("Option2")->setChecked(true);
            e.list("List1")->setCurrentRow(1); // page 3 lists classes whatever the option
            QCOMPARE(e.entries("List2"), (QStringList{"全选", "八(1)班"}));
            e.tab(2);
            // Page 2 shows Command10 and none of the page-1 add buttons.
            QVERIFY(!e.shown("Command1") && !e.shown("Command4") && e.shown("Command10"));
            e.tab(1);
            // Coming back to page 1 resets Option1 and the grade list, while Mg keeps the row
            // added before leaving.
            QVERIFY(e.get<QRadioButton>("Option1")->isChecked());
            QVERIFY(e.shown("Combo1") && e.shown("Combo4") && e.shown("Command1"));
            QCOMPARE(e.entries("List1"), (QStringList{"七年级", "八年级"}));
            QCOMPARE(e.rows("Mg"), QStringList{"七(2)班|整周|上午|尽量不安排|语文"});
        });
    }

    void deletingEmptiesAPageAndTheSaveRewritesAllThree() {
        SmallSchool school;
        school.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'体育')");
        school.db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','班级不限',5)");
        school.db.exec("insert into xztjjs (jsm,bjm,kss) values ('王老师','班级不限',2)");
        school.db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','历史','地理')");
        ScriptedPrompt::Scope prompt;
        // One Yes for the save question raised by Command3.
        prompt->answerYes();
        openEditor(*prompt, [](Editor& e) {
            e.tab(2);
            // Selects the first data row, which Command9 then deletes.
            e.grid("Mg3")->setCell(1, 0);
            e.click("Command9"); // removes the current row
            QCOMPARE(e.rows("Mg3"), QStringList{"王老师|班级不限|同一天不超|2|课时"});
            e.tab(1);
            e.click("Command2"); // the only row: blanked
            QCOMPARE(e.rows("Mg"), QStringList{"||||"});
            // Command3 saves: the blanked Mg row stores no ban, while the grids of pages 2 and 3
            // are written as they stand.
            e.click("Command3");
        });
        QVERIFY(school.timeBanRows().isEmpty());
        // One limit remains after the delete, and the untouched exclusion is written back.
        QCOMPARE(school.db.query("select * from xztjjs").recordCount(), 1);
        QCOMPARE(school.db.query("select * from xztjhc").recordCount(), 1);
    }

    void aBadRowIsRefusedAndTheEditorStaysOpen() {
        SmallSchool school;
        school.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'体育')");
        ScriptedPrompt::Scope prompt;
        // Two Yes answers, one for each of the two Command3 saves.
        prompt->answerYes();
        prompt->answerYes();
        const int result = openEditor(*prompt, [&](Editor& e) {
            e.tick(1);
            // Day 9 is neither 整周 nor 1 to 5, so the save must refuse this row.
            e.type("Combo2", "9");
            e.click("Command1");
            e.click("Command3");
            // A refused save leaves the dialog open.
            QVERIFY(e.d->isVisible());
            // The new row sits first in Mg, so the refusal names row 1.
            QCOMPARE(prompt->lastText(), QString("“尽量不排”第1行：星期“9”不对，请填“整周”或1到5的数字！"));
            QCOMPARE(prompt->shown().last().title, QString("约束条件"));
            QCOMPARE(school.timeBanRows(), QStringList{"所有班|0|1|体育"});
            // Nothing was written either: xztj keeps its row, and rktmp gained no mark.
            QVERIFY(school.db.query("select * from rktmp where zy is not null").isEmpty());
            // Removes the refused row, leaving only the loaded 所有班 ban for the second save.
            e.grid("Mg")->setCell(1, 0);
            e.click("Command2");
            e.click("Command3");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(school.timeBanRows(), QStringList{"所有班|0|1|体育"});
        // The second save marked 七(2)班's 体育 row through the all-classes ban.
        QCOMPARE(school.priorities().at(3), QString("七(2)班|体育|3")); // the second save ran
    }

    void rulesThatCannotBeReadAreNotOverwritten() {
        SmallSchool school;
        school.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'体育')");
        // Without xztjhc, loading fails part way.
        school.db.exec("drop table xztjhc");
        ScriptedPrompt::Scope prompt;
        openEditor(*prompt, [&](Editor& e) {
            QCOMPARE(prompt->shown().first().icon, PromptIcon::Critical); // shown while loading
            QVERIFY(prompt->shown().first().text.contains("xztjhc"));
            // All three saving buttons are disabled, so the partly read rules cannot replace the
            // stored ones.
            for (const char* ok : {"Command3", "Command8", "Command7"})
                QVERIFY(!e.get<QPushButton>(ok)->isEnabled());
            QCOMPARE(e.entries("List2").size(), 4); // what could be read is shown
        });
        // The stored ban is left as it was.
        QCOMPARE(school.timeBanRows(), QStringList{"所有班|0|1|体育"});
    }

    void confirmingTellsAnOpenSchedulingWindow() {
        SmallSchool school;
        school.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'体育')");
        ScriptedPrompt::Scope prompt;
        // The save question is answered No, so nothing is written.
        prompt->answerNo();
        // Not open: the scheduling window stays unloaded.
        openEditor(*prompt, [](Editor& e) { e.click("Command8"); });
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));

        // Registers a minimal frmjdt with just the two children the check below looks at; Label2
        // starts hidden.
        WindowRegistry::registerWindow("frmjdt", [] {
            auto* w = new QWidget;
            (new QWidget(w))->setObjectName("Frame2");
            auto* banner = new QLabel(w);
            banner->setObjectName("Label2");
            banner->hide();
            return w;
        });
        // Loads the window, so it is open when the editor is confirmed.
        QWidget* jdt = WindowRegistry::window("frmjdt");
        prompt->answerNo();
        openEditor(*prompt, [](Editor& e) {
            e.tick(0);
            e.click("Command1");
            e.click("Command7");
        });
        // Confirming with Command7 hides Frame2 and shows Label2 on the open window, even though
        // the save was declined.
        QVERIFY(jdt->findChild<QWidget*>("Frame2")->isHidden());
        QVERIFY(!jdt->findChild<QWidget*>("Label2")->isHidden());
        QCOMPARE(school.timeBanRows(), QStringList{"所有班|0|1|体育"}); // No writes nothing
        // Each of the two openings asked the save question once.
        QCOMPARE(prompt->texts().count("是否保存？"), 2);
        // Unloads frmjdt so later tests start without it loaded.
        WindowRegistry::unload("frmjdt");
    }

    void opensOnAnEmptyWorkCopy() {
        SmallSchool school;
        // With rktmp empty, there are no grades or classes to list.
        school.db.exec("delete * from rktmp");
        school.db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','历史','地理')");
        ScriptedPrompt::Scope prompt;
        openEditor(*prompt, [](Editor& e) {
            QVERIFY(e.entries("List1").isEmpty());
            QCOMPARE(e.entries("List2"), QStringList{"全选"});
            // The stored exclusion still loads even though there are no assignments.
            QCOMPARE(e.rows("Mg2").size(), 1);
            // Combo4 keeps its default course even with nothing assigned.
            QCOMPARE(e.boxText("Combo4"), QString("语文"));
            e.tick(0);
            e.click("Command1"); // nothing to apply
            QCOMPARE(e.rows("Mg"), QStringList{"||||"});
            e.tab(2);
            // Switching pages with empty lists must raise no prompt; the check below expects only
            // the dialog's own entry.
            e.tab(3);
        });
        QCOMPARE(prompt->shown().size(), 1);
    }
};

// Builds the test executable's main for this class.
QTEST_MAIN(TestRuleEditor)
#include "test_rule_editor.moc"
