// Puts every print of the program into PDF files, one a print, as its
// preview would show it, on the demonstration school or on a generated school
// of N classes: run it, turn the pages into pictures (pdftoppm) and look at
// them (scripts/prints.sh). One class gets a long name first, so that a print
// shows what happens to a name too long for its cell. Every message is
// answered by itself and listed on standard error.
#include "app/Windows.h"
#include "app/orvane.h"
#include "core/DesktopShell.h"
#include "core/Session.h"
#include "core/ShowWorkbook.h"
#include "invigilation/InvigilationTableWindow.h"
#include "invigilation/PlanStore.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/Workbook.h"
#include "reports/ExcelTemplateOutput.h"
#include "reports/MasterTimetableOutputs.h"
#include "reports/SheetFills.h"
#include "reports/TeachingLoad.h"
#include "reports/TimetableWalls.h"
#include "tools/QuietPrompt.h"
#include "tools/ToolFolder.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace orv;

namespace {

QString g_out;
// The label of the print under way. Each print step sets it first, and the preview handler
// installed in main names the PDF after it.
QString g_current;

void preview(const QString& label, const QString& sheet, const ExcelTemplateOutput::Fill& fill) {
    g_current = label;
    // With PreviewAndClose the template output ends in a print preview, and the backend set in
    // main prints that preview into <out>/<label>.pdf.
    ExcelTemplateOutput::run({sheet, ExcelTemplateOutput::Ending::PreviewAndClose, QString()}, fill);
}

using NameFill = std::optional<CellRange> (*)(Worksheet&, JetDb&, NameKind, const QString&);

void previewName(const QString& label, const QString& sheet, NameFill fill, NameKind kind, const QString& name) {
    // The fill opens its own connection from Session each time it runs instead of using main's db.
    preview(label, sheet, [&](Worksheet& s) {
        JetDb db = Session::db();
        return fill(s, db, kind, name);
    });
}

// The first class gets a long name in every table that names classes.
QString lengthenFirstClass(JetDb& db) {
    // The class renamed is the first one by id, then rowid.
    const QString old = db.scalar(QStringLiteral("select bjm from bjgl order by id, rowid limit 1")).toString();
    const QString name = QStringLiteral("高中二年级（12）班国际实验部");
    // Every table is checked for a bjm or bj column, so all rows naming the old class take the new
    // name. Table and column names are bracket-quoted into the statement.
    for (const QString& table : db.query(QStringLiteral("select name from sqlite_master where type='table'")).columnTexts())
        for (const QString& column : {QStringLiteral("bjm"), QStringLiteral("bj")})
            if (!db.query(QStringLiteral("select 1 from pragma_table_info(?) where name=?"), {table, column}).isEmpty())
                db.exec(QStringLiteral("update [%1] set [%2]=? where [%2]=?").arg(table, column), {name, old});
    return name;
}

// A saved invigilation plan: the classes are the rooms, teachers in turn hold them.
void saveInvigilationPlan(JetDb& db, bool pairs) {
    const QStringList rooms = PlanStore::assignmentClasses(db);
    const QStringList teachers = PlanStore::assignmentTeachers(db);
    // Each plan row is a label cell followed by one cell per exam, so the three head rows and
    // every room row have seven cells.
    const int exams = 6;
    QVector<QStringList> rows{{QStringLiteral("考试日期")}, {QStringLiteral("考试科目")}, {QStringLiteral("考试时间")}};
    const QStringList subjects = {"语文", "数学", "英语", "物理", "化学", "政治"};
    for (int e = 0; e < exams; ++e) {
        // There are two exams a day. Exams 0 and 1 fall on 6月20日, 2 and 3 on 6月21日, and 4 and 5 on
        // 6月22日; the even one is in the morning and the odd one in the afternoon.
        rows[0] << QStringLiteral("6月%1日").arg(20 + e / 2);
        rows[1] << subjects[e];
        rows[2] << (e % 2 ? QStringLiteral("14:30-16:30") : QStringLiteral("08:00-10:00"));
    }
    int t = 0;
    for (const QString& room : rooms) {
        QStringList row{room};
        for (int e = 0; e < exams; ++e, ++t) {
            // t keeps counting across rooms: the first room takes teachers 0 to 5 and the second
            // takes 6 to 11, wrapping round the list. In pairs mode the partner is seven places
            // on, so t=0 pairs teacher 0 with teacher 7.
            const QString one = teachers[t % teachers.size()];
            row << (pairs ? one + QStringLiteral("、") + teachers[(t + 7) % teachers.size()] : one);
        }
        rows << row;
    }
    PlanStore::save(db, rows, exams);
}

void wall(const QString& label, const QString& window) {
    g_current = label;
    auto* w = qobject_cast<TimetableWall*>(WindowRegistry::window(window));
    if (!w)
        return;
    w->show();
    // Events are pumped until the wall reports itself built, and only then is its export
    // triggered.
    while (!w->isBuilt())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const QDir exports(ShowWorkbook::exportFolder());
    // Workbooks already in the export folder are listed first, so only those the dce action adds
    // are printed. Each new one prints its kb sheet into <out>/<label>.pdf, and the print target
    // is cleared afterwards.
    const QStringList before = exports.entryList({"*.xlsx"});
    w->dce->trigger();
    for (const QString& f : exports.entryList({"*.xlsx"}))
        if (!before.contains(f)) {
            Workbook book = Workbook::load(exports.filePath(f));
            SheetPrinter::setPrintTarget(QDir(g_out).filePath(label + QStringLiteral(".pdf")));
            SheetPrinter::print(book.sheet(QStringLiteral("kb")));
            SheetPrinter::setPrintTarget(QString());
        }
    WindowRegistry::unloadAll();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tools::ToolFolder run("orv_prints", app.arguments());
    if (!run.ok())
        return 2;
    g_out = run.out;
    // Exports go into the temporary program folder, which is where wall() looks for new workbooks.
    ShowWorkbook::setExportFolder(run.folder.filePath(QStringLiteral("exports")));
    DesktopShell::setOpenHandler([](const QUrl&) { return false; });
    // Every preview is printed into <out>/<current>.pdf.
    Prompt::setBackend(std::make_unique<tools::QuietPrompt>(g_current, [](QDialog* dialog) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog)) {
            QPrinter* printer = preview->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QDir(g_out).filePath(g_current + QStringLiteral(".pdf")));
            // Emitting paintRequested paints the pages straight into the PDF printer without
            // showing the dialog. Every dialog, preview or not, is then answered Rejected.
            emit preview->paintRequested(printer);
        }
        return int(QDialog::Rejected);
    }));
    orvane main;
    registerWindows();
    Session::setConn(run.conn());

    JetDb db = Session::db();
    const QString longClass = lengthenFirstClass(db);
    // The teacher prints use the teacher of the first assignment row by rowid.
    const QString teacher = db.scalar(QStringLiteral("select jsm from rkqk order by rowid limit 1")).toString();

    // The master preview does not pass through preview(), so its label is set here.
    g_current = QStringLiteral("master");
    PreviewMasterTimetable({}, nullptr);
    previewName(QStringLiteral("class"), QStringLiteral("sheet2"), &FillTimetableSheet, NameKind::Class, longClass);
    previewName(QStringLiteral("teacher"), QStringLiteral("sheet2"), &FillTimetableSheet, NameKind::Teacher, teacher);
    previewName(QStringLiteral("class-teacher"), QStringLiteral("sheet5"), &FillTwoRowSheet, NameKind::Class,
                longClass);
    previewName(QStringLiteral("teacher-class"), QStringLiteral("sheet5"), &FillTwoRowSheet, NameKind::Teacher,
                teacher);
    preview(QStringLiteral("load"), QStringLiteral("sheet3"), [](Worksheet& s) -> std::optional<CellRange> {
        JetDb db = Session::db();
        return FillTeachingLoadSheet(s, db);
    });
    for (const bool pairs : {false, true}) {
        // The plan is saved once per mode, before both windows open. Each window is unloaded after
        // its preview, so the next one opens anew.
        saveInvigilationPlan(db, pairs);
        for (const QString window : {"Frmjkb", "Frmgzzl"}) {
            g_current = window + (pairs ? QStringLiteral("-pairs") : QString());
            if (auto* w = qobject_cast<InvigilationTableWindow*>(WindowRegistry::window(window)))
                w->previewTable();
            WindowRegistry::unloadAll();
        }
    }
    wall(QStringLiteral("wall-classes"), QStringLiteral("frmkb"));
    wall(QStringLiteral("wall-teachers"), QStringLiteral("frmkbr"));
    return 0;
}
