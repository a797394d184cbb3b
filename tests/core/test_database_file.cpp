/*
 * Tests the routines that name, copy, back up and replace the database file. Backups are checked
 * from the name format to what a restore leaves behind. Each test works in its own TestFolder,
 * with pk.mdb as the school file that Session opens after useSchoolDatabase. The rows helper
 * counts bjgl rows to show which state a file holds. The leftovers helper looks for "orvane-copy"
 * temporary files, which must not remain after any copy, backup or refused restore.
 */
#include "tests/support/TestPrelude.h"
#include "core/DatabaseFile.h"
#include "core/DatabaseRelease.h"
#include "core/Session.h"
#include "tests/support/TestFolder.h"
#include <QDir>
#include <QFile>
#include <QTest>

using namespace orv;
using test::TestFolder;

namespace {
// The where clause is spliced into the SQL as text. The connection is taken by value, so a
// temporary JetDb on a backup file can be passed directly.
int rows(JetDb db, const char* where = "1=1") {
    return db.scalar(QStringLiteral("select count(*) from bjgl where %1").arg(QString::fromLatin1(where))).toInt();
}
QStringList leftovers(const QString& folder) {
    // Hidden files are included, so a temporary copy left with a dot name still counts.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("orvane-copy"));
}
} // namespace

class TestDatabaseFile : public QObject {
    Q_OBJECT
private slots:
    void backupNamesRunTheNumbersTogetherPadded() {
        // The name is yyyyMMddhhmmss, zero-padded, with a 'y' prefix for the demo file and a .bak
        // suffix.
        const struct { QDateTime at; bool demo; const char* name; } cases[] = {
            {QDateTime(QDate(2006, 11, 5), QTime(9, 7, 3)), false, "20061105090703.bak"},
            {QDateTime(QDate(2006, 11, 5), QTime(9, 7, 3)), true, "y20061105090703.bak"},
            {QDateTime(QDate(2026, 3, 14), QTime(23, 0, 59)), false, "20260314230059.bak"},
            {QDateTime(QDate(2026, 12, 15), QTime(8, 52, 57)), false, "20261215085257.bak"},
        };
        for (const auto& c : cases)
            QCOMPARE(BackupName(c.at, c.demo), QString::fromLatin1(c.name));
        // Two moments whose unpadded numbers run together alike get two names.
        QVERIFY(BackupName(QDateTime(QDate(2006, 1, 11), QTime(1, 2, 3)), false)
                != BackupName(QDateTime(QDate(2006, 11, 1), QTime(1, 2, 3)), false));
        TestFolder folder(TestFolder::None);
        QFile(folder.file("20061111.bak")).open(QIODevice::WriteOnly);
        QFile(folder.file("20061111-2.bak")).open(QIODevice::WriteOnly);
        // With 20061111.bak and -2 taken, the next free suffix is -3. A name not yet taken is
        // returned unchanged.
        QCOMPARE(UniqueFilePath(folder.path(), "20061111.bak"), folder.file("20061111-3.bak"));
        QCOMPARE(UniqueFilePath(folder.path(), "2007.bak"), folder.file("2007.bak"));
    }

    void backupAndRestoreKeepWhatWasCommitted() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into bjgl (bjm) values ('一(1)班')"); // still in the open database's journal
        const QDateTime at(QDate(2006, 11, 5), QTime(9, 7, 3));
        // The backup holds the row inserted above. A second backup in the same second gets the -2
        // suffix rather than overwriting the first.
        QCOMPARE(BackUpDatabase(at), QString("20061105090703.bak"));
        QCOMPARE(BackUpDatabase(at), QString("20061105090703-2.bak")); // two in one second: two files
        QCOMPARE(rows(JetDb(folder.file("20061105090703.bak"))), 1);

        db.exec("insert into bjgl (bjm) values ('一(2)班')");
        int released = 0, reopened = 0;
        {
            DatabaseReleaseHook holder([&] { ++released; }, [&] { ++reopened; });
            ReplaceDatabaseFile(folder.file("20061105090703.bak"), DatabaseFilePath());
        }
        // Packs two counts into one check: 11 means one release and one reopen. Two releases and
        // no reopen would give 20.
        QCOMPARE(released * 10 + reopened, 11);
        // The '一(2)班' insert made after the backup is gone.
        QCOMPARE(rows(Session::db()), 1); // the backup's state, through a fresh connection
        Session::db().exec("insert into bjgl (bjm) values ('一(3)班')");
        QCOMPARE(rows(Session::db()), 2);
        QVERIFY(leftovers(folder.path()).isEmpty());
    }

    void aFileThatIsNoDatabaseOfOursIsRefusedAndTheOriginalStays() {
        TestFolder folder;
        Session::useSchoolDatabase();
        Session::db().exec("insert into bjgl (bjm) values ('一(1)班')");
        QFile text(folder.file("text.bak"));
        text.open(QIODevice::WriteOnly);
        text.write(QByteArray(4096, 'x'));
        text.close();
        QFile::copy(folder.file("pk.mdb"), folder.file("cut.bak"));
        QFile::resize(folder.file("cut.bak"), QFileInfo(folder.file("cut.bak")).size() / 2);
        QFile(folder.file("empty.bak")).open(QIODevice::WriteOnly); // a database without our tables
        // Arbitrary bytes, a copy cut in half, a path that does not exist, and an empty file. Each
        // must be named by NotOurDatabase and refused with DbError, and the open database must
        // keep its one row.
        const char* bad[] = {"text.bak", "cut.bak", "missing.bak", "empty.bak"};
        for (const char* name : bad) {
            QVERIFY2(!NotOurDatabase(folder.file(name)).isEmpty(), name);
            QVERIFY_THROWS_EXCEPTION(DbError, ReplaceDatabaseFile(folder.file(name), DatabaseFilePath()));
            QCOMPARE(rows(Session::db()), 1);
        }
        QVERIFY(NotOurDatabase(folder.file("pk.mdb")).isEmpty());
        QVERIFY(leftovers(folder.path()).isEmpty());
    }

    // The check of a backup reads its indexes with the program's own collations.
    void aBackupWithIndexesInTheProgramsOrderIsOurs() {
        TestFolder folder;
        JetDb school = folder.school();
        school.exec("create index bjgl_pinyin on bjgl (bjm collate PINYIN)");
        school.exec("insert into bjgl (bjm) values ('Ａ班'), ('ａ班'), ('张班')");
        // An empty string means no complaint: an index built with the PINYIN collation must not
        // make the check reject the file.
        QCOMPARE(NotOurDatabase(folder.file("pk.mdb")), QString());
    }

    // A backup may be read by whoever may read the database, and no more; a
    // database replaced by an import keeps its own permissions.
    void copiesCarryTheDatabasesPermissions() {
        TestFolder folder;
        Session::useSchoolDatabase();
        const QString database = folder.file("pk.mdb");
        const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
        const QFile::Permissions group = own | QFile::ReadGroup | QFile::WriteGroup;
        const auto mode = [](const QString& file) { return QFile::permissions(file) & ~QFile::Permissions(0x0F00); };
        // For each of three permission sets, both FileCopyEx and BackUpDatabase must give the copy
        // the database's own mode.
        for (QFile::Permissions p : {shared, own, group}) {
            QVERIFY(QFile::setPermissions(database, p));
            FileCopyEx(database, folder.file("copy.bak"));
            QCOMPARE(mode(folder.file("copy.bak")), p);
            const QString backup = folder.file(BackUpDatabase(QDateTime(QDate(2026, 3, 15), QTime(9, 0, 0))));
            QCOMPARE(mode(backup), p);
            QFile::remove(backup);
        }
        QVERIFY(QFile::setPermissions(database, shared));
        QVERIFY(QFile::setPermissions(folder.file("copy.bak"), own));
        // The database keeps 'shared' rather than taking the copy's 'own'.
        ReplaceDatabaseFile(folder.file("copy.bak"), database);
        QCOMPARE(mode(database), shared);
    }

    void copiesThatCannotBeMadeNameTheFileAndLeaveNothing() {
        TestFolder folder;
        Session::useSchoolDatabase();
        // A missing source throws FileMissing. A missing destination folder throws DbError with
        // "folder" in its message, and neither case may leave a.bak or a temporary file.
        QVERIFY_THROWS_EXCEPTION(FileMissing, FileCopyEx(folder.file("nowhere.mdb"), folder.file("a.bak")));
        try {
            FileCopyEx(folder.file("pk.mdb"), folder.file("no/such/folder/a.bak"));
            QFAIL("copied into a missing folder");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains("folder"));
        }
        QVERIFY(!QFile::exists(folder.file("a.bak")));
        QVERIFY(leftovers(folder.path()).isEmpty());
    }
};

QTEST_MAIN(TestDatabaseFile)
#include "test_database_file.moc"
