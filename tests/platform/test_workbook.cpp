/*
 * Exercises the workbook layer end to end with Qt Test: cell-address parsing, sheet edits, loading
 * packages shaped like the ones spreadsheet programs write, saving in place, refusing bad files,
 * and printing through SheetPainter and SheetPrinter. Packages reach the disk in two ways: built
 * by hand through programPackage and writeZip, or written with libxlsxwriter. They are read back
 * with Workbook::load, and single parts are compared with zipPart. The printing cases check
 * SheetPainter's page plan and then hold it against the page count and extracted text of a PDF.
 * initTestCase clears the print target, and each case that prints to PDF sets the target just
 * before printing and clears it straight after; the export folder and open handler set by the
 * showing case are reset at its end.
 */
#include "tests/support/TestPrelude.h"
#include "core/DesktopShell.h"
#include "core/ShowWorkbook.h"
#include "platform/workbook/CellText.h"
#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/ZipPackage.h"
#include "tests/support/PdfReading.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ZipFixture.h"
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <xlsxwriter.h>

using namespace orv;
using namespace orv::test;

namespace {

// Counts a PDF's pages by running the external tool named in start() on it and reading the number
// after "Pages:" in its output. It returns -1 when no such line appears, for example when the tool
// is absent or fails, so a comparison with a real page count then fails instead of passing.
int pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    // Waits at most 20 seconds; output cut short before the "Pages:" line also gives -1.
    p.waitForFinished(20000);
    // Splits the output on newlines only; a line "Pages:    3" gives mid(6) = "    3", which is
    // trimmed and converted to 3.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A workbook laid out the way spreadsheet programs write theirs: shared strings
// with rich-text runs and a phonetic run, inline strings, booleans, numbers,
// a cell without its address, a formula with its cached value, styles and a merge.
QList<QPair<QString, QByteArray>> programPackage(const QByteArray& sheetData) {
    // Every SpreadsheetML root gets the default main namespace plus the r: prefix, which
    // workbook.xml needs for its r:id attribute.
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // Prefix shared by the relationship types; each Type attribute below appends a name to it,
    // e.g. rel + "worksheet".
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Part order: content types, root rels, workbook, workbook rels, shared strings, styles,
    // sheet, calcChain. The "bomb" case replaces parts[4], the shared strings, so this order
    // matters. The styles target is written as an absolute path and the others as relative ones,
    // so loading must resolve both forms to reach the styles checked later.
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
         "</Types>"},
        {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + ns + "><sheets>"
                            "<sheet name=\"总课表\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                            "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'总课表'!$A$1:$D$9</definedName></definedNames>"
                            "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"/xl/styles.xml\"/>"
         "<Relationship Id=\"rId4\" Type=\"" + rel + "calcChain\" Target=\"calcChain.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml",
         "<?xml version=\"1.0\"?><sst " + ns + " count=\"2\" uniqueCount=\"2\">"
         "<si><t>星期</t></si>"
         "<si><r><rPr><b/></rPr><t>语</t></r><r><t xml:space=\"preserve\">文 </t></r><rPh sb=\"0\" eb=\"1\"><t>ゴ</t></rPh></si></sst>"},
        {"xl/styles.xml",
         "<?xml version=\"1.0\"?><styleSheet " + ns + ">"
         "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
         "<font><b/><sz val=\"16\"/><name val=\"黑体\"/></font></fonts>"
         "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
         "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFC0C0C0\"/></patternFill></fill></fills>"
         "<borders count=\"2\"><border/><border><left style=\"thin\"/><right style=\"thin\"/><top style=\"medium\"/><bottom style=\"thin\"/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\"/></xf></cellXfs>"
         "</styleSheet>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>"
         "<dimension ref=\"A1:D9\"/><sheetFormatPr defaultRowHeight=\"13.5\"/>"
         "<cols><col min=\"1\" max=\"2\" width=\"20\" customWidth=\"1\"/></cols><sheetData>" + sheetData + "</sheetData>"
         "<mergeCells count=\"1\"><mergeCell ref=\"A4:A5\"/></mergeCells>"
         "<printOptions horizontalCentered=\"1\"/>"
         "<pageMargins left=\"0.5\" right=\"0.5\" top=\"1\" bottom=\"1\" header=\"0.5\" footer=\"0.5\"/>"
         "<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/></worksheet>"},
        {"xl/calcChain.xml", "<?xml version=\"1.0\"?><calcChain " + ns + "><c r=\"D3\" i=\"1\"/></calcChain>"},
    };
}

// Row 2 holds a styled shared string, then a shared-string cell with no r attribute that the
// reader must place at B2 after A2, then an inline string and boolean true. Row 3 holds two
// numbers, boolean false and a formula whose cached value 10 is read as stored. Row 4 puts 1 in
// A4, the top of the A4:A5 merge.
const QByteArray kProgramCells =
    "<row r=\"2\" ht=\"30\" customHeight=\"1\"><c r=\"A2\" s=\"1\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
    "<c r=\"C2\" t=\"inlineStr\"><is><t>班级</t></is></c><c r=\"D2\" t=\"b\"><v>1</v></c></row>"
    "<row r=\"3\"><c r=\"A3\"><v>5</v></c><c r=\"B3\"><v>2.5</v></c><c r=\"C3\" t=\"b\"><v>0</v></c>"
    "<c r=\"D3\"><f>A3*2</f><v>10</v></c></row>"
    "<row r=\"4\"><c r=\"A4\"><v>1</v></c></row>";

// Names with characters beyond the basic plane: a saved cell holds them whole.
const QString kWideNames = QString::fromUcs4(U"张\U00020BB7明 李\U0002C317华");

} // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies rows to the slot of the
// same name without that suffix, and QFETCH reads the row's columns into locals.
class TestWorkbook : public QObject {
    Q_OBJECT
private slots:
    // Starts every run with no print target. The printing cases set one just before printing and
    // clear it right after, returning to this state.
    void initTestCase() { SheetPrinter::setPrintTarget(QString()); }

    // Dollar signs drop, reversed corners swap to top-left:bottom-right, and XFD and row 1048576
    // are the last accepted. One past either limit fails, as do row 0 and a name without a row.
    void cellNamesAndRanges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("one cell") << "B3" << true << "B3";
        QTest::newRow("absolute") << "$A$1:$C$4" << true << "A1:C4";
        QTest::newRow("corners reversed") << "C4:A1" << true << "A1:C4";
        QTest::newRow("whole old sheet") << "A1:IV65536" << true << "A1:IV65536";
        QTest::newRow("last column") << "XFD1" << true << "XFD1";
        QTest::newRow("past last column") << "XFE1" << false << "";
        QTest::newRow("past last row") << "A1048577" << false << "";
        QTest::newRow("row 0") << "A0" << false << "";
        QTest::newRow("no row") << "AB" << false << "";
    }
    void cellNamesAndRanges() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, normalised);
        // fromText returns an invalid range instead of throwing, so each bad text reaches the
        // isValid comparison.
        const CellRange r = CellRange::fromText(text);
        QCOMPARE(r.isValid(), valid);
        if (valid)
            QCOMPARE(r.text(), normalised);
        // Column names are bijective base 26. XFD = 24·676 + 6·26 + 4 = 16384, and lowercase "iv"
        // = 9·26 + 22 = 256, so parsing ignores letter case.
        QCOMPARE(columnName(16384), QString("XFD"));
        QCOMPARE(columnNumber(u"iv"), 256);
    }

    // Cells are addressed (row, column) from 1, so setValue(7, 1, ...) writes A7.
    void sheetOperations() {
        Worksheet s("t");
        // A value written into the lower cell, then the two merged: the value moves up.
        s.setValue(7, 1, 3);
        s.merge(CellRange::fromText(u"A6:A7"));
        QCOMPARE(s.value(6, 1), QVariant(3.0));
        QVERIFY(s.text(7, 1).isEmpty());
        QVERIFY(s.mergeAt(7, 1));
        // The first non-empty value, row by row, is kept; the others go.
        s.setValue(1, 2, "甲");
        s.setValue(1, 3, "乙");
        s.merge(CellRange(1, 1, 1, 3));
        QCOMPARE(s.text(1, 1), QString("甲"));
        QVERIFY(s.text(1, 3).isEmpty());
        // Merging over an existing merge replaces it.
        s.merge(CellRange(1, 1, 2, 3));
        QCOMPARE(s.merges().size(), 2);

        // Thin borders go round B3:C4. Then the top edges of A4:C4 become medium, the name given
        // for weight 3, while A4, outside the bordered block, keeps no left border.
        s.setBorders(CellRange(3, 2, 4, 3));
        s.setEdge(CellRange(4, 1, 4, 3), Worksheet::Edge::Top, CellStyle::lineOfWeight(3));
        QCOMPARE(s.cell(4, 2)->style.borderTop, QString("medium"));
        QCOMPARE(s.cell(4, 1)->style.borderTop, QString("medium"));
        QCOMPARE(s.cell(4, 1)->style.borderLeft, QString());
        // clearContents removes only the value, so B3 keeps the thin left border it got from
        // setBorders.
        s.setValue(3, 2, "x");
        s.clearContents(CellRange(3, 2, 3, 2));
        QVERIFY(s.text(3, 2).isEmpty());
        QCOMPARE(s.cell(3, 2)->style.borderLeft, QString("thin")); // contents only
        // Rows reach 7 through the A6:A7 merge, and columns reach C through the A1:C2 merge and
        // the borders, which gives A1:C7.
        QCOMPARE(s.usedRange().text(), QString("A1:C7"));
        // clear over the largest old sheet size removes values, styles and merges. cell() then
        // returns null for B3, and the used range of an empty sheet is reported as A1.
        s.clear(CellRange::fromText(u"A1:IV65536"));
        QVERIFY(s.merges().isEmpty());
        QVERIFY(!s.cell(3, 2));
        QCOMPARE(s.usedRange().text(), QString("A1"));
        // Both calls throw WorkbookError: a write one column past kSheetMaxColumns, and an
        // alignment over every cell of the largest sheet.
        QVERIFY_THROWS_EXCEPTION(WorkbookError, s.setValue(1, kSheetMaxColumns + 1, "x"));
        QVERIFY_THROWS_EXCEPTION(WorkbookError, s.setAlignment(CellRange::fromText(u"A1:XFD1048576"), "center", ""));
    }

    void readsWhatSpreadsheetProgramsWrite() {
        QTemporaryDir dir;
        const QString path = dir.filePath("program.xlsx");
        // writeZip reports failure by returning false, which ends the case here.
        QVERIFY(writeZip(path, programPackage(kProgramCells)));
        Workbook book = Workbook::load(path);
        QCOMPARE(book.sheetNames(), QStringList("总课表"));
        Worksheet& s = book.sheet("总课表");
        QCOMPARE(s.text(2, 1), QString("星期"));
        QCOMPARE(s.text(2, 2), QString("语文 ")); // runs joined, the phonetic run left out
        QCOMPARE(s.text(2, 3), QString("班级"));
        // Booleans read as the text TRUE or FALSE but keep a bool value.
        QCOMPARE(s.text(2, 4), QString("TRUE"));
        QCOMPARE(s.value(2, 4), QVariant(true));
        QCOMPARE(s.text(3, 1), QString("5"));
        QCOMPARE(s.text(3, 2), QString("2.5"));
        QCOMPARE(s.text(3, 3), QString("FALSE"));
        // D3's formula is not evaluated; its text is the cached value 10 from the file.
        QCOMPARE(s.text(3, 4), QString("10"));
        QCOMPARE(s.cell(3, 4)->formula, QString("A3*2"));
        // A cell outside the data gives empty text instead of throwing.
        QVERIFY(s.text(9, 9).isEmpty());
        // A2 has s="1". Entry 1 of cellXfs points at font 1, fill 2 and border 1, so A2 gets a
        // bold 16-point font, the solid fill whose rgb FFC0C0C0 is alpha FF then 192, 192, 192, a
        // medium top border, and centred alignment.
        const CellStyle& st = s.cell(2, 1)->style;
        QCOMPARE(st.fontName, QString("黑体"));
        QCOMPARE(st.fontSize, 16.0);
        QVERIFY(st.bold);
        QCOMPARE(st.fill, QColor(192, 192, 192));
        QCOMPARE(st.borderTop, QString("medium"));
        QCOMPARE(st.horizontal, QString("center"));
        // Column B falls in the cols entry running from 1 to 2 with width 20. Row 2 has ht 30, and
        // row 3 has none, so it takes defaultRowHeight 13.5.
        QCOMPARE(s.columnWidth(2), 20.0);
        QCOMPARE(s.rowHeight(2), 30.0);
        QCOMPARE(s.rowHeight(3), 13.5);
        // A5 is the lower cell of A4:A5, so mergeAt finds a merge there.
        QVERIFY(s.mergeAt(5, 1));
        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.orientation, PageSetup::Orientation::Landscape);
        QVERIFY(p.fitToPage && p.fitWidth == 1 && p.fitHeight == 0 && p.centerHorizontally);
        // The print area comes from the _xlnm.Print_Area defined name, with the sheet prefix and
        // dollar signs removed.
        QCOMPARE(p.printArea, QString("A1:D9"));
        QCOMPARE(p.marginTop, 1.0);
        QVERIFY_THROWS_EXCEPTION(WorkbookError, book.sheet("输入方法一"));
        // Sheet names match exactly: a trailing space makes a different, missing sheet. The
        // MissingSheet message names the file program.xlsx and the sheet name as it was asked for,
        // space included.
        try {
            book.sheet("总课表 ");
        } catch (const WorkbookError& e) {
            QCOMPARE(e.kind(), WorkbookError::Kind::MissingSheet);
            QCOMPARE(e.message(), QString("安装目录下的工作簿program.xlsx里必须有一个工作表名称为：总课表 ！"));
        }
    }

    // Saving changes only what changed: the shared strings (with their runs) and
    // the untouched cells stay as they were, new formats join the styles, the
    // calculation chain goes.
    void savesAProgramsWorkbookInPlace() {
        QTemporaryDir dir;
        const QString path = dir.filePath("program.xlsx");
        QVERIFY(writeZip(path, programPackage(kProgramCells)));
        // The shared strings are captured before any edit so the saved part can be compared byte
        // for byte. New texts must not be added to this table.
        const QByteArray sst = zipPart(path, "xl/sharedStrings.xml");
        {
            // Scoped so the loaded book is gone before the file is read again.
            Workbook book = Workbook::load(path);
            Worksheet& s = book.sheet("总课表");
            // A3 changes from the number 5 to text. B6, A8, A9 and B9 land in rows the file's
            // sheet data lacks.
            s.setValue(3, 1, "新");
            s.setValue(6, 2, 42);
            s.setBorders(CellRange(6, 2, 6, 2));
            s.setFont(CellRange(6, 2, 6, 2), "宋体", 12);
            s.setValue(8, 1, "下");
            // \x01 is a control character that XML 1.0 cannot hold literally, and _x0041_ has the
            // shape of the format's _xHHHH_ character escape. Both must therefore be escaped on
            // save and restored on load, not decoded.
            s.setValue(9, 1, QString("行一\x01_x0041_"));
            s.setValue(9, 2, kWideNames);
            // A7 is empty and A8 holds text, so the merge moves the text up to A7, as text(7, 1)
            // confirms after reloading.
            s.merge(CellRange::fromText(u"A7:A8"));
            book.save();
        }
        // After saving: shared strings unchanged; the calcChain part gone together with its
        // content type and its relationship; and no leftover file with the .saving suffix beside
        // the target.
        QCOMPARE(zipPart(path, "xl/sharedStrings.xml"), sst);
        QVERIFY(zipPart(path, "xl/calcChain.xml").isEmpty());
        QVERIFY(!zipPart(path, "[Content_Types].xml").contains("calcChain"));
        QVERIFY(!zipPart(path, "xl/_rels/workbook.xml.rels").contains("calcChain"));
        QVERIFY(!QFile::exists(path + ".saving"));
        // The reload shows the edits and also the untouched content: the joined runs, the original
        // font, row height, formula and print area.
        Workbook again = Workbook::load(path);
        Worksheet& s = again.sheet("总课表");
        QCOMPARE(s.text(3, 1), QString("新"));
        QCOMPARE(s.value(6, 2), QVariant(42.0));
        QCOMPARE(s.cell(6, 2)->style.borderBottom, QString("thin"));
        QCOMPARE(s.cell(6, 2)->style.fontName, QString("宋体"));
        QCOMPARE(s.cell(6, 2)->style.fontSize, 12.0);
        QCOMPARE(s.text(7, 1), QString("下"));
        QCOMPARE(s.text(9, 1), QString("行一\x01_x0041_")); // control characters and escape look-alikes survive
        QCOMPARE(s.text(9, 2), kWideNames);
        QVERIFY(s.mergeAt(8, 1) && s.mergeAt(5, 1));
        QCOMPARE(s.text(2, 2), QString("语文 "));
        QCOMPARE(s.cell(2, 1)->style.fontName, QString("黑体"));
        QCOMPARE(s.rowHeight(2), 30.0);
        QCOMPARE(s.cell(3, 4)->formula, QString("A3*2"));
        QCOMPARE(s.pageSetup().printArea, QString("A1:D9"));
        // The raw sheet XML still opens its pageSetup element with the original paperSize and
        // orientation attributes, in that order.
        QVERIFY(zipPart(path, "xl/worksheets/sheet1.xml").contains("<pageSetup paperSize=\"9\" orientation=\"landscape\""));
    }

    // A workbook with a comment, a validation and a second sheet keeps them
    // byte for byte when one cell is changed and saved.
    void keepsWhatTheModelDoesNotKnow() {
        QTemporaryDir dir;
        const QString path = dir.filePath("user.xlsx");
        // libxlsxwriter writes a workbook with a cell comment, which brings a VML drawing part, a
        // data validation, and a second sheet.
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* one = workbook_add_worksheet(wb, "输入方法二");
        lxw_worksheet* two = workbook_add_worksheet(wb, "备注");
        worksheet_write_string(one, 0, 0, "教师名", nullptr);
        worksheet_write_comment(one, 0, 0, "填写教师的姓名");
        // Zero-initialised, so fields left unset take libxlsxwriter's defaults. The rule allows
        // whole numbers from 0 to 40 in D2; the row and column here count from 0.
        lxw_data_validation v = {};
        v.validate = LXW_VALIDATION_TYPE_INTEGER;
        v.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
        v.minimum_number = 0;
        v.maximum_number = 40;
        worksheet_data_validation_cell(one, 1, 3, &v);
        worksheet_write_string(two, 0, 0, "别动我", nullptr);
        // workbook_close writes the file; any result other than LXW_NO_ERROR ends the case.
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        // Parts the save must not touch. Each is first checked to be non-empty, so a part absent
        // from the written file cannot let the later equality pass on two empty values.
        const QStringList kept = {"xl/comments1.xml", "xl/drawings/vmlDrawing1.vml", "xl/worksheets/sheet2.xml",
                                  "xl/sharedStrings.xml", "xl/workbook.xml", "docProps/core.xml"};
        QList<QByteArray> before;
        for (const QString& part : kept) {
            before << zipPart(path, part);
            QVERIFY2(!before.last().isEmpty(), qPrintable(part));
        }
        Workbook book = Workbook::load(path);
        // Only A2 of the first sheet changes. sharedStrings.xml is in the kept list, so the new
        // text must not join it.
        book.sheet("输入方法二").setValue(2, 1, "王芳");
        book.save();
        for (int i = 0; i < kept.size(); ++i)
            QVERIFY2(zipPart(path, kept[i]) == before[i], qPrintable(kept[i]));
        // sheet1.xml is rewritten, yet it must keep the validation and the legacy drawing
        // reference, in the order the schema sets.
        const QByteArray sheet = zipPart(path, "xl/worksheets/sheet1.xml");
        QVERIFY(sheet.contains("<dataValidations"));
        QVERIFY(sheet.contains("<legacyDrawing"));
        // Ordered as the format requires: cells before the validation before the drawing.
        QVERIFY(sheet.indexOf("<sheetData") < sheet.indexOf("<dataValidations"));
        QVERIFY(sheet.indexOf("<dataValidations") < sheet.indexOf("<legacyDrawing"));
        QCOMPARE(Workbook::load(path).sheet("输入方法二").text(2, 1), QString("王芳"));
    }

    // Builds a workbook from nothing, saves and reloads it, and checks every kind of content. It
    // then moves the page breaks and saves the loaded copy a second time.
    void newWorkbookRoundTrip() {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.xlsx");
        Workbook book;
        Worksheet& s = book.addSheet("sheet5");
        s.setValue(1, 1, "标题");
        s.setValue(2, 1, 5);
        s.setValue(2, 2, 2.5);
        s.setValue(2, 3, true);
        // The formula is stored with its cached result 7.5, which text() returns after reloading.
        s.setFormula(2, 4, "A2+B2", 7.5);
        s.setValue(4, 1, 1);
        s.setValue(6, 1, kWideNames);
        s.merge(CellRange::fromText(u"A3:A4")); // the lone lower value moves up
        s.setBorders(CellRange::fromText(u"B3:C4"));
        s.setFont(CellRange(1, 1, 1, 1), "黑体", 16);
        s.setAlignment(CellRange(1, 1, 1, 1), "center", "center");
        s.setColumnWidth(2, 20);
        s.setRowHeight(1, 30);
        PageSetup page;
        page.orientation = PageSetup::Orientation::Landscape;
        page.fitToPage = true;
        // fitHeight 0 sets no limit on pages down while fitToPage stays on.
        page.fitHeight = 0;
        page.printArea = "A1:D4";
        // A break value n ends a page after row n.
        page.rowBreaks = {2};
        s.setPageSetup(page);
        // Width 0 hides column E and height 0 hides row 5; the reload must read 0 back, not the
        // defaults.
        s.setColumnWidth(5, 0);
        s.setRowHeight(5, 0);
        book.saveAs(path);
        Workbook again = Workbook::load(path);
        Worksheet& r = again.sheet("sheet5");
        // Hidden stays hidden, and a manual break stays where it was, also
        // through a second save of the loaded copy.
        QCOMPARE(r.columnWidth(5), 0.0);
        QCOMPARE(r.rowHeight(5), 0.0);
        QCOMPARE(r.pageSetup().rowBreaks, QList<int>{2});
        PageSetup moved = r.pageSetup();
        moved.rowBreaks = {1, 3};
        r.setPageSetup(moved);
        again.saveAs(dir.filePath("again.xlsx"));
        QCOMPARE(Workbook::load(dir.filePath("again.xlsx")).sheet("sheet5").pageSetup().rowBreaks, QList<int>({1, 3}));
        // With breaks after rows 1 and 3 over A1:D4, the pages hold row 1, rows 2 to 3, and row 4.
        // That makes three pages, the second starting at row 2.
        const SheetPainter broken(r, CellRange(1, 1, 4, 4));
        QCOMPARE(broken.pageCount(), 3);
        QCOMPARE(broken.page(1).rows.first().first, 2);
        QCOMPARE(r.text(1, 1), QString("标题"));
        QCOMPARE(r.text(6, 1), kWideNames);
        QCOMPARE(r.text(2, 1), QString("5"));
        QCOMPARE(r.text(2, 2), QString("2.5"));
        QCOMPARE(r.value(2, 3), QVariant(true));
        QCOMPARE(r.cell(2, 4)->formula, QString("A2+B2"));
        QCOMPARE(r.text(2, 4), QString("7.5"));
        QCOMPARE(r.value(3, 1), QVariant(1.0));
        QVERIFY(r.mergeAt(4, 1));
        // C4 lies on the right edge of B3:C4, so it carries a thin right border.
        QCOMPARE(r.cell(4, 3)->style.borderRight, QString("thin"));
        QCOMPARE(r.cell(1, 1)->style.fontName, QString("黑体"));
        QCOMPARE(r.cell(1, 1)->style.fontSize, 16.0);
        QCOMPARE(r.cell(1, 1)->style.vertical, QString("center"));
        // The column width is compared within one unit, while the row height is compared exactly.
        QVERIFY(qAbs(r.columnWidth(2) - 20) < 1);
        QCOMPARE(r.rowHeight(1), 30.0);
        QCOMPARE(r.pageSetup().orientation, PageSetup::Orientation::Landscape);
        QCOMPARE(r.pageSetup().printArea, QString("A1:D4"));
        QVERIFY(r.pageSetup().fitToPage);
    }

    // Every bad file gives a message naming it; nothing crashes and the file stays.
    void badFilesAreRefusedByName_data() {
        // Each row's bytes are either the file content as it stands or a keyword that the test
        // slot turns into a crafted package. The keywords give a truncated package, a cell at
        // XFE1, shared-string index 9 where only 2 exist, and a shared-strings part padded past
        // ZipPackage::kMaxPartSize. "missing" writes no file at all.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a zip") << QByteArray("教师名,班级名\n") << "invalid";
        QTest::newRow("old binary workbook renamed")
            << QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(2000, '\0') << "invalid";
        QTest::newRow("empty file") << QByteArray() << "invalid";
        QTest::newRow("truncated") << QByteArray("truncated") << "invalid";
        QTest::newRow("cell past the last column") << QByteArray("beyond") << "invalid";
        QTest::newRow("shared string out of range") << QByteArray("sst") << "invalid";
        QTest::newRow("part inflating past the cap") << QByteArray("bomb") << "too large";
        QTest::newRow("missing") << QByteArray("missing") << "missing";
    }
    void badFilesAreRefusedByName() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("zkb.xlsx");
        // The truncated file keeps the first half of a valid package, which cuts off its end,
        // where a zip's central directory lies.
        if (bytes == "truncated") {
            QVERIFY(writeZip(path, programPackage(kProgramCells)));
            QByteArray whole = fileBytes(path);
            bytes = whole.left(whole.size() / 2);
        } else if (bytes == "beyond") {
            QVERIFY(writeZip(path, programPackage("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")));
            bytes = fileBytes(path);
        } else if (bytes == "sst") {
            QVERIFY(writeZip(path, programPackage("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c></row>")));
            bytes = fileBytes(path);
        } else if (bytes == "bomb") {
            auto parts = programPackage(kProgramCells);
            // parts[4] is the shared strings. kMaxPartSize + 1 spaces make the part exceed the cap
            // once inflated, while the spaces compress to a small file.
            parts[4].second = "<?xml version=\"1.0\"?><sst>" + QByteArray(ZipPackage::kMaxPartSize + 1, ' ') + "</sst>";
            QVERIFY(writeZip(path, parts));
            bytes = fileBytes(path);
        }
        // The chosen bytes overwrite whatever is at path; for "missing" nothing is written, so no
        // file exists there.
        if (kind != "missing") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // Every failure must be a File error. Its message must contain the native form of the path
        // and equal the matching ready-made text for missing, too large or invalid files.
        try {
            Workbook::load(path);
            QFAIL("a bad file was read");
        } catch (const WorkbookError& e) {
            QCOMPARE(e.kind(), WorkbookError::Kind::File);
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
            QCOMPARE(e.message(), kind == "missing"     ? WorkbookError::missingFileText(path)
                                  : kind == "too large" ? WorkbookError::tooLargeFileText(path)
                                                        : WorkbookError::invalidFileText(path));
        }
        // Loading must leave the bad file as it was, byte for byte.
        if (kind != "missing")
            QCOMPARE(fileBytes(path), bytes);
    }

    void aFailedSaveLeavesTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zkb.xlsx");
        QVERIFY(writeZip(path, programPackage(kProgramCells)));
        const QByteArray before = fileBytes(path);
        Workbook book = Workbook::load(path);
        book.sheet("总课表").setValue(1, 1, "改");
        // Two targets that cannot be written: a path under folders that do not exist, and the
        // temporary folder itself, a directory where a file was asked for. Each throws the
        // unwritable-file text for its own target.
        for (const QString& target : {dir.filePath("no/such/folder/zkb.xlsx"), dir.path()}) {
            try {
                book.saveAs(target);
                QFAIL("saved where nothing can be written");
            } catch (const WorkbookError& e) {
                QCOMPARE(e.message(), WorkbookError::unwritableFileText(target));
            }
        }
        // Neither failed save may touch the file the book was loaded from.
        QCOMPARE(fileBytes(path), before);
    }

    // A title merged across A1:F1 sits over 119 numbered rows. The sheet is fitted one page wide
    // with no limit down, so the plan must need at least two pages.
    void printsToPdfPagedByThePageSetup() {
        QTemporaryDir dir;
        Workbook book;
        Worksheet& s = book.addSheet("kb");
        s.setValue(1, 1, "青岚初级中学初一(1)班课程表");
        s.setFont(CellRange(1, 1, 1, 1), "黑体", 16);
        s.merge(CellRange(1, 1, 1, 6));
        for (int r = 2; r <= 120; ++r) {
            s.setValue(r, 1, r - 1);
            s.setValue(r, 2, QStringLiteral("语文%1").arg(r));
        }
        s.setBorders(CellRange(2, 1, 120, 6));
        PageSetup page;
        page.fitToPage = true;
        page.fitHeight = 0;
        s.setPageSetup(page);
        const SheetPainter painter(s);
        QVERIFY(painter.pageCount() >= 2);
        const QString pdf = dir.filePath("out.pdf");
        // The target sends the print to this PDF file and is cleared right after, so later prints
        // do not write into it.
        SheetPrinter::setPrintTarget(pdf);
        SheetPrinter::print(s);
        SheetPrinter::setPrintTarget(QString());
        // The file's page count must equal the painter's plan, and its text must include the title
        // and the entries of the first and last data rows.
        QCOMPARE(pdfPages(pdf), painter.pageCount());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("青岚初级中学初一(1)班课程表"), qPrintable(text.left(300)));
        QVERIFY(text.contains("语文2") && text.contains("语文120"));
        // A range prints alone, on one page.
        SheetPrinter::setPrintTarget(pdf);
        // Only rows 2 to 10 of columns A and B are printed. The title row lies outside that range,
        // so its text must not appear.
        SheetPrinter::print(s, CellRange(2, 1, 10, 2));
        SheetPrinter::setPrintTarget(QString());
        QCOMPARE(pdfPages(pdf), 1);
        QVERIFY(!pdfText(pdf).contains("课程表"));
    }

    // The workbook part and the sheets' tabs agree on the sheet shown on
    // opening, in new workbooks and in saved ones; nothing else changes.
    void opensOnTheSheetSet() {
        QTemporaryDir dir;
        const QString path = dir.filePath("bjkb.xlsx");
        Workbook made;
        for (const char* name : {"sheet2", "sheet3", "kb"})
            made.addSheet(name);
        // A new book's active sheet is the first one added. The choice survives a save and reload,
        // and a change writes activeTab as the zero-based index, 2 for the third sheet kb.
        QCOMPARE(made.activeSheet(), QString("sheet2"));
        made.setActiveSheet("sheet3");
        made.saveAs(path);
        Workbook book = Workbook::load(path);
        QCOMPARE(book.activeSheet(), QString("sheet3"));
        book.setActiveSheet("kb");
        const QString copy = dir.filePath("copy.xlsx");
        book.saveAs(copy);
        QCOMPARE(Workbook::load(copy).activeSheet(), QString("kb"));
        QVERIFY(zipPart(copy, "xl/workbook.xml").contains("activeTab=\"2\""));
        // Only the active sheet's part is marked tabSelected. sheet3.xml is the third part,
        // belonging to kb; sheet2.xml belongs to the sheet that was active before the change.
        QVERIFY(!zipPart(copy, "xl/worksheets/sheet2.xml").contains("tabSelected"));
        QVERIFY(zipPart(copy, "xl/worksheets/sheet3.xml").contains("tabSelected=\"1\""));
        // The styles part must be identical across both saves, so changing the active sheet alters
        // nothing there.
        QCOMPARE(zipPart(copy, "xl/styles.xml"), zipPart(path, "xl/styles.xml"));
        // Naming a sheet the book lacks throws MissingSheet instead of changing the choice.
        try {
            book.setActiveSheet("sheet9");
            QFAIL("a missing sheet was made active");
        } catch (const WorkbookError& e) {
            QCOMPARE(e.kind(), WorkbookError::Kind::MissingSheet);
        }
    }

    // A sheet far larger than the paper: fitting it to one page would print
    // text no one reads, so it flows onto pages at a readable size, taken
    // across then down, each with the title rows and column.
    void largeSheetFlowsOntoReadablePagesWithItsHeads() {
        QTemporaryDir dir;
        Workbook book;
        Worksheet& s = book.addSheet("sheet4");
        // Column A numbers the body rows, row 1 and row 2 label the columns, and every bordered
        // cell from row 3 on holds text.
        const int rows = 60, columns = 120;
        for (int c = 2; c <= columns; ++c) {
            s.setValue(1, c, "一");
            s.setValue(2, c, QString("班%1").arg(c));
            for (int r = 3; r <= rows; ++r)
                s.setValue(r, c, "语文");
        }
        for (int r = 3; r <= rows; ++r)
            s.setValue(r, 1, r);
        s.setBorders(CellRange(1, 1, rows, columns));
        PageSetup page;
        page.fitToPage = true; // one page wide, one page high
        s.setPageSetup(page);
        // Fitting one page both ways would need text far below the readable size. The painter
        // stops at kReadablePoints and uses more pages, so its scale is that size over the default
        // 11 points.
        const SheetPainter fitted(s);
        QVERIFY(fitted.pageCount() > 1);
        QCOMPARE(fitted.scale(), SheetPainter::kReadablePoints / 11);

        // Now unfitted and taken across then down, with rows 1 to 2 and column A repeated as
        // heads.
        page.fitToPage = false;
        page.overThenDown = true;
        page.titleRowFirst = 1;
        page.titleRowLast = 2;
        page.titleColumnFirst = page.titleColumnLast = 1;
        s.setPageSetup(page);
        const SheetPainter painter(s);
        const int n = painter.pageCount();
        // The last page carries the highest across and down numbers, so their product must equal
        // the page count.
        const int across = painter.page(n - 1).across, down = painter.page(n - 1).down;
        QVERIFY(across > 2 && down > 1);
        QCOMPARE(n, across * down);
        int lastColumn = 0, lastRow = 0;
        for (int i = 0; i < n; ++i) {
            const SheetPainter::Page& p = painter.page(i);
            // Across then down, page i sits in page row i / across + 1 and page column i % across
            // + 1. For example, with 4 across, page 5 is down 2, across 2.
            QCOMPARE(p.down, i / across + 1);
            QCOMPARE(p.across, i % across + 1);
            // Every page shows the heads: in place on the first row and column
            // of pages, repeated before the rest.
            QCOMPARE(p.rows.first().first, 1);
            QCOMPARE(p.columns.first().first, 1);
            // rows and columns are lists of bands. Pages in the first page row have one row band
            // starting at row 1; later ones have the head band 1 to 2 followed by their body band.
            // Columns follow the same rule with column A.
            QCOMPARE(p.rows.size(), p.down == 1 ? 1 : 2);
            QCOMPARE(p.columns.size(), p.across == 1 ? 1 : 2);
            if (p.rows.size() == 2)
                QCOMPARE(p.rows.first().last, 2);
            // The body bands follow on without a gap or a repeat.
            if (p.down == 1)
                QCOMPARE(p.columns.last().first, lastColumn + 1);
            // Column bands are followed only along the first page row and row bands only down the
            // first page column. Each band must start one past where the previous one ended.
            lastColumn = p.down == 1 ? p.columns.last().last : lastColumn;
            if (p.across == 1) {
                QCOMPARE(p.rows.last().first, lastRow + 1);
                lastRow = p.rows.last().last;
            }
        }
        // The final bands end at column 120 and row 60, so no part of the sheet was left off.
        QCOMPARE(lastColumn, columns);
        QCOMPARE(lastRow, rows);
        const QString pdf = dir.filePath("pages.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // print's result for this unscaled plan is 11.0, and the PDF must have as many pages as
        // the plan.
        QCOMPARE(painter.print(printer), 11.0);
        QCOMPARE(pdfPages(pdf), n);
        // Each page carries a line with its number, the total, and its place in the grid. The last
        // page's line must show n of n together with its down and across numbers.
        QVERIFY(pdfText(pdf).contains(QString("第%1页，共%1页（第%2排，从左数第%3张）").arg(n).arg(down).arg(across)));
    }

    // A text too long for its cell is shrunk or wrapped into it; what cannot
    // fit even so keeps its start. Each box is set from the text as measured
    // here, so the case holds whatever fonts the text resolves to.
    void longTextsFitTheirCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("share"); // of the text's width at the cell's size, for a wrapping box
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << "语文" << 0.0 << "as is";
        QTest::newRow("a little long") << "初一(10)班" << 0.0 << "shrunk";
        QTest::newRow("two names in a tall cell") << "蒋秀英蔡红梅" << 0.6 << "wrapped";
        // Five widths from 0.40 to 0.60 of the long class name's width, each expected to wrap at
        // full size.
        for (const double share : {0.40, 0.45, 0.50, 0.55, 0.60})
            QTest::addRow("a class name at %.2f of its width", share) << "高中二年级（12）班国际实验部" << share << "wrapped";
        QTest::newRow("far too long") << "青山中学附属实验学校初一(1)班课程表" << 0.0 << "start";
        // A name a little too wide stays whole on one line, though the cell could take two.
        QTest::newRow("a name in a tall cell") << "化学老师147" << 0.0 << "shrunk in a tall cell";
    }

    void longTextsFitTheirCells() {
        QFETCH(QString, text);
        QFETCH(double, share);
        QFETCH(QString, expected);
        QImage device(10, 10, QImage::Format_RGB32);
        device.setDotsPerMeterX(2835); // 72 dpi: one pixel a point
        device.setDotsPerMeterY(2835);
        // Fonts are sized through CellText::setSize on the same 72 dpi image, so these
        // measurements match the ones fit() makes.
        const auto metricsAt = [&](double size) {
            QFont font("宋体");
            CellText::setSize(font, size, &device);
            return QFontMetricsF(font, &device);
        };
        // The cell's own size 11, its one-line floor 8.8 and its smallest size 7;
        // the text keeps 3 points of the width and 1 of the height to the lines.
        const double own = metricsAt(11).horizontalAdvance(text), floor = metricsAt(8.8).horizontalAdvance(text);
        const double lineHeight = metricsAt(11).lineSpacing();
        // Each box sits just past or just short of a threshold. "as is" has 1 point to spare
        // beyond the 3 kept. "shrunk" lies midway between the widths at 11 and 8.8 points, with
        // one line of height or two. "wrapped" is share of the width with ceil(1/share)+2 lines,
        // e.g. 0.6 gives 2+2 = 4. The last box is half the width at 7 points and 1.5 lines high.
        QSizeF box;
        if (expected == "as is")
            box = QSizeF(own + 4, lineHeight + 2);
        else if (expected.startsWith("shrunk"))
            box = QSizeF((own + floor) / 2 + 3, (expected == "shrunk" ? 1 : 2) * lineHeight + 2);
        else if (expected == "wrapped")
            box = QSizeF(share * own + 3, (std::ceil(1 / share) + 2) * lineHeight + 1);
        else // too long for one line at the smallest size and too low for two
            box = QSizeF(metricsAt(7).horizontalAdvance(text) / 2 + 3, 1.5 * metricsAt(7).lineSpacing() + 1);
        const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
        // fit is given the cell's own size 11 and the smallest 7. It returns the chosen size, the
        // alignment flags, and the text, with line breaks inserted when it wraps.
        const CellText::Fit f = CellText::fit(QFont("宋体"), text, QRectF(QPointF(0, 0), box), centred, 11, 7, &device);
        const QFontMetricsF m = metricsAt(f.size);
        QFont font("宋体");
        CellText::setSize(font, f.size, &device);
        if (expected == "as is") {
            QCOMPARE(f.size, 11.0);
            QCOMPARE(f.flags, centred);
        } else if (expected.startsWith("shrunk")) {
            // A shrunk text stays on one line, and its measured width at the chosen size fits the
            // box.
            QVERIFY(f.size < 11 && f.size >= 7);
            QCOMPARE(f.flags, centred);
            QVERIFY(m.horizontalAdvance(text) <= box.width());
        } else if (expected == "wrapped") {
            QCOMPARE(f.size, 11.0);
            QCOMPARE(f.flags, centred);
            // Drawn as its lines, which break where the language lets them:
            // none starts with a closing bracket or inside a number.
            const QStringList lines = f.text.split(u'\n');
            QVERIFY(lines.size() > 1);
            qsizetype at = 0;
            for (const QString& line : lines) {
                // at is each line's offset in the original text, so the characters on both sides
                // of every break can be checked. A break between two digits would split the 12 in
                // the class name.
                QVERIFY2(at == 0 || (text[at] != u'）' && !(text[at].isDigit() && text[at - 1].isDigit())),
                         qPrintable(text.mid(at)));
                QVERIFY(m.horizontalAdvance(line) <= box.width() - 3);
                at += line.size();
            }
        } else {
            // Text that is too long drops to the smallest size and is aligned left, so its start
            // stays in view.
            QCOMPARE(f.size, 7.0);
            QCOMPARE(f.flags & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
            // Whole characters from the start, the rest said by "…": no character is cut.
            QVERIFY2(f.text.endsWith(u'…') && text.startsWith(f.text.chopped(1)) && f.text.size() > 3,
                     qPrintable(f.text));
            QVERIFY(m.horizontalAdvance(f.text) <= box.width() - 3);
        }
        // In every case except the cut one, the drawn text with its breaks removed equals the
        // original, so no character was lost or added.
        if (expected != "start")
            QCOMPARE(QString(f.text).remove(u'\n'), text);
    }

    // A print writes a cell's Chinese and Latin letters in one font where the
    // machine has a Chinese font that writes both, whatever fill-in fonts it
    // also holds: a font with Chinese letters only would be set beside the
    // Latin of another, wider than either.
    void chineseAndLatinPrintInOneFont() {
        // Looks for any family without "Mono" in its name that supports both Simplified Chinese
        // and Latin; without one the claim cannot hold, so the case is skipped.
        bool whole = false;
        for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
            whole |= !family.contains("Mono") && QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin);
        if (!whole)
            QSKIP("no Chinese font here writes Latin letters");
        Worksheet s("sheet6");
        s.setValue(1, 1, "初一(10)班 Communicative English");
        const SheetPainter painter(s);
        QImage device(1, 1, QImage::Format_RGB32);
        // Lays out the cell's mixed text as one line in the requested family on an image device,
        // then collects the family of each glyph run. A single family means both scripts were set
        // in the same font.
        QTextLayout layout(s.text(1, 1), QFont("宋体"), &device);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QSet<QString> fonts;
        for (const QGlyphRun& run : layout.glyphRuns())
            fonts << run.rawFont().familyName();
        QCOMPARE(fonts.size(), 1);
    }

    // A row grows where a text kept in its cell would be cut even at the
    // smallest size, and only there; the text then prints whole.
    void rowsGrowToKeepTextsWhole_data() {
        // Columns: the text, whether A1:C1 gets borders, column B's width, whether row 1 has a set
        // height of 18, and whether the painter must grow the row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("boxed");
        QTest::addColumn<double>("columnWidth");
        QTest::addColumn<bool>("sized");
        QTest::addColumn<bool>("grows");
        const QString longName = "高中二年级（12）班国际实验部";
        // A column that holds the name at the smallest size but not at its own, in the painter's font.
        const auto holdsAt = [](const QString& text, double points) {
            double width = 1;
            // Widens the column one unit at a time until, less 3 points, it takes the text's width
            // at the given size.
            while (SheetPainter::columnPoints(width) - 3 < SheetPainter::textWidth(CellStyle(), text, points))
                ++width;
            return width;
        };
        const double shrunk = holdsAt("初一(10)班", SheetPainter::kReadablePoints);
        // The width that holds the name shrunk must be narrower than the one at full size, or the
        // first row would not test shrinking at all.
        QVERIFY(shrunk < holdsAt("初一(10)班", 11));
        QTest::newRow("a name that fits shrunk") << "初一(10)班" << true << shrunk << true << false;
        QTest::newRow("a long name in a table cell") << longName << true << 12.0 << true << true;
        QTest::newRow("a long name in a row of no set height") << longName << true << 12.0 << false << true;
        // Without borders the text may run on over empty neighbours, so the row keeps its height.
        QTest::newRow("a free-standing text runs on") << longName << false << 12.0 << true << false;
        // Width 0 hides column B, so its text needs no room and the row stays as it is.
        QTest::newRow("a hidden column") << longName << true << 0.0 << true << false;
    }

    void rowsGrowToKeepTextsWhole() {
        QFETCH(QString, text);
        QFETCH(bool, boxed);
        QFETCH(double, columnWidth);
        QFETCH(bool, sized);
        QFETCH(bool, grows);
        Worksheet s("sheet5");
        // B1 holds the text under test, and D1, outside the bordered A1:C1, holds other text.
        s.setValue(1, 2, text);
        s.setValue(1, 4, "语文");
        s.setColumnWidth(2, columnWidth);
        if (boxed)
            s.setBorders(CellRange(1, 1, 1, 3));
        if (sized)
            s.setRowHeight(1, 18);
        const SheetPainter painter(s, CellRange(1, 1, 1, 4));
        // Height before any growth: 18 when set, otherwise 11 × 1.3 = 14.3 for the default
        // 11-point text.
        const double before = sized ? 18 : 11 * 1.3;
        if (!grows) {
            // A row that must not grow keeps the larger of that height and the sheet's own.
            QCOMPARE(painter.rowHeight(1), std::max(before, s.rowHeight(1)));
            return;
        }
        QVERIFY2(painter.rowHeight(1) > before, qPrintable(QString::number(painter.rowHeight(1))));
        // When the row grows, B1's text prints whole, possibly over several lines, and at no less
        // than the readable size.
        for (const SheetPainter::Placed& t : painter.texts(0))
            if (t.column == 2) {
                QCOMPARE(QString(t.text).remove(u'\n'), text);
                QVERIFY(t.size >= SheetPainter::kReadablePoints);
            }
    }

    // A word never breaks inside on paper: a column narrower than a word of
    // its cells widens (fewer columns go on a page), the text wrapping between
    // its words; also where fitting to the paper brings the print down to the
    // readable size, so a column is measured at the size it prints at.
    void printedWordsStayWhole_data() {
        QTest::addColumn<bool>("fitted");
        QTest::newRow("at full size") << false;
        QTest::newRow("fitted to one page tall") << true;
    }

    void printedWordsStayWhole() {
        QFETCH(bool, fitted);
        // Four texts cycle over 60 × 20 cells in a 10.5-point font. Every column is 6 wide,
        // narrower than the longest Latin words.
        const QStringList names{"Communicative English", "Physical Education", "初一(10)班 Mathematics", "语文"};
        Worksheet s("sheet7");
        for (int r = 1; r <= 60; ++r)
            for (int c = 1; c <= 20; ++c)
                s.setValue(r, c, names[(r + c) % names.size()]);
        s.setFont(CellRange(1, 1, 60, 20), "宋体", 10.5);
        s.setBorders(CellRange(1, 1, 60, 20));
        for (int c = 1; c <= 20; ++c)
            s.setColumnWidth(c, 6);
        PageSetup page;
        // fitWidth 0 with fitHeight 1 asks for one page tall and any number of pages wide. Only
        // the fitted row turns fitting on.
        page.fitToPage = fitted;
        page.fitWidth = 0;
        page.fitHeight = 1;
        s.setPageSetup(page);
        const SheetPainter painter(s);
        QVERIFY(painter.pageCount() > 1);
        int wrapped = 0;
        // Every placed text must be at least the readable size, allowing 0.01 for rounding. Each
        // word of each printed line must be one of the cell's own unbreakable words, so no word
        // was split across lines.
        for (int i = 0; i < painter.pageCount(); ++i)
            for (const SheetPainter::Placed& t : painter.texts(i)) {
                const QString what = QString("%1 on page %2").arg(t.text).arg(i + 1);
                QVERIFY2(t.size >= SheetPainter::kReadablePoints - 0.01, qPrintable(what));
                const QStringList words = CellText::unbreakableWords(s.text(t.row, t.column));
                const QStringList lines = t.text.split(u'\n');
                wrapped += lines.size() > 1;
                for (const QString& line : lines)
                    for (const QString& word : CellText::unbreakableWords(line))
                        QVERIFY2(words.contains(word), qPrintable(what));
            }
        // At least one text must have wrapped; otherwise the word check above would pass without
        // testing any break.
        QVERIFY(wrapped > 0);
    }

    // A wrapping cell in a row of no set height wraps at its own size, and the
    // row fits its lines, as a spreadsheet program shows it: rows of as many
    // lines are as high, and no text shrinks onto one line instead.
    void wrappingCellsKeepTheirSize() {
        Worksheet s("sheet3");
        // Column B is 30 wide, and its four wrapping texts repeat one unit 1, 3, 4 and 12 times.
        s.setColumnWidth(2, 30);
        const QString unit = "初一(1)语文5 ";
        const QStringList texts = {unit, unit.repeated(3), unit.repeated(4), unit.repeated(12)};
        for (int r = 0; r < texts.size(); ++r) {
            s.setValue(r + 1, 1, QString("老师%1").arg(r));
            s.setValue(r + 1, 2, texts[r]);
        }
        s.setBorders(CellRange(1, 1, int(texts.size()), 2));
        s.setWrap(CellRange(1, 2, int(texts.size()), 2), true);
        const SheetPainter painter(s);
        // No wrapping text is shrunk below its 11 points.
        for (const SheetPainter::Placed& t : painter.texts(0))
            QCOMPARE(t.size, 11.0);
        // The single-line row stays 15 points high. Rows 2 and 3 wrap to the same number of lines
        // and so are equally high, and row 4 with 12 units must be more than half again as high as
        // row 2.
        QCOMPARE(painter.rowHeight(1), 15.0);
        QVERIFY(painter.rowHeight(2) > 20);
        QCOMPARE(painter.rowHeight(3), painter.rowHeight(2));
        QVERIFY(painter.rowHeight(4) > 1.5 * painter.rowHeight(2));
    }

    // A title in a large font over a table wider than the paper: its row grows
    // to hold it, and each page shows it once, over the repeated first column
    // and the page's own columns together: never squeezed into the first
    // column, never cut over a page that has one narrow column of its own.
    void headingsShowOnceAndWhole() {
        // A 20-point title merged across A1:AD1 sits over a 30-column table. Row 2 and column A
        // are repeated heads, and pages go across then down.
        Workbook book;
        Worksheet& s = book.addSheet("sheet4");
        const QString title = "青山中学总课程表";
        s.setValue(1, 1, title);
        s.setFont(CellRange(1, 1, 1, 1), "黑体", 20);
        s.merge(CellRange(1, 1, 1, 30));
        for (int c = 2; c <= 30; ++c) {
            s.setValue(2, c, QString("初一(%1)班").arg(c));
            s.setValue(3, c, "语文");
        }
        s.setValue(3, 1, 1);
        s.setColumnWidth(1, 5);
        // Columns that hold the class names at their own size, in the painter's font.
        for (int c = 2; c <= 30; ++c)
            s.setColumnWidth(c, SheetPainter::widthToHold(CellStyle(), "初一(30)班"));
        s.setBorders(CellRange(2, 1, 3, 30));
        PageSetup page;
        page.overThenDown = true;
        page.titleRowFirst = page.titleRowLast = 2;
        page.titleColumnFirst = page.titleColumnLast = 1;
        s.setPageSetup(page);
        const SheetPainter painter(s);
        QVERIFY(painter.pageCount() >= 2);
        // Row 1 grows to at least 1.2 times the title's 20 points, while row 2 keeps the sheet's
        // default height.
        QVERIFY2(painter.rowHeight(1) >= 20 * 1.2, qPrintable(QString::number(painter.rowHeight(1))));
        QCOMPARE(painter.rowHeight(2), s.defaultRowHeight());
        // Width of column A in points: (trunc(5·7 + 0.5) + 5) × 0.75 = (35 + 5) × 0.75 = 30.
        const double firstColumn = (std::trunc(5 * 7 + 0.5) + 5) * 0.75;
        // On each of the first two pages the title appears exactly once at 20 points. On the
        // second page it starts at the left edge and ends more than 100 points past column A, so
        // it spans the repeated column and that page's own columns.
        for (int i = 0; i < 2; ++i) {
            int shown = 0;
            for (const SheetPainter::Placed& t : painter.texts(i)) {
                if (t.row != 1)
                    continue;
                ++shown;
                QCOMPARE(t.text, title);
                QCOMPARE(t.size, 20.0);
                if (i > 0)
                    QVERIFY2(t.box.left() < 0.01 && t.box.right() > firstColumn + 100,
                             qPrintable(QString("%1 %2").arg(t.box.left()).arg(t.box.right())));
            }
            QCOMPARE(shown, 1);
        }

        // The second page across shows the first column and one narrow one.
        Worksheet& narrow = book.addSheet("sheet5");
        const QString workload = "青山中学监考工作量表";
        narrow.setValue(1, 1, workload);
        narrow.setFont(CellRange(1, 1, 1, 1), "黑体", 16);
        narrow.setAlignment(CellRange(1, 1, 1, 1), "center", "center");
        narrow.merge(CellRange(1, 1, 1, 3));
        for (int c = 1; c <= 3; ++c)
            narrow.setValue(2, c, "合计");
        narrow.setBorders(CellRange(2, 1, 2, 3));
        narrow.setColumnWidth(1, 12);
        narrow.setColumnWidth(2, 78);
        narrow.setColumnWidth(3, 6);
        narrow.setPageSetup(page);
        const SheetPainter pages(narrow);
        QCOMPARE(pages.pageCount(), 2);
        // The last column band of page two starts at C.
        QCOMPARE(pages.page(1).columns.last().first, 3);
        int shown = 0;
        // The 16-point title shows once on that page, possibly shrunk but never below the readable
        // size.
        for (const SheetPainter::Placed& t : pages.texts(1))
            if (t.row == 1) {
                ++shown;
                QCOMPARE(t.text, workload);
                QVERIFY(t.size >= SheetPainter::kReadablePoints);
            }
        QCOMPARE(shown, 1);
    }

    void printingWithoutAPrinterGivesTheCallersText() {
        // Runs only where no default printer exists. Printing then throws NoPrinter with its
        // default text, and message() returns the caller's text when given one.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a printer");
        Workbook book;
        Worksheet& s = book.addSheet("sheet2");
        s.setValue(1, 1, "x");
        try {
            SheetPrinter::print(s);
            QFAIL("printed without a printer");
        } catch (const WorkbookError& e) {
            QCOMPARE(e.kind(), WorkbookError::Kind::NoPrinter);
            QCOMPARE(e.message(), QString("你的电脑没有安装好打印机。请安装后再试！"));
            QCOMPARE(e.message("你的电脑还没有安装好打印机。请安装后再试！"),
                     QString("你的电脑还没有安装好打印机。请安装后再试！"));
        }
    }

    void previewsThroughThePromptLayer() {
        ScriptedPrompt::Scope prompt;
        Workbook book;
        Worksheet& s = book.addSheet("sheet3");
        s.setValue(1, 1, "教师任课情况表");
        bool previewed = false;
        // The scripted prompt layer receives the dialog that preview() opens. The handler records
        // whether it is a print preview dialog and returns 0, and the script must then be used up.
        prompt->onDialog([&](QDialog* d) {
            previewed = qobject_cast<QPrintPreviewDialog*>(d) != nullptr;
            return 0;
        });
        SheetPrinter::preview(s);
        QVERIFY(previewed);
        QVERIFY(prompt->scriptUsedUp());
    }

    void showsACopyAndKeepsEarlierOnes() {
        QTemporaryDir dir;
        // Exports go to a temporary folder, and opening is routed to a handler that records each
        // file. Two shows of the same sheet must produce two distinct files, both kept.
        ShowWorkbook::setExportFolder(dir.filePath("exports"));
        Workbook book;
        book.addSheet("kb").setValue(1, 1, "各班课表");
        QStringList opened;
        DesktopShell::setOpenHandler([&](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });
        test::ScriptedPrompt::Scope prompt;
        const QString first = ShowWorkbook::show(book, "kb");
        const QString second = ShowWorkbook::show(book, "kb");
        QCOMPARE(opened, QStringList({first, second}));
        QVERIFY(first != second && QFile::exists(first) && QFile::exists(second));
        QVERIFY(first.startsWith(dir.filePath("exports")));
        // Each hand-over names the whole path, opened or not; no program is no failure.
        DesktopShell::setOpenHandler([](const QUrl&) { return false; });
        const QString third = ShowWorkbook::show(book, "kb");
        // Each show posts one message giving the native path, and its ending says whether the file
        // was opened.
        QCOMPARE(prompt->texts(),
                 QStringList({"文件已保存在：\n" + QDir::toNativeSeparators(first) + "\n已用电子表格程序打开。",
                              "文件已保存在：\n" + QDir::toNativeSeparators(second) + "\n已用电子表格程序打开。",
                              "文件已保存在：\n" + QDir::toNativeSeparators(third) +
                                  "\n这台电脑上没有能打开它的电子表格程序，请在装有电子表格程序的电脑上打开这个文件。"}));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
        QVERIFY(QFile::exists(first) && QFile::exists(second) && QFile::exists(third));
        QCOMPARE(QDir(dir.filePath("exports")).entryList(QDir::Files).size(), 3);
        // Restores the global open handler and export folder, so later cases see neither.
        DesktopShell::setOpenHandler({});
        ShowWorkbook::setExportFolder(QString());
    }
};

// QTEST_MAIN creates the application object, which the font, printer and dialog cases use.
QTEST_MAIN(TestWorkbook)
#include "test_workbook.moc"
