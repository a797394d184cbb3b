/*
 * Checks which database the main window opens on, how it announces a switch, and how the choice is
 * kept. The jb value in the first admin row of the demonstration file is the marker: 2 starts on
 * the school file, while 1 or null starts on the demonstration file. Closing the window writes the
 * marker for the database in use, while the exit item ends without writing it. Missing files or
 * tables give critical messages naming the file, and the caption follows windows that switch
 * database or rename the school.
 */
#include "tests/support/TestPrelude.h"
#include "app/Windows.h"
#include "app/editors/frmxxxx.h"
#include "app/orvane.h"
#include "core/Session.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include "platform/WindowRegistry.h"
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
const QString kDemoText = "当前数据库：演示课表";
const QString kSchoolText = "当前数据库：本校课表";
const QString kSchoolNotice = "您现在打开的是你们学校的数据库，您可以用它为学校排课！";
const QString kDemoNotice = "您现在打开的是《青岚初级中学》的一套完整课表，你可以用它来学习《ORVANEvidezi》的使用方法！";

// setMarker updates every admin row, while marker reads only the first by rowid, which is the one
// the window is expected to use.
void setMarker(JetDb db, const QVariant& jb) { db.exec("update admin set jb=?", {jb}); }
int marker(JetDb db) { return db.scalar("select jb from admin order by rowid limit 1").toInt(); }
void trigger(QWidget& w, const char* name) { w.findChild<QAction*>(name)->trigger(); }
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsOnTheDatabaseTheMarkerNames_data() {
        QTest::addColumn<QVariant>("jb");
        QTest::addColumn<bool>("school");
        QTest::newRow("2") << QVariant(2) << true;
        QTest::newRow("1") << QVariant(1) << false;
        // A null int variant stands for an empty jb column and must start on the demonstration
        // file, like 1.
        QTest::newRow("empty") << QVariant(QMetaType::fromType<int>()) << false;
    }
    void startsOnTheDatabaseTheMarkerNames() {
        QFETCH(QVariant, jb);
        QFETCH(bool, school);
        TestFolder folder;
        // The marker must be written before the window is built, because the window reads it while
        // starting.
        setMarker(folder.demo(), jb);
        ScriptedPrompt::Scope prompt;
        orvane w;
        QCOMPARE(Session::conn(), school ? Session::schoolConn() : Session::demoConn());
        QCOMPARE(w.panelText(2), school ? kSchoolText : kDemoText);
        QVERIFY(prompt->shown().isEmpty()); // the start shows no message
        QVERIFY(w.windowTitle().startsWith("orvanevideziV5.3—"));
        QVERIFY(!w.kcbar()->isVisible());
    }

    void switchesAnnounceTheDatabase() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        trigger(w, "bxsj");
        // The connection string is the file path followed by a semicolon.
        QCOMPARE(Session::conn(), folder.path() + "/pk.mdb;");
        QCOMPARE(w.panelText(2), kSchoolText);
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->lastText(), kSchoolNotice);
        QCOMPARE(prompt->shown().last().title, QString("ORVANE"));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);

        trigger(w, "kbys");
        // Choosing the database already in use still repeats the notice.
        trigger(w, "kbys"); // again: the message again
        QCOMPARE(Session::conn(), folder.path() + "/orvane.mdb;");
        QCOMPARE(w.panelText(2), kDemoText);
        QCOMPARE(prompt->texts().mid(1), QStringList(2, kDemoNotice));
        QCOMPARE(w.windowTitle(), QString("orvanevideziV5.3—青岚初级中学"));
    }

    void closingRemembersTheDatabaseAndExitDoesNot() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        {
            orvane w;
            trigger(w, "bxsj");
            w.close();
        }
        QCOMPARE(marker(folder.demo()), 2);
        {
            orvane w; // starts on the school database now
            QCOMPARE(w.panelText(2), kSchoolText);
            trigger(w, "kbys");
            w.close();
        }
        QCOMPARE(marker(folder.demo()), 1);
        {
            orvane w;
            // A switch through Session, without the menu, still counts at closing, so the marker
            // becomes 2 and no notice is added to the log.
            Session::useSchoolDatabase(); // counts as the school database at closing
            w.close();
        }
        QCOMPARE(marker(folder.demo()), 2);
        {
            orvane w;
            trigger(w, "kbys");
            // tc leaves the marker at 2 although the demonstration database was in use.
            trigger(w, "tc"); // ends without writing the marker
        }
        QCOMPARE(marker(folder.demo()), 2);
        QCOMPARE(prompt->texts(), (QStringList{kSchoolNotice, kDemoNotice, kDemoNotice}));
    }

    void onlyTheFirstAdminRowCounts() {
        TestFolder folder;
        JetDb demo = folder.demo();
        demo.exec("update admin set jb=2");
        // A second admin row with jb 3 must be ignored at start and left untouched at closing.
        demo.exec("insert into admin ([user],[password],jb) values ('x','',3)");
        ScriptedPrompt::Scope prompt;
        orvane w;
        QCOMPARE(w.panelText(2), kSchoolText);
        trigger(w, "kbys");
        w.close();
        QCOMPARE(prompt->texts(), QStringList{kDemoNotice});
        Recordset rs = folder.demo().query("select jb from admin order by rowid");
        QCOMPARE(rs.at(0, "jb").toInt(), 1);
        QCOMPARE(rs.at(1, "jb").toInt(), 3);
    }

    void aMissingDemoDatabaseStartsSilentlyAndSwitchesNameTheFile() {
        TestFolder folder;
        // Without the demonstration file the start stays silent on the demonstration connection;
        // switching to a removed pk.mdb then gives the notice plus a critical message naming that
        // file.
        QFile::remove(folder.file("orvane.mdb"));
        ScriptedPrompt::Scope prompt;
        orvane w;
        QVERIFY(prompt->shown().isEmpty());
        QCOMPARE(Session::conn(), Session::demoConn());
        QCOMPARE(w.panelText(2), kDemoText);

        QFile::remove(folder.file("pk.mdb"));
        trigger(w, "bxsj");
        QCOMPARE(prompt->shown().size(), 2);
        QVERIFY(prompt->lastText().contains(folder.file("pk.mdb")));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Critical);
    }

    void closingWithoutAMarkerRowNamesTheDemonstrationFile_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("no row") << "delete from admin";
        QTest::newRow("no table") << "drop table admin";
    }
    // After the admin row or table is removed, closing still hides the window and shows one
    // critical message naming the demonstration file's resolved path and the admin table.
    void closingWithoutAMarkerRowNamesTheDemonstrationFile() {
        QFETCH(QString, damage);
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane w;
        folder.demo().exec(damage);
        w.close(); // still ends
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->shown().first().icon, PromptIcon::Critical);
        QVERIFY2(prompt->lastText().contains(QFileInfo(folder.file("orvane.mdb")).canonicalFilePath()),
                 qPrintable(prompt->lastText()));
        QVERIFY(prompt->lastText().contains("admin"));
        QVERIFY(!w.isVisible());
    }

    // Other windows switch the database or rename the school: the caption and the
    // status panel follow whichever did it.
    void theCaptionFollowsTheWizardAndTheSchoolSettings() {
        TestFolder folder;
        folder.school().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('明德小学',5,4,3,0)");
        ScriptedPrompt::Scope prompt;
        orvane w;
        // registerWindows installs the program's windows, so the wizard and the settings editor
        // used below are the ones the program really builds.
        registerWindows();
        QCOMPARE(w.windowTitle(), QString("orvanevideziV5.3—青岚初级中学"));

        // Showing the wizard switches to the school database, and the caption takes the school
        // name stored in xxxx.
        WindowRegistry::show("frmpkxd");
        QCOMPARE(Session::conn(), Session::schoolConn());
        QCOMPARE(w.windowTitle(), QString("orvanevideziV5.3—明德小学"));
        QCOMPARE(w.panelText(2), kSchoolText);

        auto* settings = WindowRegistry::get<frmxxxx>("frmxxxx");
        settings->show();
        settings->findChild<QLineEdit*>("txtFields")->setText("明德实验小学");
        // Saving a new name through Command1 must update the main window's caption at once.
        QTest::mouseClick(settings->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QCOMPARE(w.windowTitle(), QString("orvanevideziV5.3—明德实验小学"));
        test::closeAllWindowsQuietly();
    }

    void aSwitchToAFileWithoutItsTablesSaysWhichAreMissing() {
        TestFolder folder;
        // The notice comes first and then an error naming both the missing table and the file that
        // lacks it.
        folder.school().exec("drop table rkqk");
        ScriptedPrompt::Scope prompt;
        orvane w;
        trigger(w, "bxsj");
        QCOMPARE(prompt->texts().size(), 2);
        QCOMPARE(prompt->texts().first(), kSchoolNotice);
        QVERIFY(prompt->lastText().contains("rkqk"));
        QVERIFY(prompt->lastText().contains(folder.file("pk.mdb")));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
