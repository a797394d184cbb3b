/*
 * Exercises the assignment workbook import in both layouts, the list sheet (teacher, class, course
 * and count per row from row 2) and the matrix sheet (course names in row 1, teacher and count
 * column pairs, classes from row 3), against a school database in a temporary folder. Tests write
 * the workbook with fill or with the editors' own exports, run ImportAssignments under a
 * ScriptedPrompt that records each message and answers yes or no, then compare dumps of the tables
 * with what they held before. A refusal must leave the database file identical byte for byte; an
 * accepted import must report its counts and keep the school's order.
 */
#include "tests/support/TestPrelude.h"
#include "app/editors/MatrixTables.h"
#include "app/exports/AssignmentListExport.h"
#include "app/exports/AssignmentMatrixExport.h"
#include "bench/BenchSchool.h"
#include "exchange/AssignmentImport.h"
#include "exchange/KeptNameList.h"
#include "platform/DbError.h"
#include "platform/JetDb.h"
#include "platform/NameOrder.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/ZipPackage.h"
#include "core/TextRoutines.h"
#include "tests/support/MarkedSchool.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ZipFixture.h"
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

// The text expected when a sheet holds no usable row; unlike a refusal naming a cell, it is shown
// with PromptIcon::None.
const QString kNoData = QStringLiteral("Excel表格中还没有数据！请认真填写好后，再导入！");

// Writes rows of texts into a sheet from row `first`; "" leaves a cell empty,
// "#n" writes the number n.
void fill(const QString& path, const QString& sheet, const QList<QStringList>& rows, int first) {
    // Loads, writes and saves the workbook, so each call is a separate edit of the file; row r of
    // the data lands on sheet row first + r, and column c on column c + 1, A being 1. A "#n" value
    // is written as a double so the cell is numeric, while other texts such as "４" or "2.0" stay
    // strings and reach the importer as text. An empty entry leaves the cell as it was instead of
    // clearing it.
    Workbook book = Workbook::load(path);
    Worksheet& s = book.sheet(sheet);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString& v = rows[r][c];
            if (v.startsWith('#'))
                s.setValue(first + r, c + 1, v.mid(1).toDouble());
            else if (!v.isEmpty())
                s.setValue(first + r, c + 1, v);
        }
    book.save();
}

// Rows come back in Id order, so a test sees both the values and the order they were inserted in;
// the expected strings show each row's columns joined by "/".
QStringList dump(JetDb& db, const QString& table, const QString& cols) {
    return bench::queryRows(db, QStringLiteral("select %1 from %2 order by Id").arg(cols, table));
}

// The four tables are separated by "|" entries, so a row that moved from one table into the next
// would still change the list.
QStringList dumpAll(JetDb& db) {
    return dump(db, "rkqk", "jsm,bjm,kcm,kss") + QStringList{"|"} + dump(db, "jsgl", "jsm,xb") + QStringList{"|"} +
           dump(db, "bjgl", "bjm,bzr") + QStringList{"|"} + dump(db, "kcgl", "njm,kcm,kss");
}

// What a clerk does to an exported sheet before importing it.
using SheetEdit = std::function<void(Worksheet&)>;

// Moves every value from row (or column) `at` on by `by`, as inserting rows
// or columns in a spreadsheet program does.
void shift(Worksheet& s, int at, int by, bool rows) {
    // Values are collected first, all their cells cleared, and only then rewritten. Writing in a
    // single pass would lose data: with at = 600 and by = 1, row 600 would be written onto row 601
    // and the later clearing of row 601's old value would erase it. The callback also never sees
    // cells changing while forEachCell runs.
    struct Moved {
        int row, column;
        QVariant value;
    };
    std::vector<Moved> moved;
    s.forEachCell([&](int r, int c, const Cell& cell) {
        if ((rows ? r : c) >= at && !cell.isEmpty())
            moved.push_back({r, c, cell.value()});
    });
    for (const Moved& m : moved)
        s.setValue(m.row, m.column, QVariant());
    for (const Moved& m : moved)
        s.setValue(rows ? m.row + by : m.row, rows ? m.column : m.column + by, m.value);
}

// The column of the last course name in row 1 of the matrix.
int lastCourseColumn(const Worksheet& s) {
    // Course names stand every second column from B (B, D, F, ...), so the walk steps two columns
    // while the next name is non-empty; it stops at the first empty heading, so courses after an
    // empty pair are not counted.
    int c = 2;
    while (!s.text(1, c + 2).isEmpty())
        c += 2;
    return c;
}

const char* sheetOf(AssignmentLayout layout) { return layout == AssignmentLayout::List ? "输入方法二" : "输入方法一"; }

// Writes the school's assignments into the exchange workbook as the editors export them.
bool exportSchool(JetDb& db, const QString& path, AssignmentLayout layout) {
    // The matrix export asks a question before writing, answered yes here; the export counts as
    // done only when it returned true and its last message reports success.
    ScriptedPrompt::Scope prompt;
    if (layout == AssignmentLayout::Matrix)
        prompt->answerYes(); // the matrix export asks first
    const bool saved = layout == AssignmentLayout::List
                           ? ExportAssignmentList(db, path, {})
                           : ExportAssignmentMatrix(ExportedMatrix::of(AssignmentMatrix::load(db)), path, {});
    return saved && prompt->texts().last().contains("导出成功");
}

// One teacher, class, assignment and grade course that no sheet in these tests holds: an accepted
// import must drop them, and a refusal must leave them in place.
void seedOld(JetDb& db) {
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('旧师','旧(1)班','旧课',3)");
    db.exec("insert into jsgl (jsm,xb) values ('旧师','男')");
    db.exec("insert into bjgl (bjm,bzr) values ('旧(1)班','旧师')");
    db.exec("insert into kcgl (njm,kcm,kss) values ('旧','旧课',3)");
}

} // namespace

// Registers the std::function type so a QTest data column can hold the sheet edits.
Q_DECLARE_METATYPE(SheetEdit)

class TestAssignmentImport : public QObject {
    Q_OBJECT
private slots:
    // A wholly empty row is passed over, and so is a row of blanks; names
    // lose the blanks around them, ideographic ones too; counts as numbers
    // and texts, 0 stored as it stands. A class and a teacher that stay keep
    // their place and what the sheet does not carry; new ones go where the
    // school's order puts them.
    // With lessons standing: an unchanged sheet asks nothing and changes no
    // lesson nor head teacher (the placeholder "未填" included); a lowered count takes off the latest unlocked lesson, named in
    // the question first (否 changes nothing), and a raised count waits.
    void countsChangedWhileLessonsStand() {
        // Starts from the demonstration school, whose bjkb and jskb hold placed lessons and whose
        // rktmp holds lessons waiting to be placed.
        test::MarkedSchool school{test::MarkedSchool::Demonstration};
        school.folder.makeWorkbooks();
        const QString path = school.folder.file("zkb.xlsx");
        JetDb db = school.db();
        QList<QStringList> rows;
        // The list sheet is rebuilt from rkqk in Id order, with counts as numeric cells, so the
        // first import sees exactly what is stored.
        const Recordset assignments = db.query("select jsm,bjm,kcm,kss from rkqk order by Id");
        for (const QVariantList& r : assignments.rows())
            rows << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), "#" + r[3].toString()};
        // Two courses of several lessons, none locked, each taught by one teacher, in two classes.
        const Recordset picked = db.query(
            "select r.Id,r.jsm,r.bjm,r.kcm,r.kss from rkqk r where r.kss>2 and r.jsm<>' '"
            " and (select count(*) from rkqk o where o.bjm=r.bjm and o.kcm=r.kcm)=1"
            " and (select count(*) from bjkb b where b.bjm=r.bjm and b.jsm=r.jsm and b.kcm=r.kcm and b.zt=0)=r.kss"
            " group by r.bjm order by r.Id limit 2");
        // Two assignments are needed; grouping by bjm takes them from two different classes.
        QCOMPARE(picked.recordCount(), 2);
        const QVariantList lowered = picked.row(0), raised = picked.row(1);
        // The latest placed lesson of the lowered assignment, by day and then period, both
        // descending; it is the lesson the import is expected to take off.
        const QVariantList last = db.query("select xq,jc from bjkb where jsm=? and bjm=? and kcm=? order by xq desc,jc desc",
                                           lowered.mid(1, 3)).row(0);
        // Both timetables as rows, so a lesson moved, dropped or locked differently changes the
        // list.
        const auto lessons = [&] {
            return bench::queryRows(db, "select bjm,xq,jc,jsm,kcm,zt from bjkb order by rowid")
                   + bench::queryRows(db, "select jsm,xq,jc,bjm,kcm,zt from jskb order by rowid");
        };
        const QStringList held = lessons();
        const int waiting = db.scalar("select sum(kss) from rktmp").toInt();
        // The class editor's placeholder head teacher must survive an import of an unchanged
        // sheet.
        db.exec("update bjgl set bzr='未填' where bjm=?", {lowered[2]}); // the class editor's placeholder
        const QStringList heads = dump(db, "bjgl", "bjm,bzr");
        // First pass: the sheet holds exactly what is stored.
        fill(path, "输入方法二", rows, 2);
        {
            ScriptedPrompt::Scope prompt;
            QVERIFY(ImportAssignments(db, path, AssignmentLayout::List, {}));
            QCOMPARE(prompt->texts().size(), 1);
            QVERIFY(prompt->texts()[0].startsWith("排课信息导入成功！"));
            // Neither timetable nor the waiting count may change when nothing on the sheet
            // changed.
            QCOMPARE(lessons(), held);
            QCOMPARE(db.scalar("select sum(kss) from rktmp").toInt(), waiting);
            QCOMPARE(dump(db, "bjgl", "bjm,bzr"), heads);
        }
        const auto rowOf = [&](const QVariantList& a) {
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].mid(0, 3) == QStringList{a[1].toString(), a[2].toString(), a[3].toString()})
                    return i;
            return -1;
        };
        // One assignment lowered by one lesson and another raised by one.
        rows[rowOf(lowered)][3] = "#" + QString::number(lowered[4].toInt() - 1);
        rows[rowOf(raised)][3] = "#" + QString::number(raised[4].toInt() + 1);
        fill(path, "输入方法二", rows, 2);
        // The line the question must open with, naming the lesson that the lowered count takes
        // off.
        const QString line = QString("%1%2（%3）%4的课从课表中取下。")
                                 .arg(lowered[2].toString(), lowered[3].toString(), lowered[1].toString(),
                                      SlotName(last[0].toInt(), last[1].toInt()));
        // The same sheet is imported twice: answering no must leave everything as it was, so the
        // yes run starts from the same state.
        for (const bool yes : {false, true}) {
            ScriptedPrompt::Scope prompt;
            yes ? prompt->answerYes() : prompt->answerNo();
            QCOMPARE(ImportAssignments(db, path, AssignmentLayout::List, {}), yes);
            QVERIFY2(prompt->texts()[0].startsWith("导入后课表中已排的课随任课信息改动：\n" + line + "\n"),
                     qPrintable(prompt->texts()[0]));
            if (!yes) {
                QCOMPARE(prompt->texts().size(), 1);
                QCOMPARE(lessons(), held);
                continue;
            }
            // The raised assignment adds one waiting lesson and the lowered one takes off a placed
            // lesson, not a waiting one, so the total waiting becomes waiting + 1.
            QVERIFY2(prompt->texts()[1].endsWith(QString("，%1节课待排。").arg(waiting + 1)), qPrintable(prompt->texts()[1]));
            // The freed cell holds the text 'null' in jsm, the way free cells are marked in this
            // data.
            QCOMPARE(db.scalar("select jsm from bjkb where bjm=? and xq=? and jc=?", {lowered[2], last[0], last[1]}).toString(),
                     QString("null"));
            QCOMPARE(db.scalar("select sum(kss) from rktmp where jsm=? and bjm=? and kcm=?", raised.mid(1, 3)).toInt(), 1);
            QCOMPARE(db.scalar("select sum(kss) from rktmp where jsm=? and bjm=? and kcm=?", lowered.mid(1, 3)).toInt(), 0);
        }
    }

    // Classes the sheet does not hold (two added by 批量添加 with nothing yet,
    // one with an assignment and lessons) are named in the one question, with
    // what goes along, before anything is written: 否 keeps every table, 是
    // takes them off the lists.
    void classesTheSheetDropsAreNamedFirst() {
        test::MarkedSchool school{test::MarkedSchool::Demonstration};
        school.folder.makeWorkbooks();
        const QString path = school.folder.file("zkb.xlsx");
        JetDb db = school.db();
        QVERIFY(exportSchool(db, path, AssignmentLayout::List));
        // Two classes with no assignment and no lessons, as a bulk add leaves them.
        db.exec("insert into bjgl (bjm,bzr) values ('高三理(1)班','未填'),('高三理(2)班','未填')");
        // The class last in descending bjm order that has placed lessons, with its number of
        // assignments.
        const QVariantList taught = db.query("select r.bjm,count(*) from rkqk r where (select count(*) from bjkb b"
                                             " where b.bjm=r.bjm and b.jsm not in ('null',' ')) > 0 group by r.bjm"
                                             " order by r.bjm desc").row(0);
        const QString cls = taught[0].toString();
        const int lessons = db.scalar("select count(*) from bjkb where bjm=? and jsm not in ('null',' ')", {cls}).toInt();
        {
            Workbook book = Workbook::load(path);
            Worksheet& sheet = book.sheet("输入方法二");
            // Rows of the chosen class are dropped and later rows moved up: each row is cleared
            // first, and a kept row is rewritten at the next free row, so no gap is left.
            int kept = 2;
            for (int r = 2; !sheet.text(r, 1).isEmpty(); ++r) {
                const QStringList row{sheet.text(r, 1), sheet.text(r, 2), sheet.text(r, 3), sheet.text(r, 4)};
                for (int c = 1; c <= 4; ++c)
                    sheet.setValue(r, c, QString());
                if (row[1] == cls)
                    continue;
                for (int c = 1; c <= 4; ++c)
                    sheet.setValue(kept, c, row[c - 1]);
                ++kept;
            }
            book.save();
        }
        const auto tables = [&] {
            return dumpAll(db) + bench::queryRows(db, "select bjm,xq,jc,jsm,kcm,zt from bjkb order by rowid");
        };
        const QStringList held = tables();
        // The question names the dropped class with its assignments and placed lessons, then the
        // two empty classes.
        const QString named = QString("导入后下边3个班级不再保留：\n%1（%2条任课信息、在课表中已排%3节课）\n高三理(1)班\n高三理(2)班\n")
                                  .arg(cls, taught[1].toString(), QString::number(lessons));
        for (const bool yes : {false, true}) {
            ScriptedPrompt::Scope prompt;
            yes ? prompt->answerYes() : prompt->answerNo();
            QCOMPARE(ImportAssignments(db, path, AssignmentLayout::List, {}), yes);
            QVERIFY2(prompt->texts()[0].startsWith(named), qPrintable(prompt->texts()[0]));
            QVERIFY(prompt->texts()[0].endsWith("是否导入？"));
            if (!yes)
                QCOMPARE(tables(), held);
        }
        // After yes, the three classes and every timetable row of the taught class are gone.
        QCOMPARE(db.scalar("select count(*) from bjgl where bjm like '高三理%' or bjm=?", {cls}).toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=?", {cls}).toInt(), 0);
    }

    // A file holding an assignment of a class no list holds: reading its
    // sheet back lists the class and writes its grade's count, and the
    // question names that count first; the same sheet on a sound file asks nothing.
    void aCountWrittenForAnUnlistedClassIsNamed() {
        test::MarkedSchool school{test::MarkedSchool::Demonstration};
        school.folder.makeWorkbooks();
        const QString path = school.folder.file("zkb.xlsx");
        JetDb db = school.db();
        const QVariantList a = db.query("select jsm,kcm from rkqk order by Id").row(0);
        // An assignment and its waiting lessons for a class that bjgl does not list and no grade
        // course covers.
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,'十年级(1)班',?,3)", a);
        db.exec("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,kss from rkqk where bjm='十年级(1)班'");
        QVERIFY(exportSchool(db, path, AssignmentLayout::List));
        const QStringList held = dumpAll(db);
        // The grade is taken from the class name, so the question names 十年级 with the course and
        // its 3 lessons.
        const QString count = QString("十年级的%1课时3节").arg(a[1].toString());
        for (const bool yes : {false, true}) {
            ScriptedPrompt::Scope prompt;
            yes ? prompt->answerYes() : prompt->answerNo();
            QCOMPARE(ImportAssignments(db, path, AssignmentLayout::List, {}), yes);
            QCOMPARE(prompt->texts()[0], "导入后的年级课时：\n" + count + "\n是否导入？");
            if (!yes)
                QCOMPARE(dumpAll(db), held);
        }
        // Answering yes writes the grade's course with the count from that class.
        QCOMPARE(db.scalar("select kss from kcgl where njm='十年级' and kcm=?", {a[1]}).toInt(), 3);
        // Now listed: the same sheet read back again is a sound file's import.
        ScriptedPrompt::Scope prompt;
        // With the class and grade now listed, the same sheet imports with only the success
        // message.
        QVERIFY(ImportAssignments(db, path, AssignmentLayout::List, {}));
        QCOMPARE(prompt->texts().size(), 1);
        QVERIFY(prompt->texts()[0].startsWith("排课信息导入成功！"));
    }

    void listImportReplacesEveryTable() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        // The rows mix blanks around names (an ideographic one around 音乐), a full-width count,
        // "2.0", a count of 0, the same assignment of 李四 written twice, an empty row and a row of
        // blanks.
        fill(path, "输入方法二",
             {{" 张三 ", "高一(1)班", "数学", "#5"},
              {"李四", "高一(1)班", "语文", "４"},
              {"张三", "高一实验(1)班", "数学", "2.0"},
              {"赵六", "高一(2)班", " 音乐　", "#1"},
              {"王五", "高一(2)班", "数学", "3"},
              {"孙八", "高一(2)班", "体育", "#0"},
              {"李四", "高一(1)班", "语文", "#4"},
              {},
              {" ", "　", "  "},
              {"钱七", "高二(1)班", "化学", "2"}},
             2);
        JetDb db = folder.school();
        seedOld(db);
        // 李四 is already listed with a sex, and 高一(2)班 with a head teacher and a date; the import
        // must keep both.
        db.exec("insert into jsgl (jsm,xb) values ('李四','男')");
        db.exec("insert into bjgl (bjm,bzr,riqi) values ('高一(2)班','王五','202601050800')");
        ScriptedPrompt::Scope prompt;
        QStringList statuses;
        ExportProgress view;
        // The status callback collects progress texts; the second one names data row 0 with the
        // raw cell texts, blanks included.
        view.status = [&](const QString& t, bool) { statuses << t; };
        // The seeded old class is not on the sheet, so the import asks once before dropping it.
        prompt->answerYes(); // the old class the sheet does not hold goes
        QVERIFY(ImportAssignments(db, path, AssignmentLayout::List, view));
        // 李四's two rows of 高一(1)班语文 are one assignment.
        QCOMPARE(prompt->texts(), QStringList({"导入后下边1个班级不再保留：\n旧(1)班（1条任课信息）\n是否导入？",
                                               "排课信息导入成功！共4个班、7条任课、21节课。\n"
                                               "任课信息中同一班级、老师、课程有几条记录，已合并为一条，课时数相加：\n"
                                               "高一(1)班语文（李四）4+4节 → 8节"}));
        // The last message carries the program's title.
        QCOMPARE(prompt->shown().last().title, QString("orvane"));
        QCOMPARE(statuses.value(1), QString("正在检查第0条数据： ") + " 张三    高一(1)班   数学   5");
        // The duplicate rows merge into the first one's place with 4 + 4 = 8; count 0 is stored as
        // it stands; 李四 keeps his sex and new teachers follow in the school's name order.
        QCOMPARE(dumpAll(db),
                 QStringList({"张三/高一(1)班/数学/5", "李四/高一(1)班/语文/8", "张三/高一实验(1)班/数学/2",
                              "赵六/高一(2)班/音乐/1", "王五/高一(2)班/数学/3", "孙八/高一(2)班/体育/0",
                              "钱七/高二(1)班/化学/2", "|", "李四/男", "钱七/", "孙八/", "王五/",
                              "张三/", "赵六/", "|", "高一(1)班/", "高一(2)班/王五", "高一实验(1)班/", "高二(1)班/", "|",
                              // 高一 from its first class, one count per course; 高一实验 is a
                              // grade of its own, not found by prefix; the old grade's course goes
                              "高一/数学/5", "高一/语文/8", "高一实验/数学/2", "高二/化学/2"}));
    }

    // A grade's listed course its first class no longer has takes the count
    // of the next class that has it; a course only a later class has is not
    // added (new courses come from the first class).
    void aGradeKeepsACourseItsFirstClassDrops() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        JetDb db = folder.school();
        // Grade 七 lists 数学 from 七(1)班 with 5 lessons.
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('甲','七(1)班','数学',5),('乙','七(2)班','数学',5)");
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','数学',5)");
        // On the sheet 七(1)班 now has only 语文; 七(2)班 has 数学 with 4 and 美术 with 1.
        fill(path, "输入方法二", {{"甲", "七(1)班", "语文", "#3"}, {"乙", "七(2)班", "数学", "#4"}, {"乙", "七(2)班", "美术", "#1"}}, 2);
        ScriptedPrompt::Scope prompt;
        QVERIFY(ImportAssignments(db, path, AssignmentLayout::List, {}));
        QCOMPARE(prompt->texts(), QStringList("排课信息导入成功！共2个班、3条任课、8节课。"));
        // 数学 stays first in the grade with the 4 of 七(2)班, 语文 is added from the first class, and
        // 美术, only in a later class, is not added; 3 + 4 + 1 gives the 8 lessons.
        QCOMPARE(dump(db, "kcgl", "njm,kcm,kss"), QStringList({"七/数学/4", "七/语文/3"}));
    }

    void matrixImportReadsPairs() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        // The empty pair F, G, the empty row and the row of blanks are passed over.
        fill(path, "输入方法一",
             {{"", "语文", "", "数学", "", "", "", "物理"},
              {"", "教师名", "课时", "教师名", "课时"},
              {"七(1)班", "甲", "#2", "乙", "#0", "", "", "丙", "#9"},
              {"　", "", "", " "},
              {"七(2)班", "", "", "丁", "4.0"},
              {},
              {"八(1)班", "己", "#1"},
              {"七(3)班　", "庚", "２"}},
             1);
        JetDb db = folder.school();
        ScriptedPrompt::Scope prompt;
        QVERIFY(ImportAssignments(db, path, AssignmentLayout::Matrix, {}));
        QCOMPARE(prompt->texts(), QStringList("排课信息导入成功！共4个班、5条任课、18节课。"));
        QCOMPARE(dump(db, "rkqk", "jsm,bjm,kcm,kss"), QStringList({"甲/七(1)班/语文/2", "丙/七(1)班/物理/9", "丁/七(2)班/数学/4",
                                                                  "己/八(1)班/语文/1", "庚/七(3)班/语文/2"}));
        // Classes are stored in the school's name order, not in the order of the sheet rows.
        QCOMPARE(dump(db, "bjgl", "bjm"), QStringList({"七(1)班", "七(2)班", "七(3)班", "八(1)班"}));
        // 数学 is not a course of grade 七, because its first class 七(1)班 has no 数学 assignment once
        // 乙's 0 is dropped.
        QCOMPARE(dump(db, "kcgl", "njm,kcm,kss"), QStringList({"七/语文/2", "七/物理/9", "八/语文/1"}));
    }

    // Every early end and failure: the exact message and every table as before.
    void failuresChangeNothing_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // Layouts and icons are kept as ints in the data rows and cast back in the test.
        const int list = int(AssignmentLayout::List), matrix = int(AssignmentLayout::Matrix);
        const int none = int(PromptIcon::None), info = int(PromptIcon::Information);
        QTest::newRow("list A2 empty") << list << "输入方法二" << QList<QStringList>{} << 2 << kNoData << none;
        // A row with a cell it needs left empty, first or half-way down.
        QTest::newRow("list row 2 without count")
            << list << "输入方法二" << QList<QStringList>{{"甲", "一班", "语文"}} << 2
            << "工作表“输入方法二”第2行D列的课时数不能为空，没有导入任何数据。" << info;
        QTest::newRow("list count missing half-way")
            << list << "输入方法二"
            << QList<QStringList>{{"甲", "一(1)班", "语文", "5"}, {"乙", "一(1)班", "数学", ""}, {"丙", "一(2)班", "语文", "4"}}
            << 2 << "工作表“输入方法二”第3行D列的课时数不能为空，没有导入任何数据。" << info;
        QTest::newRow("list teacher missing half-way")
            << list << "输入方法二"
            << QList<QStringList>{{"甲", "一(1)班", "语文", "5"}, {"", "一(1)班", "数学", "3"}, {"丙", "一(2)班", "语文", "4"}}
            << 2 << "工作表“输入方法二”第3行A列的教师名不能为空，没有导入任何数据。" << info;
        // Matrix data starts at row 3, with the teacher in B and the count in C under the course
        // heading in B1.
        QTest::newRow("matrix teacher without count")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "甲", "#2"}, {"七(2)班", "乙", ""}, {"七(3)班", "丙", "#1"}}
            << 3 << "工作表“输入方法一”第4行C列的课时数不能为空，没有导入任何数据。" << info;
        QTest::newRow("matrix count without teacher")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "", "#2"}} << 3
            << "工作表“输入方法一”第3行B列的教师名不能为空，没有导入任何数据。" << info;
        QTest::newRow("matrix pair without class")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "甲", "#2"}, {"", "乙", "#3"}, {"七(3)班", "丙", "#1"}}
            << 3 << "工作表“输入方法一”第4行A列的班级名不能为空，没有导入任何数据。" << info;
        // Row 1 holds only 语文 in B, so a pair in D and E has no heading and the refusal names D1,
        // not the data row.
        QTest::newRow("matrix pair past the last course")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "甲", "#2", "乙", "#3"}} << 3
            << "工作表“输入方法一”第1行D列的课程名不能为空，没有导入任何数据。" << info;
        QTest::newRow("list bad count")
            << list << "输入方法二"
            << QList<QStringList>{{"甲", "一(1)班", "语文", "5"}, {"乙", "一(1)班", "数学", "三"}} << 2
            << "工作表“输入方法二”第3行D列的“三”不是有效的课时数，没有导入任何数据。" << info;
        // A cell of blanks, ideographic ones too, is an empty cell: a name of
        // blanks is a missing name.
        QTest::newRow("list blank count")
            << list << "输入方法二" << QList<QStringList>{{"甲", "一(1)班", "语文", " "}} << 2
            << "工作表“输入方法二”第2行D列的课时数不能为空，没有导入任何数据。" << info;
        // Blanks only, in any of the rows, count as an empty sheet and give the same text as no
        // rows at all.
        QTest::newRow("list of blanks only") << list << "输入方法二" << QList<QStringList>{{" ", "　"}, {}, {"", "", "  "}} << 2
                                             << kNoData << none;
        // Cells are checked row by row, so the class of blanks in row 2 is reported before the
        // course in row 4.
        QTest::newRow("list class and course of blanks")
            << list << "输入方法二"
            << QList<QStringList>{{"张三", " ", "语文", "4"}, {"李四", "初一(2)班", "数学", "4"}, {"王五", "初一(2)班", "　", "5"}}
            << 2 << "工作表“输入方法二”第2行B列的班级名不能为空，没有导入任何数据。" << info;
        QTest::newRow("list course of an ideographic blank")
            << list << "输入方法二" << QList<QStringList>{{"李四", "初一(2)班", "数学", "4"}, {"王五", "初一(2)班", "　", "5"}}
            << 2 << "工作表“输入方法二”第3行C列的课程名不能为空，没有导入任何数据。" << info;
        QTest::newRow("matrix class of blanks")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "甲", "#2"}, {"　", "乙", "#3"}} << 3
            << "工作表“输入方法一”第4行A列的班级名不能为空，没有导入任何数据。" << info;
        QTest::newRow("matrix course heading of blanks")
            << matrix << "输入方法一" << QList<QStringList>{{"", "语文", "", "　"}, {}, {"七(1)班", "甲", "#2", "乙", "#3"}} << 1
            << "工作表“输入方法一”第1行D列的课程名不能为空，没有导入任何数据。" << info;
        // Counts the editors refuse, and counts without a teacher.
        QTest::newRow("list negative count")
            << list << "输入方法二" << QList<QStringList>{{"甲", "一(1)班", "语文", "-3"}} << 2
            << "工作表“输入方法二”第2行D列的“-3”不是有效的课时数，没有导入任何数据。" << info;
        QTest::newRow("list fraction")
            << list << "输入方法二" << QList<QStringList>{{"甲", "一(1)班", "语文", "2.5"}} << 2
            << "工作表“输入方法二”第2行D列的“2.5”不是有效的课时数，没有导入任何数据。" << info;
        QTest::newRow("list teacher of blanks")
            << list << "输入方法二" << QList<QStringList>{{"  ", "一(1)班", "语文", "2"}} << 2
            << "工作表“输入方法二”第2行A列的教师名不能为空，没有导入任何数据。" << info;
        QTest::newRow("matrix negative count")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "甲", "#-5"}} << 3
            << "工作表“输入方法一”第3行C列的“-5”不是有效的课时数，没有导入任何数据。" << info;
        // 1e4 is out of range, as in the lesson-count rule, not a count of 10000.
        QTest::newRow("matrix 1e4")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "甲", "1e4"}} << 3
            << "工作表“输入方法一”第3行C列的“1e4”不是有效的课时数，没有导入任何数据。" << info;
        QTest::newRow("matrix count beside blanks")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "  ", "#2"}} << 3
            << "工作表“输入方法一”第3行B列的教师名不能为空，没有导入任何数据。" << info;
        QTest::newRow("matrix A3 empty") << matrix << "输入方法一" << QList<QStringList>{} << 3 << kNoData << none;
        // A pair whose count is 0 is no assignment, so a matrix holding only that is empty.
        QTest::newRow("matrix no pair")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "甲", "#0"}} << 3 << kNoData << none;
        QTest::newRow("matrix bad count")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", "甲", "#2"}, {"七(2)班", "乙", "2x"}} << 3
            << "工作表“输入方法一”第4行C列的“2x”不是有效的课时数，没有导入任何数据。" << info;
        // Zero-width characters are blanks as well: a cell of them is empty.
        QTest::newRow("list of zero-width characters only")
            << list << "输入方法二" << QList<QStringList>{{"\u200B", "\uFEFF"}, {"", "\u2060", "\u200C\u200D"}} << 2
            << kNoData << none;
        QTest::newRow("list teacher of a zero-width space")
            << list << "输入方法二" << QList<QStringList>{{"\u200B", "一(1)班", "语文", "2"}} << 2
            << "工作表“输入方法二”第2行A列的教师名不能为空，没有导入任何数据。" << info;
        QTest::newRow("list class of a word joiner and a byte-order mark")
            << list << "输入方法二" << QList<QStringList>{{"甲", "\u2060 \uFEFF", "语文", "2"}} << 2
            << "工作表“输入方法二”第2行B列的班级名不能为空，没有导入任何数据。" << info;
        QTest::newRow("list count of a zero-width space")
            << list << "输入方法二" << QList<QStringList>{{"甲", "一(1)班", "语文", "\u200B"}} << 2
            << "工作表“输入方法二”第2行D列的课时数不能为空，没有导入任何数据。" << info;
        QTest::newRow("matrix course heading of a zero-width joiner")
            << matrix << "输入方法一" << QList<QStringList>{{"", "语文", "", "\u200D"}, {}, {"七(1)班", "甲", "#2", "乙", "#3"}} << 1
            << "工作表“输入方法一”第1行D列的课程名不能为空，没有导入任何数据。" << info;
        // Names past the limit, whatever column holds them; the message cuts them short.
        const QString long33(33, u'名'), cut = QString(20, u'名') + "…";
        // The name is trimmed before it is measured, so the leading blank does not make it too
        // long.
        QTest::newRow("list teacher name too long")
            << list << "输入方法二" << QList<QStringList>{{"甲", "一(1)班", "语文", "5"}, {" " + long33, "一(1)班", "数学", "5"}}
            << 2 << "工作表“输入方法二”第3行A列的教师名“" + cut + "”太长（最多32个字符），没有导入任何数据。" << info;
        QTest::newRow("list course name too long")
            << list << "输入方法二" << QList<QStringList>{{"甲", "一(1)班", long33, "5"}} << 2
            << "工作表“输入方法二”第2行C列的课程名“" + cut + "”太长（最多32个字符），没有导入任何数据。" << info;
        QTest::newRow("matrix class name too long")
            << matrix << "输入方法一" << QList<QStringList>{{long33, "甲", "#2"}} << 3
            << "工作表“输入方法一”第3行A列的班级名“" + cut + "”太长（最多32个字符），没有导入任何数据。" << info;
        QTest::newRow("matrix teacher name too long")
            << matrix << "输入方法一" << QList<QStringList>{{"七(1)班", long33, "#2"}} << 3
            << "工作表“输入方法一”第3行B列的教师名“" + cut + "”太长（最多32个字符），没有导入任何数据。" << info;
        // The heads the layouts fix.
        QTest::newRow("list heads swapped")
            << list << "输入方法二"
            << QList<QStringList>{{"班级名", "教师名", "课程名", "课时数"}, {"初一(1)班", "王芳", "语文", "6"}} << 1
            << "工作表“输入方法二”第1行A至D列的标题必须依次是“教师名”“班级名”“课程名”“课时数”，标题不能改动，没有导入任何数据。"
            << info;
        // Each pair's headings in row 2 must read teacher, then count; D and E written the other
        // way round are refused.
        QTest::newRow("matrix heads swapped")
            << matrix << "输入方法一"
            << QList<QStringList>{{"", "语文", "", "数学"}, {"", "教师名", "课时", "课时", "教师名"}, {"七(1)班", "甲", "#2", "#3", "乙"}}
            << 1 << "工作表“输入方法一”第2行D、E列的标题必须依次是“教师名”“课时”，标题不能改动，没有导入任何数据。" << info;
        // An empty sheet name marks the case of a workbook holding only another sheet.
        QTest::newRow("missing sheet") << list << "" << QList<QStringList>{} << 2
                                       << "安装目录下的工作簿zkb.xlsx里必须有一个工作表名称为：输入方法二！" << info;
    }
    void failuresChangeNothing() {
        QFETCH(int, layout);
        QFETCH(QString, sheet);
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, first);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        // The prepared workbook is replaced by one whose only sheet is 其他.
        if (sheet.isEmpty()) { // a workbook without the list sheet
            Workbook book;
            book.addSheet("其他");
            book.saveAs(path);
        } else {
            // A course heading in B1 gives matrix rows a course; rows with first = 1 overwrite row
            // 1 where they hold values.
            if (layout == int(AssignmentLayout::Matrix))
                fill(path, sheet, {{"", "语文"}}, 1); // the rows of the matrix read under the course 语文
            fill(path, sheet, rows, first);
        }
        JetDb db = folder.school();
        seedOld(db);
        const QStringList before = dumpAll(db);
        // Comparing the file bytes proves that nothing was written, not only that the dumped rows
        // look the same.
        const QByteArray bytes = test::fileBytes(db.filePath());
        ScriptedPrompt::Scope prompt;
        QVERIFY(!ImportAssignments(db, path, AssignmentLayout(layout), {}));
        QCOMPARE(prompt->texts(), QStringList(message));
        QCOMPARE(int(prompt->shown().last().icon), icon);
        QCOMPARE(dumpAll(db), before);
        QCOMPARE(test::fileBytes(db.filePath()), bytes);
    }

    // A sheet the program wrote for 30 classes of two courses, with one cell
    // emptied half-way down: refused naming that cell, nothing written.
    void aGapHalfWayDownIsRefused_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        const int list = int(AssignmentLayout::List), matrix = int(AssignmentLayout::Matrix);
        QTest::newRow("list, a count") << list << 31 << 4 << "工作表“输入方法二”第31行D列的课时数不能为空，没有导入任何数据。";
        QTest::newRow("list, a teacher") << list << 31 << 1 << "工作表“输入方法二”第31行A列的教师名不能为空，没有导入任何数据。";
        QTest::newRow("matrix, a count") << matrix << 17 << 5 << "工作表“输入方法一”第17行E列的课时数不能为空，没有导入任何数据。";
        QTest::newRow("matrix, a teacher") << matrix << 17 << 4 << "工作表“输入方法一”第17行D列的教师名不能为空，没有导入任何数据。";
    }
    void aGapHalfWayDownIsRefused() {
        QFETCH(int, layout);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, message);
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        JetDb db = folder.school();
        // Thirty classes with two courses each; teachers repeat (语0 to 语6, 数0 to 数4), so each
        // teacher has several classes.
        ExportedMatrix m{{}, {"语文", "数学"}, {}, {}, {}};
        ImportRows rows;
        for (int c = 1; c <= 30; ++c) {
            const QString cls = QString("七(%1)班").arg(c), chinese = QString("语%1").arg(c % 7), maths = QString("数%1").arg(c % 5);
            rows.push_back({chinese, cls, "语文", 5});
            rows.push_back({maths, cls, "数学", 4});
            m.classes << cls;
            m.teachers << QStringList{chinese, maths};
            m.counts << QVector<int>{5, 4};
        }
        // Writes the same assignments straight into the database, so the export reflects exactly
        // these rows.
        writeAssignments(db, rows, AssignmentOrder::Sheet, {});
        const QStringList before = dumpAll(db);
        ScriptedPrompt::Scope prompt;
        if (layout == int(AssignmentLayout::Matrix))
            prompt->answerYes(); // the matrix export asks first
        QVERIFY(layout == int(AssignmentLayout::List) ? ExportAssignmentList(db, path, {}) : ExportAssignmentMatrix(m, path, {}));
        {
            Workbook book = Workbook::load(path);
            // One cell is cleared half-way down: list row 31 is the 30th of 60 data rows, and
            // matrix row 17 is class 15, counting classes from row 3.
            book.sheet(layout == int(AssignmentLayout::List) ? "输入方法二" : "输入方法一").setValue(row, column, QVariant());
            book.save();
        }
        QVERIFY(!ImportAssignments(db, path, AssignmentLayout(layout), {}));
        QCOMPARE(prompt->texts().last(), message);
        QCOMPARE(dumpAll(db), before);
    }

    // The status line of a row cuts each long value.
    void statusLinesCutLongValues() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        // A course name of 25 characters appears in the status line as its first 20 and an
        // ellipsis.
        fill(path, "输入方法二", {{"甲", "一(1)班", QString(25, u'课'), "5"}}, 2);
        JetDb db = folder.school();
        ScriptedPrompt::Scope prompt;
        QStringList statuses;
        ExportProgress view;
        view.status = [&](const QString& t, bool) { statuses << t; };
        QVERIFY(ImportAssignments(db, path, AssignmentLayout::List, view));
        QCOMPARE(prompt->texts(), QStringList("排课信息导入成功！共1个班、1条任课、5节课。"));
        QCOMPARE(statuses.value(1), "正在检查第0条数据： 甲   一(1)班   " + QString(20, u'课') + "…   5");
    }

    // One long shared string shown in every cell: refused as too large while
    // reading, the database file untouched.
    void longTextWorkbooksAreRefused_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("list, 50 rows") << int(AssignmentLayout::List) << "输入方法二" << 50 << 4;
        // The matrix sizes give 500 class rows below the two heading rows and 20 pairs after
        // column A.
        QTest::newRow("matrix, 500 classes of 20 courses") << int(AssignmentLayout::Matrix) << "输入方法一" << 502 << 41;
    }
    void longTextWorkbooksAreRefused() {
        QFETCH(int, layout);
        QFETCH(QString, sheet);
        QFETCH(int, rows);
        QFETCH(int, columns);
        TestFolder folder;
        const QString path = folder.file("zkb.xlsx");
        // Every cell shows one long shared string, so a small file would expand to a very large
        // text once read.
        QVERIFY(test::writeLongStringBook(path, sheet, rows, columns, 8'000'000));
        JetDb db = folder.school();
        seedOld(db);
        const QByteArray before = test::fileBytes(db.filePath());
        ScriptedPrompt::Scope prompt;
        QVERIFY(!ImportAssignments(db, path, AssignmentLayout(layout), {}));
        QCOMPARE(prompt->texts(), QStringList(WorkbookError::tooLargeFileText(path)));
        QCOMPARE(test::fileBytes(db.filePath()), before);
    }

    // More classes or teachers than the school holds: refused at the first one past.
    void schoolLimits_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("teachers");
        QTest::addColumn<QString>("message");
        const int list = int(AssignmentLayout::List), matrix = int(AssignmentLayout::Matrix);
        QTest::newRow("list, classes")
            << list << 1001 << 1 << "工作表“输入方法二”第1002行B列的“班1001”超出了允许的班级数（最多1000），没有导入任何数据。";
        QTest::newRow("list, teachers")
            << list << 10 << 3001 << "工作表“输入方法二”第3002行A列的“师3001”超出了允许的教师数（最多3000），没有导入任何数据。";
        QTest::newRow("matrix, classes")
            << matrix << 1001 << 1 << "工作表“输入方法一”第1003行A列的“班1001”超出了允许的班级数（最多1000），没有导入任何数据。";
        // At exactly 1000 classes and 3000 teachers, 3000 rows of one lesson each import.
        QTest::newRow("list, at the limits") << list << 1000 << 3000 << "排课信息导入成功！共1000个班、3000条任课、3000节课。";
    }
    void schoolLimits() {
        QFETCH(int, layout);
        QFETCH(int, classes);
        QFETCH(int, teachers);
        QFETCH(QString, message);
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        // One row for each name of the larger kind; the smaller kind cycles. With 10 classes and
        // 3001 teachers, row i = 3001 gives 班1 and 师3001, the first teacher past the limit.
        const int n = std::max(classes, teachers);
        QList<QStringList> rows;
        for (int i = 1; i <= n; ++i) {
            const QString cls = QString("班%1").arg((i - 1) % classes + 1), teacher = QString("师%1").arg((i - 1) % teachers + 1);
            rows << (layout == int(AssignmentLayout::List) ? QStringList{teacher, cls, "语文", "#1"}
                                                           : QStringList{cls, teacher, "#1"});
        }
        if (layout == int(AssignmentLayout::Matrix))
            fill(path, "输入方法一", {{"", "语文"}, {"", "教师名", "课时"}}, 1);
        fill(path, layout == int(AssignmentLayout::List) ? "输入方法二" : "输入方法一", rows,
             layout == int(AssignmentLayout::List) ? 2 : 3);
        JetDb db = folder.school();
        ScriptedPrompt::Scope prompt;
        // The result is not checked; the message alone tells refusal from success.
        ImportAssignments(db, path, AssignmentLayout(layout), {});
        QCOMPARE(prompt->texts(), QStringList(message));
    }

    // A database failure while writing rolls every table back.
    void writeFailureRollsBack() {
        TestFolder folder;
        JetDb db = folder.school();
        seedOld(db);
        const QStringList before = dumpAll(db);
        ExportProgress view;
        // Throws from the status callback when the last table reports success, so the failure
        // comes after every table has been written.
        view.status = [&](const QString& t, bool) { // fails once the last table is written
            if (t == "课程信息导入成功……")
                throw DbError("磁盘已满");
        };
        // The DbError must reach the caller, and every table must be back as it was.
        QVERIFY_THROWS_EXCEPTION(DbError, writeAssignments(db, {{"甲", "七(1)班", "语文", 5}}, AssignmentOrder::Sheet, view));
        QCOMPARE(dumpAll(db), before);
    }

    // The school of 120 classes as the editors export it, changed as a clerk
    // changes it: the whole school imported and counted, or the refusal that
    // names the cell with the database file untouched.
    void clerksSheets_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<SheetEdit>("edit");
        // An empty refusal means the whole school must import unchanged.
        QTest::addColumn<QString>("refusal"); // empty: the whole school
        const int list = int(AssignmentLayout::List), matrix = int(AssignmentLayout::Matrix);
        // Moving every row from 600 on down by one leaves row 600 empty; rows after it are still
        // read.
        QTest::newRow("list, row 600 left wholly empty") << list << SheetEdit([](Worksheet& s) { shift(s, 600, 1, true); }) << "";
        // A row holding only a value right of D counts as empty.
        QTest::newRow("list, row 600 holding only a note in E") << list << SheetEdit([](Worksheet& s) {
            shift(s, 600, 1, true);
            s.setValue(600, 5, "备注");
        }) << "";
        QTest::newRow("list, notes right of D") << list << SheetEdit([](Worksheet& s) {
            s.setValue(2, 5, "备注");
            s.setValue(900, 8, "张老师下学期调走");
        }) << "";
        // The row after the empty one is still checked, so its empty count is refused.
        QTest::newRow("list, a row past a blank one lacking its count") << list << SheetEdit([](Worksheet& s) {
            shift(s, 600, 1, true);
            s.setValue(1000, 4, QVariant());
        }) << "工作表“输入方法二”第1000行D列的课时数不能为空，没有导入任何数据。";
        // A teacher alone far below is a row, and its first empty needed cell is the class in B.
        QTest::newRow("list, a teacher alone far below") << list << SheetEdit([](Worksheet& s) { s.setValue(5000, 1, "王老师"); })
                                                      << "工作表“输入方法二”第5000行B列的班级名不能为空，没有导入任何数据。";
        // A row of blanks far below is passed over.
        QTest::newRow("list, a row of blanks far below") << list << SheetEdit([](Worksheet& s) {
            s.setValue(5000, 1, "　");
            s.setValue(5000, 2, " ");
        }) << "";
        QTest::newRow("list, a class of blanks") << list << SheetEdit([](Worksheet& s) { s.setValue(300, 2, " "); })
                                              << "工作表“输入方法二”第300行B列的班级名不能为空，没有导入任何数据。";
        QTest::newRow("list, a course of an ideographic blank") << list << SheetEdit([](Worksheet& s) { s.setValue(301, 3, "　"); })
                                                             << "工作表“输入方法二”第301行C列的课程名不能为空，没有导入任何数据。";
        QTest::newRow("matrix, a class of blanks") << matrix << SheetEdit([](Worksheet& s) { s.setValue(40, 1, "　"); })
                                                << "工作表“输入方法一”第40行A列的班级名不能为空，没有导入任何数据。";
        QTest::newRow("matrix, a course heading of blanks") << matrix << SheetEdit([](Worksheet& s) { s.setValue(1, 4, " "); })
                                                         << "工作表“输入方法一”第1行D列的课程名不能为空，没有导入任何数据。";
        QTest::newRow("matrix, an empty class row half-way down") << matrix << SheetEdit([](Worksheet& s) { shift(s, 63, 1, true); }) << "";
        // Moving columns from F right by two leaves an empty pair between courses, which is passed
        // over.
        QTest::newRow("matrix, an empty course pair between courses") << matrix << SheetEdit([](Worksheet& s) { shift(s, 6, 2, false); }) << "";
        QTest::newRow("matrix, a pair two columns past the last course") << matrix << SheetEdit([](Worksheet& s) {
            // The pair after the last course is left empty and values go into the one after it,
            // whose heading in row 1 is empty; for this school that column is X.
            const int past = lastCourseColumn(s) + 4;
            s.setValue(40, past, "甲");
            s.setValue(40, past + 1, 2);
        }) << "工作表“输入方法一”第1行X列的课程名不能为空，没有导入任何数据。";
        QTest::newRow("matrix, a course two columns past the last") << matrix << SheetEdit([](Worksheet& s) {
            // Moving the last course two columns right leaves an empty pair before it; it is still
            // read.
            const int last = lastCourseColumn(s);
            shift(s, last, 2, false);
        }) << "";
    }
    void clerksSheets() {
        QFETCH(int, layout);
        QFETCH(SheetEdit, edit);
        QFETCH(QString, refusal);
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        JetDb db = folder.school();
        bench::makeSchool(db, 120);
        // Sorted by value, so only the content is compared here; order is checked by
        // roundTripsKeepTheSchool.
        const QString rkqk = "select jsm,bjm,kcm,kss from rkqk order by jsm,bjm,kcm,kss";
        const QStringList school = bench::queryRows(db, rkqk), classes = dump(db, "bjgl", "bjm,bzr");
        QVERIFY(exportSchool(db, path, AssignmentLayout(layout)));
        {
            Workbook book = Workbook::load(path);
            edit(book.sheet(sheetOf(AssignmentLayout(layout))));
            book.save();
        }
        const QByteArray before = test::fileBytes(db.filePath());
        ScriptedPrompt::Scope prompt;
        const bool imported = ImportAssignments(db, path, AssignmentLayout(layout), {});
        if (!refusal.isEmpty()) {
            QVERIFY(!imported);
            QCOMPARE(prompt->texts(), QStringList(refusal));
            QCOMPARE(test::fileBytes(db.filePath()), before);
            return;
        }
        QVERIFY(imported);
        QCOMPARE(bench::queryRows(db, rkqk), school);
        QCOMPARE(dump(db, "bjgl", "bjm,bzr"), classes);
        // The 120-class school holds 4440 lessons.
        QCOMPARE(prompt->texts(), QStringList(QString("排课信息导入成功！共120个班、%1条任课、4440节课。").arg(school.size())));
    }

    // A formula saved without its result, with no value or an empty one, is
    // named with what to do; elsewhere (a note) it is passed over.
    void formulasWithoutResults_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("emptyValue");
        QTest::addColumn<QString>("message");
        const QString named = "工作表“输入方法二”的D3是没有计算结果的公式，请在电子表格程序中打开并保存后再导入，没有导入任何数据。";
        QTest::newRow("no value") << 4 << false << named;
        QTest::newRow("an empty value") << 4 << true << named;
        QTest::newRow("a note") << 6 << true << "排课信息导入成功！共1个班、2条任课、9节课。";
    }
    void formulasWithoutResults() {
        QFETCH(int, column);
        QFETCH(bool, emptyValue);
        QFETCH(QString, message);
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        fill(path, "输入方法二", {{"甲", "七(1)班", "语文", "#5"}, {"乙", "七(1)班", "数学", "#4"}}, 2);
        {
            Workbook book = Workbook::load(path);
            // A formula with no stored result.
            book.sheet("输入方法二").setFormula(3, column, "D2-1", QVariant());
            book.save();
        }
        // Adds an empty cached value after the formula in the sheet XML, since the workbook writer
        // stores none.
        if (emptyValue) { // as a script writes it
            ZipPackage zip(path);
            QMap<QString, QByteArray> patched;
            for (const QString& part : zip.partNames())
                if (QByteArray xml = zip.read(part); part.startsWith("xl/worksheets/") && xml.contains("<f>D2-1</f>"))
                    patched.insert(part, xml.replace("<f>D2-1</f>", "<f>D2-1</f><v></v>"));
            // Exactly one sheet part holds the formula.
            QCOMPARE(patched.size(), 1);
            ZipPackage::writePatched(path, path, patched, {});
        }
        JetDb db = folder.school();
        seedOld(db);
        const QByteArray before = test::fileBytes(db.filePath());
        ScriptedPrompt::Scope prompt;
        // Column D holds the count, so its formula is refused. Column F lies outside the four
        // columns read, so there the import succeeds, answering yes for the seeded old class, and
        // its 5 + 4 = 9 lessons are reported.
        if (column == 4) {
            ImportAssignments(db, path, AssignmentLayout::List, {});
            QCOMPARE(prompt->texts(), QStringList(message));
            QCOMPARE(test::fileBytes(db.filePath()), before);
        } else {
            prompt->answerYes(); // the old class the sheet does not hold goes
            QVERIFY(ImportAssignments(db, path, AssignmentLayout::List, {}));
            QCOMPARE(prompt->texts().value(1), message);
        }
    }

    // Exported over an older sheet and imported unchanged, either layout
    // leaves the school as it was: the class list in its order with its head
    // teachers, the teachers with their sexes, the assignments in their order
    // and each grade's courses in the grade's order (the matrix has one
    // course order for the whole school).
    void roundTripsKeepTheSchool_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("list") << int(AssignmentLayout::List);
        QTest::newRow("matrix") << int(AssignmentLayout::Matrix);
    }
    void roundTripsKeepTheSchool() {
        QFETCH(int, layout);
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        JetDb db = folder.school();
        bench::makeSchool(db, 35);
        // Head teachers and dates are set so that the round trip checks they survive.
        db.exec("update bjgl set bzr='班主任'||Id, riqi='202601050800'");
        // Entered course by course, the classes of each course backwards: no
        // class comes first in the assignments where it stands in the class list.
        db.exec("create table old_rkqk as select jsm,bjm,kcm,kss from rkqk");
        db.exec("delete from rkqk");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) select o.jsm,o.bjm,o.kcm,o.kss from old_rkqk o "
                "join bjgl b on b.bjm=o.bjm order by o.kcm, b.Id desc");
        db.exec("drop table old_rkqk");
        const auto tables = [&] {
            return dump(db, "bjgl", "bjm,bzr,riqi") + QStringList{"|"} + dump(db, "jsgl", "jsm,xb,riqi") + QStringList{"|"} +
                   dump(db, "rkqk", "jsm,bjm,kcm,kss") + QStringList{"|"} + dump(db, "kcgl", "njm,kcm,kss");
        };
        const QStringList before = tables();
        // An older list far below, past blank rows: the export empties it.
        if (layout == int(AssignmentLayout::List))
            fill(path, "输入方法二", {{"旧师", "旧(9)班", "旧课", "#3"}}, 1000);
        else
            fill(path, "输入方法一", {{"旧(9)班", "旧师", "#3"}}, 100);
        QVERIFY(exportSchool(db, path, AssignmentLayout(layout)));
        ScriptedPrompt::Scope prompt;
        QVERIFY(ImportAssignments(db, path, AssignmentLayout(layout), {}));
        QCOMPARE(tables(), before);
        // 35 classes give 314 assignments and 1295 lessons.
        QCOMPARE(prompt->texts(), QStringList("排课信息导入成功！共35个班、314条任课、1295节课。"));
    }

    // A new name goes right after the greatest name below it, listed or new
    // (first when none), whatever order the list is in: the order that
    // placing the new names one at a time gives, on random lists.
    void newNamesGoAfterTheNameBelow() {
        // The expected order: added names sorted by compareNames, then each one inserted right
        // after the greatest name below it, or at the front when none is below. With < standing
        // for compareNames and order [C, A], B goes after A: [C, A, B].
        const auto oneAtATime = [](QStringList order, QStringList added) {
            std::sort(added.begin(), added.end(), [](const QString& a, const QString& b) { return compareNames(a, b) < 0; });
            for (const QString& n : added) {
                qsizetype at = 0;
                for (qsizetype i = 0; i < order.size(); ++i)
                    if (compareNames(order[i], n) < 0 && (at == 0 || compareNames(order[i], order[at - 1]) > 0))
                        at = i + 1;
                order.insert(at, n);
            }
            return order;
        };
        QStringList pool{"高一实验(1)班", "A班", "Ｂ班", "二(10)班", "二(9)班", "十年级(1)班"};
        for (const char* grade : {"初一", "初二", "初三"})
            for (int c = 1; c <= 12; ++c)
                pool << QString("%1(%2)班").arg(grade).arg(c);
        // and names of the pieces class and person names are made of
        const QStringList parts{"一", "十", "零", "年级", "班", "初", "0", "1", "９", "(", "）", "a", "B", "张", "伟"};
        // A fixed seed, so every run checks the same lists.
        QRandomGenerator random(64);
        for (int n = 0; n < 40; ++n) {
            QString name;
            for (int k = random.bounded(1, 5); k > 0; --k)
                name += parts[random.bounded(int(parts.size()))];
            pool << name;
        }
        pool.removeDuplicates();
        TestFolder folder;
        JetDb db = folder.school();
        for (int round = 0; round < 100; ++round) {
            std::shuffle(pool.begin(), pool.end(), random);
            // listed names stay on the sheet, added ones are new, and dropped ones are stored but
            // not on the sheet.
            const qsizetype listed = random.bounded(30), added = random.bounded(1, 40), dropped = random.bounded(8);
            // The list holds names the sheet no longer has, between the others.
            QStringList stored = pool.mid(0, listed) + pool.mid(listed + added, dropped);
            std::shuffle(stored.begin(), stored.end(), random);
            Transaction tx(db); // as the import runs it; rolled back for the next round
            db.exec("delete from bjgl");
            for (const QString& name : stored)
                db.exec("insert into bjgl (bjm) values (?)", {name});
            const QStringList fresh = pool.mid(listed, added);
            QStringList list = stored;
            // The names kept, in their stored order, without the dropped ones.
            list.removeIf([&](const QString& name) { return !pool.mid(0, listed).contains(name); });
            QStringList names = list + fresh;
            std::shuffle(names.begin(), names.end(), random);
            const QStringList expected = oneAtATime(list, fresh);
            // The rebuilt order is both returned and written to bjgl, and both must match the
            // model.
            QCOMPARE(rebuildKeptNameList(db, "bjgl", "bjm", {"bzr", "riqi"}, names, {}), expected);
            QCOMPARE(dump(db, "bjgl", "bjm"), expected);
        }
    }

    // The editor's exports read back into the same rows.
    void exportsReadBack() {
        TestFolder folder;
        folder.makeWorkbooks();
        const QString path = folder.file("zkb.xlsx");
        JetDb db = folder.school();
        const ImportRows rows{{"张三", "七(1)班", "数学", 5}, {"李四", "七(1)班", "语文", 6}, {"张三", "七(2)班", "数学", 4}};
        writeAssignments(db, rows, AssignmentOrder::Sheet, {});
        const QStringList written = dump(db, "rkqk", "jsm,bjm,kcm,kss");
        ScriptedPrompt::Scope prompt;
        QVERIFY(ExportAssignmentList(db, path, {}));
        QVERIFY(ImportAssignments(db, path, AssignmentLayout::List, {}));
        QCOMPARE(dump(db, "rkqk", "jsm,bjm,kcm,kss"), written);
        // 七(2)班 has no 语文 teacher and a 0 count, an empty pair, so the matrix yields the same
        // three rows.
        ExportedMatrix m{{"七(1)班", "七(2)班"}, {"数学", "语文"}, {{"张三", "李四"}, {"张三", ""}}, {{5, 6}, {4, 0}}, {}};
        prompt->answerYes(); // the matrix export asks first
        QVERIFY(ExportAssignmentMatrix(m, path, {}));
        // rkqk is emptied so the matrix import must rebuild the rows by itself.
        db.exec("delete from rkqk");
        QVERIFY(ImportAssignments(db, path, AssignmentLayout::Matrix, {}));
        QCOMPARE(dump(db, "rkqk", "jsm,bjm,kcm,kss"), written);
        // Five messages: each export and each import shows one, and the matrix export also asks
        // its question.
        QCOMPARE(prompt->texts().size(), 5);
    }
};

// QTEST_MAIN builds the main() that runs every private slot.
QTEST_MAIN(TestAssignmentImport)
#include "test_assignment_import.moc"
