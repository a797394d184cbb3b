// The school master timetable: the class choice by grade, the grid, the two
// sheets (read back as the master-timetable import reads them) and the
// window's outputs, headless.
#include "tests/support/TestPrelude.h"
#include "app/imports/frmdrdc.h"
#include "app/orvane.h"
#include "core/DesktopShell.h"
#include "core/ExchangeWorkbook.h"
#include "core/ShowWorkbook.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/Workbook.h"
#include "reports/MasterTimetable.h"
#include "reports/ReportWindows.h"
#include "reports/frmqxkc.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/PdfReading.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/ZipFixture.h"
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
// Expected prompt texts, compared whole with what ScriptedPrompt records: kTooWide when the export
// needs more columns than a sheet holds, kNoSheet when the workbook has no 总课表 sheet, kNoSettings
// when the xxxx row is gone.
const QString kTooWide = "班数太多，电子表格容纳不下。请分年级导出！";
const QString kNoSheet = "安装目录下的工作簿zkb.xlsx里必须有一个工作表名称为：总课表！";
const QString kNoSettings = "还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！";

// Three classes, five days, eight periods, with a doubled slot, a free slot,
// an empty lesson and lessons outside the week.
JetDb threeClasses(TestFolder& folder) {
    // Five days, with the counts 4, 4 and 0 giving the eight periods a day that the grid's 2 + 2 ×
    // 8 = 18 rows and readBack's eight groups rely on.
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    // Entered in the school's order, so the grid's day blocks hold 初一(1)班, 初一(2)班, 初二(1)班 left to
    // right.
    for (const char* c : {"初一(1)班", "初一(2)班", "初二(1)班"})
        db.exec("insert into bjgl (bjm) values (?)", {c});
    // Two rows for one class, day and period make the doubled slot; the grid joins them into one
    // cell.
    test::classRow(db, "初一(2)班", 3, 4, "数学", "张");
    test::classRow(db, "初一(2)班", 3, 4, "语文", "李"); // read second, shown first
    // The free slot: a blank course with teacher "null" shows as two empty cells and reads back as
    // "null" with no course.
    test::classRow(db, "初一(1)班", 1, 1, " ", "null");
    // The empty lesson keeps its course text but has a blank teacher, which readBack turns back
    // into " ".
    test::classRow(db, "初二(1)班", 2, 2, "空课", " ");
    // Last day, last period: the bottom-right corner of class 1's block, grid cell (16, 13).
    test::classRow(db, "初一(1)班", 5, 8, "体育", "王");
    test::classRow(db, "初一(1)班", 6, 1, "美术", "赵"); // day past the week
    test::classRow(db, "初一(1)班", 1, 9, "音乐", "赵"); // period past the day
    return db;
}

// True only when the cell exists and all four sides are "thin"; a cell never written counts as
// unboxed.
bool boxed(const Worksheet& s, int r, int c) {
    const Cell* cell = s.cell(r, c);
    return cell && cell->style.borderLeft == "thin" && cell->style.borderRight == "thin"
        && cell->style.borderTop == "thin" && cell->style.borderBottom == "thin";
}

// Any side with a non-empty style counts, whatever its weight.
bool anyBorder(const Cell& c) {
    return !c.style.borderLeft.isEmpty() || !c.style.borderRight.isEmpty() || !c.style.borderTop.isEmpty()
        || !c.style.borderBottom.isEmpty();
}

// Sorted so the comparison ignores the order in which the merges were made.
QStringList mergeTexts(const Worksheet& s) {
    QStringList out;
    for (const CellRange& m : s.merges())
        out << m.text();
    out.sort();
    return out;
}

// A sheet read back the way the master-timetable import reads it: the class
// columns up to the first empty cell of row 3, the periods down to the first
// empty A(2n + 2), the classes per day from the first repeat of B3's name.
// One "class|day|period|teacher|course" per cell.
QStringList readBack(const Worksheet& s) {
    // Starts at column B and walks row 3 until the first empty cell; with 3 classes over 5 days,
    // last ends at 16 (P).
    int last = 2;
    while (!s.text(3, last + 1).isEmpty())
        ++last;
    // Counts the period labels in A4, A6, A8…; eight periods stop at the empty A20, so groups is
    // 8.
    int groups = 0;
    while (!s.text(2 * (groups + 1) + 2, 1).isEmpty())
        ++groups;
    // Without a repeated name every column counts as one day; otherwise the first column that
    // repeats B3 ends day 1, e.g. E3 gives perDay = 5 − 2 = 3.
    int perDay = last - 1;
    for (int c = 3; c <= last; ++c)
        if (s.text(3, c).trimmed() == s.text(3, 2).trimmed()) {
            perDay = c - 2;
            break;
        }
    QStringList rows;
    for (int n = 1; n <= groups; ++n)
        for (int c = 2; c <= last; ++c) {
            // Each period has its course row 2n + 2 and its teacher row 2n + 3; period 4 is rows
            // 10 and 11.
            const QString course = s.text(2 * n + 2, c).trimmed();
            QString teacher = s.text(2 * n + 3, c).trimmed();
            // An empty teacher maps back to the fixture's forms: "null" for a free slot, " " when
            // a course is present.
            if (teacher.isEmpty())
                teacher = course.isEmpty() ? "null" : " ";
            rows << QStringList{s.text(3, c).trimmed(), QString::number((c - 2) / perDay + 1),
                                s.text(2 * n + 2, 1), teacher, course}.join('|');
        }
    return rows;
}
} // namespace

class TestMasterTimetable : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, since the window tests create frmqxkc through WindowRegistry by
    // its name.
    void initTestCase() { registerReportWindows(); }
    // Resets the open handler so a test that makes opening fail does not carry that over into the
    // next test.
    void cleanup() {
        test::closeAllWindowsQuietly();
        DesktopShell::setOpenHandler({});
    }

    void gridOfThreeClasses();
    void sheetReadsBackAsTheImportReadsIt();
    void classesOfTheGrades_data();
    void classesOfTheGrades();
    void noClassLeavesThePeriodColumn();
    void windowTicksRedraw();
    void windowWithoutSettings();
    void exportReplacesAnEarlierTimetable();
    void exportFailuresLeaveTheFile();
    void previewHidesTheBar();
    void aLongClassNamePrintsWhole();
    void printOfAHundredClassesIsReadable();
    void printKeepsWordsWholeAndReadable();
    void classesInTheSchoolsOrder();
};

void TestMasterTimetable::gridOfThreeClasses() {
    TestFolder folder;
    JetDb db = threeClasses(folder);
    const auto t = ReadMasterTimetable(db, {});
    QVERIFY(t);
    TimetableGrid grid;
    DrawMasterTimetable(grid, *t);
    // Two head rows plus a course and a teacher row for each of 8 periods; 16 columns are the
    // period column plus 5 days × 3 classes.
    QCOMPARE(grid.rows(), 18);
    QCOMPARE(grid.cols(), 16);
    // Day d starts at column 1 + 3(d − 1), so day 3 heads column 7 and column 8 stays blank.
    QCOMPARE(grid.textMatrix(0, 7), "三");
    QCOMPARE(grid.textMatrix(0, 8), "");
    QCOMPARE(grid.textMatrix(1, 8), "初一(2)班");
    QCOMPARE(grid.textMatrix(1, 15), "初二(1)班");
    // Grid row 2 + 2(p − 1) holds period p's label and courses, the row below its teachers; period
    // 4 is rows 8 and 9.
    QCOMPARE(grid.textMatrix(8, 0), "4");
    QCOMPARE(grid.textMatrix(9, 0), "");
    // Column 8 is class 2 of day 3; the doubled slot's two courses and two teachers are joined in
    // the same order.
    QCOMPARE(grid.textMatrix(8, 8), "语文数学");
    QCOMPARE(grid.textMatrix(9, 8), "李张");
    QCOMPARE(grid.textMatrix(2, 1), "");  // free slot
    QCOMPARE(grid.textMatrix(3, 1), "");
    QCOMPARE(grid.textMatrix(4, 6), "空课"); // empty lesson, class 3 of day 2
    QCOMPARE(grid.textMatrix(5, 6), "");
    QCOMPARE(grid.textMatrix(16, 13), "体育");
    QCOMPARE(grid.textMatrix(17, 13), "王");
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            QVERIFY2(!grid.textMatrix(r, c).contains("美术") && !grid.textMatrix(r, c).contains("音乐"),
                     qPrintable(QString("%1,%2").arg(r).arg(c)));
    QCOMPARE(grid.colWidthTwips(0), 405); // 400 twips, to the pixel
    // 800 twips at least, and wide enough for the class's name.
    QVERIFY(grid.colWidthTwips(5) >= 795);
    // 795 allows for the width coming back in whole pixels, and the column must be wider than the
    // class name drawn in the grid's own font.
    QVERIFY(grid.columnWidth(5) > grid.fontMetrics().horizontalAdvance(grid.textMatrix(1, 5)));
}

void TestMasterTimetable::sheetReadsBackAsTheImportReadsIt() {
    TestFolder folder;
    JetDb db = threeClasses(folder);
    const auto t = ReadMasterTimetable(db, {});
    Worksheet s("总课表");
    QList<int> done;
    // The callback gets 1, 2, 3, one call for each of the three classes.
    const CellRange area = FillMasterSheet(s, *t, true, [&](int k) { done << k; });
    QCOMPARE(done, QList<int>({1, 2, 3}));
    // The sheet is the grid moved down two rows and right one column, under a title in row 1: 18 +
    // 1 rows and columns A to P.
    QCOMPARE(area.text(), "A1:P19");
    QCOMPARE(s.text(2, 1), "星期");
    QCOMPARE(s.text(3, 1), "班级");
    QCOMPARE(s.text(10, 9), "语文数学"); // I10
    QCOMPARE(s.text(11, 9), "李张");
    QCOMPARE(s.value(10, 1), QVariant(4.0)); // a number
    QCOMPARE(s.text(2, 8), "三");
    // Each day's head spans its three class columns, and each period label spans its course and
    // teacher rows: 5 + 8 = 13 merges.
    QStringList merges{"B2:D2", "E2:G2", "H2:J2", "K2:M2", "N2:P2"};
    for (int p = 1; p <= 8; ++p)
        merges << QString("A%1:A%2").arg(2 * p + 2).arg(2 * p + 3);
    merges.sort();
    QCOMPARE(mergeTexts(s), merges);
    // Borders run from A2 to P19 only; the title row and everything outside the block stay bare.
    QVERIFY(boxed(s, 2, 1));
    QVERIFY(boxed(s, 19, 16));
    QVERIFY(boxed(s, 3, 9));
    QVERIFY(!s.cell(1, 1) || !anyBorder(*s.cell(1, 1)));
    QVERIFY(!s.cell(20, 1) && !s.cell(2, 17));

    // As the import reads it: 3 classes a day, 8 periods, the cells as stored.
    const QStringList rows = readBack(s);
    // Every cell is read, occupied or not: 8 periods × 15 class columns.
    QCOMPARE(rows.size(), 8 * 15);
    QVERIFY(rows.contains("初一(2)班|3|4|李张|语文数学"));
    QVERIFY(rows.contains("初一(1)班|1|1|null|"));
    QVERIFY(rows.contains("初二(1)班|2|2| |空课"));
    QVERIFY(rows.contains("初一(1)班|5|8|王|体育"));
    QVERIFY(rows.contains("初二(1)班|5|8|null|"));

    // The preview's sheet holds the same block without the two labels.
    Worksheet preview("sheet4");
    // With false the two labels in A2 and A3 are left out and no progress callback is passed, yet
    // the block reads back the same.
    FillMasterSheet(preview, *t, false);
    QCOMPARE(preview.text(2, 1), "");
    QCOMPARE(preview.text(3, 1), "");
    QCOMPARE(readBack(preview), rows);
}

void TestMasterTimetable::classesOfTheGrades_data() {
    QTest::addColumn<QStringList>("grades");
    QTest::addColumn<QStringList>("classes");
    // In the school's order, whatever the order of entry below.
    const QStringList all{"初一(1)班", "初一(2)班", "初二(1)班", "高一(1)班", "高%(1)班", "a_(1)班", "ab(1)班", "x'y(1)班"};
    QTest::newRow("none ticked") << QStringList{} << all;
    // A single empty grade filters nothing, like no ticks at all.
    QTest::newRow("empty grade") << QStringList{""} << all;
    QTest::newRow("one grade") << QStringList{"初一"} << QStringList{"初一(1)班", "初一(2)班"};
    QTest::newRow("two grades entered mixed") << QStringList{"初二", "初一"}
                                              << QStringList{"初一(1)班", "初一(2)班", "初二(1)班"};
    // A grade given twice still yields each class once.
    QTest::newRow("the same grade twice") << QStringList{"初一", "初一"} << QStringList{"初一(1)班", "初一(2)班"};
    // The %, _ and quote rows check that these characters match only themselves, so "a_" leaves
    // out ab(1)班.
    QTest::newRow("per cent stands for itself") << QStringList{"高%"} << QStringList{"高%(1)班"};
    QTest::newRow("underscore stands for itself") << QStringList{"a_"} << QStringList{"a_(1)班"};
    QTest::newRow("quote") << QStringList{"x'y"} << QStringList{"x'y(1)班"};
    QTest::newRow("no class") << QStringList{"初三"} << QStringList{};
}

void TestMasterTimetable::classesOfTheGrades() {
    QFETCH(QStringList, grades);
    QFETCH(QStringList, classes);
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    for (const char* c : {"初一(1)班", "初二(1)班", "初一(2)班", "高%(1)班", "高一(1)班", "a_(1)班", "ab(1)班", "x'y(1)班"})
        db.exec("insert into bjgl (bjm) values (?)", {QString::fromUtf8(c)});
    QCOMPARE(MasterClasses(db, grades), classes);
}

void TestMasterTimetable::noClassLeavesThePeriodColumn() {
    TestFolder folder;
    JetDb db = threeClasses(folder);
    // No class belongs to 初三, so only the period column remains, still with all eight periods.
    const auto t = ReadMasterTimetable(db, {"初三"});
    TimetableGrid grid;
    DrawMasterTimetable(grid, *t);
    QCOMPARE(grid.rows(), 18);
    QCOMPARE(grid.cols(), 1);
    QCOMPARE(grid.textMatrix(16, 0), "8");
    Worksheet s("总课表");
    // The sheet shrinks to column A, keeping the title row and the eight period merges.
    QCOMPARE(FillMasterSheet(s, *t, true).text(), "A1:A19");
    QCOMPARE(s.merges().size(), 8); // the period pairs only
    QCOMPARE(s.text(3, 2), "");
}

void TestMasterTimetable::windowTicksRedraw() {
    TestFolder folder;
    JetDb db = threeClasses(folder);
    // 初一 comes back here, 实验班 carries no grade, and 七年级 names its grade with 年级.
    db.exec("insert into bjgl (bjm) values ('初一(3)班')"); // the grade comes back
    db.exec("insert into bjgl (bjm) values ('实验班')");     // no grade: no entry
    db.exec("insert into bjgl (bjm) values ('七年级(1)班')"); // a grade named with its 年级
    ScriptedPrompt::Scope prompt;
    auto* w = qobject_cast<frmqxkc*>(WindowRegistry::show("frmqxkc"));
    QVERIFY(w);
    QStringList entries;
    for (int i = 0; i < w->List1->count(); ++i)
        entries << w->List1->item(i)->text();
    // The list takes 七年级 as it stands, adds 年级 to the others and holds 初一 once; unticked, the grid
    // shows all 6 classes: 6 × 5 + 1 columns.
    QCOMPARE(entries, QStringList({"七年级", "初一年级", "初二年级"})); // 初一 once although it comes back
    QCOMPARE(w->Mg->cols(), 6 * 5 + 1);

    // Ticking 初一年级 filters by "初一", leaving its three classes; column 3 is day 1's third class,
    // 初一(3)班.
    w->List1->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(w->TickedGradeFilter(), QStringList{"初一"});
    QCOMPARE(w->Mg->cols(), 3 * 5 + 1);
    QCOMPARE(w->Mg->textMatrix(1, 3), "初一(3)班");
    QCOMPARE(w->Mg->textMatrix(8, 8), "语文数学"); // class 2 of day 3
    QCOMPARE(w->Mg->textMatrix(0, 4), "二");

    // Adding 初二 gives four classes a day; 初二(1)班 follows all of 初一 in column 4, whatever the order
    // of ticking.
    w->List1->item(2)->setCheckState(Qt::Checked);
    QCOMPARE(w->Mg->cols(), 4 * 5 + 1);
    QCOMPARE(w->Mg->textMatrix(1, 3), "初一(3)班"); // the grades in order, not as entered
    QCOMPARE(w->Mg->textMatrix(1, 4), "初二(1)班");

    w->List1->item(0)->setCheckState(Qt::Checked);
    // The filter keeps 七年级 whole while the others lose 年级; with it five classes show, and
    // unticking everything brings back all six.
    QCOMPARE(w->TickedGradeFilter(), QStringList({"七年级", "初一", "初二"}));
    QCOMPARE(w->Mg->cols(), 5 * 5 + 1);
    for (int i = 0; i <= 2; ++i)
        w->List1->item(i)->setCheckState(Qt::Unchecked);
    QCOMPARE(w->TickedGradeFilter(), QStringList{});
    QCOMPARE(w->Mg->cols(), 6 * 5 + 1);
    QCOMPARE(prompt->shown().size(), 0);
}

void TestMasterTimetable::windowWithoutSettings() {
    TestFolder folder;
    JetDb db = threeClasses(folder);
    ScriptedPrompt::Scope prompt;
    auto* w = qobject_cast<frmqxkc*>(WindowRegistry::show("frmqxkc"));
    // The settings vanish after the window has drawn, so only the next redraw, started by the
    // tick, finds them missing.
    db.exec("delete from xxxx");
    w->List1->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(prompt->texts(), QStringList{kNoSettings});
    QCOMPARE(prompt->shown().first().title, "orvane");
    // The grid stays cleared rather than showing the earlier drawing.
    QCOMPARE(w->Mg->textMatrix(1, 1), ""); // cleared by the click, not drawn again
    QCOMPARE(w->Mg->textMatrix(8, 0), "");
}

void TestMasterTimetable::exportReplacesAnEarlierTimetable() {
    TestFolder folder;
    threeClasses(folder);
    folder.makeWorkbooks();
    const QString path = ExchangeWorkbook::path();
    {
        // An earlier, larger timetable saved there by the user.
        Workbook book = Workbook::load(path);
        // Fills A2 to AD40 with old values, two merges and medium borders, all of which the export
        // must clear.
        Worksheet& s = book.sheet("总课表");
        for (int r = 2; r <= 40; ++r)
            for (int c = 1; c <= 30; ++c)
                s.setValue(r, c, QString("旧%1").arg(c));
        s.merge(CellRange(2, 2, 2, 30));
        s.merge(CellRange(30, 1, 31, 1));
        s.setBorders(CellRange(2, 1, 40, 30), "medium");
        book.save();
    }
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // The first sheet loses its selected tab to the timetable (so the two are
    // not grouped); the other sheets stay byte for byte.
    const QByteArray firstSheet = test::zipPart(path, "xl/worksheets/sheet1.xml");
    QVERIFY(firstSheet.contains("tabSelected=\"1\""));
    const QStringList others{"xl/worksheets/sheet2.xml", "xl/worksheets/sheet4.xml", "xl/worksheets/sheet5.xml"};
    QList<QByteArray> otherParts;
    for (const QString& part : others)
        otherParts << test::zipPart(path, part);

    QStringList opened;
    test::recordOpenedFiles(opened);
    ScriptedPrompt::Scope prompt;
    auto* w = qobject_cast<frmqxkc*>(WindowRegistry::show("frmqxkc"));
    // Command3 exports; the message reports the workbook as opened, the path goes to the desktop
    // once and the progress bar ends hidden.
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(path, true)});
    QCOMPARE(opened, QStringList{path});
    QVERIFY(!w->Pr->isVisible());

    Workbook book = Workbook::load(path);
    const Worksheet& s = book.sheet("总课表");
    QCOMPARE(s.text(10, 9), "语文数学");
    QCOMPARE(s.text(2, 1), "星期");
    // Only A1:P19 may hold values or borders; no old value or medium top border survives anywhere.
    s.forEachCell([](int r, int c, const Cell& cell) {
        QVERIFY2((r <= 19 && c <= 16) || (cell.isEmpty() && !anyBorder(cell)),
                 qPrintable(cellName(r, c) + " " + cell.value().toString()));
        QVERIFY2(!cell.value().toString().startsWith("旧"), qPrintable(cellName(r, c)));
        QVERIFY2(cell.style.borderTop != "medium", qPrintable(cellName(r, c)));
    });
    // Exactly the timetable's 13 merges; the old one at A30:A31 is gone.
    QCOMPARE(s.merges().size(), 13);
    QVERIFY(!s.mergeAt(30, 1));
    for (int i = 0; i < others.size(); ++i)
        QCOMPARE(test::zipPart(path, others[i]), otherParts[i]);
    // Line breaks are dropped on both sides, so the removed tabSelected attribute is the only
    // difference allowed.
    QCOMPARE(QString(test::zipPart(path, "xl/worksheets/sheet1.xml")).remove("\n"),
             QString(firstSheet).remove(" tabSelected=\"1\"").remove("\n"));
    QVERIFY(test::zipPart(path, "xl/worksheets/sheet3.xml").contains("tabSelected=\"1\""));
    // The file as it was stays beside it.
    QFile bak(ExchangeWorkbook::previousPath());
    QVERIFY(bak.open(QIODevice::ReadOnly));
    QCOMPARE(bak.readAll(), before);
    // It is no database backup: 课表导入's list of backups leaves it out.
    orvane main;
    main.drdc = 0;
    frmdrdc copies;
    // frmdrdc lists the workbook's own folder, and the backup does not appear among its files.
    QCOMPARE(copies.folder(), QDir(QFileInfo(path).path()).canonicalPath());
    QCOMPARE(copies.File1->count(), 0);
}

void TestMasterTimetable::exportFailuresLeaveTheFile() {
    TestFolder folder;
    JetDb db = threeClasses(folder);
    folder.makeWorkbooks();
    const QString path = ExchangeWorkbook::path();
    // Reads the file afresh on each call; a missing or unreadable file gives empty bytes.
    const auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray original = bytes();
    ScriptedPrompt::Scope prompt;
    auto* w = qobject_cast<frmqxkc*>(WindowRegistry::show("frmqxkc"));

    // No program opens the workbook: written all the same, and the message
    // says where it is; it opens on the timetable.
    DesktopShell::setOpenHandler([](const QUrl&) { return false; });
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(path, false)});
    QCOMPARE(prompt->shown().last().title, "orvane");
    QVERIFY(bytes() != original);
    QCOMPARE(Workbook::load(path).activeSheet(), "总课表");
    // Puts the original back from the backup and removes the backup, so the next case starts as
    // the first did.
    QFile::remove(path);
    QVERIFY(QFile::copy(ExchangeWorkbook::previousPath(), path));
    QFile::remove(ExchangeWorkbook::previousPath());

    // The backup cannot be written: reported, the workbook untouched.
    prompt->clear();
    DesktopShell::setOpenHandler([](const QUrl&) { return true; });
    // A directory where the backup goes makes the backup unwritable; the export stops with one
    // message naming zkb.old.xlsx and leaves the workbook's bytes alone.
    QVERIFY(QDir().mkdir(ExchangeWorkbook::previousPath()));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(prompt->shown().size(), 1);
    QVERIFY(prompt->lastText().contains("zkb.old.xlsx"));
    QCOMPARE(bytes(), original);
    QVERIFY(QDir().rmdir(ExchangeWorkbook::previousPath()));

    // More classes than the sheet has columns: the program's own title.
    prompt->clear();
    // Seven days and 16384 / 7 = 2340 more classes: 2343 × 7 = 16401 class columns, plus the
    // period column, more than the sheet's 16384.
    db.exec("update xxxx set zskts=7");
    db.begin();
    for (int i = 0; i < 16384 / 7; ++i)
        db.exec("insert into bjgl (bjm) values (?)", {QString("高一(%1)班").arg(i)});
    db.commit();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(prompt->texts(), QStringList{kTooWide});
    QCOMPARE(prompt->shown().first().title, Prompt::defaultTitle());
    QCOMPARE(bytes(), original);
    // The export refuses before writing, so the workbook is unchanged and the progress bar is not
    // left showing.
    QVERIFY(!w->Pr->isVisible());

    // A workbook without the sheet.
    prompt->clear();
    // A workbook whose only sheet is 输入方法一, saved over the exchange file.
    Workbook lacking;
    lacking.addSheet("输入方法一");
    QFile::remove(path);
    lacking.saveAs(path);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(prompt->texts(), QStringList{kNoSheet});
    QCOMPARE(prompt->shown().first().title, "orvane");
}

void TestMasterTimetable::previewHidesTheBar() {
    TestFolder folder;
    threeClasses(folder);
    folder.makeWorkbooks();
    ScriptedPrompt::Scope prompt;
    auto* w = qobject_cast<frmqxkc*>(WindowRegistry::show("frmqxkc"));
    bool barShown = true;
    // Records whether the progress bar is visible at the moment the preview dialog opens, then
    // closes the dialog.
    prompt->onDialog([&](QDialog*) {
        barShown = w->Pr->isVisible();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(prompt->shown().size(), 1);
    QCOMPARE(prompt->shown().first().kind, test::Shown::Dialog);
    QVERIFY(!barShown);
    QVERIFY(!w->Pr->isVisible());
}

// A class name longer than the widest column prints whole, wrapped in its head.
void TestMasterTimetable::aLongClassNamePrintsWhole() {
    TestFolder folder;
    folder.makeWorkbooks();
    const QString longName = "高中二年级（12）班国际实验部";
    // Two classes, two days and two periods (counts 2, 0, 0), so 2 × 2 × 2 cells of courses and
    // teachers.
    MasterTimetable t{{"青山中学", 2, 2, 0, 0}, {longName, "初一(1)班"}, {}, {}};
    t.courses = QVector<QString>(2 * 2 * 2, "语文");
    t.teachers = QVector<QString>(2 * 2 * 2, "王芳");
    Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
    Worksheet& s = book.sheet("sheet4");
    LayOutMasterPrint(s, FillMasterSheet(s, t, false));
    const SheetPainter painter(s);
    int shown = 0;
    for (int i = 0; i < painter.pageCount(); ++i)
        for (const SheetPainter::Placed& p : painter.texts(i))
            if (p.row == 3 && s.text(3, p.column) == longName) {
                // Line breaks inserted by wrapping are removed before comparing, so the name must
                // appear complete across its lines.
                QCOMPARE(QString(p.text).remove(u'\n'), longName);
                QVERIFY(p.size >= SheetPainter::kReadablePoints);
                ++shown;
            }
    QCOMPARE(shown, 2); // once a day
}

// The print of a large school spreads over pages at a readable size, each
// with the day and class heads and the period column, numbered across.
void TestMasterTimetable::printOfAHundredClassesIsReadable() {
    TestFolder folder;
    folder.makeWorkbooks();
    MasterTimetable t{{"青山中学", 5, 4, 4, 0}, {}, {}, {}};
    for (int k = 1; k <= 100; ++k)
        t.classes << QString("%1(%2)班").arg(QStringList{"高一", "高二", "高三", "初一"}[k % 4]).arg(k);
    // Courses and teachers hold one entry per class, day and period: 100 × 5 × 8 = 4000.
    const qsizetype cells = qsizetype(t.classCount()) * t.shape.days() * t.shape.periodsPerDay();
    t.courses = QVector<QString>(cells, "语文");
    t.teachers = QVector<QString>(cells, "欧阳秀英");
    Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
    Worksheet& s = book.sheet("sheet4");
    const CellRange area = FillMasterSheet(s, t, false);
    LayOutMasterPrint(s, area);
    const SheetPainter painter(s);
    const int pages = painter.pageCount();
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));
    for (int i = 0; i < pages; ++i) {
        const SheetPainter::Page& p = painter.page(i);
        // Pages run only across: each holds every row from the title to the bottom, and each
        // starts with column 1.
        QCOMPARE(p.down, 1);
        QCOMPARE(p.across, i + 1);
        QCOMPARE(p.rows.size(), 1); // every period on each page, heads included
        QCOMPARE(p.rows.first().first, 1);
        QCOMPARE(p.rows.first().last, area.bottom);
        QCOMPARE(p.columns.first().first, 1);
        // After the first page the leading column run is the period column alone; the classes
        // follow in a second run.
        if (i > 0)
            QCOMPARE(p.columns.first().last, 1);
        // The sheet's title shows once and whole where its merge reaches,
        // never squeezed into the period column.
        int titles = 0;
        for (const SheetPainter::Placed& t : painter.texts(i))
            if (t.row == 1) {
                ++titles;
                QCOMPARE(t.text, s.text(1, 1));
            }
        QVERIFY(titles <= 1);
    }
    // The last page ends on the area's last column, so no class is lost.
    QCOMPARE(painter.page(pages - 1).columns.last().last, area.right);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("master.pdf"));
    // print returns the smallest point size it used on any page.
    const double smallest = painter.print(printer);
    QVERIFY2(smallest >= SheetPainter::kReadablePoints, qPrintable(QString::number(smallest)));
}

// Long English course and teacher names on many pages: every word prints
// whole, a name too wide for its column breaking between its words, and
// nothing, the page lines included, prints below the readable size.
void TestMasterTimetable::printKeepsWordsWholeAndReadable() {
    TestFolder folder;
    folder.makeWorkbooks();
    MasterTimetable t{{"青山中学", 5, 4, 4, 0}, {}, {}, {}};
    for (int k = 1; k <= 24; ++k)
        t.classes << QString("7年级(%1)班").arg(k);
    const QStringList courses{"Communicative English", "Physical Education", "Mathematics"};
    const QStringList teachers{"Christopher Blackwood", "Jonathan Blackwood", "Elizabeth Thompson"};
    const qsizetype cells = qsizetype(t.classCount()) * t.shape.days() * t.shape.periodsPerDay();
    int wordsWritten = 0;
    for (qsizetype i = 0; i < cells; ++i) {
        // Courses change every cell and teachers every third cell, so all nine pairs occur.
        t.courses << courses[i % 3];
        t.teachers << teachers[i / 3 % 3];
        // Each name adds its spaces plus one; every name here is two words, so 4 per cell and 24 ×
        // 5 × 8 × 4 = 3840 in all.
        wordsWritten += int(t.courses.last().count(' ') + t.teachers.last().count(' ')) + 2;
    }
    QSet<QString> words;
    for (const QString& name : courses + teachers)
        for (const QString& word : name.split(' '))
            words << word;
    Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
    Worksheet& s = book.sheet("sheet4");
    LayOutMasterPrint(s, FillMasterSheet(s, t, false));
    const QString pdf = folder.file("master.pdf");
    SheetPrinter::setPrintTarget(pdf);
    SheetPrinter::print(s);
    SheetPrinter::setPrintTarget({});
    int pageLines = 0, latin = 0;
    for (const test::PdfWord& w : test::pdfWords(pdf)) {
        const QString what = QString("%1 at %2 pt on page %3").arg(w.text).arg(w.size).arg(w.page);
        // 9 points less a small tolerance for rounding in the PDF's sizes, with the page lines
        // included.
        QVERIFY2(w.size >= 9 - 0.01, qPrintable(what));
        // A page line begins with its own page number, and more than one shows that the print runs
        // to several pages.
        pageLines += w.text.startsWith(QString("第%1页，共").arg(w.page));
        if (w.text.front().isLetter() && w.text.front().script() == QChar::Script_Latin) {
            ++latin;
            // A Latin word from the PDF must be a whole word of the names, and the total must
            // match, so no word is split or lost.
            QVERIFY2(words.contains(w.text), qPrintable(what));
        }
    }
    QVERIFY(pageLines > 1);
    QCOMPARE(latin, wordsWritten);
}

// The classes stand in the order a school reads them, not as they were
// entered, in the window, its print and its export alike.
void TestMasterTimetable::classesInTheSchoolsOrder() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    // Entered out of order: 七年级 first, (2) before (10), 初一 before 初二, Chinese names before English
    // ones and Grade 9 before Grade 10.
    for (const char* c : {"初二(10)班", "初一(2)班", "Grade 10 A", "初一(10)班", "七年级(1)班", "Grade 9 A"})
        db.exec("insert into bjgl (bjm) values (?)", {QString::fromUtf8(c)});
    const QStringList order{"七年级(1)班", "初一(2)班", "初一(10)班", "初二(10)班", "Grade 9 A", "Grade 10 A"};
    folder.makeWorkbooks();
    QStringList opened;
    test::recordOpenedFiles(opened);
    ScriptedPrompt::Scope prompt;
    auto* w = qobject_cast<frmqxkc*>(WindowRegistry::show("frmqxkc"));
    QStringList shown, exported;
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k <= order.size(); ++k)
            shown << w->Mg->textMatrix(1, d * int(order.size()) + k);
    QCOMPARE(shown, order + order);

    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(opened.first(), true)});
    const Workbook book = Workbook::load(opened.first());
    // Row 3 from column B holds the class names of day 1.
    const Worksheet& sheet = book.sheetAt(book.sheetNames().indexOf("总课表"));
    for (int k = 1; k <= order.size(); ++k)
        exported << sheet.text(3, k + 1);
    QCOMPARE(exported, order);

    const QString pdf = folder.file("master.pdf");
    // The preview dialog prints into the PDF; the first page's heads are keyed by their left edge,
    // so the QMap gives them left to right.
    prompt->onDialog(test::previewInto(pdf));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QMap<double, QString> printed; // the Chinese names of the first page's head, left to right
    for (const test::PdfWord& word : test::pdfWords(pdf))
        if (word.page == 1 && order.mid(0, 4).contains(word.text))
            printed.insert(word.box.left(), word.text);
    QCOMPARE(printed.values().mid(0, 4), order.mid(0, 4));
}

// Builds main, which runs every private slot in the order declared.
QTEST_MAIN(TestMasterTimetable)
#include "test_master_timetable.moc"
