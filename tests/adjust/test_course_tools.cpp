// The adjust-by-class window's course move with conflict resolution and its day balancing.
#include "tests/support/TestPrelude.h"
#include "adjust/AdjustWindows.h"
#include "adjust/ConflictQueries.h"
#include "adjust/ConflictResolution.h"
#include "adjust/DayBalancing.h"
#include "adjust/frmzdtz.h"
#include "core/ClerkMarks.h"
#include "bench/BenchSchool.h"
#include "scheduling/rules/RuleWindows.h"
#include "scheduling/run/frmjdt.h"
#include "tests/adjust/AdjustFixture.h"
#include "tests/support/TestFolder.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

using namespace orv;
using namespace orv::test;

namespace {

void chooseMove(frmzdtz* w, const QString& course, const QString& day, const QString& period) {
    w->Combo1->setEditText(course);
    w->Combo2->setEditText(day);
    w->Combo3->setEditText(period);
}

// The texts of a window's labels that are shown.
QStringList visibleLabels(QWidget* w) {
    QStringList out;
    if (w)
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                out << l->text();
    return out;
}

// A run without a window.
DayBalancing::Result balance(JetDb& db) {
    DayBalancing run(db, [](const QString&, int, int) {}, [] {});
    return run.run();
}

} // namespace

class TestCourseTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAdjustWindows();
        registerRuleWindows();
        registerSchedulingWindows();
    }
    void cleanup() {
        closeAllWindowsQuietly();
        WindowRegistry::state<FrmzdtzState>("frmzdtz") = {};
    }

    void courseMoveRefusesOrDoesNothing_data() {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("message");
        QTest::newRow("course the class lacks") << "化学" << "1" << "1" << "";
        QTest::newRow("no course") << "" << "1" << "1" << "";
        QTest::newRow("earliest lesson locked") << "音乐" << "2" << "2" << "音乐课已被锁定，不能对调。可以按住CTRL单击解锁！！";
        QTest::newRow("day not a number") << "语文" << "x" << "1" << "“x”不是1到2之间的数字，请重新输入！";
        QTest::newRow("day full-width, past the week") << "语文" << "３" << "1" << "“３”不是1到2之间的数字，请重新输入！";
        QTest::newRow("period out of range") << "语文" << "1" << "9" << "“9”不是1到5之间的数字，请重新输入！";
        QTest::newRow("own slot") << "语文" << "1" << "1" << "";
        QTest::newRow("target locked") << "语文" << "1" << "4" << "星期一第4节课已被锁定，不能对调。可以按住CTRL单击解锁！！";
    }
    void courseMoveRefusesOrDoesNothing() {
        QFETCH(QString, course);
        QFETCH(QString, day);
        QFETCH(QString, period);
        QFETCH(QString, message);
        AdjustFixture f;
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        chooseMove(w, course, day, period);
        w->Command6->click();
        QCOMPARE(prompt->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(invariant.broken(), QString());
    }

    // 张 teaches 一(2)班 at 星期二 3; 王's lesson there at 星期二 2 can take its
    // place. The shift and the move are one step: written on Yes, not at all on No.
    void aShiftedBlockingLessonThenTheQuestion_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("reason 10: yes shifts the blocking lesson and moves") << true;
        QTest::newRow("answering no changes no class and keeps the pick") << false;
    }
    void aShiftedBlockingLessonThenTheQuestion() {
        QFETCH(bool, yes);
        AdjustFixture f;
        f.put(C2, "王", "英语", 2, 2);
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        chooseMove(w, "语文", "2", "3");
        yes ? prompt->answerYes() : prompt->answerNo();
        w->Command6->click();
        // The question names both lessons of 一(2)班 the step moves.
        QCOMPARE(prompt->texts(), QStringList{"您是否真的将：“一(1)班星期一第1节张的语文课。”\r\n调到星期二第3节?\r\n"
                                              "这一步同时调动其他班的课：\r\n"
                                              "一(2)班星期二第3节张的语文课调到星期二第2节，星期二第2节王的英语课调到星期二第3节。"});
        if (yes) {
            QCOMPARE(lessonAt(f.db, C2, 2, 3), QString("王 英语"));
            QCOMPARE(lessonAt(f.db, C2, 2, 2), QString("张 语文"));
            QCOMPARE(lessonAt(f.db, C1, 2, 3), QString("张 语文"));
            QCOMPARE(lessonAt(f.db, C1, 1, 1), QString("null  "));
            QCOMPARE(w->Mg->textMatrix(3, 2), QString("语文"));
        } else {
            QCOMPARE(lessonAt(f.db, C2, 2, 3), QString("张 语文"));
            QCOMPARE(lessonAt(f.db, C2, 2, 2), QString("王 英语"));
            QCOMPARE(lessonAt(f.db, C1, 1, 1), QString("张 语文"));
            // Nothing changed under the pick: it stays, and the target is still refused.
            QVERIFY(w->engine().pickActive());
            QCOMPARE(w->engine().cells().at(3, 2).swapState, 0);
        }
        QCOMPARE(invariant.broken(), QString());
    }

    // A combined class on either side of the shift (the teacher's blocking
    // lesson, or the partner's lesson it would change places with) is never
    // shifted: one class's part would leave, parting the combined class
    // unasked and the teacher still busy at the target.
    void aCombinedClassIsNotShifted_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::newRow("blocking lesson") << QStringList{
            "update bjkb set jsm='张', kcm='语文' where bjm='一(3)班' and xq=2 and jc=3",
            "insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('张','一(3)班',2,3,'语文',0,0)"};
        QTest::newRow("partner lesson") << QStringList{
            "update bjkb set jsm='王', kcm='英语' where bjm='一(3)班' and xq=2 and jc=2",
            "insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('王','一(3)班',2,2,'英语',0,0)"};
    }
    void aCombinedClassIsNotShifted() {
        QFETCH(QStringList, setup);
        AdjustFixture f;
        f.put(C2, "王", "英语", 2, 2);
        for (const QString& sql : setup)
            f.db.exec(sql);
        const QString before = f.snapshot();
        QCOMPARE(CombinedLessons(f.db).size(), 1);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        chooseMove(w, "语文", "2", "3");
        w->Command6->click();
        QCOMPARE(prompt->texts(), (QStringList{"调整失败！！", "不能对调，因为：张星期二第3节要在一(2)班上语文课！"}));
        QCOMPARE(f.snapshot(), before);
    }

    void aResolutionIsFoundWithoutWritingAndWrittenOnlyAsFound() {
        AdjustFixture f;
        f.put(C2, "王", "英语", 2, 2);
        const QString before = f.snapshot();
        const Resolution r = ResolveConflict(f.db, 10, ConflictSlots{1, 1, 3, 2, "张", "null"});
        QCOMPARE(r.state, 10);
        QCOMPARE(int(r.shifts.size()), 1);
        QCOMPARE(f.snapshot(), before);
        // 王's lesson was locked meanwhile: the shift no longer fits and nothing is written.
        f.db.exec("update bjkb set zt=1 where bjm=? and xq=2 and jc=2", {C2});
        f.db.exec("update jskb set zt=1 where jsm='王' and xq=2 and jc=2");
        const QString locked = f.snapshot();
        QVERIFY(!WriteShifts(f.db, r.shifts));
        QCOMPARE(f.snapshot(), locked);
    }

    // Teachers' free rows left locked (an older file): they are free all the same, and each shifted
    // lesson takes its class row's lock, so its two rows agree.
    void aShiftThroughLockedTeacherFreeRowsKeepsEachLessonOneLock() {
        AdjustFixture f;
        f.put(C2, "王", "英语", 2, 2);
        f.db.exec("update jskb set zt=1 where bjm='null'");
        const Resolution r = ResolveConflict(f.db, 10, ConflictSlots{1, 1, 3, 2, "张", "null"});
        QCOMPARE(r.state, 10);
        QVERIFY(WriteShifts(f.db, r.shifts));
        QCOMPARE(lessonAt(f.db, C2, 2, 3), QString("王 英语"));
        QCOMPARE(lessonAt(f.db, C2, 2, 2), QString("张 语文"));
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='王' and xq=2 and jc=3").toInt(), 0);
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='张' and xq=2 and jc=2").toInt(), 0);
        QCOMPARE(TimetableInvariant::unsound(f.db), QString());
    }

    void reason40WithAFailingSecondShiftWritesNothing() {
        AdjustFixture f;
        // 王 (picked, 星期一 5) busy at 星期二 5 in 一(2)班, 孙 (target) busy at 星期一 5 in 一(3)班.
        f.put(C2, "王", "英语", 2, 5);
        f.put(C3, "孙", "美术", 1, 5);
        // 一(3)班's only other lessons: 钱's, locked, and 张's, busy there.
        f.db.exec("update bjkb set zt=1 where bjm=? and xq=1 and jc=1", {C3});
        f.db.exec("update jskb set zt=1 where jsm='钱' and xq=1 and jc=1");
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        chooseMove(w, "英语", "2", "5");
        w->Command6->click();
        QCOMPARE(w->engine().cells().at(5, 2).reasonCode, 40);
        QCOMPARE(prompt->texts(),
                 (QStringList{"调整失败！！", "不能对调，因为：孙星期一第5节要在一(3)班上美术课！"}));
        // The first shift (一(2)班's 王 with 李) was possible, yet nothing stays of it.
        QCOMPARE(lessonAt(f.db, C2, 2, 5), QString("王 英语"));
        QCOMPARE(lessonAt(f.db, C2, 1, 1), QString("李 数学"));
        QVERIFY(w->engine().pickActive());
        QCOMPARE(invariant.broken(), QString());
    }

    void shiftPassesOverSlotsThatCannotServe() {
        AdjustFixture f;
        // 张's free slots in order: 星期一 3, 4 (一(2)班 free), 星期二 2 (an empty lesson in
        // 一(2)班), 星期二 4 (a locked lesson), 星期二 5 (王, free at 星期二 3): only the last serves.
        f.db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and xq=2 and jc=2", {C2});
        f.put(C2, "赵", "音乐", 2, 4, true);
        f.put(C2, "王", "英语", 2, 5);
        TimetableInvariant invariant(f.db);
        QVERIFY(ShiftBlockingLesson(f.db, C2, "张", "语文", 3, 2));
        QCOMPARE(lessonAt(f.db, C2, 2, 5), QString("张 语文"));
        QCOMPARE(lessonAt(f.db, C2, 2, 4), QString("赵 音乐"));
        QCOMPARE(invariant.broken(), QString());
        // A locked blocking lesson stays where it is.
        f.db.exec("update bjkb set zt=1 where bjm=? and xq=2 and jc=5", {C2});
        QVERIFY(!ShiftBlockingLesson(f.db, C2, "张", "语文", 5, 2));
        QCOMPARE(ResolveConflict(f.db, 0, {}).state, -1);
    }

    // 课程优化 moves a lesson that breaks a rule into a free cell of its
    // class, also where the cells carry no lock value (a class and a teacher
    // added to a finished timetable), and says what it did, naming the lesson
    // it moved, and what is left.
    void ruleOptimisationMendsAndSaysWhatIsLeft_data() {
        QTest::addColumn<bool>("lockedBreak");
        QTest::addColumn<QString>("message");
        const QString moved = "\n被移动的课：\n一(1)班星期一第5节王的英语";
        QTest::newRow("all mended") << false << "课程优化完成：1节课已调整。" + moved;
        QTest::newRow("a locked lesson left")
            << true << "课程优化完成：1节课已调整，还有1节课不符合排课条件：\n一(1)班 星期一 第4节 音乐（尽量不排）" + moved;
    }
    void ruleOptimisationMendsAndSaysWhatIsLeft() {
        QFETCH(bool, lockedBreak);
        QFETCH(QString, message);
        AdjustFixture f;
        f.db.exec("update bjkb set zt=null where bjm=? and zt=0", {C1});
        f.db.exec("update jskb set zt=null where jsm='王'");
        // 王's 英语 at 星期一 5 is banned all Monday; on Tuesday two cells are
        // free, and an exchange with 体育 or 美术 would break a ban of theirs.
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,0,'英语'), (?,1,5,'体育'), (?,1,5,'美术')", {C1, C1, C1});
        if (lockedBreak)
            f.db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,1,4,'音乐')", {C1});
        TimetableInvariant invariant(f.db);
        frmzdtz* w = openByClassWindow();
        ScriptedPrompt::Scope prompt;
        // The scheduling window is a bare progress window here: no label of
        // it asks the mode question, while the run goes on nor under its message.
        QStringList labelsWhileRunning, labelsAtTheEnd;
        prompt->onDialog([&](QDialog*) { // the rule editor
            QTimer::singleShot(0, [&] {
                auto* jdt = qobject_cast<frmjdt*>(WindowRegistry::loaded("frmjdt"));
                QVERIFY(jdt && jdt->isRunning());
                labelsWhileRunning = visibleLabels(jdt);
            });
            return int(QDialog::Rejected);
        });
        prompt->whileNextMessageShown([&] { labelsAtTheEnd = visibleLabels(WindowRegistry::loaded("frmjdt")); });
        prompt->answerNo(); // "是否显示全部课表?"
        w->Command18->click();
        QCOMPARE(prompt->texts(), QStringList({"frmxztj", message, "是否显示全部课表?"}));
        // Only the phase text the run drew at its first yield.
        QCOMPARE(labelsWhileRunning, QStringList({"正在对王不符合条件的课进行自动优化……"}));
        QCOMPARE(labelsAtTheEnd, labelsWhileRunning);
        QCOMPARE(prompt->shown().at(1).icon, lockedBreak ? PromptIcon::Warning : PromptIcon::Information);
        QCOMPARE(f.db.scalar("select xq from bjkb where bjm=? and kcm='英语'", {C1}).toInt(), 2);
        QCOMPARE(lessonAt(f.db, C1, 1, 4), QString("赵 音乐"));
        QCOMPARE(invariant.broken(), QString());
        QVERIFY(!WindowRegistry::isLoaded("frmjdt"));
    }

    // With no rule broken the run draws no phase text: the progress window
    // still shows no label, least of all the mode question, under its message.
    void ruleOptimisationWithNothingToMendShowsNoLabel() {
        AdjustFixture f;
        frmzdtz* w = openByClassWindow();
        ScriptedPrompt::Scope prompt;
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); }); // the rule editor
        QStringList labels{"not shown"};
        prompt->whileNextMessageShown([&] { labels = visibleLabels(WindowRegistry::loaded("frmjdt")); });
        prompt->answerNo(); // "是否显示全部课表?"
        w->Command18->click();
        QCOMPARE(prompt->texts(), QStringList({"frmxztj", "课程优化完成：0节课已调整。", "是否显示全部课表?"}));
        QCOMPARE(labels, QStringList());
    }

    void balancingExchangesADoubledDay() {
        AdjustFixture f;
        TimetableInvariant invariant(f.db);
        const QVariant stampBefore = f.db.scalar("select riqi from bjgl where bjm=?", {C1});
        const DayBalancing::Result r = balance(f.db);
        QCOMPARE(r.candidates, 1); // 一(1)班's 语文; its free cells, both on 星期二, are no course to balance
        QCOMPARE(r.exchanges, 1);
        // 张's second 语文 of Monday changes places with 孙's 美术 of Tuesday.
        QCOMPARE(lessonAt(f.db, C1, 1, 2), QString("孙 美术"));
        QCOMPARE(lessonAt(f.db, C1, 2, 5), QString("张 语文"));
        QCOMPARE(invariant.broken(), QString());
        QCOMPARE(f.db.scalar("select riqi from bjgl where bjm=?", {C1}), stampBefore);
        QVERIFY(!f.db.tableExists("kstmp"));
        QVERIFY(!f.db.tableExists("mkstmp"));
        // Balanced now: a second run changes nothing.
        QCOMPARE(balance(f.db).exchanges, 0);
    }

    void balancingRefusals_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::newRow("target locked") << QStringList{"update bjkb set zt=1 where bjm='一(1)班' and xq=2 and jc=5",
                                                      "update jskb set zt=1 where jsm='孙' and xq=2 and jc=5"};
        QTest::newRow("moving lesson locked") << QStringList{"update bjkb set zt=1 where bjm='一(1)班' and xq=1 and jc=2",
                                                             "update jskb set zt=1 where jsm='张' and xq=1 and jc=2"};
        QTest::newRow("partner busy at the origin")
            << QStringList{"update bjkb set jsm='孙', kcm='美术' where bjm='一(3)班' and xq=1 and jc=2",
                           "update jskb set bjm='一(3)班', kcm='美术' where jsm='孙' and xq=1 and jc=2"};
        QTest::newRow("rules refuse the moving lesson")
            << QStringList{"insert into xztj (bjm,xq,jc,kcm) values ('所有班',2,5,'语文')"};
        QTest::newRow("rules refuse the partner")
            << QStringList{"insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,2,'美术')"};
        // 美术 already on Monday (李 teaches it there): the swap would double it.
        QTest::newRow("partner's course would double on the origin day")
            << QStringList{"update bjkb set kcm='美术' where bjm='一(1)班' and xq=1 and jc=3",
                           "update jskb set kcm='美术' where jsm='李' and xq=1 and jc=3"};
    }
    void balancingRefusals() {
        QFETCH(QStringList, setup);
        AdjustFixture f;
        for (const QString& sql : setup)
            f.db.exec(sql);
        TimetableInvariant invariant(f.db);
        QCOMPARE(balance(f.db).exchanges, 0);
        QCOMPARE(lessonAt(f.db, C1, 1, 2), QString("张 语文"));
        QCOMPARE(invariant.broken(), QString());
    }

    // A combined class is the clerk's mark: balancing, which asks nothing, never
    // parts one, whether its lesson would move or be moved onto.
    void balancingKeepsACombinedClass_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::newRow("moving lesson") << QStringList{
            "update bjkb set jsm='张', kcm='语文' where bjm='一(3)班' and xq=1 and jc=2",
            "insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('张','一(3)班',1,2,'语文',0,0)"};
        QTest::newRow("partner") << QStringList{
            "update bjkb set jsm='孙', kcm='美术' where bjm='一(2)班' and xq=2 and jc=5",
            "insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('孙','一(2)班',2,5,'美术',0,0)"};
    }
    void balancingKeepsACombinedClass() {
        QFETCH(QStringList, setup);
        AdjustFixture f;
        for (const QString& sql : setup)
            f.db.exec(sql);
        const auto combined = [&] {
            QStringList names;
            for (const CombinedLesson& l : CombinedLessons(f.db))
                names << CombinedClassName(l);
            return names;
        };
        const QStringList before = combined();
        QCOMPARE(before.size(), 1);
        QCOMPARE(balance(f.db).exchanges, 0);
        QCOMPARE(combined(), before);
        QCOMPARE(lessonAt(f.db, C1, 1, 2), QString("张 语文"));
        QCOMPARE(lessonAt(f.db, C1, 2, 5), QString("孙 美术"));
    }

    // On a scheduled school whose teachers' free rows are locked (as earlier builds' class resets left
    // them), every exchange gives the lessons their class rows' locks: no lesson's two rows disagree.
    void balancingOverLockedTeacherFreeRowsKeepsEachLessonOneLock() {
        bench::ScheduledSchoolFile school(10);
        school.db.exec("update jskb set zt=1 where bjm='null'");
        QVERIFY(balance(school.db).exchanges > 0);
        QCOMPARE(school.db.scalar("select count(*) from bjkb b join jskb j on j.jsm=b.jsm and j.bjm=b.bjm"
                                  " and j.xq=b.xq and j.jc=b.jc where ifnull(b.zt,0)<>ifnull(j.zt,0)").toInt(), 0);
        QCOMPARE(TimetableInvariant::unsound(school.db), QString());
    }

    // On a scheduled school no course of any class ends the run with more
    // doubled days than it had, and the school as a whole has fewer; the
    // exchanges are those the balancing has always made there.
    void balancingNeverDoublesAnotherCourse() {
        bench::ScheduledSchoolFile school(10);
        const QString cells = "select bjm||' '||xq||'-'||jc||' '||jsm||' '||kcm from bjkb order by bjm, xq, jc, rowid";
        const QStringList cellsBefore = bench::queryRows(school.db, cells);
        const QString perCourse = "select bjm, kcm, sum(n>=2) from (select bjm, kcm, xq, count(*) as n from bjkb"
                                  " where jsm not in ('null',' ') group by bjm, kcm, xq) group by bjm, kcm";
        const auto doubled = [&] {
            QHash<QString, int> byCourse;
            const Recordset rs = school.db.query(perCourse);
            for (const QVariantList& row : rs.rows())
                byCourse[row[0].toString() + row[1].toString()] = row[2].toInt();
            return byCourse;
        };
        const QHash<QString, int> before = doubled();
        QVERIFY(balance(school.db).exchanges > 0);
        const QStringList cellsAfter = bench::queryRows(school.db, cells);
        QStringList moved;
        for (qsizetype i = 0; i < cellsAfter.size(); ++i)
            if (cellsAfter[i] != cellsBefore.value(i))
                moved << cellsAfter[i];
        // The lessons each exchange moved, as the balancing has always chosen them.
        QCOMPARE(moved, (QStringList{
                            "7年级(1)班 2-2 语文老师1 语文",   "7年级(1)班 3-8 体育老师25 体育",
                            "7年级(2)班 1-2 体育老师25 体育",  "7年级(2)班 1-5 物理老师15 物理",
                            "7年级(2)班 1-8 生物老师20 生物",  "7年级(2)班 3-5 语文老师1 语文",
                            "7年级(2)班 3-7 物理老师15 物理",  "7年级(2)班 5-3 生物老师20 生物",
                            "7年级(3)班 1-8 语文老师2 语文",   "7年级(3)班 3-2 物理老师15 物理",
                            "7年级(4)班 4-3 英语老师12 英语",  "7年级(4)班 5-7 生物老师20 生物",
                            "8年级(5)班 2-2 体育老师25 体育",  "8年级(5)班 5-7 数学老师8 数学",
                            "8年级(6)班 2-2 英语老师12 英语",  "8年级(6)班 3-8 生物老师20 生物",
                            "8年级(7)班 2-1 历史老师23 历史",  "8年级(7)班 2-2 语文老师4 语文",
                            "8年级(7)班 3-8 体育老师26 体育",  "8年级(7)班 4-7 生物老师21 生物",
                            "9年级(10)班 1-3 语文老师5 语文",  "9年级(10)班 2-8 生物老师21 生物",
                            "9年级(9)班 1-7 物理老师16 物理",  "9年级(9)班 4-6 英语老师13 英语"}));
        const QHash<QString, int> after = doubled();
        int totalBefore = 0, totalAfter = 0;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            QVERIFY2(it.value() <= before.value(it.key()), qPrintable(it.key()));
            totalAfter += it.value();
        }
        for (int n : before)
            totalBefore += n;
        QVERIFY(totalAfter < totalBefore);
    }

    void partnerAllowanceBothWays() {
        AdjustFixture f;
        DayBalancing run(f.db, [](const QString&, int, int) {}, [] {});
        run.run(); // 张 teaches 一(1)班 on both days now, 孙 on Monday only
        QCOMPARE(run.daysInUse(), 2);
        QVERIFY(run.PartnerDayAllowance("张", C1, 1));  // every day, one that day
        QVERIFY(!run.PartnerDayAllowance("孙", C1, 1)); // not every day, yet one that day
        QVERIFY(run.PartnerDayAllowance("孙", C1, 2));  // not every day, none that day
        f.put(C1, "张", "语文", 2, 2);
        QVERIFY(!run.PartnerDayAllowance("张", C1, 2)); // every day, two that day
    }

    void balancingSurvivesLeftoversAndEmptyTimetables() {
        AdjustFixture f;
        f.db.exec("create table kstmp (ks short)");
        f.db.exec("create table mkstmp (ks short)");
        QCOMPARE(balance(f.db).exchanges, 1);
        QVERIFY(!f.db.tableExists("kstmp"));
        f.db.exec("update bjkb set kcm=''");
        const DayBalancing::Result r = balance(f.db);
        QCOMPARE(r.candidates, 0);
        QVERIFY(!f.db.tableExists("kstmp"));
        QVERIFY(!f.db.tableExists("mkstmp"));
    }

    // 课时平衡 cannot start again while it runs; 关闭 pressed meanwhile ends
    // it at its next yield, keeping what it wrote, and the window closes then.
    void balancingCannotRestartAndClosingEndsIt() {
        AdjustFixture f;
        TimetableInvariant invariant(f.db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->Command3->click(); // 一(2)班
        const QPointer<frmzdtz> window(w);
        bool pressedDuringRun = false;
        QTimer::singleShot(0, w, [&] {
            pressedDuringRun = w->balancing();
            QVERIFY(w->Frame4->isVisible());
            w->Command16->click();
            w->cmdClose->click();
            QVERIFY(w->isVisible()); // until the run reaches its next yield
        });
        w->Command16->click();
        QVERIFY(pressedDuringRun);
        QVERIFY(window && !window->isVisible());
        QVERIFY(!window->balancing());
        QTRY_VERIFY(!window); // unloaded, as 关闭 does
        QCOMPARE(invariant.broken(), QString());
        QVERIFY(prompt->shown().isEmpty());
        QVERIFY(!f.db.tableExists("kstmp"));
    }

    // 课时平衡 names the few lessons it moved, where each stood, and says so
    // when it finds nothing to move.
    void balancingNamesWhatItMovedOrThatItMovedNothing() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        const QString before = bench::queryRows(f.db, "select bjm||xq||jc||jsm||kcm from bjkb order by bjm,xq,jc").join(u'|');
        frmzdtz* w = openByClassWindow();
        w->Command16->click();
        QCOMPARE(prompt->shown().size(), 1);
        const QStringList lines = prompt->lastText().split(u'\n');
        const QRegularExpressionMatch said = QRegularExpression("^课时平衡完成，调整了([1-9])节课。$").match(lines.value(0));
        QVERIFY2(said.hasMatch(), qPrintable(prompt->lastText()));
        QCOMPARE(lines.value(1), QString("被移动的课："));
        QCOMPARE(lines.size(), 2 + said.captured(1).toInt());
        for (const QString& line : lines.mid(2))
            QVERIFY2(line.contains("星期") && before.contains(line.section("星期", 0, 0)), qPrintable(line));

        f.db.exec("update bjkb set kcm=''");
        prompt->clear();
        w->Command16->click();
        QCOMPARE(prompt->texts(), QStringList("课时平衡完成，没有需要调整的课。"));
    }

    void balancingShowsADatabaseFailure() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        f.db.exec("drop table bjkb");
        w->Command16->click();
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->shown().first().icon, PromptIcon::None);
        QCOMPARE(prompt->shown().first().title, Prompt::defaultTitle());
        QVERIFY(!prompt->lastText().isEmpty());
        QVERIFY(w->Command16->isEnabled());
    }

    void demonstrationSchoolBalancesAndAnswersTheQuestions() {
        TestFolder folder;
        Session::setConn(Session::demoConn());
        const auto back = qScopeGuard([] { Session::setConn(Session::schoolConn()); });
        JetDb db = Session::db();
        TimetableInvariant invariant(db);
        ScriptedPrompt::Scope prompt;
        frmzdtz* w = openByClassWindow();
        w->Command16->click();
        QCOMPARE(invariant.broken(), QString());
        // It says what it changed: the lessons it moved, and no rule broken.
        QCOMPARE(prompt->shown().size(), 1);
        QVERIFY2(QRegularExpression("^课时平衡完成，调整了[1-9][0-9]*节课。(\n被移动的课：(\n[^\n]+)+)?$")
                     .match(prompt->lastText()).hasMatch(),
                 qPrintable(prompt->lastText()));
        const QString course = w->Combo8->currentText();
        const DayPart all = DayPartPeriods("全天", w->LoadedShape());
        QVERIFY(!ConflictQueries::courseAtLeast(db, course, 0).isEmpty());
        QVERIFY(!ConflictQueries::teacherMoreThan(db, 0).isEmpty());
        QVERIFY(!ConflictQueries::classCourseInPart(db, 1, all, course).isEmpty());
        ConflictQueries::courseAtPeriod(db, course, 1);
        ConflictQueries::teacherFreePart(db, all);
        ConflictQueries::teacherLessonsInPart(db, w->Combo15->currentText(), 1, all);
        QCOMPARE(invariant.broken(), QString());
    }
};

QTEST_MAIN(TestCourseTools)
#include "test_course_tools.moc"
