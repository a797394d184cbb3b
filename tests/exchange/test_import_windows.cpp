#include "tests/support/TestPrelude.h"
#include "app/Windows.h"
#include "app/editors/Frmrkxx.h"
#include "app/editors/frmrkqk.h"
#include "app/exports/AssignmentListExport.h"
#include "app/imports/AssignmentImportWindow.h"
#include "app/imports/ImportPage.h"
#include "app/imports/frmdrdc.h"
#include "app/imports/frmdrzkb1.h"
#include "app/orvane.h"
#include "bench/BenchSchool.h"
#include "core/ClerkMarks.h"
#include "core/DatabaseFile.h"
#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "scheduling/SchedulerRun.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "tests/support/MarkedSchool.h"
#include "tests/support/NameUses.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
const QString kSchool = QStringLiteral("当前数据库：本校课表");
const QString kDemo = QStringLiteral("当前数据库：演示课表");

// The workbook's sheet "输入方法二" holding these rows below its heads.
void fillListSheet(const TestFolder& folder, const QList<QStringList>& rows) {
    folder.makeWorkbooks();
    Workbook book = Workbook::load(folder.file("zkb.xlsx"));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            book.sheet("输入方法二").setValue(r + 2, c + 1, rows[r][c]);
    book.save();
}

// The list import's window on the school's file, whose week is 5 days of 4 + 4 periods.
AssignmentImportWindow* openListImport() {
    Session::useSchoolDatabase();
    Session::db().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('一中',5,4,4,0)");
    return qobject_cast<AssignmentImportWindow*>(WindowRegistry::show("frmdr"));
}

// A workbook of one sheet "总课表": `classes` in row 3 from B, then for each
// period its number in A and each class's course and teacher (none: free).
void saveMasterSheet(const QString& path, const QStringList& classes, const QList<QList<QStringList>>& periods) {
    Workbook book;
    Worksheet& s = book.addSheet("总课表");
    s.setValue(2, 1, "星期");
    s.setValue(3, 1, "班级");
    for (int c = 0; c < classes.size(); ++c)
        s.setValue(3, c + 2, classes[c]);
    for (int p = 0; p < periods.size(); ++p) {
        s.setValue(2 * p + 4, 1, QString::number(p + 1));
        for (int c = 0; c < periods[p].size(); ++c)
            for (int k = 0; k < periods[p][c].size(); ++k) // course, teacher
                s.setValue(2 * p + 4 + k, c + 2, periods[p][c][k]);
    }
    book.saveAs(path);
}

// Every row of a table, columns joined by "/".
QStringList dump(JetDb& db, const QString& table) {
    return bench::queryRows(db, QStringLiteral("select * from %1 order by rowid").arg(table));
}
} // namespace

class TestImportWindows : public QObject {
    Q_OBJECT
private slots:
    void init() {
        registerWindows();
        WindowRegistry::registerWindow("frmxxxx", [] { // the settings editor stands in
            auto* d = new QDialog;
            d->setObjectName("frmxxxx");
            return d;
        });
    }
    void cleanup() { test::closeAllWindowsQuietly(); }

    // The notices of the pages and of the import windows read as a list:
    // "注意：" and then each point, numbered in turn, on a line of its own,
    // with no run of blanks inside a line. Full-width digits and brackets are
    // converted, and no notice forbids them.
    void noticesPutEachPointOnALine() {
        TestFolder folder;
        folder.makeWorkbooks();
        ScriptedPrompt::Scope prompt;
        for (const char* name : {"Frmff1", "Frmff2", "frmdrzkb", "frmdr", "Frmdr1", "frmdrzkb1"}) {
            QWidget* w = WindowRegistry::show(QString::fromLatin1(name));
            QVERIFY2(w, name);
            const QString notice = w->findChild<QLabel*>("Label1")->text();
            const QStringList lines = notice.split('\n');
            QVERIFY2(lines.size() >= 4 && lines[0] == "注意：", qPrintable(notice));
            const QString numbers = lines[1].startsWith(u'1') ? "123456789" : "①②③";
            for (int i = 1; i < lines.size(); ++i)
                QVERIFY2(QRegularExpression("^" + numbers.mid(i - 1, 1) + "、\\S").match(lines[i]).hasMatch()
                             && !lines[i].contains("  "),
                         qPrintable(QString::fromLatin1(name) + ": " + lines[i]));
            QVERIFY2(notice.contains("全角") && notice.contains("自动改为半角") && !notice.contains("不能使用全角")
                         && !notice.contains("不含全角"),
                     qPrintable(notice));
            WindowRegistry::unload(QString::fromLatin1(name));
        }
    }

    // Page -> school database -> import window; "是" shows the settings editor
    // while panel 2 names the school database; the window always closes.
    // The page says how blank lines and notes are read.
    void assignmentWindowsRunTheSequence_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("rule");
        QTest::newRow("list") << "Frmff2" << "frmdr"
                              << "4、中间的空行会跳过，一直读到最后一行有数据的行；D列右边的单元格是备注，不会导入。";
        QTest::newRow("matrix") << "Frmff1" << "Frmdr1"
                                << "4、中间的空行和空着的两列会跳过，一直读到最后有数据的行和列；B列起每两列都属于一门课程，右边不能写备注。";
    }
    void assignmentWindowsRunTheSequence() {
        QFETCH(QString, page);
        QFETCH(QString, window);
        QFETCH(QString, rule);
        TestFolder folder;
        folder.makeWorkbooks();
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* p = qobject_cast<ImportPage*>(WindowRegistry::show(page));
        QVERIFY(p);
        QCOMPARE(p->Label1->text().split('\n').last(), rule);
        QTest::mouseClick(p->Command2, Qt::LeftButton);
        QVERIFY(!Session::isDemoDatabase());
        QCOMPARE(main.panelText(2), kSchool); // the status names the database in use
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded(page));
        auto* w = WindowRegistry::get<AssignmentImportWindow>(window);
        QVERIFY(w);
        QCOMPARE(w->Label1->text(), AssignmentImportWindow::noticeText());
        QString during;
        prompt->onDialog([&](QDialog*) {
            during = main.panelText(2);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(during, kSchool);
        QCOMPARE(main.panelText(2), kSchool);
        QCOMPARE(prompt->texts().last(), QString("Excel表格中还没有数据！请认真填写好后，再导入！"));
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded(window));
    }

    // A successful list import ends in the assignment editor: its check runs
    // over the imported rows (七(2)班 lacks 数学) and the editor stays on Yes,
    // showing them. The status line is empty while the success box stands
    // over it, not cut in half.
    void listImportEndsInTheEditor() {
        TestFolder folder;
        fillListSheet(folder, {{"张三", "七(1)班", "语文", "5"}, {"李四", "七(1)班", "数学", "4"},
                               {"王五", "七(2)班", "语文", "5"}});
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* w = openListImport();
        QVERIFY(w);
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        prompt->answerYes();
        QString status = "?";
        prompt->whileNextMessageShown([&] { status = w->Label2->text(); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(prompt->texts(), QStringList({"frmxxxx", "排课信息导入成功！共2个班、3条任课、14节课。", "七(2)班数学，还没有安排老师教，是否安排？"}));
        QCOMPARE(status, QString());
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmdr"));
        auto* editor = WindowRegistry::get<frmrkqk>("frmrkqk");
        QVERIFY(editor && editor->isVisible());
        QStringList shown;
        for (int r = 0; r < editor->rowCount(); ++r)
            shown << QStringList{editor->value(r, "jsm").toString(), editor->value(r, "bjm").toString(),
                                 editor->value(r, "kcm").toString(), editor->value(r, "kss").toString()};
        QCOMPARE(shown, QStringList({"张三", "七(1)班", "语文", "5", "李四", "七(1)班", "数学", "4", "王五", "七(2)班",
                                     "语文", "5"}));
    }

    // An import leaving several courses without a teacher asks once, listing
    // them class by class, not once a course.
    void listImportAsksAboutTheMissingCoursesOnce() {
        TestFolder folder;
        fillListSheet(folder, {{"张三", "七(1)班", "语文", "5"}, {"李四", "七(1)班", "数学", "4"},
                               {"王五", "七(2)班", "语文", "5"}, {"赵六", "七(3)班", "英语", "3"}});
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* w = openListImport();
        QVERIFY(w);
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        prompt->answerYes();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(prompt->texts(), QStringList({"frmxxxx", "排课信息导入成功！共3个班、4条任课、17节课。",
                                               "下边3门课还没有安排老师教：\n七(2)班：数学\n七(3)班：语文、数学\n是否安排？"}));
        test::settleDeletes();
        QVERIFY(WindowRegistry::get<frmrkqk>("frmrkqk")->isVisible());
    }

    // After 导入任课 the editor asks about a course several teachers share in
    // a class only where the import changed it: the same teachers with the
    // same lessons as the school held need no mending.
    void sharedCoursesAreAskedAboutOnlyWhenChanged_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("asked");
        QTest::newRow("held as the sheet has it") << "('李四','七(1)班','语文',2),('张三','七(1)班','语文',3)" << false;
        QTest::newRow("held with other lessons") << "('张三','七(1)班','语文',4),('李四','七(1)班','语文',2)" << true;
        QTest::newRow("held by one teacher") << "('张三','七(1)班','语文',5)" << true;
        QTest::newRow("held with another teacher") << "('张三','七(1)班','语文',3),('王五','七(1)班','语文',2)" << true;
    }
    void sharedCoursesAreAskedAboutOnlyWhenChanged() {
        QFETCH(QString, held);
        QFETCH(bool, asked);
        TestFolder folder;
        fillListSheet(folder, {{"张三", "七(1)班", "语文", "3"}, {"李四", "七(1)班", "语文", "2"}});
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* w = openListImport();
        QVERIFY(w);
        Session::db().exec("insert into rkqk (jsm,bjm,kcm,kss) values " + held);
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        QStringList expected{"frmxxxx", "排课信息导入成功！共1个班、2条任课、5节课。"};
        if (asked) {
            prompt->answerNo();
            expected << "七(1)班语文老师安排了2个，是否删掉多余的？";
        }
        prompt->answerNo(); // no trial run
        expected << "您输入的数据经系统检查符合要求！是否想看看电脑全自动试排？";
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(prompt->texts(), expected);
    }

    // The demonstration school's matrix exported from 教师任课表 and read back
    // unchanged through 输入方法一's window leaves the school as it was: the
    // assignments in their order under their Ids and each grade's courses in
    // the grade's order, though the matrix has one course order for the
    // whole school; the lists with what they hold.
    void matrixRoundTripKeepsTheOrder() {
        TestFolder folder;
        folder.makeWorkbooks();
        ScriptedPrompt::Scope prompt;
        orvane main;
        Session::setConn(Session::demoConn());
        JetDb db = Session::db();
        const auto tables = [&db] { return dump(db, "rkqk") + dump(db, "kcgl") + dump(db, "bjgl") + dump(db, "jsgl"); };
        const QStringList before = tables();
        auto* editor = qobject_cast<Frmrkxx*>(WindowRegistry::show("Frmrkxx"));
        QVERIFY(editor);
        prompt->answerYes();
        editor->dc->trigger();
        QCOMPARE(prompt->texts(), QStringList({"是否真的将任课信息导出到“输入方法一表”中？",
                                               AssignmentsExportedText(ExchangeWorkbook::path(), "输入方法一")}));
        auto* w = qobject_cast<AssignmentImportWindow*>(WindowRegistry::show("Frmdr1"));
        QVERIFY(w);
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        prompt->answerNo(); // no trial run from the editor
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // The school's timetable stands: the editor's offer says that a trial replaces it.
        QCOMPARE(prompt->texts().mid(2), QStringList({"frmxxxx", "排课信息导入成功！共18个班、204条任课、576节课。",
                                                      "您输入的数据经系统检查符合要求！\n试排将删除原来的课表，已排的576节课不再保留。\n"
                                                      "是否想看看电脑全自动试排？"}));
        const QStringList after = tables();
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(after.value(i), before[i]);
        QCOMPARE(after.size(), before.size());
    }

    // A list that writes classes with full-width digits or brackets names one
    // class each: the class list, the assignments and the timetable spell it
    // alike, so the editor's check finds every course taught and a run gives
    // every class of the class list its lessons.
    void classesWrittenFullWidthAreOneClassEach() {
        TestFolder folder;
        fillListSheet(folder, {{"王芳", "初二(１０)班", "语文", "5"}, {"李强", "初一（2）班", "数学", "5"}});
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* w = openListImport();
        QVERIFY(w);
        JetDb db = Session::db();
        prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        prompt->answerNo(); // no trial run from the editor
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(prompt->texts(), QStringList({"frmxxxx", "排课信息导入成功！共2个班、2条任课、10节课。",
                                               "您输入的数据经系统检查符合要求！是否想看看电脑全自动试排？"}));
        // The class list in the school's order, the assignments in the sheet's.
        QCOMPARE(bench::queryRows(db, "select bjm from bjgl order by Id"), QStringList({"初一(2)班", "初二(10)班"}));
        QCOMPARE(bench::queryRows(db, "select bjm from rkqk order by Id"), QStringList({"初二(10)班", "初一(2)班"}));

        RunProgress quiet;
        SchedulerRun run(db, quiet);
        QCOMPARE(run.prepare(7), SlotTables::PrepareResult::Prepared);
        QCOMPARE(run.dnpk().kind, RunOutcome::Complete);
        QCOMPARE(bench::queryRows(db, "select b.bjm, (select count(*) from bjkb k where k.bjm=b.bjm and k.jsm<>'null') "
                                      "from bjgl b order by b.Id"),
                 (QStringList{"初一(2)班/5", "初二(10)班/5"}));
    }

    // The double booking through the window: No imports, Yes changes
    // nothing; a sheet whose week differs from the school's is imported only
    // after Yes to the question that names both weeks.
    void masterWindowAsksAboutDoubleBookings_data() {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("weekSet");
        QTest::addColumn<bool>("imported");
        QTest::newRow("no: import") << "N" << false << true;
        QTest::newRow("yes: change nothing") << "Y" << false << false;
        QTest::newRow("no to the new week: change nothing") << "NN" << true << false;
        QTest::newRow("yes to the new week: import") << "NY" << true << true;
    }
    void masterWindowAsksAboutDoubleBookings() {
        QFETCH(QString, answers);
        QFETCH(bool, weekSet);
        QFETCH(bool, imported);
        TestFolder folder;
        saveMasterSheet(folder.file("zkb.xlsx"), {"一(1)班", "一(2)班"}, {{{"语文", "甲"}, {"数学", "甲"}}});
        ScriptedPrompt::Scope prompt;
        orvane main;
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('旧师','旧(1)班',1,1,'旧课',5,0)");
        auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
        QVERIFY(w && w->Check1.size() == 1);
        prompt->onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        if (weekSet) {
            db.exec("delete from xxxx");
            db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('一中',5,4,3,1)");
        }
        const QStringList before = dump(db, "bjkb") + dump(db, "jskb") + dump(db, "rkqk") + dump(db, "xxxx");
        w->Check1[0]->setChecked(true);
        for (const QChar a : answers)
            a == u'Y' ? prompt->answerYes() : prompt->answerNo();
        // While a box stands over the window its status line is empty.
        QStringList status;
        prompt->whileNextQuestionShown([&] { status << w->Label2->text(); });
        if (imported)
            prompt->whileNextMessageShown([&] { status << w->Label2->text(); });
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(status, QStringList(imported ? 2 : 1, QString()));
        QStringList expected{"frmxxxx", "下边1位老师课务有冲突：\r\n甲在星期一第1节安排了一(1)班的语文\r\n"
                             "甲在星期一第1节安排了一(2)班的数学\r\n是否修改后重新导入？"};
        if (weekSet)
            expected << "总课表的一周与学校信息不同，导入后学校信息将改为每周1天、每天1节：\n"
                        "周上课天数由5天减为1天，去掉第2、3、4、5天。\n"
                        "每天课时数由8节（上午4节、下午3节、晚上1节）减为1节（上午1节），去掉第2、3、4、5、6、7、8节。\n"
                        "课表中的课由1节增为2节。\n是否导入？";
        if (imported)
            expected << "总课表导入成功！共2个班、2条任课、2节课，每周1天、每天1节。"
                        "其中1位老师的2节课有冲突，已按合班课保存，请检查。";
        QCOMPARE(prompt->texts(), expected);
        if (imported)
            QCOMPARE(db.scalar("select count(*) from bjkb where jsm='甲'").toInt(), 2);
        else
            QCOMPARE(dump(db, "bjkb") + dump(db, "jskb") + dump(db, "rkqk") + dump(db, "xxxx"), before);
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
    }

    // What the sheet cannot show stays where it can: a teacher's blocked
    // period (按人手动排课's 空课) where he is still free, the clerk's lock on a
    // free class cell that stays free. Those a lesson of the sheet now takes
    // are named before anything is written: No changes nothing, Yes imports
    // without them and says what was kept.
    void masterWindowNamesBlockedPeriodsItCannotKeep_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no: change nothing") << false;
        QTest::newRow("yes: import") << true;
    }
    void masterWindowNamesBlockedPeriodsItCannotKeep() {
        QFETCH(bool, yes);
        TestFolder folder;
        // 甲 now teaches in his blocked period, on 一(2)班's locked free cell.
        saveMasterSheet(folder.file("zkb.xlsx"), {"一(1)班", "一(2)班"},
                        {{{"语文", "甲"}, {"数学", "乙"}}, {{}, {"英语", "甲"}}});
        ScriptedPrompt::Scope prompt;
        orvane main;
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('一中',1,2,0,0)");
        db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('甲','一(1)班',1,1,'语文',1,0),"
                "('乙','一(2)班',1,1,'数学',2,0),('null','一(1)班',1,2,' ',3,1),('null','一(2)班',1,2,' ',4,1)");
        db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('甲','一(1)班',1,1,'语文',1,0),"
                "('乙','一(2)班',1,1,'数学',2,0),('甲','',1,2,' ',3,1),('乙','',1,2,' ',4,1)");
        auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
        QVERIFY(w && w->Check1.size() == 1);
        prompt->onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const QStringList before = dump(db, "bjkb") + dump(db, "jskb") + dump(db, "rkqk") + dump(db, "xxxx");
        w->Check1[0]->setChecked(true);
        yes ? prompt->answerYes() : prompt->answerNo();
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QStringList expected{"frmxxxx", "总课表在下边2个原来不排课的时间排了课，导入后这些时间不再锁定：\n"
                                        "一(2)班星期一第2节锁定的空节，排了甲的英语\n"
                                        "甲老师星期一第2节的空课，排了一(2)班的英语\n是否导入？"};
        if (yes)
            expected << "总课表导入成功！共2个班、3条任课、3节课，每周1天、每天2节。教师的1节空课和1个锁定的空节仍然保留。";
        QCOMPARE(prompt->texts(), expected);
        if (yes) {
            QCOMPARE(bench::queryRows(db, "select jsm,bjm,xq,jc,zt from bjkb where jc=2 order by bjm"),
                     QStringList({"null/一(1)班/1/2/1", "甲/一(2)班/1/2/0"}));
            QCOMPARE(bench::queryRows(db, "select jsm,bjm,xq,jc,kcm,zt from jskb where jc=2 order by jsm"),
                     QStringList({"乙//1/2/ /1", "甲/一(2)班/1/2/英语/0"}));
        } else {
            QCOMPARE(dump(db, "bjkb") + dump(db, "jskb") + dump(db, "rkqk") + dump(db, "xxxx"), before);
        }
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
    }

    // A sheet of one day over a week of two drops the locked lesson, the
    // reserved cell and the blocked period of day 2, and it moves a locked
    // lesson of day 1: the questions name each before anything is written,
    // No to either changes nothing, and after Yes the message tells the
    // lessons that went with the day from those the sheet moved.
    void masterWindowNamesTheMarksItDrops_data() {
        QTest::addColumn<QString>("answers");
        QTest::newRow("no to the week") << "N";
        QTest::newRow("no to the moved lesson") << "YN";
        QTest::newRow("yes to both") << "YY";
    }
    void masterWindowNamesTheMarksItDrops() {
        QFETCH(QString, answers);
        TestFolder folder;
        // 甲's 语文 moves from period 1 to period 2.
        saveMasterSheet(folder.file("zkb.xlsx"), {"一(1)班", "一(2)班"},
                        {{{}, {"数学", "乙"}}, {{"语文", "甲"}, {}}});
        ScriptedPrompt::Scope prompt;
        orvane main;
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('一中',2,2,0,0)");
        db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('甲','一(1)班',1,1,'语文',1,1),"
                "('null','一(1)班',1,2,' ',2,0),('乙','一(2)班',1,1,'数学',3,0),('null','一(2)班',1,2,' ',4,0),"
                "('甲','一(1)班',2,1,'语文',5,1),('null','一(1)班',2,2,' ',6,0),('乙','一(2)班',2,1,'数学',7,0),"
                "('null','一(2)班',2,2,' ',8,1)");
        db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('甲','一(1)班',1,1,'语文',1,1),"
                "('甲','null',1,2,' ',2,0),('甲','一(1)班',2,1,'语文',5,1),('甲','null',2,2,' ',6,0),"
                "('乙','一(2)班',1,1,'数学',3,0),('乙','null',1,2,' ',4,0),('乙','一(2)班',2,1,'数学',7,0),"
                "('乙','',2,2,' ',8,1)");
        auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
        QVERIFY(w && w->Check1.size() == 1);
        prompt->onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const QStringList before = dump(db, "bjkb") + dump(db, "jskb") + dump(db, "rkqk") + dump(db, "xxxx");
        w->Check1[0]->setChecked(true);
        for (const QChar a : answers)
            a == u'Y' ? prompt->answerYes() : prompt->answerNo();
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QStringList expected{"frmxxxx", "总课表的一周与学校信息不同，导入后学校信息将改为每周1天、每天2节：\n"
                                        "周上课天数由2天减为1天，去掉第2天。\n"
                                        "下边3项在去掉的时间中，导入后不再保留：\n"
                                        "一(1)班星期二第1节锁定的甲的语文\n一(2)班星期二第2节锁定的空节\n"
                                        "乙老师星期二第2节的空课\n"
                                        "课表中的课由4节减为2节。\n是否导入？"};
        if (answers.size() > 1)
            expected << "总课表移动或改动了下边1处锁定或空课，导入后不再保留：\n一(1)班星期一第1节锁定的甲的语文\n是否导入？";
        if (answers == "YY")
            expected << "总课表导入成功！共2个班、2条任课、2节课，每周1天、每天2节。"
                        "原来锁定的2节课中，1节在去掉的课时中，已删除，1节已移动或改动，不再锁定。";
        QCOMPARE(prompt->texts(), expected);
        if (answers == "YY")
            QCOMPARE(db.scalar("select count(*) from bjkb where zt<>0").toInt() + db.scalar("select count(*) from jskb where zt<>0").toInt(), 0);
        else
            QCOMPARE(dump(db, "bjkb") + dump(db, "jskb") + dump(db, "rkqk") + dump(db, "xxxx"), before);
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
    }

    // A school of thousands of time bans on the day that goes: the week's
    // question counts them for each class and day, naming a ban alone there,
    // and No leaves them all.
    void masterWindowCountsTheBansOfADayThatGoes() {
        TestFolder folder;
        saveMasterSheet(folder.file("zkb.xlsx"), {"一(1)班", "一(2)班"},
                        {{{"语文", "甲"}, {"数学", "乙"}}, {{"数学", "乙"}, {"语文", "甲"}}});
        ScriptedPrompt::Scope prompt;
        orvane main;
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('一中',2,2,0,0)");
        db.exec("with recursive n(i) as (select 1 union all select i+1 from n where i<1500)"
                " insert into xztj (bjm,xq,jc,kcm) select '一(1)班',2,1+i%2,'课'||i from n");
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('一(2)班',2,1,'体育'),('一(2)班',1,2,'美术')");
        auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
        QVERIFY(w && w->Check1.size() == 1);
        prompt->onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        w->Check1[0]->setChecked(true);
        prompt->answerNo();
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(prompt->texts(), QStringList({"frmxxxx", "总课表的一周与学校信息不同，导入后学校信息将改为每周1天、每天2节：\n"
                                                          "周上课天数由2天减为1天，去掉第2天。\n"
                                                          "下边1501项在去掉的时间中，导入后不再保留：\n"
                                                          "一(1)班星期二的不排课条件1500项\n一(2)班星期二第1节不排体育\n"
                                                          "课表中的课由0节增为4节。\n是否导入？"}));
        QCOMPARE(db.scalar("select count(*) from xztj").toInt(), 1502);
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
    }

    // Two ticked sheets that disagree are refused naming both, through the
    // window: nothing changes, not a byte, and the window closes. The page
    // says that a note beside the timetable is refused.
    void masterWindowRefusesSheetsThatDisagree_data() {
        QTest::addColumn<QStringList>("sheets"); // name, class, number of periods; twice
        QTest::addColumn<QString>("message");
        QTest::newRow("different weeks")
            << QStringList{"初一", "初一(1)班", "2", "初二", "初二(1)班", "1"}
            << "工作表“初一”是每周1天、每天2节，工作表“初二”是每周1天、每天1节；"
               "一次导入的各工作表每周的天数和每天的节数必须相同，没有导入任何数据。";
        QTest::newRow("one class in two sheets")
            << QStringList{"上学期", "初一(1)班", "1", "下学期", "初一（1）班", "1"}
            << "班级“初一(1)班”在工作表“上学期”和“下学期”中都有，一个班只能在一张工作表中，没有导入任何数据。";
    }
    void masterWindowRefusesSheetsThatDisagree() {
        QFETCH(QStringList, sheets);
        QFETCH(QString, message);
        TestFolder folder;
        Workbook book;
        for (int i = 0; i < sheets.size(); i += 3) {
            Worksheet& s = book.addSheet(sheets[i]);
            s.setValue(2, 1, "星期");
            s.setValue(3, 1, "班级");
            s.setValue(3, 2, sheets[i + 1]);
            for (int p = 1; p <= sheets[i + 2].toInt(); ++p) {
                s.setValue(2 * p + 2, 1, p);
                s.setValue(2 * p + 2, 2, "语文");
                s.setValue(2 * p + 3, 2, i == 0 ? "甲" : "乙");
            }
        }
        book.saveAs(folder.file("zkb.xlsx"));
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* page = qobject_cast<ImportPage*>(WindowRegistry::show("frmdrzkb"));
        QVERIFY(page);
        QCOMPARE(page->Label1->text().split('\n').last(),
                 QString("4、课表从第3行的班级名写到A列最后一个节次的教师行；课表下边和右边不能写制表人、备注等内容，"
                         "否则不能导入，程序会指出是哪一格。"));
        QTest::mouseClick(page->Command2, Qt::LeftButton);
        test::settleDeletes();
        auto* w = WindowRegistry::get<frmdrzkb1>("frmdrzkb1");
        QVERIFY(w && w->Check1.size() == 2);
        prompt->onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        JetDb db = Session::db();
        db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('旧师','旧(1)班',1,1,'旧课',5,1)");
        const QStringList before = dump(db, "bjkb") + dump(db, "jskb") + dump(db, "rkqk") + dump(db, "xxxx");
        const QByteArray bytes = test::fileBytes(db.filePath());
        for (QCheckBox* box : w->Check1) {
            QStyleOptionButton option;
            option.initFrom(box);
            QTest::mouseClick(box, Qt::LeftButton, {},
                              box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
            QVERIFY(box->isChecked());
        }
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(prompt->texts(), QStringList({"frmxxxx", message}));
        QCOMPARE(dump(db, "bjkb") + dump(db, "jskb") + dump(db, "rkqk") + dump(db, "xxxx"), before);
        QCOMPARE(test::fileBytes(db.filePath()), bytes);
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
    }

    // 导入总课表 from its page to 开始导入 on every sheet; the texts shown.
    static QStringList importMasterThroughTheWindow(ScriptedPrompt& prompt, const QString& answers = {}) {
        auto* page = qobject_cast<ImportPage*>(WindowRegistry::show("frmdrzkb"));
        QTest::mouseClick(page->Command2, Qt::LeftButton);
        test::settleDeletes();
        auto* w = WindowRegistry::get<frmdrzkb1>("frmdrzkb1");
        prompt.onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        for (QCheckBox* box : w->Check1)
            box->setChecked(true);
        for (const QChar a : answers)
            a == u'Y' ? prompt.answerYes() : prompt.answerNo();
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        test::settleDeletes();
        return prompt.texts();
    }

    // Over a standing timetable each question names what the sheet does to
    // it before anything is written: a merge over the grid is refused naming
    // its range (the export's own merges of column A are read); a sheet that
    // reaches past the largest timetable is refused from the first value
    // there; a teacher's clash names the lesson it displaces; a lesson the
    // sheet replaces is named waiting and the assignment it brings as new.
    // The answer that stops changes nothing, not a byte.
    void masterWindowNamesWhatTheSheetDoes_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("text");
        QTest::newRow("merged lessons") << "merge" << ""
                                        << "工作表“总课表”的B6:C7是合并的单元格，在课表之内；合并后只显示一格的内容，"
                                           "课表中不能有合并的单元格，请取消合并后再导入，没有导入任何数据。";
        QTest::newRow("beyond the largest timetable")
            << "hostile" << ""
            << "工作表“总课表”的A60有内容（“29”），超出了总课表最大的范围（第59行、" + columnName(14001)
                   + "列以内：每天最多28节，每天最多1000个班，每周最多14天），不是总课表，没有导入任何数据。";
        QTest::newRow("a clash over a lesson") << "clash" << "Y"
                                               << "下边1位老师课务有冲突：\r\n甲在星期一第1节安排了一(1)班的语文\r\n"
                                                  "甲在星期一第1节安排了一(2)班的语文，顶替原来乙的数学\r\n是否修改后重新导入？";
        QTest::newRow("a lesson replaced") << "replaced" << "N"
                                           << "总课表没有排下边1条任课的全部课时，导入后这些课待排：\n"
                                              "一(1)班语文（甲）1节待排，原在星期一第2节\n"
                                              "总课表新增或增加了下边1条任课：\n一(1)班数学（乙）新增，每周1节\n是否导入？";
    }
    void masterWindowNamesWhatTheSheetDoes() {
        QFETCH(QString, fixture);
        QFETCH(QString, answers);
        QFETCH(QString, text);
        TestFolder folder;
        const QString path = folder.file("zkb.xlsx");
        if (fixture == "replaced")
            saveMasterSheet(path, {"一(1)班", "一(2)班"}, {{{"语文", "甲"}, {"数学", "乙"}}, {{"数学", "乙"}, {}}});
        else if (fixture == "clash")
            saveMasterSheet(path, {"一(1)班", "一(2)班"}, {{{"语文", "甲"}, {"语文", "甲"}}, {{"语文", "甲"}, {}}});
        else
            saveMasterSheet(path, {"一(1)班", "一(2)班"}, {{{"语文", "甲"}, {"数学", "乙"}}, {{"语文", "甲"}, {}}});
        if (fixture == "merge") {
            Workbook book = Workbook::load(path);
            book.sheet("总课表").merge(CellRange(4, 1, 5, 1)); // as the export writes a period's number
            book.sheet("总课表").merge(CellRange(6, 2, 7, 3));
            book.save();
        } else if (fixture == "hostile") {
            Workbook book = Workbook::load(path);
            for (int p = 3; p <= 40; ++p) {
                book.sheet("总课表").setValue(2 * p + 2, 1, p);
                book.sheet("总课表").setValue(2 * p + 2, 2, "语文");
            }
            book.save();
        }
        ScriptedPrompt::Scope prompt;
        orvane main;
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('一中',1,2,0,0)");
        db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('甲','一(1)班',1,1,'语文',1,0),"
                "('乙','一(2)班',1,1,'数学',2,0),('甲','一(1)班',1,2,'语文',3,0),('null','一(2)班',1,2,' ',4,0)");
        db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('甲','一(1)班',1,1,'语文',1,0),"
                "('乙','一(2)班',1,1,'数学',2,0),('甲','一(1)班',1,2,'语文',3,0),('乙','null',1,2,' ',4,0)");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('甲','一(1)班','语文',2),('乙','一(2)班','数学',1)");
        db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('甲','一(1)班','语文',0),('乙','一(2)班','数学',0)");
        db.exec("insert into bjgl (bjm) values ('一(1)班'),('一(2)班')");
        db.exec("insert into jsgl (jsm) values ('甲'),('乙')");
        const QByteArray bytes = test::fileBytes(db.filePath());
        QCOMPARE(importMasterThroughTheWindow(*prompt, answers), QStringList({"frmxxxx", text}));
        QCOMPARE(test::fileBytes(db.filePath()), bytes);
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
    }

    // A workbook refused before its sheets can be listed ends the path: the
    // import window does not open, the page stays for the clerk to mend it.
    void aRefusedWorkbookOpensNoImportWindow() {
        TestFolder folder;
        const QString path = folder.file("zkb.xlsx");
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* page = qobject_cast<ImportPage*>(WindowRegistry::show("frmdrzkb"));
        QTest::mouseClick(page->Command2, Qt::LeftButton);
        test::settleDeletes();
        QCOMPARE(prompt->texts(), QStringList{WorkbookError::invalidFileText(path)});
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
        QVERIFY(WindowRegistry::isLoaded("frmdrzkb"));
    }

    // The sheets offered: reserved ones left out, more than ten all there.
    void masterWindowOffersEverySheetAndNeedsOne() {
        TestFolder folder;
        Workbook book;
        QStringList names{"输入方法一", "总课表"};
        for (int i = 1; i <= 11; ++i)
            names << QString("表%1").arg(i);
        for (const QString& n : names)
            book.addSheet(n);
        book.saveAs(folder.file("zkb.xlsx"));
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
        QVERIFY(w);
        QStringList offered;
        for (const QCheckBox* b : w->Check1)
            offered << b->text();
        QCOMPARE(offered, names.mid(1));
        prompt->onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(w->Frame1->isVisibleTo(w) && w->Command3->isVisibleTo(w));
        // Opened here without its instruction page, it works on the demonstration
        // database, and the status panel keeps saying so.
        QCOMPARE(main.panelText(2), kDemo);
        // The whole list shows, within the screen, and takes the room the window gains.
        auto* view = w->Frame1->findChild<QScrollArea*>()->viewport();
        for (QCheckBox* b : w->Check1)
            QVERIFY2(view->rect().contains(QRect(b->mapTo(view, QPoint(0, 0)), b->size())), qPrintable(b->text()));
        QVERIFY(w->height() <= w->screen()->availableGeometry().height());
        const int listHeight = w->Frame1->height();
        w->resize(w->width(), w->height() + 100);
        QCOMPARE(w->Frame1->height(), listHeight + 100);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(prompt->texts().last(), QString("至少选择一张表！"));
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
    }

    // A workbook that cannot be opened: a message naming it, no boxes.
    void masterWindowWithoutWorkbook() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
        QVERIFY(w && w->Check1.isEmpty());
        QVERIFY(prompt->lastText().contains("zkb.xlsx"));
    }

    // Both modes name the folder their lists show, in full, and follow it.
    void copyWindowShowsItsFolder() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane main;
        QVERIFY(QDir(folder.path()).mkdir("备份"));
        const QString top = QDir(folder.path()).canonicalPath();
        for (int mode : {-1, 0}) {
            main.drdc = mode;
            frmdrdc w;
            QCOMPARE(w.FolderPath->text(), QDir::toNativeSeparators(top));
            emit w.Dir1->itemActivated(w.Dir1->findItems("备份", Qt::MatchExactly).value(0));
            QCOMPARE(w.FolderPath->text(), QDir::toNativeSeparators(top + "/备份"));
            emit w.Dir1->itemActivated(w.Dir1->findItems("..", Qt::MatchExactly).value(0));
            QCOMPARE(w.FolderPath->text(), QDir::toNativeSeparators(top));
        }
    }

    // Export mode: a fresh BackupName, the copy listed afterwards.
    void copyWindowExports() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane main;
        main.drdc = -1;
        Session::useSchoolDatabase();
        frmdrdc w;
        QCOMPARE(w.windowTitle(), QString("课表导出"));
        QVERIFY(w.Command1->isVisibleTo(&w) && !w.Command3->isVisibleTo(&w));
        QVERIFY(QRegularExpression("^\\d{14}\\.bak$").match(w.Text1->text()).hasMatch());
        QCOMPARE(w.folder(), QDir(folder.path()).canonicalPath());
        w.Text1->setText("copy.bak");
        prompt->answerYes();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("课表导出成功！"));
        QVERIFY(!w.File1->findItems("copy.bak", Qt::MatchExactly).isEmpty());
    }

    // Import mode over the open school: a copy of another school, lacking two
    // reserved periods the open file holds, is named in the question with
    // the marks that go, as a restore names them; 否 changes nothing, 是
    // imports it.
    void copyWindowImportNamesTheSchoolAndTheMarksThatGo() {
        test::MarkedSchool school(test::MarkedSchool::Demonstration);
        ScriptedPrompt::Scope prompt;
        orvane main;
        main.drdc = 0;
        const QString cls = school.marks.reservedClass;
        const QString schoolName = "select xxm from xxxx order by rowid limit 1";
        QStringList marks;
        {
            JetDb db = school.db();
            const Recordset reserved =
                db.query("select xq,jc from bjkb where bjm=? and jsm='null' and zt<>0 order by xq,jc", {cls});
            for (const QVariantList& r : reserved.rows())
                marks << FreeCellLockName(cls, r[0].toInt(), r[1].toInt());
        }
        QCOMPARE(marks.size(), 2);
        const QString openSchool = school.db().scalar(schoolName).toString().trimmed();
        const QString other = school.folder.file("other.bak");
        FileCopyEx(DatabaseFilePath(), other);
        const QString otherSchool = QString::fromUtf8("青岚初级中学\U00020BB7田");
        {
            JetDb copy(other);
            copy.exec("update xxxx set xxm=?", {otherSchool});
            copy.exec("update bjkb set zt=0 where bjm=? and jsm='null'", {cls});
        }
        JetDb::close(other);
        const auto bytes = [] {
            QFile file(DatabaseFilePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytes();

        frmdrdc w;
        QCOMPARE(w.windowTitle(), QString("课表导入"));
        w.Text1->setText("other.bak");
        prompt->answerNo();
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QCOMPARE(prompt->texts(),
                 QStringList{"是否真的将备份文件" + QDir::toNativeSeparators(other) + "导入到演示数据\n这个备份是“"
                             + otherSchool + "”的，不是现在打开的“" + openSchool + "”：恢复后“" + openSchool
                             + "”的全部数据换成“" + otherSchool + "”的。\n恢复后下边2项不再保留：\n" + marks.join(u'\n')});
        QCOMPARE(bytes(), before); // 否 changes nothing

        prompt->clear();
        prompt->answerYes();
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("课表导入成功！"));
        QCOMPARE(Session::db().scalar(schoolName).toString(), otherSchool);
        QVERIFY(prompt->scriptUsedUp());
    }

    // A backup spelling a teacher in other letter case (the clerk changed
    // only the case since) holds his locked lessons still: its question
    // names none of them as lost.
    void copyWindowImportKeepsMarksOfANameInOtherLetterCase() {
        test::MarkedSchool school(test::MarkedSchool::Demonstration);
        ScriptedPrompt::Scope prompt;
        orvane main;
        main.drdc = 0;
        const auto rename = [](JetDb& db, const QString& from, const QString& to) {
            for (const QString& at : test::teacherColumns()) {
                const QString table = at.section('.', 0, 0), column = at.section('.', 1);
                if (db.tableExists(table) && db.columns(table).contains(column, Qt::CaseInsensitive))
                    db.exec(QString("update %1 set %2=? where %2=?").arg(table, column), {to, from});
            }
        };
        {
            JetDb db = school.db();
            const QString teacher = db.scalar("select jsm from bjkb where bjm=? and zt=1 and jsm not in ('null',' ') order by xq,jc",
                                              {school.marks.lockedClass}).toString();
            rename(db, teacher, "Wang");
            QVERIFY(db.scalar("select count(*) from bjkb where jsm='Wang' and zt=1").toInt() > 0);
        }
        const QString other = school.folder.file("other.bak");
        FileCopyEx(DatabaseFilePath(), other);
        {
            JetDb copy(other);
            rename(copy, "Wang", "WANG");
        }
        JetDb::close(other);
        frmdrdc w;
        w.Text1->setText("other.bak");
        prompt->answerNo();
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QCOMPARE(prompt->texts(), QStringList{"是否真的将备份文件" + QDir::toNativeSeparators(other) + "导入到演示数据"});
    }
};

QTEST_MAIN(TestImportWindows)
#include "test_import_windows.moc"
