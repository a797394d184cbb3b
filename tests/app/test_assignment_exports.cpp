/*
 * Tests the assignment list export into sheet 输入方法二 and the matrix export into sheet 输入方法一, called
 * directly and through the editor windows. Each test builds zkb.xlsx in a TestFolder, writes old
 * contents with fillOld and seeds rkqk rows with assign. It then runs the export inside a
 * ScriptedPrompt scope that records every prompt, with a Recorder catching the progress callbacks.
 * Results are read back the way the matching import reads them, with readListSheet or
 * readMatrixSheet. Refusal and failure cases compare the file's bytes before and after to show the
 * workbook was not written.
 */
#include "tests/support/TestPrelude.h"
#include "app/editors/EditorWindows.h"
#include "app/editors/Frmrkxx.h"
#include "app/editors/frmrkqk.h"
#include "app/exports/AssignmentListExport.h"
#include "app/exports/AssignmentMatrixExport.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

// The matrix export's status line ends on this text after success, both in Recorder::statuses and
// in Frmrkxx::statusText.
const QString kDone = QStringLiteral("任课信息导出成功！"); // the status line's word
// The message names the file and the sheet written.
QString listDone(const QString& path) { return AssignmentsExportedText(path, "输入方法二"); }
// The two helpers differ only in the sheet name given to AssignmentsExportedText, so a success
// message naming the wrong sheet fails the comparison.
QString matrixDone(const QString& path) { return AssignmentsExportedText(path, "输入方法一"); }
// Expected prompt when there is nothing to export: no rkqk rows for the list export, or no courses
// for the matrix export.
const QString kNoData = QStringLiteral("没有数据，请输入数据后再导出！");

// Gives an empty array when the file cannot be opened, so in the missing-workbook case "before"
// and "after" are both empty and still compare equal.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records what an export shows.
struct Recorder {
    // Only shown, non-empty texts are collected, so a call that hides the status line adds no
    // entry.
    QStringList statuses;
    // Starts as the window looks before an export: hint shown, status line and bar hidden;
    // restored() checks for this same state.
    bool hint = true, statusShown = false, barShown = false;
    int barMax = 0;
    QList<int> barValues;
    // Each callback captures this, so the Recorder must outlive the export call; every test keeps
    // it on the stack around the call.
    ExportProgress view() {
        ExportProgress v;
        v.hint = [this](bool s) { hint = s; };
        v.status = [this](const QString& t, bool s) {
            if (s && !t.isEmpty())
                statuses << t;
            statusShown = s;
        };
        // Only the upper bound is kept; the lower bound is ignored.
        v.barRange = [this](int, int hi) { barMax = hi; };
        // Every value is appended in order, so a test can check the whole sequence, for example
        // {1, 2, 3}.
        v.barValue = [this](int x) { barValues << x; };
        v.bar = [this](bool s) { barShown = s; };
        return v;
    }
    // The window as it was before the export.
    bool restored() const { return hint && !statusShown && !barShown; }
};

// kss is a QVariant so a test can store a null count, QVariant(), as well as a number.
void assign(JetDb& db, const QVariant& teacher, const QString& cls, const QString& course, const QVariant& kss) {
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {teacher, cls, course, kss});
}

// The list sheet as the list import reads it: rows from 2 down to the first
// row with an empty cell among A to D.
QStringList readListSheet(const QString& path) {
    Workbook book = Workbook::load(path);
    Worksheet& s = book.sheet("输入方法二");
    QStringList out;
    // Reading stops at the first row with any of A to D empty. If rows 2 to 4 were written but row
    // 5 still held a complete old row, four entries would come back; that is why the list export
    // must blank old rows.
    for (int r = 2; !s.text(r, 1).isEmpty() && !s.text(r, 2).isEmpty() && !s.text(r, 3).isEmpty() &&
                    !s.text(r, 4).isEmpty();
         ++r)
        out << s.text(r, 1) + "/" + s.text(r, 2) + "/" + s.text(r, 3) + "/" + s.text(r, 4);
    return out;
}

// The matrix sheet as the matrix import reads it: classes from row 3 to the
// first empty A; courses B1, then D1, F1, … to the first empty; a pair whose
// count is empty or 0 gives nothing.
QStringList readMatrixSheet(const QString& path) {
    Workbook book = Workbook::load(path);
    Worksheet& s = book.sheet("输入方法一");
    // Course headers sit in every second column: B1 is course 1, D1 is course 2, and so on. With
    // B1 and D1 filled and F1 empty, k goes 2→3, stops because column 6 is empty, and courses = 2.
    int k = 2;
    while (!s.text(1, 2 * k).isEmpty())
        ++k;
    const int courses = k - 1;
    QStringList out;
    for (int r = 3; !s.text(r, 1).isEmpty(); ++r)
        for (int c = 1; c <= courses; ++c) {
            // Course c uses teacher column 2c and count column 2c+1; course 2 uses D and E.
            const QString count = s.text(r, 2 * c + 1);
            // A pair with count "0" or an empty count yields nothing, so a further row's unused
            // pair, written as an empty teacher with 0, drops out.
            if (count.isEmpty() || count == "0")
                continue;
            // Entries take the same teacher/class/course/count shape as readListSheet, with the
            // names trimmed.
            out << s.text(r, 2 * c).trimmed() + "/" + s.text(r, 1).trimmed() + "/" + s.text(1, 2 * c).trimmed() + "/" +
                       count;
        }
    return out;
}

// Writes old contents into a sheet; "" leaves a cell as it is.
void fillOld(const QString& path, const QString& sheet, const QList<QStringList>& rows, int firstRow = 1) {
    // Each call loads, writes and saves on its own. An empty string skips a cell, so a later call
    // can set only column E without touching A to D. An empty row {} leaves a blank row.
    Workbook book = Workbook::load(path);
    Worksheet& s = book.sheet(sheet);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                s.setValue(firstRow + r, c + 1, rows[r][c]);
    book.save();
}

// The fifth member of ExportedMatrix is left default-initialised.
ExportedMatrix matrix(const QStringList& classes, const QStringList& courses, const QVector<QStringList>& teachers,
                        const QVector<QVector<int>>& counts) {
    return {classes, courses, teachers, counts, {}};
}

} // namespace

// Each slot builds its own TestFolder, so tests share no workbook or database.
class TestAssignmentExports : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and closes the windows the editor tests opened.
    void cleanup() { test::closeAllWindowsQuietly(); }

    // Three assignments over five old complete rows: rows 2 to 4 new, rows 5
    // and 6 blanked with the countdown texts, row 7 and column E untouched.
    void listExportWritesInStoredOrderAndBlanksOldRows() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        QList<QStringList> old;
        for (int r = 0; r < 5; ++r)
            old << QStringList{"旧师", "旧班", "旧课", "3", "备注"};
        // Five complete rows fill rows 2 to 6, each with a remark in column E.
        fillOld(path, "输入方法二", old, 2);
        // Row 7 holds only column E, so its A to D are empty and the export leaves it alone.
        fillOld(path, "输入方法二", {{"", "", "", "", "第七行"}}, 7);
        JetDb db = folder.school();
        assign(db, "张老师", "七(2)班", "数学", 5);
        assign(db, "李老师", "七(1)班", "语文", 6);
        assign(db, "王老师", "七(1)班", "英语", 4);
        ScriptedPrompt::Scope prompt;
        Recorder rec;
        QVERIFY(ExportAssignmentList(db, path, rec.view()));
        QCOMPARE(prompt->texts(), QStringList(listDone(path)));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
        QCOMPARE(prompt->shown().last().title, QString("orvane"));
        // Two delete statuses, one for each of old rows 5 and 6 that lie beyond the three new
        // rows.
        QCOMPARE(rec.statuses, QStringList({"正在准备导出数据……", "正在删除第1条没有用的数据，请稍候……",
                                            "正在删除第2条没有用的数据，请稍候……"}));
        // Bar maximum 3 matches the three rkqk rows, stepped 1, 2, 3. Rows are written in
        // insertion order (张, 李, 王), not sorted by class.
        QCOMPARE(rec.barMax, 3);
        QCOMPARE(rec.barValues, QList<int>({1, 2, 3}));
        QVERIFY(rec.restored());
        QCOMPARE(readListSheet(path), QStringList({"张老师/七(2)班/数学/5", "李老师/七(1)班/语文/6", "王老师/七(1)班/英语/4"}));
        Workbook book = Workbook::load(path);
        Worksheet& s = book.sheet("输入方法二");
        QCOMPARE(s.text(1, 1) + s.text(1, 2) + s.text(1, 3) + s.text(1, 4), QString("教师名班级名课程名课时数"));
        // The count is stored as a number, so the import reads 5 rather than a text.
        QCOMPARE(s.value(2, 4), QVariant(5.0)); // a number, not a text
        for (int r = 5; r <= 6; ++r)
            for (int c = 1; c <= 4; ++c)
                QVERIFY(s.text(r, c).isEmpty());
        // Blanking clears only A to D; the remark in E survives.
        QCOMPARE(s.text(5, 5), QString("备注"));
        QCOMPARE(s.text(7, 5), QString("第七行"));
    }

    // Every old row below the list goes, past an incomplete or blank one too,
    // so that the import reads back what was written.
    void listExportBlanksEveryOldRow() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        // Rows 2 to 7: row 5 lacks its count, row 6 is empty, row 7 is complete. After one new
        // row, old rows 3, 4, 5 and 7 are deleted as items 1, 2, 3 and 5. Item 4, the empty row 6,
        // has nothing to delete and shows no status.
        fillOld(path, "输入方法二",
                {{"甲", "一班", "语文", "5"}, {"乙", "一班", "数学", "5"}, {"丙", "一班", "英语", "5"},
                 {"丁", "一班", "物理", ""}, {}, {"戊", "一班", "化学", "2"}},
                2);
        JetDb db = folder.school();
        assign(db, "张老师", "七(1)班", "数学", 5);
        ScriptedPrompt::Scope prompt;
        Recorder rec;
        QVERIFY(ExportAssignmentList(db, path, rec.view()));
        QCOMPARE(prompt->texts(), QStringList{listDone(path)});
        // mid(1) skips the preparing status that comes first.
        QCOMPARE(rec.statuses.mid(1), QStringList({"正在删除第1条没有用的数据，请稍候……", "正在删除第2条没有用的数据，请稍候……",
                                                   "正在删除第3条没有用的数据，请稍候……", "正在删除第5条没有用的数据，请稍候……"}));
        Workbook book = Workbook::load(path);
        Worksheet& s = book.sheet("输入方法二");
        // Within A2:D100, only row 2 still holds values.
        QCOMPARE(s.rowsWithValues(CellRange(2, 1, 100, 4)), QList<int>{2});
        QCOMPARE(readListSheet(path), QStringList{"张老师/七(1)班/数学/5"});
    }

    // Every failure leaves the workbook as it was, says why, and puts the
    // window's hint, status line and bar back.
    void listExportFailures_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // setup picks what to break. An empty message means the text is either filled in at run
        // time ("file") or only has to contain the table name ("table").
        QTest::newRow("no assignments") << "empty" << kNoData << int(PromptIcon::None);
        QTest::newRow("no such sheet") << "sheet" << "安装目录下的工作簿zkb.xlsx里必须有一个工作表名称为：输入方法二！"
                                       << int(PromptIcon::Information);
        QTest::newRow("no workbook") << "file" << "" << int(PromptIcon::Information);
        QTest::newRow("no table") << "table" << "" << int(PromptIcon::Critical);
    }
    void listExportFailures() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TestFolder folder;
        JetDb db = folder.school();
        QString path = folder.file("zkb.xlsx");
        // Every case except "file" saves a one-sheet workbook; for "sheet" that sheet has the
        // other name, so 输入方法二 is missing.
        if (setup != "file") {
            Workbook book;
            book.addSheet(setup == "sheet" ? "输入方法一" : "输入方法二").setValue(1, 1, "旧");
            book.saveAs(path);
        } else {
            // The text depends on the folder's path, so it is built here.
            message = WorkbookError::missingFileText(path);
        }
        if (setup != "empty")
            assign(db, "张老师", "七(1)班", "数学", 5);
        // The row is inserted first and the table dropped afterwards, so the export's query fails
        // and the error must name rkqk.
        if (setup == "table")
            db.exec("drop table rkqk");
        // Taken after all setup, so the comparison at the end shows the export changed nothing.
        const QByteArray before = fileBytes(path);
        ScriptedPrompt::Scope prompt;
        Recorder rec;
        QVERIFY(!ExportAssignmentList(db, path, rec.view()));
        // Exactly one prompt: no success message follows the failure.
        QCOMPARE(prompt->shown().size(), 1);
        if (!message.isEmpty())
            QCOMPARE(prompt->lastText(), message);
        else
            QVERIFY(prompt->lastText().contains("rkqk"));
        QCOMPARE(int(prompt->shown().last().icon), icon);
        QCOMPARE(prompt->shown().last().title, QString("orvane"));
        QVERIFY(rec.restored());
        QCOMPARE(fileBytes(path), before);
    }

    void editorButtonExportsIntoTheProgramFoldersWorkbook() {
        TestFolder folder;
        folder.makeWorkbooks();
        // The window's export uses the folder's database and its zkb.xlsx, as the expected message
        // path shows.
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        assign(db, "张老师", "七(1)班", "语文", 6);
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<frmrkqk>("frmrkqk");
        w->show();
        // While the export yields, closing the window and a second click do nothing.
        QTimer::singleShot(0, w, [w] {
            w->close();
            QTest::mouseClick(w->findChild<QPushButton*>("Command10"), Qt::LeftButton);
        });
        QTest::mouseClick(w->findChild<QPushButton*>("Command10"), Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(prompt->texts(), QStringList(listDone(folder.file("zkb.xlsx"))));
        QCOMPARE(readListSheet(folder.file("zkb.xlsx")), QStringList("张老师/七(1)班/语文/6"));
        // After the export the labels and bar are back to how they were before it.
        QVERIFY(w->findChild<QLabel*>("Label2")->isVisible());
        QVERIFY(!w->findChild<QLabel*>("Label3")->isVisible());
        QVERIFY(!w->findChild<QProgressBar*>("jdt")->isVisible());
    }

    // "导出到Excel表格" writes each assignment the matrix window holds with
    // its own teacher and lessons: a course three teachers share in a class
    // gives the class two more rows under its first, holding only the
    // further teachers; a class whose pairs hold one teacher each keeps one
    // row.
    void matrixWindowExportsEachAssignment() {
        TestFolder folder;
        folder.makeWorkbooks();
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        assign(db, "A", "七(1)班", "语文", 4);
        assign(db, "B", "七(1)班", "语文", 5);
        assign(db, "C", "七(2)班", "数学", 3);
        assign(db, "D", "七(1)班", "数学", 2);
        assign(db, "E", "七(1)班", "语文", 1);
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<Frmrkxx>("Frmrkxx");
        w->show();
        // Cell (1,1) joins the three 语文 teachers of 七(1)班 in insertion order.
        QCOMPARE(w->matrix().text(1, 1), QString("A、B、E"));
        // Answers the confirmation question asked before writing.
        prompt->answerYes();
        w->dc->trigger();
        QCOMPARE(prompt->texts(), QStringList({"是否真的将任课信息导出到“输入方法一表”中？", matrixDone(folder.file("zkb.xlsx"))}));
        QCOMPARE(w->statusText(), kDone);
        QVERIFY(!w->jdt->isVisible());
        // Rows are read top to bottom and courses left to right. Row 3 gives A/语文 and D/数学; row 4
        // gives B and row 5 gives E, each repeating the class in column A; row 6 gives 七(2)班's 数学.
        QCOMPARE(readMatrixSheet(folder.file("zkb.xlsx")),
                 QStringList({"A/七(1)班/语文/4", "D/七(1)班/数学/2", "B/七(1)班/语文/5", "E/七(1)班/语文/1",
                              "C/七(2)班/数学/3"}));
        Workbook book = Workbook::load(folder.file("zkb.xlsx"));
        const Worksheet& s = book.sheet("输入方法一");
        // Row 4 needs no 数学 teacher, so that pair holds an empty teacher and the count 0.
        QCOMPARE(s.text(4, 4), QString()); // a further row leaves the pairs it does not need empty
        QCOMPARE(s.value(4, 5), QVariant(0.0));
    }

    // An assignment without lessons cannot stand in the sheet (a pair of 0
    // is none): the export names each before it writes, and 否 leaves the
    // workbook as it was.
    void matrixExportNamesAssignmentsWithoutLessons_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("否") << false;
        QTest::newRow("是") << true;
    }
    void matrixExportNamesAssignmentsWithoutLessons() {
        QFETCH(bool, yes);
        TestFolder folder;
        folder.makeWorkbooks();
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        assign(db, "A", "七(1)班", "语文", 4);
        assign(db, "B", "七(1)班", "语文", 0);
        assign(db, "C", "七(2)班", "数学", QVariant());
        const QByteArray before = fileBytes(folder.file("zkb.xlsx"));
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<Frmrkxx>("Frmrkxx");
        w->show();
        // Answers are used in order: the first for the confirmation, the second for the question
        // about assignments without lessons.
        prompt->answerYes();
        if (yes)
            prompt->answerYes();
        else
            prompt->answerNo();
        w->dc->trigger();
        // B's count of 0 and C's null count are both named; A's 4 lessons are not.
        const QString question = "下边2条任课每周0节，输入方法一表中课时为0就是没有任课，导入后不再保留：\n"
                                 "七(1)班B的语文\n七(2)班C的数学\n是否导出？";
        if (yes) {
            QCOMPARE(prompt->texts(), QStringList({"是否真的将任课信息导出到“输入方法一表”中？", question, matrixDone(folder.file("zkb.xlsx"))}));
            // Only A reads back, because zero-count pairs are dropped.
            QCOMPARE(readMatrixSheet(folder.file("zkb.xlsx")), QStringList({"A/七(1)班/语文/4"}));
        } else {
            QCOMPARE(prompt->texts(), QStringList({"是否真的将任课信息导出到“输入方法一表”中？", question}));
            QCOMPARE(fileBytes(folder.file("zkb.xlsx")), before);
        }
    }

    // An older, larger export is emptied, whatever stands right of it or
    // below it, before the new block is written; A1 and A2 keep their text.
    void matrixExportReplacesTheOldBlock() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        // The old block is 4 classes by 3 courses reaching column G, with extra text in J1 and,
        // from the next call, in H8.
        fillOld(path, "输入方法一",
                {{"", "语文", "", "数学", "", "英语", "", "", "", "标注"},
                 {"", "教师名", "课时", "教师名", "课时", "教师名", "课时"},
                 {"一班", "甲", "5", "乙", "4", "丙", "3"},
                 {"二班", "甲", "5", "乙", "4", "丙", "3"},
                 {"三班", "甲", "5", "乙", "4", "丙", "3"},
                 {"四班", "甲", "5", "乙", "4", "丙", "3"}});
        fillOld(path, "输入方法一", {{"", "", "", "", "", "", "", "下方"}}, 8);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        Recorder rec;
        const ExportedMatrix m = matrix({"七(1)班", "七(2)班"}, {"语文", "数学"},
                                          {{"王芳李强", ""}, {"王芳", "赵磊"}}, {{6, 0}, {6, 5}});
        QVERIFY(ExportAssignmentMatrix(m, path, rec.view()));
        QCOMPARE(prompt->texts(), QStringList({"是否真的将任课信息导出到“输入方法一表”中？", matrixDone(path)}));
        QCOMPARE(prompt->shown().first().icon, PromptIcon::Question);
        QCOMPARE(prompt->shown().first().title, QString("orvane"));
        QCOMPARE(rec.statuses.first(), QString("正在准备导出数据……"));
        // Rows 1 to 6 and 8 hold old values.
        QCOMPARE(rec.statuses.mid(1, 7), QStringList({"正在删除无用的数据，请稍候！7", "正在删除无用的数据，请稍候！6",
                                                      "正在删除无用的数据，请稍候！5", "正在删除无用的数据，请稍候！4",
                                                      "正在删除无用的数据，请稍候！3", "正在删除无用的数据，请稍候！2",
                                                      "正在删除无用的数据，请稍候！0"}));
        QCOMPARE(rec.statuses.last(), kDone);
        QCOMPARE(rec.barMax, 5);
        QCOMPARE(rec.barValues, QList<int>({1, 2, 3}));
        QVERIFY(!rec.barShown);
        Workbook book = Workbook::load(path);
        Worksheet& s = book.sheet("输入方法一");
        // A1 and A2 are rewritten with the header labels.
        QCOMPARE(s.text(1, 1), QString("课程"));
        QCOMPARE(s.text(2, 1), QString("班级"));
        QCOMPARE(s.text(1, 2) + s.text(2, 2) + s.text(2, 3), QString("语文教师名课时"));
        QCOMPARE(s.text(3, 2), QString("王芳李强"));
        QCOMPARE(s.value(3, 3), QVariant(6.0));
        QVERIFY(s.text(3, 4).isEmpty());
        QCOMPARE(s.value(3, 5), QVariant(0.0));
        // Old rows 5 and 6 are cleared across A to G, since only two classes are written.
        for (int c = 1; c <= 7; ++c)
            QVERIFY2(s.text(5, c).isEmpty() && s.text(6, c).isEmpty(), qPrintable(QString::number(c)));
        // The new block ends at column E; the old 英语 header in F1 and the heading in G2 are gone.
        QVERIFY(s.text(1, 6).isEmpty() && s.text(2, 7).isEmpty());
        QVERIFY(s.text(1, 10).isEmpty() && s.text(8, 8).isEmpty()); // read by the import, so gone
        // 七(1)班's 数学 pair reads as nothing because its count is 0.
        QCOMPARE(readMatrixSheet(path), QStringList({"王芳李强/七(1)班/语文/6", "王芳/七(2)班/语文/6", "赵磊/七(2)班/数学/5"}));
    }

    // Old cells right of the old courses and below a blank row go too.
    void matrixExportClearsEveryOldCell() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        // Rows 3 to 5 with row 4 blank; column D holds text beyond the single course's columns.
        fillOld(path, "输入方法一", {{"一班", "甲", "5", "留"}, {}, {"二班", "乙", "4", "留"}}, 3);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        Recorder rec;
        QVERIFY(ExportAssignmentMatrix(matrix({"七(1)班"}, {"语文"}, {{"王芳"}}, {{6}}), path, rec.view()));
        QCOMPARE(prompt->lastText(), matrixDone(path));
        Workbook book = Workbook::load(path);
        Worksheet& s = book.sheet("输入方法一");
        QCOMPARE(s.text(3, 1) + s.text(3, 2) + s.text(3, 3), QString("七(1)班王芳6"));
        // In A3 to CV100 only row 3 still holds values.
        QCOMPARE(s.rowsWithValues(CellRange(3, 1, 100, 100)), QList<int>{3});
        QVERIFY(s.text(3, 4).isEmpty());
    }

    void matrixExportRefusals_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("texts");
        const QString question = "是否真的将任课信息导出到“输入方法一表”中？";
        QTest::newRow("answered No") << "no" << QStringList(question);
        QTest::newRow("no courses") << "empty" << QStringList({question, kNoData});
        QTest::newRow("no such sheet")
            << "sheet" << QStringList({question, "安装目录下的工作簿zkb.xlsx里必须有一个工作表名称为：输入方法一！"});
        // With 8192 courses at two columns each from B, the last count column is 2·8192+1 = 16385,
        // the column given to WorkbookError::limit.
        QTest::newRow("past the last column") << "wide" << QStringList({question, WorkbookError::limit(1, 16385).message()});
    }
    void matrixExportRefusals() {
        QFETCH(QString, setup);
        QFETCH(QStringList, texts);
        TestFolder folder;
        const QString path = folder.file("zkb.xlsx");
        Workbook book;
        // A3 holds an old class, so the saved file has content whose bytes can be compared.
        book.addSheet(setup == "sheet" ? "输入方法二" : "输入方法一").setValue(3, 1, "旧班");
        book.saveAs(path);
        const QByteArray before = fileBytes(path);
        ExportedMatrix m = matrix({"七(1)班"}, {"语文"}, {{"王芳"}}, {{6}});
        // No courses: the confirmation is still asked, and only then does kNoData appear.
        if (setup == "empty")
            m = matrix({"七(1)班"}, {}, {{}}, {{}});
        if (setup == "wide")
            for (int k = 2; k <= 8192; ++k)
                m.courses << QString::number(k);
        ScriptedPrompt::Scope prompt;
        if (setup == "no")
            prompt->answerNo();
        else
            prompt->answerYes();
        Recorder rec;
        QVERIFY(!ExportAssignmentMatrix(m, path, rec.view()));
        QCOMPARE(prompt->texts(), texts);
        // On every refusal the bar ends hidden and the file's bytes are unchanged.
        QVERIFY(!rec.barShown);
        QCOMPARE(fileBytes(path), before);
    }
};

// The class is declared in this .cpp file with Q_OBJECT, so the generated moc file is included
// after QTEST_MAIN.
QTEST_MAIN(TestAssignmentExports)
#include "test_assignment_exports.moc"
