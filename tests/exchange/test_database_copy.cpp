/*
 * Tests DatabaseCopy's export and import by scripting each Yes or No answer through ScriptedPrompt
 * and checking every text it shows. Each test first switches Session to a database, then checks
 * class rows in bjgl on the live database, the backup and the safety copies. Refusals and failures
 * must leave both the folder's file list and the open database as they were. When a restore cannot
 * be undone, the failure message must name a kept copy that exists.
 */
#include "tests/support/TestPrelude.h"
#include "core/DatabaseFile.h"
#include "core/DatabaseRelease.h"
#include "core/Session.h"
#include "exchange/DatabaseCopy.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

// Closing sentence that import failure messages end with, saying the open database was left
// unchanged.
const QString kFailEnd = QStringLiteral("。原来的数据库没有改动。");

// Sorted class names of bjgl, used to compare what different database files hold.
QStringList classes(JetDb db) {
    return db.query("select bjm from bjgl order by bjm").columnTexts();
}

} // namespace

class TestDatabaseCopy : public QObject {
    Q_OBJECT
private slots:
    // Export holds every committed row, also one written just before; the
    // overwrite question; an import brings it back and keeps a safety copy.
    void exportAndImportBack() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        db.exec("insert into bjgl (bjm) values ('一(1)班')");
        const QString backup = folder.file("mine.bak");
        {
            ScriptedPrompt::Scope prompt;
            prompt->answerYes();
            QVERIFY(DatabaseCopy::exportTo(backup));
            QCOMPARE(prompt->texts(), QStringList({"是否真的将本校数据保存到文件" + QDir::toNativeSeparators(backup),
                                                   "课表导出成功！"}));
        }
        // The backup already holds the class inserted just before the export.
        QCOMPARE(classes(JetDb(backup)), QStringList("一(1)班"));
        db.exec("insert into bjgl (bjm) values ('一(2)班')");
        {
            ScriptedPrompt::Scope prompt;
            prompt->answerYes();
            // The first Yes confirms the export and this No refuses the overwrite, so exportTo
            // returns false and the backup keeps only its first class.
            prompt->answerNo(); // do not overwrite
            QVERIFY(!DatabaseCopy::exportTo(backup));
            QCOMPARE(prompt->lastText(), "文件" + QDir::toNativeSeparators(backup) + "已经存在，是否覆盖？");
        }
        QCOMPARE(classes(JetDb(backup)), QStringList("一(1)班"));
        JetDb::closeAll();

        // A fixed time makes the safety copies' names predictable, built from it as
        // yyyyMMddhhmmss.
        const QDateTime at(QDate(2026, 3, 15), QTime(9, 3, 0));
        int released = 0, reopened = 0;
        // Counts the release and reopen callbacks the imports trigger on the open database.
        DatabaseReleaseHook holder([&] { ++released; }, [&] { ++reopened; });
        for (int i = 0; i < 2; ++i) { // two imports in one second keep both safety copies
            ScriptedPrompt::Scope prompt;
            prompt->answerYes();
            QVERIFY(DatabaseCopy::importFrom(backup, at));
            QCOMPARE(prompt->texts(), QStringList({"是否真的将备份文件" + QDir::toNativeSeparators(backup) + "导入到本校数据",
                                                   "课表导入成功！"}));
        }
        // Both counts are packed into one comparison: 22 means two releases and two reopens, one
        // of each per import, while each count stays under ten.
        QCOMPARE(released * 10 + reopened, 22);
        QCOMPARE(classes(Session::db()), QStringList("一(1)班"));
        // The first safety copy holds the database as it was before any import, with both classes.
        // The second copy, made in the same second, gets the "-2" suffix and holds only the first
        // class restored by the first import.
        QCOMPARE(classes(JetDb(folder.file("20260315090300.bak"))), QStringList({"一(1)班", "一(2)班"}));
        QCOMPARE(classes(JetDb(folder.file("20260315090300-2.bak"))), QStringList("一(1)班"));
    }

    // Refusals and failures say why and change nothing.
    void refusalsChangeNothing_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("chosen");
        // Rows with 0 are refused before any question; a row with 1 passes the confirmation before
        // failing.
        QTest::addColumn<int>("yes"); // questions answered Yes
        QTest::addColumn<QString>("message");
        QTest::newRow("export onto itself") << "export" << "pk.mdb" << 0 << "不能选择正在使用的数据库文件本身！";
        QTest::newRow("import itself") << "import" << "pk.mdb" << 0 << "不能选择正在使用的数据库文件本身！";
        QTest::newRow("empty name") << "import" << "" << 0 << "请选择或输入文件名！";
        QTest::newRow("folder") << "export" << "sub" << 0 << "“%1”是文件夹，请选择或输入文件名！";
        QTest::newRow("missing") << "import" << "gone.bak" << 1 << "文件%1不存在，请重新选择";
        QTest::newRow("not a database") << "import" << "text.bak" << 1
                                        << "课表导入失败：%1 不是可用的课表数据库（不是数据库文件）" + kFailEnd;
        QTest::newRow("export to a missing folder") << "export" << "gone/x.bak" << 0 << "“%1”所在的文件夹不存在，请重新选择！";
        QTest::newRow("import from a missing folder") << "import" << "gone/x.bak" << 0 << "“%1”所在的文件夹不存在，请重新选择！";
        QTest::newRow("read-only folder") << "export" << "ro/x.bak" << 1 << "拒绝的权限！";
    }
    void refusalsChangeNothing() {
        QFETCH(QString, mode);
        QFETCH(QString, chosen);
        QFETCH(int, yes);
        QFETCH(QString, message);
        TestFolder folder;
        Session::useSchoolDatabase();
        Session::db().exec("insert into bjgl (bjm) values ('一(1)班')");
        QDir(folder.path()).mkdir("sub");
        QDir(folder.path()).mkdir("ro");
        // Without owner write permission on ro, an export into it should be denied.
        QFile::setPermissions(folder.file("ro"), QFile::ReadOwner | QFile::ExeOwner);
        QFile text(folder.file("text.bak"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
        text.close();
        // If the folder stays writable despite the permission change, the denial cannot be
        // produced.
        if (chosen.startsWith("ro/") && QFileInfo(folder.file("ro")).isWritable())
            QSKIP("the folder stays writable for this user");
        // An empty choice stays an empty path instead of becoming the folder's own path.
        const QString path = chosen.isEmpty() ? QString() : folder.file(chosen);
        // File list taken before the call, so the test can show that no file is created or
        // removed.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        ScriptedPrompt::Scope prompt;
        for (int i = 0; i < yes; ++i)
            prompt->answerYes();
        QVERIFY(mode == "export" ? !DatabaseCopy::exportTo(path) : !DatabaseCopy::importFrom(path));
        const QString expected = message.contains("%1") ? message.arg(QDir::toNativeSeparators(path)) : message;
        // The middle of such a message comes from the database itself, so only its start and end
        // are compared.
        if (expected.contains("…")) { // the database's own reason between
            QVERIFY(prompt->lastText().startsWith(expected.section("…", 0, 0)));
            QVERIFY(prompt->lastText().endsWith(expected.section("…", 1)));
        } else {
            QCOMPARE(prompt->lastText(), expected);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
        QCOMPARE(classes(Session::db()), QStringList("一(1)班"));
        QFile::setPermissions(folder.file("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A school backup over the demonstration database keeps its log-in users.
    void importOverDemoKeepsUsers() {
        TestFolder folder;
        Session::useSchoolDatabase();
        const QString backup = folder.file("school.bak");
        // The untouched school file becomes the backup that is later restored over the
        // demonstration database.
        FileCopyEx(DatabaseFilePath(), backup);
        Session::setConn(Session::demoConn());
        const int users = Session::db().scalar("select count(*) from admin").toInt();
        QVERIFY(users > 0);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        QVERIFY(DatabaseCopy::importFrom(backup));
        // The demonstration school's marks go with it, and the question names them.
        const QString question = prompt->texts().first();
        QVERIFY2(question.startsWith("是否真的将备份文件" + QDir::toNativeSeparators(backup) + "导入到演示数据\n恢复后下边"),
                 qPrintable(question.left(200)));
        // The demonstration database's admin users survive the import, while bjgl takes the
        // backup's empty class list.
        QCOMPARE(Session::db().scalar("select count(*) from admin").toInt(), users);
        QCOMPARE(Session::db().scalar("select count(*) from bjgl").toInt(), 0);
    }

    // Users that cannot be carried over and a database as it was that cannot
    // be put back: the import fails with a message, not an escaped error.
    void aFailedRestoreIsToldNotThrown() {
        TestFolder folder;
        Session::useSchoolDatabase();
        const QString backup = folder.file("school.bak");
        FileCopyEx(DatabaseFilePath(), backup);
        Session::setConn(Session::demoConn());
        {
            JetDb demo = Session::db();
            demo.exec("drop table admin");
            // An admin table without the expected columns prevents reading the users, and dropping
            // jkb prevents putting the original file back.
            demo.exec("create table admin ([user] text)"); // its users cannot be read
            demo.exec("drop table jkb");                   // and the file is no longer ours to put back
        }
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        QVERIFY(!DatabaseCopy::importFrom(backup));
        // Only the confirmation and the failure message are shown; no error escapes.
        QCOMPARE(prompt->texts().size(), 2);
        const QString told = prompt->texts().last();
        QVERIFY2(told.startsWith("课表导入失败：") && told.contains("。原来的数据库没能换回（"), qPrintable(told));
        // The kept copy's path follows the marker phrase, with the closing bracket chopped off.
        const QString kept = told.section("它的备份是", 1).chopped(1);
        QVERIFY2(QFileInfo::exists(QDir::fromNativeSeparators(kept)), qPrintable(told));
    }
};

QTEST_MAIN(TestDatabaseCopy)
#include "test_database_copy.moc"
