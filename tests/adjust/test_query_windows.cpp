// The six questions of the adjust-by-class window, the two result windows and the venue tools.
#include "tests/support/TestPrelude.h"
#include "adjust/AdjustWindows.h"
#include "adjust/ConflictQueries.h"
#include "adjust/QueryResultWindows.h"
#include "adjust/VenueLessons.h"
#include "adjust/frmzdtz.h"
#include "core/TextRoutines.h"
#include "tests/adjust/AdjustFixture.h"
#include "tests/support/WindowHelpers.h"
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace orv;
using namespace orv::test;

namespace {

// The window's questions as the clerk fills them in and asks.
void askCourseAtPeriod(frmzdtz* w, const QString& course, const QString& period) {
    w->Combo8->setEditText(course);
    w->Combo9->setEditText(period);
    w->Command9->click();
}
void askCourseAtLeast(frmzdtz* w, const QString& course, const QString& times) {
    w->Combo19->setEditText(course);
    w->Combo21->setEditText(times);
    w->Command10->click();
}
void askClassCourseOnDay(frmzdtz* w, const QString& day, const QString& part, const QString& course) {
    w->Combo12->setEditText(day);
    w->Combo13->setEditText(part);
    w->Combo10->setEditText(course);
    w->Command13->click();
}
void askTeacherOnDay(frmzdtz* w, const QString& teacher, const QString& day, const QString& part) {
    w->Combo15->setEditText(teacher);
    w->Combo16->setEditText(day);
    w->Combo17->setEditText(part);
    w->Command14->click();
}

frmcxjg* classResult() { return qobject_cast<frmcxjg*>(WindowRegistry::loaded("frmcxjg")); }
Frmcxjgjs* teacherResult() { return qobject_cast<Frmcxjgjs*>(WindowRegistry::loaded("Frmcxjgjs")); }

} // namespace

class TestQueryWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAdjustWindows(); }
    void cleanup() {
        closeAllWindowsQuietly();
        WindowRegistry::registerWindow("frmjsbj", {});
        WindowRegistry::state<FrmzdtzState>("frmzdtz") = {};
        WindowRegistry::state<FrmcxjgState>("frmcxjg") = {};
    }

    void optionBoxesAreFilledFromTheTimetable() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        // Only teachers and courses of lessons: no free cell's marker, no
        // empty lesson's blank teacher or its 空课.
        QCOMPARE(w->Combo15->findText("null"), -1);
        QCOMPARE(w->Combo15->findText(" "), -1);
        QVERIFY(w->Combo15->findText("张") >= 0);
        QVERIFY(!w->Combo15->currentText().trimmed().isEmpty());
        for (QComboBox* courses : {w->Combo1, w->Combo8, w->Combo19, w->Combo11}) {
            QCOMPARE(courses->findText(" "), -1);
            QCOMPARE(courses->findText("空课"), -1);
            QVERIFY(courses->findText("语文") >= 0);
        }
        QCOMPARE(w->Combo9->count(), 5);
        QCOMPARE(w->Combo21->currentText(), QString("2"));
        QCOMPARE(w->Combo21->count(), 4);
        QCOMPARE(w->Combo13->currentText(), QString("上午"));
        QCOMPARE(w->Combo12->count(), 2);
        QCOMPARE(w->Combo16->currentText(), QString("1"));
        // 移走 with a blank teacher on the day of the empty lesson lists teachers only.
        askTeacherOnDay(w, " ", "2", "全天");
        QVERIFY(teacherResult() && teacherResult()->isVisible());
        const QStringList listed = listTexts(teacherResult()->List1);
        QVERIFY(listed.contains("张"));
        for (const QString& name : listed)
            QVERIFY2(!name.trimmed().isEmpty() && name != "null", qPrintable(listed.join(u'|')));
    }

    void dayPartsAndNumberBoxes() {
        const LoadedShapeValues shape{4, 3, 2, 5};
        const struct {
            const char* part;
            int first, last, count;
        } parts[] = {{"上午", 1, 4, 4}, {"下午", 5, 7, 3}, {"晚上", 8, 9, 2}, {" 全天 ", 1, 9, 9}, {"傍晚", 0, 0, 0}};
        for (const auto& p : parts) {
            const DayPart d = DayPartPeriods(p.part, shape);
            QCOMPARE(QList<int>({d.first, d.last, d.count}), QList<int>({p.first, p.last, p.count}));
        }
        for (const char* three : {"3", " 3 ", "３"})
            QCOMPARE(WholeNumber(QString::fromUtf8(three), 1, 5), std::optional<int>(3));
        for (const char* bad : {"", "x", "0", "6", "1.5", "６", "'1"})
            QCOMPARE(WholeNumber(QString::fromUtf8(bad), 1, 5), std::nullopt);
    }

    void classQueriesOpenTheClassResult() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        askCourseAtPeriod(w, "语文", "1");
        frmcxjg* r = classResult();
        QVERIFY(r && r->isVisible());
        QCOMPARE(listTexts(r->List1), (QStringList{C1, C3}));
        QCOMPARE(r->state().cxlx, 1);
        QCOMPARE(r->state().currentClass, C1);
        QCOMPARE(r->Label4->text(), QString("暂时还没有选择，双击可以选中要调的课，并能看到相关提示……"));
        QCOMPARE(f.db.scalar("select count(*) from cxjg where kcm='语文' and jc=1 and rom is not null").toInt(), 2);
        // Choosing 一(3)班 picks its matched lesson.
        r->listClicked(1);
        QCOMPARE(r->state().currentClass, C3);
        QVERIFY(r->engine().pickActive());
        QCOMPARE(r->Label4->text(), QString("您选中的是一(3)班星期二第1节，张的语文课。"));

        // Query 2: 语文 twice or more a day ("2节以上"), then a refill while open draws the new first class.
        askCourseAtLeast(w, "语文", "2");
        QCOMPARE(listTexts(r->List1), QStringList{C1});
        QCOMPARE(r->state().currentClass, C1);
        QVERIFY(!r->engine().pickActive());
        r->listClicked(0);
        for (int row : {0, 3, 5})
            QVERIFY(r->Mg->selectionModel()->isSelected(r->Mg->model()->index(row, 1)));
        QVERIFY(prompt->shown().isEmpty());
    }

    void classQueriesThatFindNothing() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        askCourseAtPeriod(w, "语文", "1");
        frmcxjg* r = classResult();
        // Nothing of 体育 at period 3: the open window keeps its list, `cxjg` is empty.
        askCourseAtPeriod(w, "体育", "3");
        QCOMPARE(prompt->lastText(), QString("不存在！！ "));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
        QCOMPARE(f.db.scalar("select count(*) from cxjg").toInt(), 0);
        QCOMPARE(listTexts(r->List1), (QStringList{C1, C3}));
        r->listClicked(1); // a class of the earlier result: nothing drawn, nothing asked
        QCOMPARE(r->state().currentClass, C1);
        askCourseAtLeast(w, "语文", "3");
        QCOMPARE(prompt->lastText(), QString("不存在！！ "));
        closeAllWindowsQuietly();
        prompt->clear();

        // Query 5 with '%' matches no course: the window loads, stays hidden, and says so without icon.
        w = openByClassWindow();
        askClassCourseOnDay(w, "1", "全天", "%");
        QCOMPARE(prompt->texts(), QStringList{"没有这样的班！"});
        QCOMPARE(prompt->shown().last().icon, PromptIcon::None);
        QVERIFY(classResult() && !classResult()->isVisible());
        QCOMPARE(classResult()->List1->count(), 0);
        // Query 5 by a part of a course name.
        w->Combo10->setEditText("语");
        w->Command13->click();
        QCOMPARE(listTexts(classResult()->List1), (QStringList{C1, C2}));
        QCOMPARE(classResult()->state().cxlx, 2);
    }

    void typedTextIsBoundAndBadNumbersRunNothing() {
        AdjustFixture f;
        f.db.exec("update bjkb set kcm='语_文' where bjm=? and xq=1 and jc=2", {C1});
        f.db.exec("update jskb set kcm='语_文' where jsm='张' and xq=1 and jc=2");
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        askCourseAtPeriod(w, "语文", "1");
        QCOMPARE(f.db.scalar("select count(*) from cxjg").toInt(), 2);
        // A bad number leaves the last result.
        askCourseAtPeriod(w, "语文", "x");
        QCOMPARE(prompt->lastText(), QString("“x”不是1到5之间的数字，请重新输入！"));
        QCOMPARE(f.db.scalar("select count(*) from cxjg").toInt(), 2);
        // '_' is a character, not a wildcard: 语_文 alone, not 语文.
        askClassCourseOnDay(w, "1", "全天", "语_");
        QCOMPARE(f.db.scalar("select count(*) from cxjg").toInt(), 1);
        // A quote in a teacher's name finds nothing and breaks nothing.
        askTeacherOnDay(w, "张'", "1", "全天");
        QVERIFY(teacherResult() && teacherResult()->isVisible());
        QCOMPARE(teacherResult()->List1->count(), 0);
        QCOMPARE(prompt->texts().size(), 1);
    }

    void teacherQueriesAndTheTeacherResult() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->Combo18->setEditText("1");
        w->Command11->click();
        Frmcxjgjs* r = teacherResult();
        QVERIFY(r && r->isVisible());
        QCOMPARE(listTexts(r->List1), ConflictQueries::resultTeachers(f.db));
        QStringList sorted = listTexts(r->List1);
        sorted.sort();
        QCOMPARE(sorted, (QStringList{"张", "李"}));
        // 张 first, then 李: 张's Monday lessons must not stay under 李's name.
        r->DrawTeacherTwoRows("张");
        QCOMPARE(r->Mg->textMatrix(3, 1), QString(" 语文"));
        QCOMPARE(r->Mg->textMatrix(4, 1), QString(" 一(1)班"));
        r->DrawTeacherTwoRows("李");
        QCOMPARE(r->Mg->textMatrix(3, 1).trimmed(), QString()); // free: its course is a blank
        QCOMPARE(r->Mg->textMatrix(4, 1), QString(" "));
        QCOMPARE(r->Mg->textMatrix(5, 1), QString(" 数学"));
        QCOMPARE(r->Label1->text(), QString("测试学校李课程表"));

        // A free period: nothing to jump to.
        r->Mg->setCell(4, 1);
        r->gridDoubleClick();
        QCOMPARE(prompt->lastText(), QString("这儿是空的，请重新选择！！"));
        // 李's lesson in 一(2)班 (Monday, period 1): the adjust-by-class window picks it.
        r->Mg->setCell(1, 1);
        r->gridDoubleClick();
        QCOMPARE(w->state().classes.currentName, C2);
        QVERIFY(w->engine().pickActive());
        QCOMPARE(w->engine().pickDescription(), QString("一(2)班星期一第1节李的数学课。"));

        // Query 4 on a made-up part finds nobody; query 6 after 3 replaces the list.
        w->Combo14->setEditText("傍晚");
        w->Command12->click();
        QCOMPARE(r->List1->count(), 0);
        askTeacherOnDay(w, "钱", "2", "上午");
        QCOMPARE(listTexts(r->List1), QStringList{"钱"});
        r->listClicked(0);
        QCOMPARE(prompt->texts().size(), 1);
    }

    // The assignments spell 一(2)班 "一B班", 李's own week "一b班": the
    // database reads one class, and a double-click on his lesson of it
    // picks that lesson, not the first class's at the same slot.
    void theTeacherResultJumpsToAClassSpelledInAnotherLetterCase() {
        AdjustFixture f;
        f.spellClassTwoWays(C2, "一B班", "jskb", "一b班");
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->Combo18->setEditText("1");
        w->Command11->click();
        Frmcxjgjs* r = teacherResult();
        r->DrawTeacherTwoRows("李");
        r->Mg->setCell(1, 1);
        r->gridDoubleClick();
        QCOMPARE(w->state().classes.currentName, QString("一B班"));
        QCOMPARE(w->engine().pickDescription(), QString("一B班星期一第1节李的数学课。"));
    }

    void classResultSwapsWithoutRulesAndOffersTheLock() {
        AdjustFixture f;
        // A rule against 语文 at Tuesday 2 does not count here.
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',2,2,'语文')");
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        askCourseAtPeriod(w, "语文", "1");
        frmcxjg* r = classResult();
        r->listClicked(0); // picks 张's 语文 of 一(1)班 at Monday 1
        QVERIFY(r->engine().pickActive());
        prompt->answerYes();
        prompt->answerYes();
        click(r->Mg, 2, 2);
        QCOMPARE(prompt->texts(),
                 (QStringList{"您是否真的将：“一(1)班星期一第1节张的语文课。”\r\n调到星期二第2节?",
                              "对调成功！是否锁定这一节课？",
                              "张老师在一(1)班的这一节语文课已被锁定，这一节将不能参加调整！"}));
        QCOMPARE(lessonAt(f.db, C1, 2, 2), QString("张 语文"));
        QCOMPARE(f.db.scalar("select zt from bjkb where bjm=? and xq=2 and jc=2", {C1}).toInt(), 1);
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='张' and xq=2 and jc=2").toInt(), 1);
        QVERIFY(!r->engine().pickActive());
        QCOMPARE(invariant.broken(TimetableInvariant::Locks::MayChange), QString());
        prompt->clear();

        // The empty lesson can be picked; a locked lesson cannot.
        r->SelectLessonAt(4, 2);
        QVERIFY(r->engine().pickActive());
        r->SelectLessonAt(4, 1);
        QCOMPARE(prompt->texts(), QStringList{"这节课已被锁定，不能参加对调。可以按住CTRL单击解锁！！"});
    }

    void venueViewListsAndJumps() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->Combo11->setEditText("体育");
        w->Command15->click();
        auto* v = qobject_cast<frmcdxz*>(WindowRegistry::loaded("frmcdxz"));
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->Label1->text(), QString("测试学校体育课程表"));
        QCOMPARE(v->Mg->rows(), 11);
        QCOMPARE(v->Mg->textMatrix(1, 1), QString(" 钱"));
        QCOMPARE(v->Mg->textMatrix(2, 1), QString(" 一(3)班"));
        QVERIFY(!v->Command2->isEnabled());
        v->Mg->setCell(1, 1);
        v->gridClick();
        QCOMPARE(v->Label2->text(), QString("星期一第1节：分别安排了 一(3)班。老师分别是 钱。"));
        QCOMPARE(v->Combo2->currentText(), C3);
        v->Command2->click();
        QVERIFY(!WindowRegistry::isLoaded("frmcdxz"));
        QCOMPARE(w->state().classes.currentName, C3);
        QVERIFY(w->engine().pickActive());
        QCOMPARE(VenueCellEntries(" 一(1)班 一(2)班"), (QStringList{C1, C2}));
        QCOMPARE(VenueCellEntries(""), QStringList{""});
        QVERIFY(prompt->shown().isEmpty());
    }

    // The assignments spell 一(3)班 "一C班", its class week "一c班": the
    // venue view's jump shows the class and picks its lesson.
    void venueViewJumpsToAClassSpelledInAnotherLetterCase() {
        AdjustFixture f;
        f.spellClassTwoWays(C3, "一C班", "bjkb", "一c班");
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->Combo11->setEditText("体育");
        w->Command15->click();
        auto* v = qobject_cast<frmcdxz*>(WindowRegistry::loaded("frmcdxz"));
        v->Mg->setCell(1, 1);
        v->gridClick();
        v->Command2->click();
        QCOMPARE(w->state().classes.currentName, QString("一C班"));
        QCOMPARE(w->engine().pickDescription(), QString("一C班星期一第1节钱的体育课。"));
    }

    // 体育: 一(3)班 星期一 1, 二(9)班 (not in the class list) 星期一 2 and
    // 一(1)班 星期二 1, all 钱's; with 李's 体育 in 一(2)班 星期二 1 two lessons
    // share a slot. Only a lesson that shares its slot is offered a move, and
    // once it has moved the other no longer shares.
    void venueSpreadMovesOnlyLessonsThatShareASlot_data() {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("yes");
        QTest::newRow("every lesson in its own slot: nothing proposed") << false << false;
        QTest::newRow("a shared slot, yes") << true << true;
        QTest::newRow("a shared slot, no") << true << false;
    }
    void venueSpreadMovesOnlyLessonsThatShareASlot() {
        QFETCH(bool, shared);
        QFETCH(bool, yes);
        AdjustFixture f;
        f.db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('钱','二(9)班',1,2,'体育',0,0)");
        f.db.exec("update jskb set bjm='二(9)班', kcm='体育' where jsm='钱' and xq=1 and jc=2");
        if (shared)
            f.put(C2, "李", "体育", 2, 1);
        TimetableInvariant invariant(f.db);
        const QString before = f.snapshot();
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->Combo7->setEditText("体育");
        if (shared)
            yes ? prompt->answerYes() : prompt->answerNo();
        w->Command7->click();
        const QStringList asked{"您是否真的将：“一(1)班星期二第1节钱的体育课。”\r\n            与“一(1)班星期二第5节孙的美术课。”\r\n对调？"};
        // After No, 一(2)班's lesson still shares the slot and is offered the next one,
        // where 张 (一(3)班) blocks and cannot be shifted.
        const QStringList afterNo{"调整失败！！", "不能对调，因为：张星期二第1节要在一(3)班上语文课！"};
        QCOMPARE(prompt->texts(), !shared ? QStringList() : yes ? asked : asked + afterNo);
        if (yes) {
            QCOMPARE(lessonAt(f.db, C1, 2, 5), QString("钱 体育"));
            QCOMPARE(lessonAt(f.db, C1, 2, 1), QString("孙 美术"));
            QCOMPARE(lessonAt(f.db, C2, 2, 1), QString("李 体育"));
        } else {
            QCOMPARE(f.snapshot(), before);
        }
        QVERIFY(w->Command1->isEnabled());
        QCOMPARE(f.db.scalar("select count(*) from cdxz").toInt(), shared ? 4 : 3);
        QCOMPARE(invariant.broken(), QString());
    }

    // The assignments spell 一(1)班 "一A班", its class week "一a班": the
    // database reads one class, whose 体育 shares its slot with 一(2)班's and
    // is offered the move first, as a lesson of a listed class.
    void venueSpreadMovesALessonOfAClassSpelledInAnotherLetterCase() {
        AdjustFixture f;
        f.put(C2, "李", "体育", 2, 1);
        f.spellClassTwoWays(C1, "一A班", "bjkb", "一a班");
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->Combo7->setEditText("体育");
        prompt->answerYes();
        w->Command7->click();
        QCOMPARE(prompt->texts(), QStringList{"您是否真的将：“一A班星期二第1节钱的体育课。”\r\n            与“一A班星期二第5节孙的美术课。”\r\n对调？"});
        QCOMPARE(lessonAt(f.db, "一A班", 2, 5), QString("钱 体育"));
    }
};

QTEST_MAIN(TestQueryWindows)
#include "test_query_windows.moc"
