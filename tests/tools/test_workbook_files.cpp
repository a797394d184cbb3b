/*
 * Tests the creation of the school's two workbooks. Each file is checked for its sheet names and
 * page setup, for template headings that stay in place and write areas that start empty, for a
 * filled sheet printing to one PDF page, and for files that already exist being left alone. Every
 * test works in its own temporary directory. It calls createMissing first and then loads the
 * written files back through Workbook.
 */
#include "tests/support/TestPrelude.h"
#include "tools/makedb/WorkbookFiles.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/WorkbookError.h"
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

namespace {
// Returns an empty array when the file cannot be opened, so a missing file never matches the
// expected bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestWorkbookFiles : public QObject {
    Q_OBJECT
private slots:
    void makesBothWorkbooksWithTheirSheets() {
        QTemporaryDir dir;
        // The returned list names only the files that were written, in this order.
        QCOMPARE(WorkbookFiles::createMissing(dir.path()), QStringList({"bjkb.xlsx", "zkb.xlsx"}));
        // No file with the .saving suffix may be left beside zkb.xlsx once the call returns.
        QVERIFY(!QFile::exists(dir.filePath("zkb.xlsx.saving")));
        Workbook zkb = Workbook::load(dir.filePath("zkb.xlsx"));
        QCOMPARE(zkb.sheetNames(), QStringList({"输入方法一", "输入方法二", "总课表", "示例表格一", "示例表格二"}));
        Workbook bjkb = Workbook::load(dir.filePath("bjkb.xlsx"));
        QCOMPARE(bjkb.sheetNames(), QStringList({"sheet2", "sheet3", "sheet4", "sheet5", "kb", "监考表"}));
        for (int i = 0; i < bjkb.sheetCount(); ++i) {
            QCOMPARE(bjkb.sheetAt(i).pageSetup().paperSize, 9);
            QVERIFY(bjkb.sheetAt(i).pageSetup().fitToPage);
        }
    }

    // What each writer leaves to the template is there; what it writes starts empty.
    void templateHeadsStandAndWriteAreasAreEmpty() {
        QTemporaryDir dir;
        WorkbookFiles::createMissing(dir.path());
        Workbook bjkb = Workbook::load(dir.filePath("bjkb.xlsx"));
        Worksheet& s2 = bjkb.sheet("sheet2");
        QCOMPARE(s2.text(5, 3), QString("星期一"));
        QCOMPARE(s2.text(5, 9), QString("星期日"));
        QCOMPARE(s2.text(32, 2), QString("第14节"));
        // Period p sits on row 2p+4, and the row below it belongs to the same label: period 14 is
        // on row 32 and row 33 is merged into it.
        QVERIFY(s2.mergeAt(33, 2)); // the spare row under period 14 belongs to its label
        QVERIFY(s2.text(1, 1).isEmpty());
        // Columns 3 to 9 run from 星期一 to 星期日, so this covers every lesson cell from row 6 (p=1) to
        // row 32 (p=14).
        for (int p = 1; p <= 14; ++p)
            for (int c = 3; c <= 9; ++c)
                QVERIFY(s2.text(2 * p + 4, c).isEmpty());
        Worksheet& s3 = bjkb.sheet("sheet3");
        QCOMPARE(QStringList({s3.text(2, 1), s3.text(2, 2), s3.text(2, 3)}), QStringList({"姓名", "课程", "课时"}));
        QVERIFY(s3.text(3, 1).isEmpty());
        Worksheet& s4 = bjkb.sheet("sheet4");
        QCOMPARE(s4.text(2, 1), QString("星期"));
        QCOMPARE(s4.text(3, 1), QString("班级"));
        QVERIFY(s4.text(3, 2).isEmpty());
        Worksheet& s5 = bjkb.sheet("sheet5");
        QVERIFY(s5.columnWidth(2) < 2);
        QVERIFY(s5.text(6, 3).isEmpty() && s5.text(3, 3).isEmpty());
        // The kb sheet is blank, so its used range is only the first cell.
        QVERIFY(bjkb.sheet("kb").usedRange() == CellRange::cell(1, 1));

        Workbook zkb = Workbook::load(dir.filePath("zkb.xlsx"));
        QCOMPARE(zkb.sheet("输入方法一").text(1, 1), QString("课程"));
        QCOMPARE(zkb.sheet("输入方法一").text(2, 1), QString("班级"));
        QVERIFY(zkb.sheet("输入方法一").text(3, 1).isEmpty());
        Worksheet& list = zkb.sheet("输入方法二");
        QCOMPARE(QStringList({list.text(1, 1), list.text(1, 2), list.text(1, 3), list.text(1, 4)}),
                 QStringList({"教师名", "班级名", "课程名", "课时数"}));
        QVERIFY(list.text(2, 1).isEmpty());
        QCOMPARE(zkb.sheet("总课表").text(2, 1), QString("星期"));
        QCOMPARE(zkb.sheet("总课表").text(3, 1), QString("班级"));
        // The samples: one school in both layouts.
        Worksheet& one = zkb.sheet("示例表格一");
        Worksheet& two = zkb.sheet("示例表格二");
        // Both sample layouts hold the same school, so the same values appear at different cells
        // in each sheet.
        QCOMPARE(one.text(3, 1), two.text(2, 2));
        QCOMPARE(one.text(1, 2), two.text(2, 3));
        QCOMPARE(one.text(3, 2), two.text(2, 1));
        QCOMPARE(one.text(3, 3), two.text(2, 4));
    }

    // A template sheet, filled as an output fills it, prints headless to one A4 page.
    void aTemplateSheetPrintsToPdf() {
        QTemporaryDir dir;
        WorkbookFiles::createMissing(dir.path());
        Workbook bjkb = Workbook::load(dir.filePath("bjkb.xlsx"));
        Worksheet& s = bjkb.sheet("sheet2");
        s.setValue(1, 1, "青岚初级中学初一(1)班课程表");
        s.setValue(6, 3, "语文");
        s.setValue(32, 9, "班会");
        const QString pdf = dir.filePath("sheet2.pdf");
        // The target is set only around this one print and cleared afterwards, so it does not
        // carry over to other prints.
        SheetPrinter::setPrintTarget(pdf);
        SheetPrinter::print(s);
        SheetPrinter::setPrintTarget(QString());
        QProcess p;
        // pdftotext must be on the path; with "-" it writes the text to standard output.
        p.start("pdftotext", {pdf, "-"});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* t : {"青岚初级中学初一(1)班课程表", "星期一", "星期日", "第1节", "第14节", "语文", "班会"})
            QVERIFY2(text.contains(QString::fromUtf8(t)), t);
        // pdftotext ends each page with a form feed, so exactly one means one page.
        QCOMPARE(text.count(u'\f'), 1); // one page
    }

    void neverOverwritesTheUsersWorkbooks() {
        QTemporaryDir dir;
        for (const char* name : {"zkb.xlsx", "bjkb.xlsx"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the user's own");
        }
        // Both files already exist, so nothing is reported as created. The two explicit create
        // calls must throw WorkbookError instead of writing, and the byte checks below prove the
        // files were not touched.
        QVERIFY(WorkbookFiles::createMissing(dir.path()).isEmpty());
        QVERIFY_THROWS_EXCEPTION(WorkbookError, WorkbookFiles::createExchangeWorkbook(dir.filePath("zkb.xlsx")));
        QVERIFY_THROWS_EXCEPTION(WorkbookError, WorkbookFiles::createTemplateWorkbook(dir.filePath("bjkb.xlsx")));
        QCOMPARE(readAll(dir.filePath("zkb.xlsx")), QByteArray("the user's own"));
        QCOMPARE(readAll(dir.filePath("bjkb.xlsx")), QByteArray("the user's own"));
    }
};

QTEST_MAIN(TestWorkbookFiles)
#include "test_workbook_files.moc"
