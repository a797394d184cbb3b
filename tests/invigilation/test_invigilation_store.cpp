/*
 * Tests that the invigilation plan survives a save to and a read from the jkb table, and that the
 * workload table is built correctly from a read table. Each test opens a fresh school database
 * from a TestFolder. It then either loads an InvigilationPlan and saves it through PlanStore, or
 * writes jkb by hand, and checks the columns, rows and cell text that come back. The workload
 * tests skip the database and hand a PlanStore::Table straight to workloadTable.
 */
#include "tests/support/TestPrelude.h"
#include "core/Session.h"
#include "invigilation/InvigilationPlan.h"
#include "invigilation/PlanStore.h"
#include "invigilation/Workload.h"
#include "tests/invigilation/PlanFixture.h"
#include "tests/support/TestFolder.h"

using namespace orv;
using test::TestFolder;

class TestInvigilationStore : public QObject {
    Q_OBJECT
private slots:
    void saveAndReloadKeepTheGridAsTyped() {
        TestFolder folder;
        JetDb db = folder.school();
        InvigilationPlan p;
        // Two exams plus the room column give three fields. The apostrophes, the space inside a
        // room name and the lone space cell check that text is stored exactly as typed.
        p.reload(test::savedRecords(2, {{"O'Neil室", "甲'乙", "丙"}, {"B室", "丙", ""}, {"C 室", " ", "甲'乙"}}), 3);
        PlanStore::save(db, p.rowsToSave(), p.examCount);

        QCOMPARE(db.columns("jkb"), QStringList({"km0", "km1", "km2"}));
        // Three header rows plus three rooms.
        QCOMPARE(db.scalar("select count(*) from jkb").toInt(), 6);
        // Empty cells are stored as empty text, not as null.
        QCOMPARE(db.scalar("select count(*) from jkb where km2 is null").toInt(), 0);
        const PlanStore::Table t = PlanStore::read(db);
        QCOMPARE(t.records.first().first(), QString("考试日期"));

        InvigilationPlan back;
        back.reload(t.records, t.fieldCount);
        QCOMPARE(back.roomCount, 3);
        QCOMPARE(back.examCount, 2);
        QCOMPARE(back.rowsToSave(), p.rowsToSave());
        // The empty cell and the single-space cell are listed as two distinct names.
        QCOMPARE(test::names(back), QStringList({"甲'乙", "丙", "", " "}));
        QVERIFY(test::countsMatchCells(back));
    }

    void saveTakesOnlyCountedCellsAndFillsMissingOnes() {
        TestFolder folder;
        JetDb db = folder.school();
        InvigilationPlan p;
        p.reload(test::savedRecords(1, {{"A室", "甲"}}), 2);
        p.setRows(p.rows() + 1); // an empty row below the last room is not saved
        p.setText(4, 0, "不算的");
        p.examCount = 3; // subjects added empty: columns the grid lacks
        PlanStore::save(db, p.rowsToSave(), p.examCount);
        // An exam count of 3 means one room column and three exam columns, even though the grid
        // had only two.
        QCOMPARE(db.columns("jkb"), QStringList({"km0", "km1", "km2", "km3"}));
        const PlanStore::Table t = PlanStore::read(db);
        // Three header rows and the one counted room; the extra row typed below it is gone.
        QCOMPARE(t.records.size(), 4);
        // The columns the grid lacked come back as empty strings.
        QCOMPARE(t.records[3], QStringList({"A室", "甲", "", ""}));

        // With zero exams, only the room column km0 remains.
        p.examCount = 0;
        PlanStore::save(db, p.rowsToSave(), p.examCount);
        QCOMPARE(db.columns("jkb"), QStringList({"km0"}));
        const PlanStore::Table narrow = PlanStore::read(db);
        QCOMPARE(narrow.fieldCount, 1);
        QCOMPARE(narrow.records[3], QStringList{"A室"});
    }

    void aFailingSaveKeepsTheOldTable() {
        TestFolder folder;
        JetDb db = folder.school();
        PlanStore::save(db, test::savedRecords(1, {{"A室", "甲"}}), 1);
        // A full database: the new table is made, then a long cell cannot be stored.
        const int pages = db.scalar("pragma page_count").toInt();
        // Capping the page count at its current size leaves no room for new pages, so storing the
        // 200000-character cell must fail.
        db.scalar(QString("pragma max_page_count = %1").arg(pages));
        bool failed = false;
        try {
            PlanStore::save(db, test::savedRecords(1, {{"B室", QString(200000, QChar(u'乙'))}}), 1);
        } catch (const DbError&) {
            failed = true;
        }
        QVERIFY(failed);
        // The read still finds the first saved table, so a failed save leaves the old rows intact.
        const PlanStore::Table t = PlanStore::read(db);
        QCOMPARE(t.records.size(), 4);
        QCOMPARE(t.records[3], QStringList({"A室", "甲"}));
    }

    void readKeepsInsertionOrderOfAHandMadeTable() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("drop table jkb");
        db.exec("create table jkb (km0 text, km1 text)");
        for (const char* room : {"考试日期", "考试科目", "考试时间", "Z室", "A室"})
            db.exec("insert into jkb (km0,km1) values (?,null)", {QString(room)});
        const PlanStore::Table t = PlanStore::read(db);
        QCOMPARE(t.fieldCount, 2);
        // Rows come back in insertion order, with Z室 before A室, and null reads as an empty string.
        QCOMPARE(t.records[3], QStringList({"Z室", ""}));
        QCOMPARE(t.records[4].first(), QString("A室"));
    }

    // Rooms in the school's order, teachers to pick from by name.
    void assignmentNamesInTheirOrders() {
        TestFolder folder;
        JetDb db = folder.school();
        test::addAssignments(db, {"乙", "甲", "乙", "丙"}, {"初二(1)班", "初一(1)班"});
        // 乙 was entered twice but is listed once.
        QCOMPARE(PlanStore::assignmentTeachers(db), QStringList({"丙", "甲", "乙"}));
        QCOMPARE(PlanStore::assignmentClasses(db), QStringList({"初一(1)班", "初二(1)班"}));
    }

    // Each case gives the exam count, the rooms with one cell per exam, and the workload rows
    // expected after the three header rows. An expected row holds the name, the room for each exam
    // and the number of exams.
    void workload_data() {
        QTest::addColumn<int>("exams");
        QTest::addColumn<QVector<QStringList>>("rooms");
        QTest::addColumn<QVector<QStringList>>("rows");
        using Rows = QVector<QStringList>;
        QTest::newRow("two supervisors crossing")
            << 2 << Rows{{"R1", "A", "B"}, {"R2", "B", "A"}} << Rows{{"A", "R1", "R2", "2"}, {"B", "R2", "R1", "2"}};
        QTest::newRow("an empty cell is a nameless row")
            << 2 << Rows{{"R1", "A", "B"}, {"R2", "B", ""}}
            << Rows{{"A", "R1", "", "1"}, {"B", "R2", "R1", "2"}, {"", "", "R2", "1"}};
        QTest::newRow("a pair is one row") << 1 << Rows{{"R1", " A B"}} << Rows{{" A B", "R1", "1"}};
        QTest::newRow("two rooms of one exam: the later shows, both count")
            << 1 << Rows{{"R1", "A"}, {"R2", "A"}} << Rows{{"A", "R2", "2"}};
        QTest::newRow("no room") << 1 << Rows{} << Rows{};
    }
    void workload() {
        QFETCH(int, exams);
        QFETCH(QVector<QStringList>, rooms);
        QFETCH(QVector<QStringList>, rows);
        // The field count is exams plus one, for the room column.
        const PlanStore::Table t{test::savedRecords(exams, rooms), exams + 1};
        const QVector<QStringList> grid = workloadTable(t);
        QCOMPARE(grid.size(), 3 + rows.size());
        // Each row holds the name, one column per exam and a total.
        QCOMPARE(grid[0].size(), exams + 2);
        QCOMPARE(grid[2].last(), QString("合计"));
        QCOMPARE(grid[0].last(), QString());
        QCOMPARE(grid.mid(3), rows);
    }

    void workloadOfAShortTableShowsWhatThereIs() {
        // A table holding only a header row comes back as that row, padded to exams+2 columns.
        const PlanStore::Table t{{{"考试日期", "6月1日"}}, 2};
        QCOMPARE(workloadTable(t), QVector<QStringList>({{"考试日期", "6月1日", ""}}));
        QCOMPARE(workloadTable(PlanStore::Table{{}, 1}).size(), 0);
    }
};

QTEST_MAIN(TestInvigilationStore)
#include "test_invigilation_store.moc"
