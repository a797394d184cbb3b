// Workbooks made to hurt the reader: each is refused, or read with what is
// not sound left out, within the reader's bounds.
#include "tests/support/TestPrelude.h"
#include "platform/AnsweringWork.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/WorkbookReader.h"
#include "tests/support/ZipFixture.h"
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <tuple>
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package whose workbook lists `sheets` (name, relation id) and whose
// relations give each id its part; `parts` are the worksheet parts themselves.
QList<QPair<QString, QByteArray>> package(const QList<QPair<QByteArray, QByteArray>>& sheets,
                                          const QList<QPair<QByteArray, QByteArray>>& relations,
                                          const QList<QPair<QString, QByteArray>>& parts,
                                          const QByteArray& styles = {}, const QByteArray& strings = {}) {
    QByteArray book = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><sheets>";
    for (const auto& [name, id] : sheets)
        book += "<sheet name=\"" + name + "\" sheetId=\"1\" r:id=\"" + id + "\"/>";
    book += "</sheets></workbook>";
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& [id, target] : relations)
        rels += "<Relationship Id=\"" + id + "\" Type=\"" + kRel + "/worksheet\" Target=\"" + target + "\"/>";
    if (!styles.isEmpty())
        rels += "<Relationship Id=\"rS\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/>";
    if (!strings.isEmpty())
        rels += "<Relationship Id=\"rT\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    QList<QPair<QString, QByteArray>> out{
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", book},
        {"xl/_rels/workbook.xml.rels", rels}};
    if (!styles.isEmpty())
        out.append({"xl/styles.xml", styles});
    if (!strings.isEmpty())
        out.append({"xl/sharedStrings.xml", strings});
    return out + parts;
}

QByteArray sheetPart(const QByteArray& body) { return "<worksheet xmlns=\"" + kMain + "\">" + body + "</worksheet>"; }

// One sheet "表" of the given worksheet body.
QList<QPair<QString, QByteArray>> oneSheet(const QByteArray& body, const QByteArray& styles = {},
                                           const QByteArray& strings = {}) {
    return package({{"表", "rId1"}}, {{"rId1", "worksheets/sheet1.xml"}}, {{"xl/worksheets/sheet1.xml", sheetPart(body)}},
                   styles, strings);
}

const QByteArray kTwoStyles = "<styleSheet xmlns=\"" + kMain + "\"><fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>"
                              "<borders count=\"2\"><border/><border><left style=\"thin\"/></border></borders>"
                              "<cellXfs count=\"2\"><xf fontId=\"0\" borderId=\"0\"/><xf fontId=\"0\" borderId=\"1\"/></cellXfs>"
                              "</styleSheet>";

// `n` copies of `item` in rows of 1,000 cells.
QByteArray rowsOf(const QByteArray& item, int n) {
    QByteArray out = "<sheetData>";
    const QByteArray row = "<row>" + item.repeated(1000) + "</row>";
    out += row.repeated(n / 1000);
    return out + "</sheetData>";
}

} // namespace

class TestHostileWorkbooks : public QObject {
    Q_OBJECT
private slots:
    // Past a bound, too much of one kind, or a part read twice: a refusal naming the file.
    void refusedWithinBounds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("empty styled cells") << "styled" << true;
        QTest::newRow("cells with values") << "values" << true;
        QTest::newRow("shared strings") << "strings" << true;
        QTest::newRow("merges") << "merges" << true;
        QTest::newRow("one long shared string in many cells") << "long string" << true;
        QTest::newRow("one part named by two sheets") << "twice" << false;
    }
    void refusedWithinBounds() {
        QFETCH(QString, kind);
        QFETCH(bool, tooLarge);
        QTemporaryDir dir;
        const QString path = dir.filePath("hostile.xlsx");
        QList<QPair<QString, QByteArray>> parts;
        if (kind == "styled") // some 3 million empty cells that carry a border
            parts = oneSheet(rowsOf("<c s=\"1\"/>", 3'000'000), kTwoStyles);
        else if (kind == "values")
            parts = oneSheet(rowsOf("<c><v>1</v></c>", WorkbookReader::kMaxItems + 1000));
        else if (kind == "strings")
            parts = oneSheet(rowsOf("<c><v>1</v></c>", 1000),
                             {}, "<sst xmlns=\"" + kMain + "\">" + QByteArray("<si><t>x</t></si>").repeated(WorkbookReader::kMaxItems) + "</sst>");
        else if (kind == "long string") { // small on disk, some 21 million characters as cells
            const int n = int(WorkbookReader::kMaxTextCharacters / 1'000'000);
            parts = oneSheet("<sheetData><row>" + QByteArray("<c t=\"s\"><v>0</v></c>").repeated(n) + "</row></sheetData>",
                             {}, "<sst xmlns=\"" + kMain + "\"><si><t>" + QByteArray(1'000'000, 'x') + "</t></si></sst>");
        } else if (kind == "merges") {
            QByteArray merges = "<mergeCells>";
            for (int i = 1; i <= WorkbookReader::kMaxMerges + 1; ++i)
                merges += "<mergeCell ref=\"A" + QByteArray::number(2 * i) + ":B" + QByteArray::number(2 * i) + "\"/>";
            parts = oneSheet("<sheetData/>" + merges + "</mergeCells>");
        } else {
            // A 1,000-cell part listed by many sheets would be read again for each.
            parts = package({{"一", "rId1"}, {"二", "rId2"}},
                            {{"rId1", "worksheets/sheet1.xml"}, {"rId2", "worksheets/sheet1.xml"}},
                            {{"xl/worksheets/sheet1.xml", sheetPart(rowsOf("<c><v>1</v></c>", 1000))}});
        }
        QVERIFY(writeZip(path, parts));
        try {
            Workbook::load(path);
            QFAIL("the workbook was read");
        } catch (const WorkbookError& e) {
            QCOMPARE(e.kind(), WorkbookError::Kind::File);
            QCOMPARE(e.message(), tooLarge ? WorkbookError::tooLargeFileText(path) : WorkbookError::invalidFileText(path));
        }
    }

    // Sizes that are not finite and non-negative, reversed or overflowing
    // column ranges, and merges reversed, overlapping or of the whole sheet
    // are left out; the sound ones beside them are kept.
    void unsoundLayoutIsIgnored() {
        QTemporaryDir dir;
        const QString path = dir.filePath("layout.xlsx");
        QVERIFY(writeZip(path, oneSheet("<sheetFormatPr defaultRowHeight=\"nan\" defaultColWidth=\"inf\"/>"
                                        "<cols><col min=\"2\" max=\"-2147483648\" width=\"5\"/>"
                                        "<col min=\"4\" max=\"3\" width=\"5\"/><col min=\"5\" max=\"5\" width=\"-3\"/>"
                                        "<col min=\"6\" max=\"6\" width=\"nan\"/><col min=\"7\" max=\"8\" width=\"12\"/></cols>"
                                        "<sheetData><row r=\"1\" ht=\"nan\"/><row r=\"2\" ht=\"-4\"/>"
                                        "<row r=\"3\" ht=\"inf\"/><row r=\"4\" ht=\"30\"/></sheetData>"
                                        "<mergeCells><mergeCell ref=\"B2:A1\"/><mergeCell ref=\"C3:D4\"/>"
                                        "<mergeCell ref=\"D4:E5\"/><mergeCell ref=\"A1:XFD1048576\"/>"
                                        "<mergeCell ref=\"A10:B10\"/><mergeCell ref=\"A11\"/></mergeCells>"
                                        "<pageMargins left=\"-1\" right=\"nan\" top=\"1\" bottom=\"1\" header=\"0.5\" footer=\"0.5\"/>")));
        Workbook book = Workbook::load(path);
        const Worksheet& s = book.sheetAt(0);
        QCOMPARE(s.defaultRowHeight(), 15.0);
        QCOMPARE(s.defaultColumnWidth(), 8.43);
        QCOMPARE(s.columnWidths(), (QMap<int, double>{{7, 12.0}, {8, 12.0}}));
        QCOMPARE(s.rowHeights(), (QMap<int, double>{{4, 30.0}}));
        QCOMPARE(s.merges(), (QList<CellRange>{CellRange(3, 3, 4, 4), CellRange(10, 1, 10, 2)}));
        // What the file states merged is still told, for a reader that must refuse it.
        QCOMPARE(s.mergesAsWritten(), (QList<CellRange>{CellRange(3, 3, 4, 4), CellRange(10, 1, 10, 2),
                                                         CellRange(4, 4, 5, 5), CellRange(1, 1, 1048576, 16384)}));
        const PageSetup fresh;
        QCOMPARE(s.pageSetup().marginLeft, fresh.marginLeft);
        QCOMPARE(s.pageSetup().marginRight, fresh.marginRight);
        QCOMPARE(s.pageSetup().marginTop, 1.0);
    }

    // Read within bounds, a sheet stops at the first value past them and
    // keeps it, passing over blanks; only the sheets named are read. The
    // names alone are read without any sheet: one too broken to read still lists.
    void boundedReadsStopAtTheFirstValuePast() {
        QTemporaryDir dir;
        const QString path = dir.filePath("bounded.xlsx");
        const QByteArray cells = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>甲</t></is></c>"
                                 "<c r=\"D1\" t=\"inlineStr\"><is><t> </t></is></c></row>"
                                 "<row r=\"2\"><c r=\"B2\"><v>5</v></c></row>"
                                 "<row r=\"3\"><c r=\"A3\"><v>7</v></c><c r=\"B3\"><v>8</v></c></row></sheetData>";
        QVERIFY(writeZip(path, package({{"表", "rId1"}, {"坏", "rId2"}},
                                       {{"rId1", "worksheets/sheet1.xml"}, {"rId2", "worksheets/sheet2.xml"}},
                                       {{"xl/worksheets/sheet1.xml", sheetPart(cells)},
                                        {"xl/worksheets/sheet2.xml", "<worksheet><sheetData><row"}})));
        QCOMPARE(Workbook::sheetNamesOf(path), QStringList({"表", "坏"}));
        QVERIFY_THROWS_EXCEPTION(WorkbookError, Workbook::load(path));
        const Workbook book = Workbook::loadWithin(path, {"表"}, 2, 2);
        QCOMPARE(book.sheetNames(), QStringList{"表"});
        const Worksheet& s = book.sheetAt(0);
        QCOMPARE(s.text(1, 1), "甲");
        QCOMPARE(s.text(2, 2), "5");
        QVERIFY(!s.cell(3, 1) && !s.cell(3, 2));
        QVERIFY(s.overflow().has_value());
        QCOMPARE(std::make_tuple(s.overflow()->row, s.overflow()->column, s.overflow()->text), std::make_tuple(3, 1, QString("7")));
        QVERIFY(!Workbook::loadWithin(path, {"表"}, 3, 2).sheetAt(0).overflow());
    }

    // A read on a thread of its own lets this thread's events run meanwhile:
    // the read here waits for one, and what it threw comes back.
    void aReadLetsTheWindowsAnswer() {
        QTemporaryDir dir;
        const QString path = dir.filePath("one.xlsx");
        QVERIFY(writeZip(path, oneSheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>")));
        std::atomic<bool> answered = false;
        QTimer::singleShot(0, [&] { answered = true; });
        const Workbook book = whileAnswering([&] {
            while (!answered)
                QThread::yieldCurrentThread();
            return Workbook::load(path);
        });
        QCOMPARE(book.sheetAt(0).text(1, 1), "1");
        QVERIFY_THROWS_EXCEPTION(WorkbookError, whileAnswering([&] { return Workbook::load(dir.filePath("none.xlsx")); }));
    }
};

QTEST_MAIN(TestHostileWorkbooks)
#include "test_hostile_workbooks.moc"
