/*
 * Drives the frmrkqk editor with Qt Test against a small school database that each test builds,
 * and checks the rkqk rows it writes, the prompts it raises and which windows stay loaded. A test
 * builds its data with school, assign and complete, opens the editor through WindowRegistry, and
 * queues ScriptedPrompt answers before the click that raises the questions. It then compares the
 * prompt texts and the stored rows. In init, frmjdt is registered to build a FakeScheduler, and
 * its shared runs counter shows whether a close check went on to scheduling. The last two tests
 * call the Assignments checks directly, with no window.
 */
#include "tests/support/TestPrelude.h"
#include "app/editors/Assignments.h"
#include "bench/BenchSchool.h"
#include "app/editors/EditorWindows.h"
#include "app/editors/frmrkqk.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QCollator>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using test::settleDeletes;

// Stands in for the scheduling window: records that a run was asked for.
class FakeScheduler : public QWidget {
    Q_OBJECT
public:
    // Static, so it counts across every FakeScheduler built; init resets it to 0 before each test.
    static inline int runs = 0;
    // Q_INVOKABLE makes this callable by name through Qt's meta-object system; yesToTheOffer
    // expects exactly one call after a Yes to the offer.
    Q_INVOKABLE void zjpk() { ++runs; }
};

namespace {
// The closing question shown once every check has passed; many tests compare the last prompt
// against it.
const QString kOffer = QStringLiteral("您输入的数据经系统检查符合要求！是否想看看电脑全自动试排？");

// Builds the expected class message from total n and week T; for example, 11 lessons plus 20 extra
// give classOver("七(1)班", 31, 30).
QString classOver(const QString& c, int n, int T) {
    return c + QStringLiteral("的总课时是%1节，超过了学校周总课时%2节。请调整……").arg(n).arg(T);
}
// The teacher's counterpart; n is the total the add would reach, so 30 held plus 6 gives 36.
QString teacherOver(const QString& t, int n, int T) {
    return t + QStringLiteral("老师的总课时是%1节，超过了学校周总课时%2节。请调整……").arg(n).arg(T);
}
// The wording used when exactly one course is missing; several missing courses share one combined
// question instead, as missingCoursesAreAskedAboutInOneQuestion shows.
QString missing(const QString& c, const QString& k) { return c + k + QStringLiteral("，还没有安排老师教，是否安排？"); }

bool editorLoaded() {
    // settleDeletes runs before the registry is asked, and the close tests rely on this to see the
    // editor as gone.
    settleDeletes();
    return WindowRegistry::isLoaded("frmrkqk");
}
frmrkqk* openEditor() {
    // The editor windows must be registered before WindowRegistry::get can hand out frmrkqk.
    registerEditorWindows();
    auto* w = WindowRegistry::get<frmrkqk>("frmrkqk");
    w->show();
    return w;
}
QListWidget* list(QWidget* w, const char* name) { return w->findChild<QListWidget*>(QString::fromLatin1(name)); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
void click(QWidget* w, const char* name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }
void doubleClickTeacher(QWidget* w, const QString& teacher) {
    QListWidget* l = list(w, "List1");
    // Emits the signal directly instead of clicking, so no item geometry is needed;
    // QList::value(0) yields nullptr when no item matches exactly.
    emit l->itemDoubleClicked(l->findItems(teacher, Qt::MatchExactly).value(0));
}
void chooseCourse(QWidget* w, const QString& course) {
    QListWidget* l = list(w, "List2");
    // Sets the current course the way a selection would, without emitting the class-list click
    // that changes classes.
    l->setCurrentItem(l->findItems(course, Qt::MatchExactly).value(0));
}
QStringList rows(JetDb db, const QString& where = QStringLiteral("1=1")) {
    QStringList out;
    // The where text is spliced into the SQL as it stands; ordering by Id makes the list follow
    // insertion order, each entry "teacher/class/course/lessons".
    for (Recordset rs = db.query("select jsm,bjm,kcm,kss from rkqk where " + where + " order by Id"); !rs.eof();
         rs.moveNext())
        out << rs.text("jsm") + "/" + rs.text("bjm") + "/" + rs.text("kcm") + "/" + rs.text("kss");
    return out;
}

// A week of 5 days x 6 periods (T = 30); grade 七 has 语文 (6) and 数学 (5);
// classes 七(1)班 and 七(2)班; teachers 张老师 and 李老师.
JetDb school(TestFolder& folder, bool withWeek = true) {
    Session::useSchoolDatabase();
    JetDb db = folder.school();
    // Without this row the tests expect a week of 0 lessons, so any total is over it.
    if (withWeek)
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('s',5,4,2,0)");
    // Classes named 七(...) belong to grade 七, which is how the editor finds these two courses for
    // them.
    db.exec("insert into kcgl (njm,kcm,kss) values ('七','语文',6),('七','数学',5)");
    db.exec("insert into bjgl (bjm,bzr) values ('七(1)班','甲'),('七(2)班','乙')");
    db.exec("insert into jsgl (jsm) values ('张老师'),('李老师')");
    return db;
}
void assign(JetDb& db, const QString& teacher, const QString& cls, const QString& course, int kss) {
    // Bound parameters keep quotes, percent signs and padding in names exactly as passed.
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {teacher, cls, course, kss});
}
// Both classes complete: 12 + 10 = 22 lessons for 张老师.
void complete(JetDb& db) {
    // Each class gets 6 + 5 = 11 lessons, so each class is complete and under the 30-lesson week.
    for (const QString c : {"七(1)班", "七(2)班"}) {
        assign(db, "张老师", c, "语文", 6);
        assign(db, "张老师", c, "数学", 5);
    }
}
} // namespace

class TestEditorAssignments : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test; withoutTheSchedulingWindow replaces this factory with an empty one.
    void init() {
        FakeScheduler::runs = 0;
        WindowRegistry::registerWindow("frmjdt", [] { return new FakeScheduler; });
    }
    void cleanup() {
        test::closeAllWindowsQuietly(); // whatever closing still says is not this test's
    }

    void aDoubleClickAddsTheCoursesWeeklyLessons() {
        TestFolder folder;
        JetDb db = school(folder);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        QCOMPARE(test::listTexts(list(w, "List3")), (QStringList{"七(1)班", "七(2)班"}));
        QCOMPARE(list(w, "List3")->currentRow(), 0);
        QCOMPARE(test::listTexts(list(w, "List2")), (QStringList{"语文", "数学"}));
        QCOMPARE(list(w, "List2")->currentItem()->text(), QString("语文"));
        QCOMPARE(test::listTexts(list(w, "List1")), (QStringList{"李老师", "张老师"})); // by pinyin
        QVERIFY(button(w, "Command2")->isEnabled());

        // Choosing 数学 and answering Yes stores one row carrying that course's 5 lessons, then
        // moves to class row 1 and back to the first course.
        chooseCourse(w, "数学");
        prompt->answerYes();
        doubleClickTeacher(w, "张老师");
        QCOMPARE(prompt->texts(), QStringList{"是否真的添加张老师老师的七(1)班数学?"});
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
        QCOMPARE(rows(db), QStringList{"张老师/七(1)班/数学/5"});
        QCOMPARE(w->rowCount(), 1);
        QCOMPARE(list(w, "List3")->currentRow(), 1); // on to the next class
        QCOMPARE(list(w, "List2")->currentItem()->text(), QString("语文"));
        // An add leaves Command2 disabled; aClassOverTheWeekCanBeMendedInTheEditor shows the close
        // check enabling it again.
        QVERIFY(!button(w, "Command2")->isEnabled());

        // No adds nothing but still moves on; the last class stays selected.
        prompt->answerNo();
        doubleClickTeacher(w, "李老师");
        QCOMPARE(prompt->lastText(), QString("是否真的添加李老师老师的七(2)班语文?"));
        QCOMPARE(rows(db).size(), 1);
        QCOMPARE(list(w, "List3")->currentRow(), 1);

        // The same assignment again is refused with a word: one row per
        // class, teacher and course, so no reader misses its lessons.
        emit list(w, "List3")->itemClicked(list(w, "List3")->item(0));
        chooseCourse(w, "数学");
        doubleClickTeacher(w, "张老师");
        QCOMPARE(prompt->lastText(), QString("任课信息中已有张老师老师的七(1)班数学，不能重复添加！"));
        QCOMPARE(rows(db), (QStringList{"张老师/七(1)班/数学/5"}));
        // The one No was used by the second add, and the duplicate is refused without a question,
        // so nothing queued is left over.
        QVERIFY(prompt->scriptUsedUp());
    }

    // The class list a clerk picks from, and the walk on to the next class
    // after an add, follow the school's order, not the order of entry.
    void classesAreListedInTheSchoolsOrder() {
        TestFolder folder;
        JetDb db = school(folder);
        db.exec("delete from bjgl");
        // Gives grade 初一 a course, so a double-click on an 初一 class reaches the add question.
        db.exec("insert into kcgl (njm,kcm,kss) values ('初一','语文',6)");
        const QStringList entered{"十二年级(1)班", "Class 10", "初一(10)班", "高三1班", "一年级(1)班",
                                  "高一1班", "初一(2)班", "二年级(1)班"};
        for (const QString& c : entered)
            db.exec("insert into bjgl (bjm,bzr) values (?,'甲')", {c});
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        const QStringList ordered{"一年级(1)班", "二年级(1)班", "十二年级(1)班", "初一(2)班", "初一(10)班",
                                  "高一1班", "高三1班", "Class 10"};
        // Chinese-numeral grades come first in numeric order, then 初 before 高, with class numbers
        // compared as numbers (2 before 10) and the Latin name last.
        QCOMPARE(test::listTexts(list(w, "List3")), ordered);
        emit list(w, "List3")->itemClicked(list(w, "List3")->item(3));
        QCOMPARE(list(w, "List3")->currentItem()->text(), QString("初一(2)班"));
        // No adds nothing but still steps on: in entry order 初一(10)班 comes before 初一(2)班, yet the
        // next class is 初一(10)班.
        prompt->answerNo();
        doubleClickTeacher(w, "张老师");
        QCOMPARE(list(w, "List3")->currentItem()->text(), QString("初一(10)班"));
    }

    void theEditorKeepsTheDatabaseItWasOpenedOn() {
        TestFolder folder;
        JetDb db = school(folder);
        // Counted before the editor opens, so the last check can prove the demonstration file
        // gained no row.
        const int demoRows = folder.demo().scalar("select count(*) from rkqk").toInt();
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        Session::setConn(Session::demoConn()); // switched to the demonstration school meanwhile
        // Even after the refresh, the lists still come from the school folder the editor opened
        // on.
        w->refresh();
        QCOMPARE(test::listTexts(list(w, "List3")), (QStringList{"七(1)班", "七(2)班"}));
        prompt->answerYes();
        doubleClickTeacher(w, "张老师");
        QCOMPARE(rows(db), QStringList{"张老师/七(1)班/语文/6"});
        QCOMPARE(w->rowCount(), 1);
        QCOMPARE(folder.demo().scalar("select count(*) from rkqk").toInt(), demoRows);
    }

    void addingNeedsACourseAndAClass() {
        TestFolder folder;
        JetDb db = school(folder);
        db.exec("insert into bjgl (bjm) values ('七（3）班')"); // full-width brackets: no grade, no courses
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        // Row 2 is 七（3）班; its full-width brackets give it no grade, so List2 stays empty and the
        // add stops at the course check.
        emit list(w, "List3")->itemClicked(list(w, "List3")->item(2));
        QCOMPARE(list(w, "List2")->count(), 0);
        doubleClickTeacher(w, "张老师");
        QCOMPARE(prompt->texts(), QStringList{"请选择课程名！"});
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);

        emit list(w, "List3")->itemClicked(list(w, "List3")->item(0));
        // With no class current, the add stops at the class check; mid(1) below skips the earlier
        // course message.
        list(w, "List3")->setCurrentItem(nullptr);
        doubleClickTeacher(w, "张老师");
        QCOMPARE(prompt->texts().mid(1), QStringList{"请选择班级"});
        QVERIFY(rows(db).isEmpty());
    }

    void theAddThatWouldTakeATeacherOverTheWeekIsRefused() {
        TestFolder folder;
        JetDb db = school(folder);
        // The class 八(1)班 is not in bjgl, yet these 20 lessons still count toward 张老师's weekly
        // total.
        assign(db, "张老师", "八(1)班", "语文", 20);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        // 20 + 5 + 5 = 30: exactly the week, allowed.
        for (int i = 0; i < 2; ++i) {
            emit list(w, "List3")->itemClicked(list(w, "List3")->item(i));
            chooseCourse(w, "数学");
            prompt->answerYes();
            doubleClickTeacher(w, "张老师");
        }
        QCOMPARE(rows(db, "jsm='张老师'").size(), 3);
        // One question per add, both answered Yes.
        QCOMPARE(prompt->shown().size(), 2);
        // One lesson more would be 36: refused with the teacher's total, nothing asked.
        emit list(w, "List3")->itemClicked(list(w, "List3")->item(0));
        doubleClickTeacher(w, "张老师");
        QCOMPARE(prompt->texts().mid(2), QStringList{teacherOver("张老师", 36, 30)});
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
        QCOMPARE(rows(db, "jsm='张老师'").size(), 3);
        // A refused add does not step on to the next class.
        QCOMPARE(list(w, "List3")->currentRow(), 0);
        // Another teacher may still be given lessons.
        prompt->answerYes();
        doubleClickTeacher(w, "李老师");
        QCOMPARE(rows(db, "jsm='李老师'"), QStringList{"李老师/七(1)班/语文/6"});
    }

    void aTeacherAlreadyOverTheWeekBlocksEveryAdd() {
        TestFolder folder;
        JetDb db = school(folder);
        // 31 is over the 30-lesson week before anything is added.
        assign(db, "李老师", "八(1)班", "语文", 31);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        // The add is for 张老师, yet the message names 李老师: any teacher already over blocks every
        // add.
        doubleClickTeacher(w, "张老师");
        QCOMPARE(prompt->texts(), QStringList{teacherOver("李老师", 31, 30)});
        QCOMPARE(rows(db).size(), 1);
    }

    void withoutSchoolSettingsNothingCanBeAdded() {
        TestFolder folder;
        JetDb db = school(folder, false);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        doubleClickTeacher(w, "张老师");
        // With a week of 0, the first 语文 add of 6 lessons is already over it.
        QCOMPARE(prompt->texts(), QStringList{teacherOver("张老师", 6, 0)});
        QVERIFY(rows(db).isEmpty());
    }

    void namesAreStoredAndFoundAsTyped() {
        TestFolder folder;
        JetDb db = school(folder);
        // Quotes, percent signs and full-width letters exercise storing and matching names exactly
        // as typed.
        db.exec("insert into kcgl (njm,kcm,kss) values (?,?,?)", {"O'高%", "英'语%", 4});
        db.exec("insert into bjgl (bjm) values (?)", {"O'高%(1)班"});
        db.exec("insert into jsgl (jsm) values (?)", {"O'Neil ＡＢ"});
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        // Row 2 is the new class, listed after the two 七 classes; its grade O'高% is what gives it
        // the course 英'语%.
        emit list(w, "List3")->itemClicked(list(w, "List3")->item(2));
        QCOMPARE(test::listTexts(list(w, "List2")), QStringList{"英'语%"});
        prompt->answerYes();
        doubleClickTeacher(w, "O'Neil ＡＢ");
        QCOMPARE(rows(db), QStringList{"O'Neil ＡＢ/O'高%(1)班/英'语%/4"});
    }

    // Names take their form where they enter the file; opening and closing
    // the editor writes nothing, so the file stays as it was byte for byte.
    void openingTheEditorChangesNothing() {
        TestFolder folder;
        {
            JetDb db = school(folder);
            // Padded names are stored here so that opening the editor has something it might
            // rewrite.
            assign(db, " 张老师 ", "七(1)班", " 语文", 6);
        }
        // The block above has already dropped db, so no connection is open when the bytes are
        // read.
        JetDb::closeAll();
        const QByteArray before = test::fileBytes(folder.file("pk.mdb"));
        {
            ScriptedPrompt::Scope prompt;
            frmrkqk* w = openEditor();
            QCOMPARE(w->rowCount(), 1);
            w->close();
            QVERIFY(prompt->shown().isEmpty()); // the close box runs no check
        }
        test::closeAllWindowsQuietly();
        // Closing all connections again makes the second byte read match the conditions of the
        // first.
        JetDb::closeAll();
        QCOMPARE(test::fileBytes(folder.file("pk.mdb")), before);
    }

    void columnHeadsSortAlternately() {
        TestFolder folder;
        JetDb db = school(folder);
        assign(db, "乙", "七(1)班", "语文", 6);
        assign(db, "甲", "七(1)班", "数学", 5);
        assign(db, "丙", "七(2)班", "语文", 7);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        auto* header = w->findChild<QTableView*>("DataGrid1")->horizontalHeader();
        emit header->sectionClicked(3); // first click of the program: descending
        // After the first click on the lesson column the rows run 7, 6, 5.
        QCOMPARE(w->value(0, "kss").toInt(), 7);
        QCOMPARE(w->value(2, "kss").toInt(), 5);
        emit header->sectionClicked(0); // second click: ascending
        QStringList names;
        for (int r = 0; r < w->rowCount(); ++r)
            names << w->value(r, "jsm").toString();
        QStringList sorted = names;
        QCollator pinyin(QLocale(QLocale::Chinese, QLocale::China)); // as a Chinese clerk reads names
        std::sort(sorted.begin(), sorted.end(), pinyin);
        QCOMPARE(names, sorted);
        // In pinyin order 丙 (bing) comes before 甲 (jia), which comes before 乙 (yi).
        QVERIFY(names.indexOf("丙") < names.indexOf("甲") && names.indexOf("甲") < names.indexOf("乙"));
    }

    void deleteRemovesTheCurrentRowWithoutAQuestion() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        // Going by the assertions, Command6 moves from the first row to the second, and that row,
        // 七(1)班 数学, is what Command2 removes.
        click(w, "Command6");
        click(w, "Command2");
        // Four rows from complete, less the one deleted, leave 3.
        QCOMPARE(rows(db).size(), 3);
        QVERIFY(!rows(db).contains("张老师/七(1)班/数学/5"));
        QVERIFY(prompt->shown().isEmpty());
    }

    // An assignment whose lesson stands in the timetable is deleted only
    // after the clerk is told the lesson goes too: 否 changes nothing, 是
    // frees the lesson on both timetables and leaves nothing to place.
    void deletingAnAssignmentWithALessonAsksFirst() {
        TestFolder folder;
        // Runs on the demonstration school, whose timetables already hold this lesson for the
        // teacher, class and course in du.
        Session::setConn(Session::demoConn());
        JetDb db = Session::db();
        const QVariantList du{"杜翠英", "初一(1)班", "音乐"};
        // Joins bjkb, jskb, rkqk and rktmp into one text, so the No pass can prove that all four
        // are unchanged.
        const auto snapshot = [&] {
            QStringList out;
            for (const char* sql : {"select jsm||bjm||kcm||xq||jc||kcm||zt from bjkb order by rowid",
                                    "select jsm||bjm||kcm||xq||jc||kcm||zt from jskb order by rowid",
                                    "select Id||jsm||bjm||kcm||kss from rkqk order by Id",
                                    "select Id||jsm||bjm||kcm||kss from rktmp order by Id"})
                out << db.query(sql).columnTexts();
            return out;
        };
        // The day and period of the lesson, used after the Yes pass to check that exact slot.
        const QVariantList slot = db.query("select xq,jc from bjkb where jsm=? and bjm=? and kcm=?", du).row(0);
        const QString before = snapshot().join('\n');
        const QString question = "初一(1)班音乐（杜翠英）在课表中已排1节课，删除后这节课也从课表中删除。是否继续？";
        // No comes first, so the Yes pass starts from unchanged tables; each pass opens a fresh
        // editor.
        for (const bool yes : {false, true}) {
            ScriptedPrompt::Scope prompt;
            frmrkqk* w = openEditor();
            // Selects the grid row whose teacher, class and course equal du.
            for (int r = 0; r < w->rowCount(); ++r)
                if (QVariantList{w->value(r, "jsm"), w->value(r, "bjm"), w->value(r, "kcm")} == du)
                    w->selectRow(r);
            yes ? prompt->answerYes() : prompt->answerNo();
            click(w, "Command2");
            QCOMPARE(prompt->texts(), QStringList{question});
            w->close();
            // Lets the closed editor be deleted before the next pass reopens it.
            settleDeletes();
            if (!yes)
                QCOMPARE(snapshot().join('\n'), before);
        }
        // After Yes the row is gone from rkqk and from rktmp.
        QCOMPARE(db.scalar("select count(*) from rkqk where jsm=? and bjm=? and kcm=?", du).toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from rktmp where jsm=? and bjm=? and kcm=?", du).toInt(), 0);
        // The class timetable slot is emptied to 'null', a blank course and status 0.
        QCOMPARE(db.scalar("select jsm||'|'||kcm||'|'||zt from bjkb where bjm='初一(1)班' and xq=? and jc=?", slot).toString(),
                 QString("null| |0"));
        // The teacher's own timetable keeps the slot, marked 'null' for the class.
        QCOMPARE(db.scalar("select count(*) from jskb where jsm='杜翠英' and xq=? and jc=? and bjm='null'", slot).toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from jskb where bjm='初一(1)班' and kcm='音乐'").toInt(), 0);
    }

    // ---- the checks of "关闭(&C)" and jcdr

    void anEmptyGridClosesWithoutAnyCheck() {
        TestFolder folder;
        school(folder);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        // With no rows, Command1 closes without checking anything; jcdrChecksEvenAnEmptyGrid shows
        // that jcdr does check.
        click(w, "Command1");
        QVERIFY(!editorLoaded());
        QVERIFY(prompt->shown().isEmpty());
    }

    void classTotalsStopTheCheck_data() {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("secondClassOver");
        QTest::addColumn<QStringList>("texts");
        // 七(1)班 holds 11 + extra lessons against a week of 30.
        QTest::newRow("exactly the week") << 19 << false << QStringList{kOffer};
        QTest::newRow("one over") << 20 << false << QStringList{classOver("七(1)班", 31, 30)};
        // 11 + 21 = 32 and 11 + 30 = 41: both classes are named in one message, joined by a
        // newline.
        QTest::newRow("two classes over")
            << 21 << true << QStringList{classOver("七(1)班", 32, 30) + "\n" + classOver("七(2)班", 41, 30)};
    }
    void classTotalsStopTheCheck() {
        QFETCH(int, extra);
        QFETCH(bool, secondClassOver);
        QFETCH(QStringList, texts);
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        // A 0-lesson 自习 course of grade 七 that both classes must have, so the 李老师 rows below carry
        // the extra lessons.
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','自习',0)");
        assign(db, "李老师", "七(1)班", "自习", extra);
        // Even with 0 lessons this row assigns 自习 to 七(2)班, so no missing-course question appears
        // before the offer.
        assign(db, "李老师", "七(2)班", "自习", secondClassOver ? 30 : 0);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        const bool offered = texts.last() == kOffer;
        if (offered)
            prompt->answerNo(); // asked only when every total passed
        click(w, "Command1");
        QCOMPARE(prompt->texts(), texts);
        QCOMPARE(editorLoaded(), !offered);
        // Questions and messages use different titles, ORVANE and orvane, which the branches below
        // check.
        QCOMPARE(prompt->shown().last().kind, offered ? test::Shown::Question : test::Shown::Message);
        if (offered) {
            QCOMPARE(prompt->shown().last().title, QString("ORVANE"));
        } else {
            QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
            QCOMPARE(prompt->shown().last().title, QString("orvane"));
        }
    }

    // The add that takes a class over the week: "关闭(&C)" names the class
    // and leaves "删除(&D)" ready on that add, so the clerk mends it there.
    void aClassOverTheWeekCanBeMendedInTheEditor() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        // A 20-lesson course of grade 七, enough to push a complete class past the week.
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','自习',20)");
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        chooseCourse(w, "自习");
        prompt->answerYes();
        // The add goes to class row 0, 七(1)班: 11 + 20 = 31.
        doubleClickTeacher(w, "李老师");
        QVERIFY(!button(w, "Command2")->isEnabled());
        QCOMPARE(rows(db).size(), 5);
        // Drops the add's question so that only the close check's prompts are compared.
        prompt->clear();
        click(w, "Command1");
        QCOMPARE(prompt->texts(), QStringList{"七(1)班的总课时是31节，超过了学校周总课时30节。请调整……"});
        QVERIFY(editorLoaded());
        QVERIFY(button(w, "Command2")->isEnabled());
        const QString tip = w->findChild<QLabel*>("Label2")->text();
        QVERIFY2(tip.startsWith("现在可以删除数据：请按关闭时的提示改好后再关闭窗口。") && !tip.contains("重新打开窗口"),
                 qPrintable(tip));
        // The current grid row is the add that broke the week, so Command2 acts on it.
        QCOMPARE(w->value(w->currentRow(), "jsm").toString() + "/" + w->value(w->currentRow(), "kcm").toString(),
                 QString("李老师/自习"));
        click(w, "Command2");
        QVERIFY(!rows(db).contains("李老师/七(1)班/自习/20"));
        prompt->clear();
        // Deleting that row leaves 自习 unassigned in both classes, so the close asks the
        // missing-course question and then the offer; both get No.
        for (int i = 0; i < 2; ++i)
            prompt->answerNo();
        click(w, "Command1");
        QCOMPARE(prompt->texts().last(), kOffer);
    }

    void incompleteRowsAreDeletedFirst() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        // This row and the next lack a teacher or a class; a blank teacher and an ideographic
        // space plus zero-width space follow.
        db.exec("insert into rkqk (bjm,kcm,kss) values ('七(1)班','语文',40)");
        db.exec("insert into rkqk (jsm,kcm,kss) values ('张老师','语文',1)");
        assign(db, "", "七(2)班", "数学", 0); // a name of blanks is no name
        assign(db, "王老师", "\u3000\u200B", "数学", 1);
        assign(db, "李老师", "七(1)班", "体育", 20);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        click(w, "Command1");
        // The 40 lessons of the deleted row do not count: 七(1)班 holds 11 + 20 (体育) = 31, over 30.
        QCOMPARE(prompt->texts(), (QStringList{"任课信息中，班级名、教师名或课程名不能为空白。系统已自动删除4条不符合要求的记录。",
                                               classOver("七(1)班", 31, 30)}));
        QCOMPARE(rows(db).size(), 5);
        QVERIFY(editorLoaded());
        QCOMPARE(w->rowCount(), 5);
    }

    void missingCoursesAreAskedAboutInOneQuestion() {
        TestFolder folder;
        JetDb db = school(folder);
        assign(db, "张老师", "七(1)班", "语文", 6);
        assign(db, "张老师", "七(1)班", "数学", 5);
        db.exec("insert into bjgl (bjm) values ('七班'),('九(1)班')"); // no grade / a grade without courses
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        // One No answers the missing-course question and the other the offer, which still comes
        // after a No.
        prompt->answerNo();
        prompt->answerNo();
        click(w, "Command1");
        // Only 七(2)班 lacks its two courses; 七班 has no grade and 九(1)班's grade has no courses, so
        // they add nothing.
        QCOMPARE(prompt->texts(), (QStringList{"下边2门课还没有安排老师教：\n七(2)班：语文、数学\n是否安排？", kOffer}));
        for (const auto& s : prompt->shown()) {
            QCOMPARE(s.kind, test::Shown::Question);
            QCOMPARE(s.icon, PromptIcon::Information);
        }
        QVERIFY(!editorLoaded()); // No to the offer: closed all the same
        QCOMPARE(FakeScheduler::runs, 0);
    }

    void yesToAMissingCourseKeepsTheEditorOpen() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        db.exec("delete from rkqk where bjm='七(1)班' and kcm='数学'");
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        prompt->answerYes();
        click(w, "Command1");
        // One course missing: asked as it always was.
        QCOMPARE(prompt->texts(), QStringList{missing("七(1)班", "数学")});
        QVERIFY(editorLoaded());
        QVERIFY(!w->findChild<QProgressBar*>("jdt")->isVisible());
    }

    void aSurplusIsOfferedForDeletion() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        // A second 数学 teacher for 七(1)班, ahead of the second 语文 teacher added below.
        assign(db, "李老师", "七(1)班", "数学", 5);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        prompt->answerYes();
        doubleClickTeacher(w, "李老师"); // 七(1)班 语文 a second time; "删除(&D)" is now disabled
        QVERIFY(!button(w, "Command2")->isEnabled());
        // Sorting by lessons puts the grid out of Id order before the close.
        emit w->findChild<QTableView*>("DataGrid1")->horizontalHeader()->sectionClicked(3);
        prompt->clear();
        // No to the 语文 surplus, then Yes to the 数学 one.
        prompt->answerNo();
        prompt->answerYes();
        click(w, "Command1");
        QCOMPARE(prompt->texts(),
                 (QStringList{"七(1)班语文老师安排了2个，是否删掉多余的？", "七(1)班数学老师安排了2个，是否删掉多余的？"}));
        QVERIFY(editorLoaded());
        QVERIFY(button(w, "Command2")->isEnabled()); // loaded afresh for the deletion
        // Nothing is deleted by the Yes: 4 rows plus 2 surplus rows remain, reloaded for the clerk
        // to delete.
        QCOMPARE(w->rowCount(), 6);
        for (int r = 1; r < w->rowCount(); ++r) // the fresh grid is in table order again
            QVERIFY(w->value(r - 1, "id").toInt() < w->value(r, "id").toInt());
        QCOMPARE(list(w, "List3")->currentRow(), 0);
    }

    void noClassesMeansNoQuestionAndNoOffer() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        // With no classes the check finds no gaps and no class totals, so it closes silently.
        db.exec("delete from bjgl");
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        click(w, "Command1");
        QVERIFY(prompt->shown().isEmpty());
        QVERIFY(!editorLoaded());
    }

    void yesToTheOfferClosesTheEditorAndRunsTheScheduler() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        prompt->answerYes();
        click(w, "Command1");
        QCOMPARE(prompt->texts(), QStringList{kOffer});
        QVERIFY(!editorLoaded());
        // Yes closes the editor and opens frmjdt, which init made a FakeScheduler.
        QVERIFY(WindowRegistry::isLoaded("frmjdt"));
        QCOMPARE(FakeScheduler::runs, 1);
    }

    // Where a timetable stands the offer says it goes and how many lessons
    // stand in it; 否 keeps the timetable as it was.
    void theOfferOverAStandingTimetableSaysItReplacesIt_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("offer");
        QTest::newRow("lessons only") << false
                                      << "您输入的数据经系统检查符合要求！\n试排将删除原来的课表，已排的2节课不再保留。\n"
                                         "是否想看看电脑全自动试排？";
        QTest::newRow("a lesson locked") << true
                                         << "您输入的数据经系统检查符合要求！\n试排将删除原来的课表（已排2节课），下边1项不再保留：\n"
                                            "七(1)班星期一第1节锁定的张老师的语文\n是否想看看电脑全自动试排？";
    }
    void theOfferOverAStandingTimetableSaysItReplacesIt() {
        QFETCH(bool, locked);
        QFETCH(QString, offer);
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('张老师','七(1)班',1,1,'语文',1,?),"
                "('李老师','七(2)班',1,1,'数学',2,0),('null','七(1)班',1,2,' ',3,0)",
                {locked ? 1 : 0});
        // The three rows above hold two lessons and one 'null' slot with a blank course, and only
        // the two lessons are counted in the offer.
        const QStringList before = bench::queryRows(db, "select * from bjkb order by rowid");
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        prompt->answerNo();
        click(w, "Command1");
        QCOMPARE(prompt->texts(), QStringList{offer});
        QVERIFY(!editorLoaded());
        QCOMPARE(FakeScheduler::runs, 0);
        QCOMPARE(bench::queryRows(db, "select * from bjkb order by rowid"), before);
    }

    void withoutTheSchedulingWindowItsNoticeShows() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        // An empty factory makes frmjdt unavailable, so after Yes the registry's notice follows
        // the offer.
        WindowRegistry::registerWindow("frmjdt", {});
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        prompt->answerYes();
        w->jcdr();
        QCOMPARE(prompt->texts(), (QStringList{kOffer, WindowRegistry::unavailableText()}));
        QVERIFY(!editorLoaded());
    }

    void jcdrChecksEvenAnEmptyGrid() {
        TestFolder folder;
        school(folder);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        for (int i = 0; i < 2; ++i)
            prompt->answerNo();
        // jcdr can be called by name, and even with an empty grid it runs the checks: 4 missing
        // courses, then the offer.
        QVERIFY(QMetaObject::invokeMethod(w, "jcdr"));
        QCOMPARE(prompt->texts(),
                 (QStringList{"下边4门课还没有安排老师教：\n七(1)班：语文、数学\n七(2)班：语文、数学\n是否安排？", kOffer}));
        QVERIFY(!editorLoaded());
    }

    void jcdrStopsAtAClassOverTheWeek() {
        TestFolder folder;
        JetDb db = school(folder, false);
        assign(db, "张老师", "七(1)班", "语文", 6);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        // With a week of 0, a class holding 6 lessons is over it, and the editor stays open.
        w->jcdr();
        QCOMPARE(prompt->texts(), QStringList{classOver("七(1)班", 6, 0)});
        QVERIFY(editorLoaded());
    }

    // However many classes are over the week, one box lists them, a screenful
    // at most, in the school's order whatever the order they were entered in.
    void manyClassesOverTheWeekShowOneBox() {
        TestFolder folder;
        JetDb db = school(folder, false);
        QStringList lines;
        for (int c = 1; c <= 25; ++c)
            lines << classOver(QString("初一(%1)班").arg(c), 6, 0);
        // The entry order is scrambled so that the expected lines prove they are sorted into the
        // school's order.
        for (int c = 25; c >= 1; c -= 2) // odd classes first, then even ones, each run backwards
            assign(db, "张老师", QString("初一(%1)班").arg(c), "语文", 6);
        for (int c = 24; c >= 2; c -= 2)
            assign(db, "张老师", QString("初一(%1)班").arg(c), "语文", 6);
        ScriptedPrompt::Scope prompt;
        frmrkqk* w = openEditor();
        w->jcdr();
        // 25 classes over: the first 20 lines are shown, and a closing line counts the other 5.
        QCOMPARE(prompt->texts(), QStringList{(lines.mid(0, 20) << "……另有5个问题。").join('\n')});
    }

    void checksWithoutAWindow() {
        TestFolder folder;
        JetDb db = school(folder);
        complete(db);
        assign(db, "张老师", "七(2)班", "数学", 5);
        // 张老师 now holds 22 + 5 = 27; 七(2)班 has 数学 twice, so its only gap is count 2 at class index
        // 1.
        const auto c = Assignments::CheckAssignmentCompleteness(db);
        QCOMPARE(c.classCount, 2);
        QCOMPARE(c.gaps.size(), 1);
        QCOMPARE(c.gaps[0].classIndex, 1);
        QCOMPARE(c.gaps[0].count, 2);
        // 张老师 holds 27: 3 more reach the week, 4 more exceed it.
        QVERIFY(Assignments::CheckTeacherTotals(db, 30, "张老师", 3).isEmpty());
        QCOMPARE(Assignments::CheckTeacherTotals(db, 30, "张老师", 4).value(0).lessons, 31);
        // A limit of 5: 张老师's 27 and the new teacher's 6 are both over it, giving two totals.
        QCOMPARE(Assignments::CheckTeacherTotals(db, 5, "新老师", 6).size(), 2);
        // Teachers over the week are named by pinyin, as the lists show them.
        assign(db, "李老师", "七(1)班", "语文", 6);
        QStringList over;
        for (const Assignments::Total& t : Assignments::CheckTeacherTotals(db, 5))
            over << t.name;
        // With 李老师 at 6 and 张老师 at 27, both are over 5, listed by pinyin with li before zhang.
        QCOMPARE(over, (QStringList{"李老师", "张老师"}));
    }

    // Names match as the database compares them (case folded), the grade's
    // courses in table order; a missing class or course name matches nothing.
    void completenessMatchesNamesAsTheDatabase() {
        TestFolder folder;
        JetDb db = school(folder);
        // Adds an English course and one with a null name to grade 七, plus a class with a null
        // name.
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','English',3),('七',null,1)");
        db.exec("insert into bjgl (bjm) values (null)");
        complete(db);
        assign(db, "李老师", "七(1)班", "ENGLISH", 3);
        assign(db, "李老师", "七(2)班", "english", 3);
        assign(db, "李老师", "七(2)班", "English", 3);
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('李老师','七(1)班',null,1)");
        const auto c = Assignments::CheckAssignmentCompleteness(db);
        // The null-named class is counted as a class but produces no gaps.
        QCOMPARE(c.classCount, 3);
        QStringList gaps;
        for (const auto& g : c.gaps)
            gaps << QString("%1/%2/%3/%4").arg(g.classIndex).arg(g.className, g.course).arg(g.count);
        // ENGLISH matches English once for 七(1)班, so there is no gap there; 七(2)班 has two case
        // variants, giving count 2; the null course matches nothing in either class, giving count
        // 0.
        QCOMPARE(gaps, (QStringList{"0/七(1)班//0", "1/七(2)班/English/2", "1/七(2)班//0"}));
    }
};

// Builds a QApplication and runs every private slot above as a test, with init and cleanup around
// each one.
QTEST_MAIN(TestEditorAssignments)
#include "test_editor_assignments.moc"
