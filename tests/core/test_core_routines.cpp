/*
 * Tests a set of core routines. Data tables drive WeekdayName, ToHalfWidth and GradeOfClass, and
 * an event-loop counter checks the progress yield. Schema checks cover the tables and indexes of
 * the school and demo files, and reopening a file through Session restores its indexes. Further
 * tests cover TimetableGrid bounds, the demo school's consistency, and how SetupTimetableGrid
 * sizes a grid from the xxxx row. Each database test makes its own TestFolder, and
 * Session::useSchoolDatabase points the session at that folder's school file, so rows written
 * through folder.school() reach SetupTimetableGrid.
 */
#include "tests/support/TestPrelude.h"
#include "core/ExportProgress.h"
#include "core/GridSetup.h"
#include "core/Schema.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/TextRoutines.h"
#include "platform/EventYield.h"
#include "platform/TimetableGrid.h"
#include "tests/support/TestFolder.h"
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace orv;

class TestCoreRoutines : public QObject {
    Q_OBJECT
private slots:
    // A window's progress repaints through the one yield helper, the one that
    // refuses to yield inside an open transaction.
    void progressRepaintsThroughTheGuardedYield() {
        QProgressBar bar;
        const ExportProgress view = ExportProgress::withBar(&bar);
        // eventLoopRuns counts event-loop passes; one yield must add exactly one.
        const quint64 before = eventLoopRuns();
        view.yield();
        QCOMPARE(eventLoopRuns(), before + 1);
    }

    // Days 1 to 7 have names, with 7 as 日. Days 8 to 14 read 第N天. Anything outside 1..14,
    // including 0 and negatives, gives an empty string.
    void weekdayName_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "一";
        QTest::newRow("5") << 5 << "五";
        QTest::newRow("7") << 7 << "日";
        QTest::newRow("8") << 8 << "第8天";
        QTest::newRow("14") << 14 << "第14天";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("15") << 15 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void weekdayName() {
        QFETCH(int, day);
        QFETCH(QString, name);
        QCOMPARE(WeekdayName(day), name);
    }

    void toHalfWidth() {
        // Only full-width digits and brackets convert. Full-width letters and the ideographic
        // space stay as typed.
        QCOMPARE(ToHalfWidth("初一（１２）班"), QString("初一(12)班"));
        QCOMPARE(ToHalfWidth("０１２３４５６７８９"), QString("0123456789"));
        QCOMPARE(ToHalfWidth("ＡＢ　c(1)"), QString("ＡＢ　c(1)")); // letters and blanks untouched
    }

    // The grade is the text before the first half-width '('. It is empty when there is no such
    // bracket, when the bracket comes first, or when the bracket stands past position 12, counting
    // from 1. In 'abcdefghijk(1)' the '(' is at position 12 and the grade is kept; one more letter
    // pushes it to 13 and gives empty.
    void gradeOfClass_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("grade");
        QTest::newRow("seven") << "七(1)班" << "七";
        QTest::newRow("two chars") << "高一(10)班" << "高一";
        QTest::newRow("first bracket") << "一(2)班(实验)" << "一";
        QTest::newRow("full width") << "七（1）班" << "";
        QTest::newRow("bracket first") << "(1)班" << "";
        QTest::newRow("position 12") << "abcdefghijk(1)" << "abcdefghijk";
        QTest::newRow("position 13") << "abcdefghijkl(1)" << "";
        // A character beyond the basic plane is one position, however stored.
        const QString wide = QString::fromUcs4(U"\U00020BB7");
        QTest::newRow("wide characters to position 12") << wide.repeated(11) + "(1)" << wide.repeated(11);
        QTest::newRow("wide characters to position 13") << wide.repeated(12) + "(1)" << "";
        QTest::newRow("empty") << "" << "";
    }
    void gradeOfClass() {
        QFETCH(QString, cls);
        QFETCH(QString, grade);
        QCOMPARE(GradeOfClass(cls), grade);
    }

    void databaseFilesHoldEveryTable() {
        test::TestFolder folder;
        JetDb school = folder.school();
        JetDb demo = folder.demo();
        QVERIFY(Schema::missingTables(school).isEmpty());
        QVERIFY(Schema::missingTables(demo).isEmpty());
        // The new school file carries every table but no rows and no admin table. Only the demo
        // file has an admin row.
        QCOMPARE(school.scalar("select count(*) from rkqk").toInt(), 0);
        QVERIFY(!school.tableExists("admin"));
        Recordset admin = demo.query("select * from admin ");
        QCOMPARE(admin.recordCount(), 1);
        QCOMPARE(admin.number("jb"), 1);
        QCOMPARE(admin.text("user"), QString());
        QCOMPARE(admin.text("password"), QString());
    }

    void slotTablesKeepTheirIndexesWhenMadeAgain() {
        test::TestFolder folder;
        JetDb db = folder.school();
        auto indexed = [&db](const char* table) {
            return db.scalar("select count(*) from sqlite_master where type='index' and tbl_name=?", {table}).toInt();
        };
        // Expected index counts per table. Each must hold both on a new file and after
        // recreateTable.
        const struct { const char* table; int indexes; } tables[] = {{"bjkb", 2}, {"jskb", 1}, {"rktmp", 3}};
        for (const auto& t : tables) {
            QCOMPARE(indexed(t.table), t.indexes); // a new file has them
            Schema::recreateTable(db, t.table);
            QCOMPARE(indexed(t.table), t.indexes);
        }
        // Made by another statement (select into): createIndexes adds them.
        db.exec("drop table rktmp");
        db.exec("select * into rktmp from rkqk");
        QCOMPARE(indexed("rktmp"), 0);
        Schema::createAllIndexes(db);
        QCOMPARE(indexed("rktmp"), 3);
        // The last column of the plan row is the detail text. Naming ix_bjkb_cell shows a lookup
        // on bjm, xq and jc uses that index.
        const Recordset plan = db.query("explain query plan select * from bjkb where bjm=? and xq=? and jc=?", {"c", 1, 1});
        QVERIFY(plan.row(0).last().toString().contains("ix_bjkb_cell"));
    }

    // A file saved without the lookup indexes has them all once the program
    // opens it, so the tools that read a teacher's cells never walk whole tables.
    void aFileOpenedWithoutItsIndexesGetsThem() {
        test::TestFolder folder;
        const auto indexes = [](JetDb& db) {
            // '_' is a LIKE wildcard, so it is escaped to match only names that really start with
            // "ix_".
            return db.query("select name from sqlite_master where type='index' and name like 'ix\\_%' escape '\\'"
                            " order by name").columnTexts();
        };
        QStringList all;
        {
            JetDb db = folder.school();
            all = indexes(db);
            QVERIFY(all.contains("ix_bjkb_teacher"));
            for (const QString& name : all)
                db.exec("drop index " + name);
            QVERIFY(indexes(db).isEmpty());
        }
        // The first connection is closed by its scope, and closeAll drops any others, so the
        // session opens the file afresh and must recreate the indexes.
        JetDb::closeAll();
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        QCOMPARE(indexes(db), all);
    }

    void gridCellsOutsideTheGridAreIgnored() {
        TimetableGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        // Each pair lies one step outside a 3x3 grid. Every setter must ignore it without growing
        // the grid.
        const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}};
        for (const auto& cell : outside) {
            const int r = cell[0], c = cell[1];
            grid.setCellFontSize(r, c, 20);
            grid.setCellItalic(r, c, true);
            grid.setCellBold(r, c, true);
            grid.setCellAlignment(r, c, Qt::AlignLeft);
            grid.setCellBackColor(r, c, QColor(Qt::red));
            grid.setCellForeColor(r, c, QColor(Qt::red));
            grid.setTextMatrix(r, c, "x");
        }
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.cols(), 3);
        grid.setCellBold(1, 1, true);
        QVERIFY(grid.item(1, 1)->font().bold());
        // Rows added later get the fixed colour in the fixed column only.
        grid.addRow("新行");
        // The new row 3 takes the fixed colour only in column 0; column 1 gets no item at all.
        QCOMPARE(grid.cellBackColor(3, 0), grid.cellBackColor(0, 0));
        QVERIFY(!grid.item(3, 1));
    }

    void demoSchoolFitsItsWeek() {
        test::TestFolder folder;
        JetDb db = folder.demo();
        const auto shape = SchoolShape::read(db);
        QVERIFY(shape);
        QCOMPARE(shape->xxm, QString("青岚初级中学"));
        // lessonsPerWeek bounds both loops below: no class or teacher may hold more assignment
        // hours than the week has lessons.
        const int week = shape->lessonsPerWeek();
        QCOMPARE(db.scalar("select count(*) from bjgl").toInt(), 18);
        QVERIFY(db.scalar("select count(*) from jsgl").toInt() >= 35);
        // Every class's assignments fill at most its week, and each agrees
        // with the course hours of its grade.
        Recordset perClass = db.query("select bjm, sum(kss) as t from rkqk group by bjm");
        QCOMPARE(perClass.recordCount(), 18);
        for (; !perClass.eof(); perClass.moveNext())
            QVERIFY(perClass.number("t") <= week);
        Recordset perTeacher = db.query("select jsm, sum(kss) as t from rkqk group by jsm");
        for (; !perTeacher.eof(); perTeacher.moveNext())
            QVERIFY(perTeacher.number("t") <= week);
        Recordset classes = db.query("select bjm from bjgl");
        for (; !classes.eof(); classes.moveNext()) {
            const QString grade = GradeOfClass(classes.text("bjm"));
            QVERIFY(!grade.isEmpty());
            // A class's assignment hours must equal the hours of its grade's courses in kcgl, the
            // grade taken by GradeOfClass.
            QCOMPARE(db.scalar("select sum(kss) from rkqk where bjm=?", {classes.text("bjm")}).toInt(),
                     db.scalar("select sum(kss) from kcgl where njm=?", {grade}).toInt());
        }
    }

    void setupTimetableGridTakesTheSchoolShape() {
        test::TestFolder folder;
        JetDb db = folder.school();
        // 4 + 4 + 0 periods give 8 rows plus the heading row (9), and 5 days plus the period
        // column give 6.
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('某校',5,4,4,0)");
        Session::useSchoolDatabase();
        TimetableGrid grid;
        grid.setSizeTwips(7575, 3975);
        QLabel heading;
        SetupTimetableGrid(grid, 0, 200, &heading);
        QCOMPARE(grid.rows(), 9);
        QCOMPARE(grid.cols(), 6);
        QCOMPARE(heading.text(), QString("某校"));
        for (int p = 1; p <= 8; ++p)
            QCOMPARE(grid.textMatrix(p, 0), QString::number(p));
        const QStringList days = {"一", "二", "三", "四", "五"};
        for (int d = 1; d <= 5; ++d)
            QCOMPARE(grid.textMatrix(0, d), days[d - 1]);
        // Widths share out the grid width plus the margin (to a screen pixel of 15 twips).
        QVERIFY(qAbs(grid.colWidthTwips(1) - (grid.widthTwips() + 200) / 6) <= 15);
        QVERIFY(qAbs(grid.rowHeightTwips(1) - grid.heightTwips() / 9) <= 15);
    }

    void setupTimetableGridIgnoresAnEmptySchool() {
        test::TestFolder folder;
        Session::useSchoolDatabase();
        TimetableGrid grid;
        grid.setRows(3);
        grid.setCols(4);
        grid.setTextMatrix(1, 0, "x");
        // With no xxxx row the grid keeps its size and text.
        SetupTimetableGrid(grid, 0, 0);
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.cols(), 4);
        QCOMPARE(grid.textMatrix(1, 0), QString("x"));
        // A count without a value stops the set-up: the grid stays as it was.
        folder.school().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('某校',5,4,null,0)");
        QLabel heading;
        SetupTimetableGrid(grid, 0, 0, &heading);
        // The heading is set before the NULL xwkss stops the set-up, so the label changes while
        // the grid does not.
        QCOMPARE(heading.text(), QString("某校"));
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.cols(), 4);
        QCOMPARE(grid.textMatrix(1, 0), QString("x"));
        folder.school().exec("delete from xxxx");
        // No days and no periods: one row and one column.
        folder.school().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('',0,0,0,0)");
        // Zero days and zero periods leave only the corner cell.
        SetupTimetableGrid(grid, 0, 0);
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.cols(), 1);
    }
};

// A full application object is needed, because these tests create widgets.
QTEST_MAIN(TestCoreRoutines)
#include "test_core_routines.moc"
