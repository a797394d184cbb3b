// The invigilation and workload tables put out through the template's sheet
// "监考表": the fill read back, the export's copy read back through the
// workbook layer, the preview printed headless to PDF, and the refusals.
#include "tests/support/TestPrelude.h"
#include "app/StartOptions.h"
#include "app/orvane.h"
#include "core/DesktopShell.h"
#include "core/Session.h"
#include "core/ShowWorkbook.h"
#include "invigilation/Frmgzzl.h"
#include "invigilation/Frmjkb.h"
#include "invigilation/Frmjksz.h"
#include "invigilation/InvigilationSheet.h"
#include "invigilation/PlanStore.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/Workbook.h"
#include "tests/invigilation/PlanFixture.h"
#include "tests/invigilation/PlannerDriver.h"
#include "tests/support/PdfReading.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using test::add;

namespace {

// Every edge of the cell is a thin line.
bool boxedCell(const Worksheet& s, int r, int c) {
    // Returns false when the cell was never created, so a position outside the filled area never
    // counts as boxed.
    const Cell* cell = s.cell(r, c);
    if (!cell)
        return false;
    const CellStyle& st = cell->style;
    // All four border names must equal "thin"; any other style on a single side, or none, makes
    // the cell unboxed.
    return QStringList{st.borderLeft, st.borderRight, st.borderTop, st.borderBottom} ==
           QStringList(4, QStringLiteral("thin"));
}

// Runs the PDF-to-text command with "-" as its output, so the text comes back on standard output;
// if the command cannot run, the captured output is empty and the text checks fail.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A saved plan of 2 exams and 3 rooms in the school database, with the workbooks.
void twoByThree(TestFolder& folder, const QString& school) {
    // The workbook templates are written into the folder first, so windows opened later find the
    // sheet 监考表.
    folder.makeWorkbooks();
    JetDb db = folder.school();
    // With an empty school no row goes into xxxx, and the table titles then carry no school name,
    // as exportHandsOverTheFilledCopy checks on the plain title 监考表.
    if (!school.isEmpty())
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values (?,5,4,3,0)", {school});
    // Two exams over rooms R1 to R3; R3 has no second invigilator, which leaves one empty cell in
    // the saved plan.
    PlanStore::save(db, test::savedRecords(2, {{"R1", "甲", "乙"}, {"R2", "乙", "丙"}, {"R3", "丙", ""}}), 2);
    // The session switches to the school database after the save, so windows read the plan just
    // written.
    Session::useSchoolDatabase();
}

// Opens every export's copy: the paths handed to the desktop.
struct Exports {
    // Every export lands in this temporary folder and is deleted along with it.
    QTemporaryDir dir;
    QStringList opened;
    Exports() {
        ShowWorkbook::setExportFolder(dir.path());
        // The handler stands in for the desktop: it records the local path of each file handed
        // over and returns true, so no external program opens.
        DesktopShell::setOpenHandler([this](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });
    }
    // The handler captures this object, so it is cleared on destruction; otherwise a later export
    // would append to a destroyed list.
    ~Exports() { DesktopShell::setOpenHandler({}); }
};

} // namespace

class TestInvigilationOutputs : public QObject {
    Q_OBJECT
private slots:
    // The windows are registered once for the whole class, so the WindowRegistry lookups below can
    // create Frmjkb and Frmgzzl by name.
    void initTestCase() { registerInvigilationWindows(); }
    void cleanup() { test::closeAllWindowsQuietly(); }

    // Two exams and three rooms give the area A1:C8: column A holds the labels and one column per
    // exam follows; row 1 holds the title, row 2 is unboxed, rows 3 to 5 are headers and rows 6 to
    // 8 are rooms.
    void fillLaysOutTitleCellsAndBorders() {
        QVector<QStringList> rows = test::savedRecords(2, {{"R1", "甲", "乙"}, {"R2", "乙", "丙"}, {"R3", "丙", ""}});
        Worksheet s("监考表");
        int lastRow = 0;
        const CellRange area = FillInvigilationSheet(s, rows, "青山中学监考表", [&](int r, int) { lastRow = r; });
        QCOMPARE(area.text(), QString("A1:C8"));
        QCOMPARE(lastRow, 6);
        QCOMPARE(s.text(1, 1), QString("青山中学监考表"));
        QCOMPARE(s.mergeAt(1, 3)->text(), QString("A1:C1"));
        QCOMPARE(s.text(3, 1), QString("考试日期"));
        QCOMPARE(s.text(3, 3), QString("6月2日")); // each exam keeps its own copy of the date
        QCOMPARE(s.text(8, 1), QString("R3"));
        QCOMPARE(s.text(8, 2), QString("丙"));
        // The boxed block covers exactly the headers and rooms; the checks after it probe one row
        // above, one row below and one column to the right.
        for (int r = 3; r <= 8; ++r)
            for (int c = 1; c <= 3; ++c)
                QVERIFY(boxedCell(s, r, c));
        QVERIFY(!boxedCell(s, 2, 1));
        QVERIFY(!boxedCell(s, 9, 1));
        QVERIFY(!boxedCell(s, 3, 4));
    }

    // Seventy rooms of double supervision on the template's sheet: every pair
    // prints whole at the sheet's size, every page under the dates, subjects
    // and times, and the rooms past the template's formatted part centred too.
    void printOfPairsIsWholeOnEveryPage() {
        TestFolder folder;
        folder.makeWorkbooks();
        QVector<QStringList> rooms;
        for (int r = 1; r <= 70; ++r) {
            QStringList room{QString("初二(%1)班").arg(r)};
            for (int e = 0; e < 6; ++e)
                room << QString("欧阳秀英%1、司马文静%2").arg(r).arg(e);
            rooms << room;
        }
        Workbook book = Workbook::load(folder.file("bjkb.xlsx"));
        Worksheet& s = book.sheet("监考表");
        // The painter is given the area the fill returns, so its pages span the same rows and
        // columns: rows 1 to 75 here.
        const SheetPainter painter(s, FillInvigilationSheet(s, test::savedRecords(6, rooms), "青山中学监考表"));
        QVERIFY(painter.pageCount() >= 2);
        // Row 75 holds the seventieth room (rooms run from row 6 to 75); its centring shows that
        // rows past the template's formatted part get the same alignment.
        QCOMPARE(s.cell(75, 1)->style.horizontal, QString("center"));
        for (int i = 0; i < painter.pageCount(); ++i) {
            const SheetPainter::Page& p = painter.page(i);
            // The first page starts at row 1 as one block of rows; every later page opens with
            // rows 3 to 5, repeating the dates, subjects and times above its rooms.
            QCOMPARE(p.rows.first().first, i == 0 ? 1 : 3);
            QCOMPARE(p.rows.first().last, i == 0 ? p.rows.last().last : 5);
            for (const SheetPainter::Placed& t : painter.texts(i))
                if (t.row >= 6 && t.column > 1) {
                    QCOMPARE(t.text, s.text(t.row, t.column));
                    // Room texts outside the label column must be the full cell text at 10.5
                    // points times the painter's scale, so no pair is cut or shrunk to fit.
                    QCOMPARE(t.size, 10.5 * painter.scale());
                }
        }
    }

    void exportHandsOverTheFilledCopy() {
        TestFolder folder;
        twoByThree(folder, QString());
        Exports exports;
        ScriptedPrompt::Scope prompt;
        auto* w = WindowRegistry::get<Frmjkb>("Frmjkb");
        // With Exports in place, the filled copy is handed over exactly once and its path is
        // recorded.
        w->Command5->click();
        QCOMPARE(exports.opened.size(), 1);
        QVERIFY(QFileInfo(exports.opened.first()).fileName().startsWith("监考表-"));
        // The progress bar is hidden again once the export has finished.
        QVERIFY(w->Bar1->isHidden());
        Workbook copy = Workbook::load(exports.opened.first());
        const Worksheet& s = copy.sheet("监考表");
        QCOMPARE(s.text(1, 1), QString("监考表")); // no school title
        QCOMPARE(s.mergeAt(1, 1)->text(), QString("A1:C1"));
        QCOMPARE(s.text(6, 1), QString("R1"));
        QCOMPARE(s.text(7, 3), QString("丙"));
        QVERIFY(boxedCell(s, 8, 3));
        QCOMPARE(copy.activeSheet(), QString("监考表"));
        // The only prompt is the handover message for the exported path.
        QCOMPARE(prompt->texts(), QStringList{ShowWorkbook::handedOverText(exports.opened.first(), true)});

        // The workload table: its own title and the column 合计.
        db().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('青山中学',5,4,3,0)");
        auto* load = WindowRegistry::get<Frmgzzl>("Frmgzzl");
        load->Command5->click();
        QCOMPARE(exports.opened.size(), 2);
        QVERIFY(QFileInfo(exports.opened.last()).fileName().startsWith("工作量表-"));
        Workbook second = Workbook::load(exports.opened.last());
        // The workload table is written on the same template sheet 监考表, four columns wide, with 合计
        // in column D.
        const Worksheet& t = second.sheet("监考表");
        QCOMPARE(t.text(1, 1), QString("青山中学监考工作量表"));
        QCOMPARE(t.mergeAt(1, 1)->text(), QString("A1:D1"));
        QCOMPARE(t.text(5, 4), QString("合计"));
        QCOMPARE(t.text(6, 1), QString("甲"));
        // Counts are numbers a sheet can sum; the supervisors' rooms stay texts.
        QCOMPARE(t.value(6, 4), QVariant(1.0));
        QCOMPARE(t.value(7, 4), QVariant(2.0));
        QCOMPARE(t.cell(6, 2)->kind, Cell::Kind::Text);
        QCOMPARE(prompt->lastText(), ShowWorkbook::handedOverText(exports.opened.last(), true));
        // The template itself is never saved.
        QCOMPARE(Workbook::load(folder.file("bjkb.xlsx")).sheet("监考表").text(1, 1), QString());
    }

    // While "导到EXCEL" fills the sheet its bar shows in a row of its own:
    // 导到EXCEL, 打印 and 关闭 keep their size and their places.
    void theButtonsKeepTheirPlacesWhileASheetIsFilled_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("监考表") << "Frmjkb";
        QTest::newRow("工作量表") << "Frmgzzl";
    }
    void theButtonsKeepTheirPlacesWhileASheetIsFilled() {
        QFETCH(QString, window);
        TestFolder folder;
        twoByThree(folder, QString());
        Exports exports;
        ScriptedPrompt::Scope prompt;
        // Both windows are reached through their shared type InvigilationTableWindow, so the same
        // button and bar checks apply to each data row.
        auto* w = WindowRegistry::get<InvigilationTableWindow>(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto places = [w] {
            // Posted layout requests are delivered before geometry is read, so the rectangles
            // reflect any layout change caused by showing the bar.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<QRect> out;
            for (QPushButton* b : {w->Command5, w->Command6, w->Command7})
                out << QRect(b->mapTo(w, QPoint()), b->size());
            return out;
        };
        const QList<QRect> before = places();
        QList<QRect> during;
        bool barShown = false;
        // The hook runs while the next message box is on screen, so the bar and the button places
        // are read before the export's message is dismissed.
        prompt->whileNextMessageShown([&] {
            barShown = w->Bar1->isVisible();
            during = places();
        });
        w->Command5->click();
        QCOMPARE(prompt->lastText(), ShowWorkbook::handedOverText(exports.opened.first(), true));
        QVERIFY(barShown);
        QCOMPARE(during, before);
        // The first button must also be at least as wide as its text needs, not merely unchanged.
        QVERIFY2(before[0].width() >= w->Command5->sizeHint().width(), qPrintable(window));
        QCOMPARE(places(), before);
    }

    void previewPrintsHeadlessToPdf() {
        TestFolder folder;
        twoByThree(folder, "青山中学");
        const QString pdf = folder.file("preview.pdf");
        ScriptedPrompt::Scope prompt;
        // The scripted dialog handler prints the preview into the PDF file, so the preview is
        // checked without a screen.
        prompt->onDialog(test::previewInto(pdf));
        WindowRegistry::get<Frmgzzl>("Frmgzzl")->Command6->click();
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("青山中学监考工作量表"), qPrintable(text));
        QVERIFY(text.contains("合计"));
        QVERIFY(text.contains("R2"));
        // Only the preview dialog was shown, and the script has no unused answers left.
        QCOMPARE(prompt->shown().size(), 1);
        QVERIFY(prompt->scriptUsedUp());
    }

    void nothingSavedOrNoSheetIsSaid() {
        TestFolder folder;
        folder.makeWorkbooks();
        Session::useSchoolDatabase();
        Exports exports;
        ScriptedPrompt::Scope prompt;
        // No plan was saved, so both windows refuse with the same text, one through export and one
        // through preview.
        WindowRegistry::get<Frmjkb>("Frmjkb")->Command5->click();
        WindowRegistry::get<Frmgzzl>("Frmgzzl")->Command6->click();
        QCOMPARE(prompt->texts(), QStringList({nothingToPutOutText(), nothingToPutOutText()}));
        QCOMPARE(prompt->shown().first().title, QString("orvane"));
        QVERIFY(exports.opened.isEmpty());
        test::closeAllWindowsQuietly();

        // A template without the sheet names it; nothing is handed over.
        twoByThree(folder, QString());
        // The template is replaced by a workbook that holds only sheet2, so the fill finds no 监考表
        // and the single prompt names it.
        QFile::remove(folder.file("bjkb.xlsx"));
        Workbook lacking;
        lacking.addSheet("sheet2");
        lacking.saveAs(folder.file("bjkb.xlsx"));
        prompt->clear();
        WindowRegistry::get<Frmjkb>("Frmjkb")->Command5->click();
        QCOMPARE(prompt->shown().size(), 1);
        QVERIFY2(prompt->lastText().contains("监考表"), qPrintable(prompt->lastText()));
        QVERIFY(exports.opened.isEmpty());
    }

    // The whole way through on the demonstration school, started with the option.
    void planAssignEditSaveReloadAndPutOut() {
        TestFolder folder;
        folder.makeWorkbooks();
        ScriptedPrompt::Scope prompt;
        orvane main;
        applyStartOptions(main, {"orvane", "--invigilation"});
        QVERIFY(Session::isDemoDatabase());
        QVector<QStringList> saved;
        bool single = false, pairs = false, edited = false, reloaded = false;
        // The handler runs inside the modal planner; its return value 1 becomes the dialog's
        // result.
        prompt->onDialog([&](QDialog* d) {
            auto* w = qobject_cast<Frmjksz*>(d);
            const QString days[3] = {"6月8日", "6月8日", "6月9日"};
            const QString subjects[3] = {"语文", "数学", "英语"};
            for (int e = 0; e < 3; ++e) {
                add(w, 0, days[e]);
                add(w, 1, subjects[e]);
                add(w, 4, "08:00-10:00");
            }
            w->assign();
            // countsMatchCells compares the list's counts with the grid; a filled first room cell
            // shows the assignment ran.
            single = test::countsMatchCells(w->plan()) && w->plan().text(3, 1) != "";
            w->toggleSupervision();
            w->assign();
            // Pair names begin with a space, and Command5 now offers the way back to 单人监考.
            pairs = test::countsMatchCells(w->plan()) && w->plan().text(3, 1).startsWith(' ') &&
                                  w->Command5->text() == "单人监考";
            // Double-clicking cell (3,2) opens the editor Text2, and the later click on cell (0,0)
            // commits the typed name.
            w->gridDoubleClick(3, 2);
            QTest::keyClick(w->Text2, Qt::Key_Delete);
            w->Text2->setText("代课老师");
            w->gridClick(0, 0);
            saved = w->plan().rowsToSave();
            edited = test::countsMatchCells(w->plan()) && w->plan().list().last().name == "代课老师";
            return 1;
        });
        // The answer to the save question asked when the planner closes; Yes saves the edited
        // plan.
        prompt->answerYes(); // 是否保存监考表？
        main.findChild<QAction*>("ap")->trigger();
        QCOMPARE(prompt->shown()[0].text, QString("Frmjksz"));
        QCOMPARE(prompt->shown()[1].text, QString("是否保存监考表？"));
        QVERIFY(single);
        QVERIFY(pairs);
        QVERIFY(edited);
        QCOMPARE(saved.size(), 3 + 18);
        // Saved row 3, the first room, carries 代课老师 in its second exam column.
        QCOMPARE(saved[3][2], QString("代课老师"));

        prompt->onDialog([&](QDialog* d) {
            auto* w = qobject_cast<Frmjksz*>(d);
            // Command8 reloads the saved plan, which must equal the rows saved on the first visit.
            w->Command8->click();
            reloaded = w->plan().rowsToSave() == saved && test::countsMatchCells(w->plan());
            return 1;
        });
        // No this time, so the reloaded plan is not saved again.
        prompt->answerNo();
        main.findChild<QAction*>("ap")->trigger();
        QVERIFY(reloaded);

        const QString pdf1 = folder.file("jkb.pdf"), pdf2 = folder.file("gzl.pdf");
        // The four handlers are used in order: Frmjkb opens, its preview prints to jkb.pdf,
        // Frmgzzl opens, and its preview prints to gzl.pdf.
        prompt->onDialog([](QDialog* d) {
            qobject_cast<Frmjkb*>(d)->Command6->click();
            return 1;
        });
        prompt->onDialog(test::previewInto(pdf1));
        prompt->onDialog([](QDialog* d) {
            qobject_cast<Frmgzzl*>(d)->Command6->click();
            return 1;
        });
        prompt->onDialog(test::previewInto(pdf2));
        main.findChild<QAction*>("xb")->trigger();
        main.findChild<QAction*>("gzl")->trigger();
        QVERIFY(prompt->scriptUsedUp());
        QCOMPARE(prompt->unanswered(), 0);
        const QString table = pdfText(pdf1), load = pdfText(pdf2);
        // The demonstration school's name appears in both titles, and the substitute invigilator
        // survives into the printed table.
        QVERIFY2(table.contains("青岚初级中学监考表") && table.contains("代课老师"), qPrintable(table));
        QVERIFY2(load.contains("青岚初级中学监考工作量表") && load.contains("合计"), qPrintable(load));
        QStringList results;
        for (const test::Shown& s : prompt->shown())
            if (s.kind == test::Shown::Dialog)
                results << s.text;
        // Six dialogs in all: the planner twice, plus each table window with its preview.
        QCOMPARE(results.size(), 6);
    }

private:
    static JetDb db() { return Session::db(); }
};

QTEST_MAIN(TestInvigilationOutputs)
#include "test_invigilation_outputs.moc"
