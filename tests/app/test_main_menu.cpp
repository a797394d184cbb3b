/*
 * Exercises the main window's menus. It checks the menu tree and its hidden items, and the guards
 * that refuse to open a window while a needed table is empty. It also covers the windows that
 * unguarded items open, the database switch before Excel import, the files handed to the desktop,
 * the about box and the status ticker. Each test creates a TestFolder and a ScriptedPrompt scope
 * before constructing the window, so the window sees the test's databases and every message or
 * modal dialog is recorded rather than shown. Windows the menu asks WindowRegistry for are
 * registered by the test itself, and cleanup closes them after every test.
 */
#include "tests/support/TestPrelude.h"
#include "app/StatusTicker.h"
#include "app/orvane.h"
#include "core/DesktopShell.h"
#include "core/ShowWorkbook.h"
#include <QDir>
#include "core/RequireRows.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

// Expected prompt texts are compared exactly, so any change to the window's wording fails these
// tests; kServerNotReady really begins with a space.
const QString kNotScheduledView = "还没有排过课，排好课后才能查看！";
const QString kNotScheduledAdjust = "还没有排过课，排好课后才能调整！";
const QString kNoAssignmentsView = "还没有任课信息，填好任课信息后才能查看！";
const QString kNoAssignmentsSchedule = "还没有任课信息，填好任课信息后才能排课！";
const QString kSchoolNotice = "您现在打开的是你们学校的数据库，您可以用它为学校排课！";
const QString kDemoNotice = "您现在打开的是《青岚初级中学》的一套完整课表，你可以用它来学习《ORVANEvidezi》的使用方法！";
const QString kServerNotReady = " 不能启动服务器，因为数据还没准备好。请先点自动排课，准备数据！";

// Stands in for a window of another part of the program.
void stub(const QString& name, bool dialog = false) {
    // The factory captures dialog by value so it stays valid after stub returns, and it builds a
    // new widget on every load; dialog=true yields a QDialog, which modal items run through the
    // prompt's dialog hook instead of showing.
    WindowRegistry::registerWindow(name, [dialog]() -> QWidget* {
        if (dialog)
            return new QDialog;
        return new QWidget;
    });
}

void trigger(QWidget& w, const QString& name) {
    // findChild searches recursively by objectName, so actions inside submenus are found as well;
    // the QVERIFY2 reports the missing name instead of dereferencing null.
    QAction* a = w.findChild<QAction*>(name);
    QVERIFY2(a, qPrintable(name));
    a->trigger();
}

// The menu tree as lines: "name caption", items indented, "-" for a
// separator, "*" after a hidden item.
void describe(const QList<QAction*>& actions, const QString& indent, QStringList& out) {
    // Recursion adds two spaces per level, so qdfwq, under wllp under kspk, comes out with four
    // leading spaces.
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            out << indent + "-";
            continue;
        }
        // Hidden items are still listed, marked with a trailing " *", so the comparison pins both
        // their place in the order and their invisibility.
        out << indent + a->objectName() + " " + a->text() + (a->isVisible() ? "" : " *");
        if (a->menu())
            describe(a->menu()->actions(), indent + "  ", out);
    }
}

// One row is enough for each table, since the guards tested here only tell an empty table from a
// non-empty one.
void addBjkbRow(JetDb db) { db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('张老师','初一(1)班',1,1,'语文',0,0)"); }
void addRkqkRow(JetDb db) { db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张老师','初一(1)班','语文',5)"); }
void addXxxxRow(JetDb db) { db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('本校',5,4,3,0)"); }

// Records what the menu hands to DesktopShell: URLs to open and programs to start; startSucceeds
// decides what the start handler reports back.
struct Opener {
    QList<QUrl> opened;
    QStringList started;
    bool startSucceeds = true;
    Opener() {
        DesktopShell::setOpenHandler([this](const QUrl& u) { opened << u; return true; });
        DesktopShell::setStartHandler([this](const QString& p) { started << p; return startSucceeds; });
    }
    // Handlers are reset on destruction because the lambdas capture this; a later call after the
    // Opener is gone would touch a destroyed object.
    ~Opener() {
        DesktopShell::setOpenHandler({});
        DesktopShell::setStartHandler({});
    }
};


class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and every data row, so windows loaded by one case are never
    // found loaded by the next.
    void cleanup() { test::closeAllWindowsQuietly(); }

    void menuTreeInOrderWithHiddenItems() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        // The window is built after folder and prompt so that it opens the test's databases and
        // its start-up messages are recorded.
        orvane w;
        QStringList tree;
        describe(w.menuBar()->actions(), "", tree);
        const QStringList expected = {
            "file 文件(&F)", "  ff1 Excel输入", "  ff2 输入方法二", "  tcbg 填电子表格 *", "  dr 从Excel导入 *",
            "  ff3 向导输入", "  pkxd 排课向导 *", "  -", "  kbys 课表演示", "  bxsj 本校数据", "  -",
            "  pkbak 课表导出", "  pkrest 课表导入", "  -", "  zkbdr 总课表导入", "  -", "  tc 退出",
            "pkxx 排课信息(&X)", "  xxxx 学校信息", "  bjxx 班级信息", "  jsxx 教师信息", "  kcxx 课程信息", "  -",
            "  rkxx 任课信息",
            "kspk 开始排课(&P)", "  zdpk 手动预排", "  wllp 网络联排", "    qdfwq 启动服务器", "  -",
            "  zdyh 自动优化 *", "  zdtz 按班调整", "  sdtz 按人调整", "  -", "  kcgl 排后管理", "  pkjg 结果检查",
            "cxbb 查询报表(&C)", "  bjkb 班级课表", "  jskb 教师课表", "  -", "  bjjsb 班级教师表", "  jsbjb 教师班级表",
            "  -", "  rkqkb 任课统计表", "  -", "  kbr 个人课表", "  qxkb 各班课表", "  zkb 总课程表",
            "jk 监考安排(&J) *", "  ap 监考设置", "  -", "  gzl 工作量表", "  xb 监考详表",
            "bz 帮助(&H)", "  sbpk 三步排课", "  nr 技术支持", "  wz 访问网站", "  use 使用需知", "  -",
            "  about 关于orvane",
        };
        QCOMPARE(tree, expected);
        QVERIFY(w.image1()->toolTip().isEmpty()); // no support chat to promise

        // Switching databases and using other items leaves the hidden ones hidden.
        trigger(w, "bxsj");
        trigger(w, "kbys");
        QCOMPARE(prompt->texts(), (QStringList{kSchoolNotice, kDemoNotice}));
        for (const char* name : {"tcbg", "dr", "pkxd", "zdyh", "jk"})
            QVERIFY2(!w.findChild<QAction*>(name)->isVisible(), name);
    }

    // Each row names the menu item, the table whose emptiness blocks it, the refusal message, and
    // the window it must open once that table has a row.
    void guardsAnswerWhenTheirTableIsEmptyAndOpenOtherwise_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("window");
        QTest::newRow("班级课表") << "bjkb" << "bjkb" << kNotScheduledView << "frmbjkb";
        QTest::newRow("教师课表") << "jskb" << "bjkb" << kNotScheduledView << "frmgrkb";
        QTest::newRow("班级教师表") << "bjjsb" << "bjkb" << kNotScheduledView << "frmbjjs";
        QTest::newRow("教师班级表") << "jsbjb" << "bjkb" << kNotScheduledView << "frmjsbj";
        QTest::newRow("总课程表") << "zkb" << "bjkb" << kNotScheduledView << "frmqxkc";
        QTest::newRow("按班调整") << "zdtz" << "bjkb" << kNotScheduledAdjust << "frmzdtz";
        QTest::newRow("按人调整") << "sdtz" << "bjkb" << kNotScheduledAdjust << "frmsdtz";
        // The server item opens frmmain only after bjkb has rows; before that it answers with
        // kServerNotReady.
        QTest::newRow("启动服务器") << "qdfwq" << "bjkb" << kServerNotReady << "frmmain";
        QTest::newRow("任课统计表") << "rkqkb" << "rkqk" << kNoAssignmentsView << "frmrkb";
        QTest::newRow("手动预排") << "zdpk" << "rkqk" << kNoAssignmentsSchedule << "frmjdt";
    }
    void guardsAnswerWhenTheirTableIsEmptyAndOpenOtherwise() {
        QFETCH(QString, item);
        QFETCH(QString, table);
        QFETCH(QString, message);
        QFETCH(QString, window);
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        // Switching through Session rather than the menu shows no notice, so the prompt log holds
        // only what the guard says; the window itself starts on the demonstration database.
        Session::useSchoolDatabase();
        stub(window);
        // A school-information row keeps zdpk from stopping at its separate school-information
        // check, as schedulingStartOpensSchoolSettingsWhenMissing shows it would.
        addXxxxRow(folder.school());
        // The other table having rows does not satisfy the guard.
        if (table == "bjkb")
            addRkqkRow(folder.school());
        else
            addBjkbRow(folder.school());

        trigger(w, item);
        QCOMPARE(prompt->texts(), QStringList(message));
        QCOMPARE(prompt->shown().last().title, QString("orvane"));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
        // A refused item must not load its window, even in the background.
        QVERIFY(!WindowRegistry::isLoaded(window));

        // Clearing the log lets the second trigger be checked on its own: after one row is added
        // there must be no message at all.
        prompt->clear();
        table == "bjkb" ? addBjkbRow(folder.school()) : addRkqkRow(folder.school());
        trigger(w, item);
        QVERIFY(prompt->shown().isEmpty());
        QVERIFY(WindowRegistry::isLoaded(window));
    }

    // The demonstration database already has assignments, so rkqkb opens silently; after bxsj the
    // same item reads the empty school file and refuses, showing the guard queries the connection
    // in use at trigger time.
    void guardFollowsTheDatabaseInUse() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w; // the demonstration school has assignments
        stub("frmrkb");
        trigger(w, "rkqkb");
        QVERIFY(prompt->shown().isEmpty());
        // Unloading frmrkb keeps the first opening from carrying over into the second half.
        WindowRegistry::unload("frmrkb");
        trigger(w, "bxsj");
        QCOMPARE(prompt->texts(), QStringList{kSchoolNotice});
        prompt->clear();
        trigger(w, "rkqkb");
        QCOMPARE(prompt->texts(), QStringList(kNoAssignmentsView));
    }

    // With rkqk dropped the guard's query fails; exactly one critical message is expected, with
    // nothing opened.
    void aGuardThatCannotReadItsTableShowsTheFailureAndOpensNothing() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        Session::useSchoolDatabase();
        stub("frmrkb");
        folder.school().exec("drop table rkqk");
        trigger(w, "rkqkb");
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->shown().first().icon, PromptIcon::Critical);
        // The message names the file that lacks the table.
        QVERIFY2(prompt->lastText().contains(QFileInfo(folder.file("pk.mdb")).canonicalFilePath()), qPrintable(prompt->lastText()));
        QVERIFY(prompt->lastText().contains("rkqk"));
        QVERIFY(!WindowRegistry::isLoaded("frmrkb"));
    }

    // With assignments but no school information, zdpk shows a notice yet still opens both the
    // scheduling window and the school settings editor.
    void schedulingStartOpensSchoolSettingsWhenMissing() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        Session::useSchoolDatabase();
        stub("frmjdt");
        stub("frmxxxx");
        addRkqkRow(folder.school());
        trigger(w, "zdpk");
        QCOMPARE(prompt->texts(), QStringList("还没有填学校信息！"));
        QCOMPARE(prompt->shown().last().title, QString("orvane"));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
        QVERIFY(WindowRegistry::isLoaded("frmjdt"));
        QVERIFY(WindowRegistry::isLoaded("frmxxxx"));

        // unloadAll resets both windows so the second trigger shows whether frmxxxx opens again
        // once the row exists; it must not.
        WindowRegistry::unloadAll();
        prompt->clear();
        addXxxxRow(folder.school());
        trigger(w, "zdpk");
        QVERIFY(prompt->shown().isEmpty());
        QVERIFY(WindowRegistry::isLoaded("frmjdt"));
        QVERIFY(!WindowRegistry::isLoaded("frmxxxx"));
    }

    void windowsNotYetPartOfTheProgramAnswerWithOneNotice() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        Session::useSchoolDatabase();
        for (const char* name : {"frmjdt", "frmxxxx", "frmkbr"})
            WindowRegistry::registerWindow(name, {}); // not part of the program
        addRkqkRow(folder.school());
        trigger(w, "zdpk"); // neither the scheduling window nor the settings editor exists
        // The order shows the sequence inside zdpk: the scheduling window is tried first, then the
        // missing-school-information notice, then the settings editor, each unavailable window
        // giving its own notice.
        QCOMPARE(prompt->texts(), QStringList({WindowRegistry::unavailableText(), "还没有填学校信息！",
                                               WindowRegistry::unavailableText()}));
        prompt->clear();
        trigger(w, "kbr");
        QCOMPARE(prompt->texts(), QStringList(WindowRegistry::unavailableText()));
    }

    // Rows list the item, the window it loads and whether that window is modal; ff3 and pkxd both
    // load frmpkxd, and only ap, gzl and xb are dialogs.
    void itemsWithoutGuardOpenTheirWindow_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("modal");
        const struct { const char* item; const char* window; bool modal; } rows[] = {
            {"ff1", "Frmff1", false},   {"ff2", "Frmff2", false},   {"ff3", "frmpkxd", false},
            {"pkxd", "frmpkxd", false}, {"zkbdr", "frmdrzkb", false}, {"xxxx", "frmxxxx", false},
            {"bjxx", "frmbjgl", false}, {"jsxx", "frmjsgl", false}, {"kcxx", "frmkcgl", false},
            {"rkxx", "frmrkqk", false}, {"kcgl", "frmkc", false},   {"pkjg", "Frmpkjg", false},
            {"kbr", "frmkbr", false},   {"qxkb", "frmkb", false},   {"ap", "Frmjksz", true},
            {"gzl", "Frmgzzl", true},   {"xb", "Frmjkb", true},
        };
        for (const auto& r : rows)
            QTest::newRow(r.item) << QString(r.item) << QString(r.window) << r.modal;
    }
    void itemsWithoutGuardOpenTheirWindow() {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(bool, modal);
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        Session::useSchoolDatabase(); // every table empty
        // The stub makes a QDialog exactly for modal rows, so the prompt sees an exec rather than
        // a show.
        stub(window, modal);
        if (modal)
            prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); }); // closed at once
        trigger(w, item);
        if (modal) {
            QCOMPARE(prompt->shown().size(), 1);
            QCOMPARE(prompt->shown().first().kind, test::Shown::Dialog);
            // A recorded dialog carries the window's registered name as its text, which ties the
            // dialog to the right item.
            QCOMPARE(prompt->shown().first().text, window);
        } else {
            QVERIFY(prompt->shown().isEmpty());
            QVERIFY(WindowRegistry::isLoaded(window));
            QVERIFY(WindowRegistry::loaded(window)->isVisible());
        }
    }

    // The second trigger must return the same widget; the changed title surviving shows the window
    // was neither rebuilt nor reinitialised.
    void anOpenWindowIsBroughtForwardAsItIs() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        stub("frmkc");
        trigger(w, "kcgl");
        QWidget* first = WindowRegistry::loaded("frmkc");
        first->setWindowTitle("已修改");
        trigger(w, "kcgl");
        QCOMPARE(WindowRegistry::loaded("frmkc"), first);
        QCOMPARE(first->windowTitle(), QString("已修改"));
    }

    // The window starts on the demonstration database; the factory stores the connection at the
    // moment frmdr is built, proving dr switches to the school file before loading its window.
    void fromExcelSwitchesToTheSchoolDatabaseFirst() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        QCOMPARE(Session::conn(), Session::demoConn());
        QString connAtLoad;
        WindowRegistry::registerWindow("frmdr", [&connAtLoad] {
            connAtLoad = Session::conn();
            return new QWidget;
        });
        trigger(w, "dr");
        QCOMPARE(connAtLoad, Session::schoolConn());
        QCOMPARE(w.panelText(2), QString("当前数据库：本校课表")); // the status names the database in use
        QVERIFY(prompt->shown().isEmpty());
    }

    // The factory records the window's drdc mode at construction: -1 for export through pkbak and
    // 0 for import through pkrest, with 0 left behind afterwards.
    void databaseCopyOpensModalInExportThenImportMode() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        QList<int> modes;
        WindowRegistry::registerWindow("frmdrdc", [&modes] {
            modes << orvane::instance()->drdc;
            return new QDialog;
        });
        for (int i = 0; i < 2; ++i)
            prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        trigger(w, "pkbak");
        // Processing deferred deletes lets the rejected export dialog be deleted, so pkrest builds
        // a fresh dialog and the factory records a second mode.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed window is gone
        trigger(w, "pkrest");
        QCOMPARE(modes, QList<int>({-1, 0}));
        QCOMPARE(w.drdc, 0);
        QCOMPARE(prompt->shown().size(), 2);
        QCOMPARE(prompt->shown().at(0).kind, test::Shown::Dialog);
        QCOMPARE(prompt->shown().at(1).kind, test::Shown::Dialog);
    }

    void workbookAndHelpPagesOpenFromTheProgramFolder() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        Opener opener;
        orvane w;
        trigger(w, "tcbg");
        // The workbook is zkb.xlsx in the program folder, handed over as a local-file URL.
        QCOMPARE(opener.opened, QList<QUrl>({QUrl::fromLocalFile(folder.file("zkb.xlsx"))}));
        // The workbook's whole path is said, also when nothing can open it.
        DesktopShell::setOpenHandler([](const QUrl&) { return false; });
        trigger(w, "tcbg");
        // handedOverText takes whether the handover succeeded; the failing case must still spell
        // out the full native path so the user can find the file.
        QCOMPARE(prompt->texts(), QStringList({ShowWorkbook::handedOverText(folder.file("zkb.xlsx"), true),
                                               ShowWorkbook::handedOverText(folder.file("zkb.xlsx"), false)}));
        QVERIFY(prompt->texts().last().contains(QDir::toNativeSeparators(folder.file("zkb.xlsx"))));
        prompt->clear();
        // The recording handler is reinstalled because the line above replaced it; it captures
        // opener by reference and only lives while opener does.
        DesktopShell::setOpenHandler([&](const QUrl& u) { opener.opened << u; return true; });

        opener.opened.clear();
        for (const char* item : {"sbpk", "nr", "wz", "use"})
            trigger(w, item);
        QCOMPARE(opener.opened.size(), 4);
        for (const QUrl& url : opener.opened) {
            QVERIFY(url.isLocalFile());
            QCOMPARE(QFileInfo(url.toLocalFile()).absolutePath(), folder.file("help"));
            // Every page the menu opens is shipped with the program.
            const QString shipped = QFINDTESTDATA("../../app/help/" + url.fileName());
            QVERIFY2(!shipped.isEmpty(), qPrintable(url.fileName()));
        }
        QVERIFY(prompt->shown().isEmpty());

        // Without a browser each help item says where its page is.
        DesktopShell::setOpenHandler([](const QUrl&) { return false; });
        for (const char* item : {"sbpk", "nr", "wz", "use"})
            trigger(w, item);
        QCOMPARE(prompt->texts().size(), 4);
        for (int i = 0; i < 4; ++i) {
            // The expected text is built from the URLs recorded in the first pass, so both loops
            // must trigger the items in the same order.
            const QString page = QDir::toNativeSeparators(opener.opened[i].toLocalFile());
            QCOMPARE(prompt->texts()[i], "帮助页在：\n" + page + "\n这台电脑上没有能打开它的浏览器，请在装有浏览器的电脑上打开这个文件。");
            QCOMPARE(prompt->shown()[i].title, QString("orvane"));
        }
    }

    void aboutBoxShowsTitleVersionAndSystemInformation() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        Opener opener;
        // PATH is replaced by an empty temporary directory so no system-information program can be
        // found until the test writes one there.
        QTemporaryDir bin;
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        orvane w;

        QStringList seen;
        // The about box runs synchronously inside trigger, so everything about it is checked from
        // this hook before trigger returns.
        prompt->onDialog([&seen, &prompt, &bin, &opener](QDialog* d) {
            seen << d->windowTitle() << d->findChild<QLabel*>("lblTitle")->text()
                 << d->findChild<QLabel*>("lblVersion")->text();
            auto* sysInfo = d->findChild<QPushButton*>("cmdSysInfo");
            seen << sysInfo->text();
            sysInfo->click(); // no system-information program on PATH
            seen << prompt->lastText();

            // A program on PATH that fails to start gives the same notice.
            QFile tool(bin.filePath("hardinfo"));
            // An executable script named hardinfo in the PATH directory gives the button a program
            // to hand to the start handler.
            tool.open(QIODevice::WriteOnly);
            tool.write("#!/bin/sh\n");
            tool.close();
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // A failing start must produce the same notice as a missing program; with
            // startSucceeds true the third click starts it without a notice.
            opener.startSucceeds = false;
            sysInfo->click();
            seen << prompt->lastText();
            opener.startSucceeds = true;
            sysInfo->click();
            return QDialog::Accepted;
        });
        trigger(w, "about");
        // PATH is restored only after trigger returns, since the dialog hook runs inside it.
        qputenv("PATH", oldPath);

        QCOMPARE(seen, QStringList({"关于 orvane", "orvane", "版本 5.3.0", "系统信息(&S)...", "此时系统信息不可用",
                                    "此时系统信息不可用"}));
        // Both clicks after the script exists reach the start handler with its full path; the
        // first click, with nothing on PATH, never does.
        QCOMPARE(opener.started, QStringList({bin.filePath("hardinfo"), bin.filePath("hardinfo")}));
        QCOMPARE(prompt->texts().count("此时系统信息不可用"), 2);
        // Entry 0 is the about dialog itself, so entry 1 is the first system-information notice:
        // no icon, program title.
        const test::Shown notice = prompt->shown().at(1);
        QCOMPARE(notice.icon, PromptIcon::None);
        QCOMPARE(notice.title, QString("orvane"));
    }

    void aboutBoxClosesOnEscAndEnter() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        // A small window in a corner shows the about box centres on the screen, not on its parent.
        w.setGeometry(5, 5, 200, 150); // a small window in a corner
        QList<bool> closedBy;
        QPoint centre;
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            prompt->onDialog([&closedBy, &centre, key](QDialog* d) {
                centre = d->geometry().center();
                QTest::keyClick(d, key);
                // Visibility is read right after the key press, so closedBy shows whether that key
                // alone closed the box; returning d->result() hands back the result the key
                // produced.
                closedBy << !d->isVisible();
                return d->result();
            });
            trigger(w, "about");
        }
        QCOMPARE(closedBy, QList<bool>({true, true}));
        // It opens centred on the screen.
        const QPoint screenCentre = w.screen()->availableGeometry().center();
        // A Manhattan distance of at most 10 pixels allows for rounding in the dialog's placement.
        QVERIFY2((centre - screenCentre).manhattanLength() <= 10, qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
    }

    void tickerRunsTheTextLeftwards() {
        QString webad = "abc";
        int counter = 0;
        // The ticker pads the text to 101 characters and drops one from the left per step: step k
        // returns the last 101-k characters, so step 1 gives "bc" plus 98 spaces.
        const QString full = "abc" + QString(98, ' ');
        QCOMPARE(StatusTicker::step(webad, counter), full.right(100));
        QCOMPARE(StatusTicker::step(webad, counter), full.right(99));
        // These are steps 3 to 100, leaving one character; step 101 returns empty and step 102
        // starts over at the full width.
        for (int i = 0; i < 98; ++i)
            StatusTicker::step(webad, counter);
        QCOMPARE(StatusTicker::step(webad, counter), QString()); // all passed
        QCOMPARE(StatusTicker::step(webad, counter), full.right(100)); // and again

        // A fetched text containing "<html>" is replaced in place through the reference by the
        // connection-failure message.
        QString broken = "面<html>";
        counter = 0;
        StatusTicker::step(broken, counter);
        QCOMPARE(broken, QString("网络连接失败!"));
    }

    // An idle program redraws nothing: the ticker's timer runs only while it has text to move.
    void tickerRestsWithNothingToScroll() {
        TestFolder folder;
        orvane w;
        // The main window's own timer is idle at start because it has no text to scroll.
        auto* shipped = w.findChild<QTimer*>("Timer1");
        QVERIFY(shipped && !shipped->isActive());

        w.webad = "abc";
        // A new ticker over text it can move starts its own timer at once; QTRY_VERIFY waits until
        // the first step shows "bc" in panel 3.
        auto* ticker = new StatusTicker(w);
        auto* timer = ticker->findChild<QTimer*>("Timer1");
        QVERIFY(timer->isActive());
        QTRY_VERIFY(w.panelText(3).startsWith("bc"));
        // With the text cleared the timer must stop by itself and leave the panel blank.
        w.webad.clear();
        QTRY_VERIFY(!timer->isActive());
        QVERIFY(w.panelText(3).trimmed().isEmpty());
    }
};

} // namespace

QTEST_MAIN(TestMainMenu)
#include "test_main_menu.moc"
