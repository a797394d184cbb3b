// The report outputs through the workbook layer: the sheet fills read back
// cell by cell, and print, preview and export from the windows, headless.
#include "tests/support/TestPrelude.h"
#include "core/DesktopShell.h"
#include "core/ShowWorkbook.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/CellText.h"
#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/Workbook.h"
#include "reports/ReportWindows.h"
#include "reports/SheetFills.h"
#include "reports/TeachingLoad.h"
#include "reports/TimetableReports.h"
#include "reports/WallDrawing.h"
#include "reports/frmrkb.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/PdfReading.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
const QString kNoPrinter = "你的电脑没有安装好打印机。请安装后再试！";
const QString kNoPrinterClass = "你的电脑还没有安装好打印机。请安装后再试！";

QString border(const Worksheet& s, int r, int c, Worksheet::Edge e) {
    const Cell* cell = s.cell(r, c);
    if (!cell)
        return {};
    switch (e) {
    case Worksheet::Edge::Left: return cell->style.borderLeft;
    case Worksheet::Edge::Right: return cell->style.borderRight;
    case Worksheet::Edge::Top: return cell->style.borderTop;
    case Worksheet::Edge::Bottom: return cell->style.borderBottom;
    }
    return {};
}

bool boxed(const Worksheet& s, int r, int c) {
    for (auto e : {Worksheet::Edge::Left, Worksheet::Edge::Right, Worksheet::Edge::Top, Worksheet::Edge::Bottom})
        if (border(s, r, c, e) != "thin")
            return false;
    return true;
}

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Two classes with a week each; the one-row sheet's and the PDF's checks use them.
JetDb twoClasses(TestFolder& folder) {
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    for (const char* c : {"初一(1)班", "初一(2)班"}) {
        db.exec("insert into bjgl (bjm) values (?)", {c});
        test::assignment(db, "张", c, "语文", 5);
    }
    test::classRow(db, "初一(1)班", 1, 1, "语文", "张");
    test::classRow(db, "初一(1)班", 2, 5, "物理", "王");
    test::classRow(db, "初一(2)班", 3, 2, "化学", "李");
    test::teacherRow(db, "张", 1, 1, "语文", "初一(1)班");
    return db;
}
} // namespace

class TestReportOutputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerReportWindows(); }
    void cleanup() {
        test::closeAllWindowsQuietly();
        SheetPrinter::setPrintTarget({});
        DesktopShell::setOpenHandler({});
    }

    void twoRowSheetOfSevenPeriods();
    void afternoonLines_data();
    void afternoonLines();
    void oneRowSheetJoinsAndContinuesPastTheFrame();
    void teachingLoadSheetHoldsNumbers();
    void teachingLoadSheetWrapsTeachersOfManyClasses();
    void teachingLoadPagesRepeatTheirHeading();
    void teachingLoadEntriesNeverBreakInside();
    void teachingLoadInNameOrder();
    void teachingLoadScriptsApartAtOneSize();
    void longClassNamesPrintWholeAndReadable();
    void printToPdf();
    void aDayPastTheSeventhIsHeadedAndFramedInThePrint();
    void printKeysAndTicks();
    void printerTexts();
    void previewNeedsNoPrinter();
    void exportWithoutSpreadsheetProgram();
    void templateFaults();
    void templateSheetsPrintCleanTables();
};

void TestReportOutputs::twoRowSheetOfSevenPeriods() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    test::classRow(db, "初一(1)班", 1, 1, "数学", "张");
    test::classRow(db, "初一(1)班", 1, 1, "语文", "李");
    test::classRow(db, "初一(1)班", 5, 7, "空课", " ");
    test::classRow(db, "初一(1)班", 2, 1, " ", "null");
    test::classRow(db, "初一(1)班", 6, 1, "美术", "赵"); // a day past the week
    Worksheet s("sheet5");
    const auto area = FillTwoRowSheet(s, db, NameKind::Class, "初一(1)班");
    QVERIFY(area);
    QCOMPARE(area->text(), "A1:G31");
    QCOMPARE(s.text(1, 1), "青山中学初一(1)班课程表");
    QCOMPARE(s.text(3, 3), "一");
    QCOMPARE(s.text(3, 7), "五");
    QCOMPARE(s.text(6, 3), "语文数学");
    QCOMPARE(s.text(7, 3), "李张");
    QCOMPARE(s.text(30, 7), "空课");
    QCOMPARE(s.text(31, 7), "");
    QCOMPARE(s.text(6, 4), "");
    QCOMPARE(s.text(7, 4), "");
    QCOMPARE(s.text(6, 8), "");
    // The period number written into the lower cell stays in the merge.
    QVERIFY(s.mergeAt(30, 1));
    QCOMPARE(s.mergeAt(31, 1)->text(), "A30:A31");
    QCOMPARE(s.value(30, 1).toDouble(), 7.0);
    QCOMPARE(s.merges().size(), 7);
    QVERIFY(boxed(s, 4, 1));
    QVERIFY(boxed(s, 31, 7));
    QVERIFY(boxed(s, 3, 2));
    QVERIFY(boxed(s, 3, 7));
    QVERIFY(!boxed(s, 3, 1));
    QVERIFY(!boxed(s, 32, 1));
    QVERIFY(!boxed(s, 4, 8));
    QCOMPARE(border(s, 22, 1, Worksheet::Edge::Top), "medium");
    QCOMPARE(border(s, 22, 7, Worksheet::Edge::Top), "medium");
    QCOMPARE(border(s, 22, 8, Worksheet::Edge::Top), "");
}

void TestReportOutputs::afternoonLines_data() {
    QTest::addColumn<int>("swkss");
    QTest::addColumn<int>("sheet2Row");
    QTest::addColumn<int>("sheet5Row");
    QTest::newRow("four in the morning") << 4 << 14 << 22;
    QTest::newRow("three in the morning") << 3 << 12 << 18;
    QTest::newRow("five: no line") << 5 << 0 << 0;
    QTest::newRow("two: no line") << 2 << 0 << 0;
}

void TestReportOutputs::afternoonLines() {
    QFETCH(int, swkss);
    QFETCH(int, sheet2Row);
    QFETCH(int, sheet5Row);
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 6, swkss, 3, 1);
    Worksheet s2("sheet2");
    Worksheet s5("sheet5");
    FillTimetableSheet(s2, db, NameKind::Teacher, "张");
    FillTwoRowSheet(s5, db, NameKind::Teacher, "张");
    auto heavyRows = [](const Worksheet& s) {
        QList<int> rows;
        s.forEachCell([&](int r, int c, const Cell& cell) {
            if (cell.style.borderTop == "medium" && c == 1)
                rows << r;
        });
        return rows;
    };
    QCOMPARE(heavyRows(s2), sheet2Row ? QList<int>{sheet2Row} : QList<int>{});
    QCOMPARE(heavyRows(s5), sheet5Row ? QList<int>{sheet5Row} : QList<int>{});
    if (sheet2Row) {
        QCOMPARE(border(s2, sheet2Row, 8, Worksheet::Edge::Top), "medium");
        QCOMPARE(border(s2, sheet2Row, 9, Worksheet::Edge::Top), "");
    }
}

void TestReportOutputs::oneRowSheetJoinsAndContinuesPastTheFrame() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 8, 8, 0, "");
    test::teacherRow(db, "张", 1, 1, "语文", "初一(1)班");
    test::teacherRow(db, "张", 1, 1, "语文", "初一(2)班");
    test::teacherRow(db, "张", 2, 16, "数学", "初一(1)班");
    test::teacherRow(db, "张", 3, 17, "英语", "初一(1)班"); // past the day
    test::teacherRow(db, "张", 3, 2, " ", "null");
    Worksheet s("sheet2");
    const auto area = FillTimetableSheet(s, db, NameKind::Teacher, "张");
    QCOMPARE(area->text(), "A1:G37");
    QCOMPARE(s.text(1, 1), "张课程表");
    QCOMPARE(s.text(6, 3), "语文语文");
    QCOMPARE(s.text(36, 4), "数学");
    QCOMPARE(s.text(8, 5), "");
    int written = 0;
    s.forEachCell([&](int, int, const Cell& c) { written += !c.isEmpty(); });
    QCOMPARE(written, 3);
}

void TestReportOutputs::teachingLoadSheetHoldsNumbers() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    for (int i = 1; i <= 12; ++i)
        test::assignment(db, QString("师%1").arg(i), "初一(1)班", "课", i);
    test::assignment(db, "师1", "初一(2)班", "数学", 4);
    Worksheet s("sheet3");
    QCOMPARE(FillTeachingLoadSheet(s, db).text(), "A1:C14");
    QCOMPARE(s.text(1, 1), "青山中学教师任课情况表");
    QCOMPARE(s.text(3, 1), "师1");
    QCOMPARE(s.text(3, 2), " 初一(1)课1 初一(2)数学4 ");
    QCOMPARE(s.value(3, 3), QVariant(5.0));
    QCOMPARE(s.value(14, 3), QVariant(12.0));
    QVERIFY(boxed(s, 3, 1));
    QVERIFY(boxed(s, 14, 3));
    QVERIFY(!boxed(s, 15, 1));
    QVERIFY(!boxed(s, 2, 1));

    db.exec("delete from xxxx");
    Worksheet empty("sheet3");
    FillTeachingLoadSheet(empty, db);
    QCOMPARE(empty.text(1, 1), "教师任课情况表");
}

// Six classes do not fit the course column of the template: that row wraps
// at the sheet's size and prints as high as its lines, a teacher of one class
// keeps one line; no row gets a set height a spreadsheet would keep, and a
// long name widens its column rather than shrinking.
void TestReportOutputs::teachingLoadSheetWrapsTeachersOfManyClasses() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    for (int c = 1; c <= 6; ++c)
        test::assignment(db, "化学老师173", QString("初一(%1)班").arg(c + 4), "语文", 5);
    test::assignment(db, "英语老师107", "初一(1)班", "数学", 4);
    Worksheet s("sheet3");
    s.setColumnWidth(2, 70);
    FillTeachingLoadSheet(s, db);
    QVERIFY(s.cell(3, 2)->style.wrap);
    QVERIFY(s.rowHeights().isEmpty());
    const SheetPainter painter(s);
    QCOMPARE(painter.rowHeight(4), 15.0);
    QVERIFY(painter.rowHeight(3) > 1.5 * painter.rowHeight(4) && painter.rowHeight(3) < 2.5 * painter.rowHeight(4));
    for (const SheetPainter::Placed& t : painter.texts(0))
        QCOMPARE(t.size, 11.0);
}

// The list of a large school takes several pages, each under the heading row.
void TestReportOutputs::teachingLoadPagesRepeatTheirHeading() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    for (int i = 1; i <= 120; ++i)
        test::assignment(db, QString("师%1").arg(i), "初一(1)班", "语文", 4);
    Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
    Worksheet& s = book.sheet("sheet3");
    const SheetPainter painter(s, FillTeachingLoadSheet(s, db));
    QVERIFY(painter.pageCount() >= 2);
    for (int i = 1; i < painter.pageCount(); ++i) {
        QCOMPARE(painter.page(i).rows.size(), 2);
        QCOMPARE(painter.page(i).rows.first().first, 2);
        QCOMPARE(painter.page(i).rows.first().last, 2);
    }
}

// A teacher of a large school teaches many classes: the row wraps between
// its entries (class, course and count), never inside one, also not between
// the words of a course named in two, at the template's width and at a narrow
// one; each line is laid out as the page draws it, in the font the painter
// measured with.
void TestReportOutputs::teachingLoadEntriesNeverBreakInside() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    const QStringList courses = {"物理", "Physical Education", "地理", "Communicative English"};
    for (int c = 1; c <= 40; ++c)
        test::assignment(db, "地理教师063", QString("初一(%1)班").arg(c), courses[c % courses.size()], 3);
    test::assignment(db, "化学教师101", "十二年级1班", "化学", 3);
    for (const double width : {0.0, 24.0}) {
        Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
        Worksheet& s = book.sheet("sheet3");
        if (width > 0)
            s.setColumnWidth(2, width);
        const SheetPainter painter(s, FillTeachingLoadSheet(s, db));
        QImage pointDevice(1, 1, QImage::Format_RGB32);
        pointDevice.setDotsPerMeterX(2835);
        pointDevice.setDotsPerMeterY(2835);
        int wrapped = 0;
        for (int i = 0; i < painter.pageCount(); ++i)
            for (const SheetPainter::Placed& t : painter.texts(i)) {
                if (t.column != 2 || t.row < 3)
                    continue;
                QFont font(s.cell(t.row, 2)->style.fontName.isEmpty() ? "宋体" : s.cell(t.row, 2)->style.fontName);
                CellText::setSize(font, t.size, &pointDevice);
                // The lines as the page draws them.
                const QStringList drawn = t.text.split(u'\n');
                const QString text = drawn.join(QString());
                const int lines = int(drawn.size());
                QList<int> starts;
                for (int l = 0, at = 0; l < lines; at += int(drawn[l].size()), ++l)
                    starts << at;
                const double lineWidth = t.box.width() - 3 * painter.scale();
                // An entry ends in its count. One that fits a line is never
                // broken; a wider one only between its words, but for a word
                // wider than the line.
                const QFontMetricsF m(font, &pointDevice);
                const auto wider = [&](qsizetype from, qsizetype to) {
                    return m.horizontalAdvance(text.mid(from, to - from)) > lineWidth;
                };
                for (qsizetype from = 0, end = 0; from < text.size(); from = end + 1) {
                    end = from + 1;
                    while (end < text.size() && !(text[end].isSpace() && text[end - 1].isDigit()))
                        ++end;
                    for (const int at : starts) {
                        if (at <= from || at >= end)
                            continue;
                        const qsizetype wordFrom = std::max(from, text.lastIndexOf(u' ', at - 1) + 1);
                        const qsizetype space = text.indexOf(u' ', at);
                        const qsizetype wordEnd = space < 0 ? end : std::min(end, space);
                        QVERIFY2(wider(from, end) && (text[at - 1].isSpace() || wider(wordFrom, wordEnd)),
                                 qPrintable(QString("%1 | %2").arg(text.mid(from, at - from), text.mid(at, end - at))));
                    }
                }
                wrapped += lines > 1;
                QVERIFY(t.size >= SheetPainter::kReadablePoints);
            }
        QVERIFY2(wrapped >= 1, qPrintable(QString::number(width)));
    }
}

// The teachers stand by name, not in the order their assignments were
// entered, in the window, its print and its export alike.
void TestReportOutputs::teachingLoadInNameOrder() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    test::assignment(db, "语文教师001", "初一(1)班", "语文", 5);
    test::assignment(db, "数学教师015", "初一(1)班", "数学", 5);
    test::assignment(db, "英语教师025", "初一(1)班", "英语", 4);
    test::assignment(db, "语文教师001", "初一(2)班", "语文", 5);
    const QStringList order{"数学教师015", "英语教师025", "语文教师001"};
    QTemporaryDir exports;
    ShowWorkbook::setExportFolder(exports.path());
    QStringList opened;
    test::recordOpenedFiles(opened);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<frmrkb>("frmrkb");
    QStringList shown, exported, printed;
    for (int r = 1; r < w->mg->rows(); ++r)
        shown << w->mg->textMatrix(r, 0);
    QCOMPARE(shown, order);
    QCOMPARE(w->mg->textMatrix(3, 1), " 初一(1)班语文5 初一(2)班语文5 ");

    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(opened.first(), true)});
    const Workbook copy = Workbook::load(opened.first());
    const Worksheet& s = copy.sheetAt(copy.sheetNames().indexOf("sheet3"));
    for (int r = 3; r <= 5; ++r)
        exported << s.text(r, 1);
    QCOMPARE(exported, order);

    const QString pdf = folder.file("load.pdf");
    prompt->onDialog(test::previewInto(pdf));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    for (const QStringList& page : test::pdfPageLines(pdf))
        for (const QString& line : page)
            for (const QString& name : order)
                if (line.startsWith(name))
                    printed << name;
    QCOMPARE(printed, order);
}

// A course of another script prints apart from its class and count, and the
// rows of the list print at the sheet's one size wherever they fit it: the
// list, wrapped between its entries, never has a row in smaller type.
void TestReportOutputs::teachingLoadScriptsApartAtOneSize() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    const QStringList courses = {"Communicative English", "Mathematics", "语文", "الوطنية", "Physical Education"};
    for (int t = 0; t < 60; ++t)
        for (int c = 0; c <= (t * 7) % 23; ++c)
            test::assignment(db, QString("教师%1").arg(t, 2, 10, QChar(u'0')), QString("9年级(%1)班").arg(80 + c + t),
                             courses[(t + c) % courses.size()], 6 + t % 4);
    Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
    Worksheet& s = book.sheet("sheet3");
    const SheetPainter painter(s, FillTeachingLoadSheet(s, db));
    QCOMPARE(s.text(3, 2), " 9年级(80) Communicative English 6 ");
    QSet<double> sizes;
    for (int i = 0; i < painter.pageCount(); ++i)
        for (const SheetPainter::Placed& t : painter.texts(i))
            if (t.row >= 3) {
                sizes << t.size;
                QVERIFY2(!t.text.contains(u'…'), qPrintable(t.text));
            }
    QCOMPARE(sizes.size(), 1);
}

// A class name far wider than its column prints whole at a readable size in
// every print that names classes, in a cell or in the heading: its row grows
// to hold it wrapped, the table stays on its one page.
void TestReportOutputs::longClassNamesPrintWholeAndReadable() {
    const QString longName = "高中二年级（12）班国际实验部";
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    for (int p = 1; p <= 8; ++p) {
        test::teacherRow(db, "张", 1 + p % 5, p, "语文", p % 2 ? longName : "初一(2)班");
        test::classRow(db, longName, 1 + p % 5, p, "语文", "张");
    }
    // A teacher's wall block: class and course in every lesson.
    TimetableGrid wall;
    wall.setRows(9);
    wall.setCols(6);
    wall.setTextMatrix(0, 0, "张");
    for (int p = 1; p <= 8; ++p) {
        wall.setTextMatrix(p, 0, QString::number(p));
        wall.setTextMatrix(p, 1 + p % 5, longName + "语文");
    }
    struct Case {
        const char* print;
        QString sheet;
        std::function<std::optional<CellRange>(Worksheet&)> fill;
        int texts; // cells and headings that hold the long name
    };
    const QList<Case> cases = {
        {"教师班级表", "sheet5", [&](Worksheet& s) { return FillTwoRowSheet(s, db, NameKind::Teacher, "张"); }, 4},
        {"班级教师表", "sheet5", [&](Worksheet& s) { return FillTwoRowSheet(s, db, NameKind::Class, longName); }, 1},
        {"班级课表", "sheet2", [&](Worksheet& s) { return FillTimetableSheet(s, db, NameKind::Class, longName); }, 1},
        {"个人课表", "kb", [&](Worksheet& s) { return FillWallSheet(s, "青山中学", {&wall}, [] { return true; }); }, 8},
    };
    for (const Case& c : cases) {
        Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
        Worksheet& s = book.sheet(c.sheet);
        const auto area = c.fill(s);
        QVERIFY(area);
        const SheetPainter painter(s, *area);
        QVERIFY2(painter.pageCount() == 1, c.print);
        const QSizeF paper = painter.pageLayout().paintRect(QPageLayout::Point).size();
        int shown = 0;
        for (const SheetPainter::Placed& t : painter.texts(0)) {
            if (!s.text(t.row, t.column).contains(longName))
                continue;
            ++shown;
            const QString what = QString("%1: %2 at %3 pt").arg(c.print, t.text).arg(t.size);
            QVERIFY2(QString(t.text).remove(u'\n') == s.text(t.row, t.column), qPrintable(what));
            QVERIFY2(t.size >= SheetPainter::kReadablePoints, qPrintable(what));
            QVERIFY2(t.box.bottom() <= paper.height() && t.box.right() <= paper.width(), qPrintable(what));
        }
        QVERIFY2(shown == c.texts, c.print);
    }
}

void TestReportOutputs::printToPdf() {
    TestFolder folder;
    twoClasses(folder);
    const QString pdf = folder.file("out.pdf");
    SheetPrinter::setPrintTarget(pdf);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<ReportFrame>("frmbjkb");
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("青山中学初一(1)班课程表"), qPrintable(text));
    QVERIFY(text.contains("语文"));
    QVERIFY(text.contains("物理"));
    QVERIFY(!text.contains("化学"));
    QVERIFY(prompt->shown().isEmpty());

    // The teacher-class table on sheet5.
    auto* t = WindowRegistry::get<ReportFrame>("frmjsbj");
    QTest::mouseClick(t->Command6, Qt::RightButton);
    const QString two = pdfText(pdf);
    QVERIFY2(two.contains("青山中学张课程表"), qPrintable(two));
    QVERIFY(two.contains("初一(1)班"));
}

// A week of eight days: the class print heads the eighth "第8天" and frames it as the seventh,
// the title over the whole week.
void TestReportOutputs::aDayPastTheSeventhIsHeadedAndFramedInThePrint() {
    TestFolder folder;
    folder.makeWorkbooks();
    JetDb db = test::reportSchool(folder, 8, 4, 3, 0);
    db.exec("insert into bjgl (bjm) values ('初一(1)班')");
    test::classRow(db, "初一(1)班", 7, 1, "语文", "张");
    test::classRow(db, "初一(1)班", 8, 2, "生物", "王");
    Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
    Worksheet& s = book.sheet("sheet2");
    QCOMPARE(FillTimetableSheet(s, db, NameKind::Class, "初一(1)班")->text(), "A1:J19");
    QCOMPARE(s.text(5, 9) + "|" + s.text(5, 10) + "|" + s.text(8, 10), "星期日|第8天|生物");
    for (int row = 5; row <= 19; ++row)
        QVERIFY2(s.cell(row, 10) && s.cell(row, 10)->style == s.cell(row, 9)->style, qPrintable(QString::number(row)));
    QCOMPARE(s.columnWidth(10), s.columnWidth(9));
    QCOMPARE(s.mergeAt(1, 10)->text(), "A1:J1");

    const QString pdf = folder.file("out.pdf");
    SheetPrinter::setPrintTarget(pdf);
    ScriptedPrompt::Scope prompt;
    QTest::mouseClick(WindowRegistry::get<ReportFrame>("frmbjkb")->Command6, Qt::LeftButton);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("第8天") && text.contains("生物"), qPrintable(text));
    QVERIFY(prompt->shown().isEmpty());
}

void TestReportOutputs::printKeysAndTicks() {
    TestFolder folder;
    twoClasses(folder);
    const QString pdf = folder.file("out.pdf");
    SheetPrinter::setPrintTarget(pdf);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<ReportFrame>("frmgrkb");
    // 打印所选 with nothing ticked prints nothing.
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));

    auto* c = WindowRegistry::get<ReportFrame>("frmbjkb");
    c->List1->item(0)->setCheckState(Qt::Checked);
    // CTRL with SHIFT prints only the name shown.
    QTest::mouseClick(c->Command6, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c->CurrentName(), "初一(1)班");
    QVERIFY(pdfText(pdf).contains("初一(1)班课程表"));
    // CTRL alone prints every ticked name; the last stays drawn and current.
    QTest::mouseClick(c->Command6, Qt::MiddleButton, Qt::ControlModifier);
    QCOMPARE(c->CurrentName(), "初一(2)班");
    QCOMPARE(c->List1->currentRow(), 2);
    QCOMPARE(c->Mg->textMatrix(2, 3), "化学");
    QVERIFY(pdfText(pdf).contains("初一(2)班课程表"));
    QVERIFY(prompt->shown().isEmpty());
}

void TestReportOutputs::printerTexts() {
    TestFolder folder;
    twoClasses(folder);
    ScriptedPrompt::Scope prompt;
    // No printer here: each window names it in its own words.
    QTest::mouseClick(WindowRegistry::get<ReportFrame>("frmbjkb")->Command6, Qt::LeftButton);
    QTest::mouseClick(WindowRegistry::get<ReportFrame>("frmgrkb")->Command6, Qt::LeftButton);
    QTest::mouseClick(WindowRegistry::get<ReportFrame>("frmbjjs")->Command6, Qt::LeftButton);
    // Each names the way that works without a printer: the preview prints to PDF.
    const QString pdf = "\n也可以点“预览”，在预览窗口中点打印按钮，把它打印成PDF文件。";
    QCOMPARE(prompt->texts(), QStringList({kNoPrinterClass + pdf, kNoPrinter + pdf, kNoPrinter + pdf}));
    QCOMPARE(prompt->shown().first().title, "orvane");
    QCOMPARE(prompt->shown().first().icon, PromptIcon::Information);

    // Printing the ticked names says it once, not once a name, and the
    // preview it offers holds every ticked name's pages, not the one shown.
    prompt->clear();
    auto* w = WindowRegistry::get<ReportFrame>("frmbjkb");
    w->List1->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(w->List1->count(), 3);
    const auto previewPages = [&](QPushButton* button) {
        int pages = -1;
        prompt->onDialog([&](QDialog* d) {
            if (auto* view = d->findChild<QPrintPreviewWidget*>()) {
                view->updatePreview();
                pages = view->pageCount();
            }
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return pages;
    };
    const int onePage = previewPages(w->Command5);
    QVERIFY(onePage > 0);
    prompt->clear();
    prompt->answerYes();
    QCOMPARE(previewPages(w->Command7), 2 * onePage);
    QCOMPARE(prompt->texts().value(0), kNoPrinterClass + "\n也可以预览所选的2张课表，在预览窗口中点打印按钮，"
                                                         "把它们打印成PDF文件。是否预览？");
    QCOMPARE(prompt->shown().size(), 2); // the question, the preview
}

void TestReportOutputs::previewNeedsNoPrinter() {
    TestFolder folder;
    JetDb db = twoClasses(folder);
    ScriptedPrompt::Scope prompt;
    QString title;
    prompt->onDialog([&](QDialog* d) {
        title = d->windowTitle();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(WindowRegistry::get<ReportFrame>("frmbjjs")->Command5, Qt::LeftButton);
    QCOMPARE(prompt->shown().size(), 1);
    QCOMPARE(prompt->shown().first().kind, test::Shown::Dialog);
    QVERIFY(!title.isEmpty());

    // 打印 of the teaching-load table previews.
    prompt->onDialog([](QDialog*) { return int(QDialog::Rejected); });
    QTest::mouseClick(WindowRegistry::get<frmrkb>("frmrkb")->Command1, Qt::LeftButton);
    QCOMPARE(prompt->shown().size(), 2);
    QVERIFY(prompt->scriptUsedUp());

    // Settings removed while the window is open: said so, nothing previewed.
    db.exec("delete from xxxx");
    QTest::mouseClick(WindowRegistry::get<ReportFrame>("frmbjjs")->Command5, Qt::LeftButton);
    QCOMPARE(prompt->lastText(), "还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！");
    QCOMPARE(prompt->shown().size(), 3);
}

void TestReportOutputs::exportWithoutSpreadsheetProgram() {
    TestFolder folder;
    twoClasses(folder);
    QTemporaryDir exports;
    ShowWorkbook::setExportFolder(exports.path());
    QStringList opened;
    DesktopShell::setOpenHandler([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<frmrkb>("frmrkb");
    QCOMPARE(w->mg->rows(), 2);
    QCOMPARE(w->mg->textMatrix(1, 1), " 初一(1)班语文5 初一(2)班语文5 ");
    QCOMPARE(w->mg->textMatrix(1, 2), "10");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    Workbook copy = Workbook::load(opened.first());
    QCOMPARE(copy.sheet("sheet3").text(3, 2), " 初一(1)语文5 初一(2)语文5 ");
    QCOMPARE(copy.sheet("sheet3").value(3, 3), QVariant(10.0));
    // It opens on the filled sheet, not on the template's first.
    QCOMPARE(copy.activeSheet(), "sheet3");
    QVERIFY(!QFileInfo(opened.first()).absolutePath().startsWith(folder.path()));
    // Named by the window's title, so it is told apart from the other reports' copies.
    QVERIFY2(QFileInfo(opened.first()).fileName().startsWith("教师任课情况统计表-"), qPrintable(opened.first()));
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(opened.first(), true)});

    // No program opens it: the copy is there all the same, and the message says where.
    prompt->clear();
    DesktopShell::setOpenHandler([](const QUrl&) { return false; });
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QStringList copies = QDir(exports.path()).entryList(QDir::Files);
    copies.removeAll(QFileInfo(opened.first()).fileName());
    QCOMPARE(copies.size(), 1);
    QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(exports.filePath(copies.first()), false)});
}

void TestReportOutputs::templateFaults() {
    TestFolder folder;
    twoClasses(folder);
    const QString path = folder.file("bjkb.xlsx");
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<ReportFrame>("frmbjkb");

    // A template lacking "sheet2": named with its file, for print and preview alike.
    Workbook lacking;
    lacking.addSheet("sheet5");
    QFile::remove(path);
    lacking.saveAs(path);
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    QCOMPARE(prompt->shown().size(), 2);
    QVERIFY(prompt->texts()[0].contains("bjkb.xlsx"));
    QVERIFY(prompt->texts()[0].contains("sheet2"));
    QCOMPARE(prompt->texts()[1], prompt->texts()[0]);

    // A damaged template and a missing one name the file.
    prompt->clear();
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a workbook");
    f.close();
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    QFile::remove(path);
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    QCOMPARE(prompt->shown().size(), 2);
    for (const QString& t : prompt->texts())
        QVERIFY2(t.contains("bjkb.xlsx") && t != kNoPrinterClass, qPrintable(t));
}

// The template's timetables print as clean tables: no sliver of an empty
// column or row between the lines (no empty second row under a period, no
// narrow empty column, one line between two periods), and the afternoon's
// heavy line starts at the table's left edge.
void TestReportOutputs::templateSheetsPrintCleanTables() {
    TestFolder folder;
    JetDb db = twoClasses(folder);
    const struct {
        const char* sheet;
        std::optional<CellRange> (*fill)(Worksheet&, JetDb&, NameKind, const QString&);
        int afternoonRow;
    } sheets[] = {{"sheet2", &FillTimetableSheet, 14}, {"sheet5", &FillTwoRowSheet, 22}};
    for (const auto& t : sheets) {
        Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
        Worksheet& s = book.sheet(t.sheet);
        const auto area = t.fill(s, db, NameKind::Class, "初一(1)班");
        QVERIFY(area);
        const SheetPainter painter(s, *area);
        for (int r = 2; r <= area->bottom; ++r)
            QVERIFY2(painter.rowHeight(r) == 0 || painter.rowHeight(r) >= 12, qPrintable(QString("%1 row %2").arg(t.sheet).arg(r)));
        int left = 1;
        while (SheetPainter::columnPoints(s.columnWidth(left)) == 0)
            ++left;
        for (int c = left; c <= area->right; ++c) {
            const double points = SheetPainter::columnPoints(s.columnWidth(c));
            QVERIFY2(points == 0 || points >= 20, qPrintable(QString("%1 column %2").arg(t.sheet).arg(c)));
        }
        QCOMPARE(s.cell(t.afternoonRow, left)->style.borderTop, CellStyle::lineOfWeight(3));
        QVERIFY2(!s.cell(t.afternoonRow, left)->style.borderLeft.isEmpty(), t.sheet);
    }
}

QTEST_MAIN(TestReportOutputs)
#include "test_report_outputs.moc"
