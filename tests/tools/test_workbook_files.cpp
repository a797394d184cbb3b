#include "tools/makedb/WorkbookFiles.h"
#include "platform/DbError.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestWorkbookFiles : public QObject {
    Q_OBJECT
private slots:
    void makesTheExchangeWorkbookWithItsFiveSheets() {
        QTemporaryDir dir;
        QCOMPARE(WorkbookFiles::createMissing(dir.path()), QStringList("zkb.xlsx"));
        const QByteArray bytes = readAll(dir.filePath("zkb.xlsx"));
        QVERIFY(bytes.startsWith("PK\x03\x04")); // an Office Open XML package
        // Part names stand uncompressed in the package's directory.
        QVERIFY(bytes.contains("xl/worksheets/sheet5.xml"));
        QVERIFY(!bytes.contains("xl/worksheets/sheet6.xml"));
        QVERIFY(!QFile::exists(dir.filePath("zkb.xlsx.making")));
        QCOMPARE(WorkbookFiles::exchangeSheets(),
                 QStringList({"输入方法一", "输入方法二", "总课表", "示例表格一", "示例表格二"}));
    }

    void neverOverwritesTheUsersWorkbook() {
        QTemporaryDir dir;
        QFile f(dir.filePath("zkb.xlsx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the user's own");
        f.close();
        QVERIFY(WorkbookFiles::createMissing(dir.path()).isEmpty());
        QVERIFY_THROWS_EXCEPTION(DbError, WorkbookFiles::createExchangeWorkbook(dir.filePath("zkb.xlsx")));
        QCOMPARE(readAll(dir.filePath("zkb.xlsx")), QByteArray("the user's own"));
    }
};

QTEST_MAIN(TestWorkbookFiles)
#include "test_workbook_files.moc"
