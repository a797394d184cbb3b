// Report logic without windows: name lists, navigation, the joining of a
// slot's rows on screen, and the teaching-load texts.
#include "tests/support/TestPrelude.h"
#include "platform/TimetableGrid.h"
#include "reports/NameNavigator.h"
#include "reports/TeachingLoad.h"
#include "reports/TimetableDrawing.h"
#include "tests/reports/ReportFixture.h"
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace orv;
using test::TestFolder;

// Qt runs each private slot below as one test case. joiningRule runs once for each row that
// joiningRule_data adds, and QTEST compares against that row's column of the same name.
class TestReportData : public QObject {
    Q_OBJECT
private slots:
    void joiningRule_data();
    void joiningRule();
    void drawingKeepsToTheWeek();
    void twoRowGreySurvivesDrawing();
    void namesChangedToday();
    void gradeFilterBindsItsText();
    void navigatorWalksNamesInNameOrder();
    void teachingLoadTexts();
};

// One slot (day 1, period 1) drawn from the rows given, in both grids.
void TestReportData::joiningRule_data() {
    QTest::addColumn<int>("kind"); // 0 class, 1 teacher
    QTest::addColumn<QStringList>("rows"); // course|partner, in the order written
    // oneRow is the expected text of cell (1,1) after the one-row drawing. upper and lower are
    // rows 1 and 2 after the two-row drawing, where a period takes two grid rows.
    QTest::addColumn<QString>("oneRow");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("a lesson") << 0 << QStringList{"数学|张"} << "数学" << "数学" << "张";
    // Both rows land in the same slot, so the texts are concatenated with the later row first:
    // "语文" then "数学" above, "李" then "张" below.
    QTest::newRow("two rows of a slot: the last read in front")
        << 0 << QStringList{"数学|张", "语文|李"} << "语文数学" << "语文数学" << "李张";
    // A course of one space with the partner text "null" marks a free slot. Both drawings leave it
    // blank rather than showing "null".
    QTest::newRow("free slot") << 0 << QStringList{" |null"} << "" << "" << "";
    // The course is kept, but a partner of one space leaves the lower cell empty.
    QTest::newRow("empty lesson") << 0 << QStringList{"空课| "} << "空课" << "空课" << "";
    // For a teacher the partner is the class, so the lower row joins the two classes, the later
    // one written first.
    QTest::newRow("teacher view: course over class")
        << 1 << QStringList{"语文|初一(1)班", "语文|初一(2)班"} << "语文语文" << "语文语文" << "初一(2)班初一(1)班";
    QTest::newRow("teacher's free slot: 'null' class") << 1 << QStringList{" |null"} << "" << "" << "";
    // Here the partner is the empty string rather than a space, and it gives the same blank lower
    // cell.
    QTest::newRow("teacher's empty lesson") << 1 << QStringList{"空课|"} << "空课" << "空课" << "";
}

void TestReportData::joiningRule() {
    QFETCH(int, kind);
    QFETCH(QStringList, rows);
    TestFolder folder;
    // Every case draws a single slot, so a small school is enough. With the same first three
    // arguments as the week test below, the grid has three columns, one of them for the two days.
    JetDb db = test::reportSchool(folder, 2, 1, 1, 0);
    for (const QString& r : rows) {
        const QStringList f = r.split('|');
        // Every row goes into the same slot (day 1, period 1) of the same name. What is tested is
        // therefore only how rows that share a slot combine.
        if (kind == 0)
            test::classRow(db, "初一(1)班", 1, 1, f[0], f[1]);
        else
            test::teacherRow(db, "张", 1, 1, f[0], f[1]);
    }
    const NameKind nk = kind == 0 ? NameKind::Class : NameKind::Teacher;
    const QString name = kind == 0 ? "初一(1)班" : "张";
    TimetableGrid grid;
    QLabel heading;
    // The heading is the school name from the fixture, then the drawn name, then "课程表". The
    // two-row drawing that follows reuses this grid and heading.
    DrawTimetable(grid, heading, db, nk, name);
    QTEST(grid.textMatrix(1, 1), "oneRow");
    QCOMPARE(heading.text(), "青山中学" + name + "课程表");
    DrawTwoRowTimetable(grid, heading, db, nk, name);
    QTEST(grid.textMatrix(1, 1), "upper");
    QTEST(grid.textMatrix(2, 1), "lower");
}

void TestReportData::drawingKeepsToTheWeek() {
    TestFolder folder;
    // The asserts below pin this shape at 4 rows by 3 columns: a heading row and column, two days,
    // and three periods.
    JetDb db = test::reportSchool(folder, 2, 2, 1, 0);
    test::classRow(db, "初一(1)班", 2, 3, "数学", "张");
    test::classRow(db, "初一(1)班", 3, 1, "语文", "李"); // a day past the week
    test::classRow(db, "初一(1)班", 1, 4, "英语", "王"); // a period past the day
    // Day 0 and period 0 would fall on the heading row and column. Together with the two rows
    // above, these rows must not appear anywhere.
    test::classRow(db, "初一(1)班", 0, 0, "美术", "赵");
    TimetableGrid grid;
    QLabel heading;
    DrawTimetable(grid, heading, db, NameKind::Class, "初一(1)班");
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.cols(), 3);
    QCOMPARE(grid.textMatrix(3, 2), "数学");
    // Row 0 holds the day names and column 0 holds the period numbers, so day 2, period 3 is cell
    // (3,2).
    QCOMPARE(grid.textMatrix(0, 1), "一");
    QCOMPARE(grid.textMatrix(3, 0), "3");
    // Every body cell except the one lesson inside the week must stay empty, which shows the
    // out-of-range rows were dropped and not clamped.
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 3; ++c)
            if (!(r == 3 && c == 2))
                QCOMPARE(grid.textMatrix(r, c), QString());

    // A name without rows empties the grid, heads included, and keeps the heading.
    DrawTimetable(grid, heading, db, NameKind::Class, "没有的班");
    // A name with no rows also clears the heading row and column. The label still shows the
    // previous name's heading.
    QCOMPARE(grid.textMatrix(0, 1), QString());
    QCOMPARE(grid.textMatrix(3, 2), QString());
    QCOMPARE(heading.text(), "青山中学初一(1)班课程表");
}

void TestReportData::twoRowGreySurvivesDrawing() {
    TestFolder folder;
    // Five days and seven periods in all give a two-row grid of 1 + 2×7 = 15 rows and 1 + 5 = 6
    // columns.
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    test::classRow(db, "初一(1)班", 1, 1, "数学", "张");
    TimetableGrid grid;
    QLabel heading;
    ShapeTwoRowGrid(grid, *SchoolShape::read(db));
    GreyTwoRowGrid(grid);
    QCOMPARE(grid.rows(), 15);
    QCOMPARE(grid.cols(), 6);
    // Period 7 is labelled on its upper row, 2×7−1 = 13. The lower row 14 stays unlabelled.
    QCOMPARE(grid.textMatrix(13, 0), "7");
    QCOMPARE(grid.textMatrix(14, 0), QString());
    // Drawing twice in a row checks that redrawing does not wipe the grey that GreyTwoRowGrid put
    // on the lower rows, such as (2,1) and (14,5). The upper row (1,1) must stay ungreyed.
    DrawTwoRowTimetable(grid, heading, db, NameKind::Class, "初一(1)班");
    DrawTwoRowTimetable(grid, heading, db, NameKind::Class, "初一(1)班");
    QCOMPARE(grid.textMatrix(1, 1), "数学");
    QCOMPARE(grid.textMatrix(2, 1), "张");
    QCOMPARE(grid.cellBackColor(2, 1), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(grid.cellBackColor(14, 5), QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(grid.cellBackColor(1, 1) != QColor(0xC0, 0xC0, 0xC0));
}

void TestReportData::namesChangedToday() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    // The stamps are year, month, day, hour and minute with no separators. kChangedToday keeps
    // only those that begin with today's ChangeStampPrefix, so the previous day and the empty
    // stamp fall out.
    const QDate today(2027, 11, 2);
    // The unpadded prefix of 2 November (2027112) would also take 12 January.
    const struct { const char* name; const char* riqi; } classes[] = {
        {"初一(1)班", "202711020815"}, {"初一(2)班", "202711012359"}, {"初一(3)班", "202701120900"},
        {"初一(4)班", ""}, {"初一(5)班", "202711021700"}};
    for (const auto& c : classes)
        db.exec("insert into bjgl (bjm,riqi) values (?,?)", {c.name, c.riqi});
    // 张 was changed today and 李 a month earlier, so the teacher filter must keep only 张.
    db.exec("insert into jsgl (jsm,riqi) values ('张','202711020001'), ('李','202710020001')");
    QCOMPARE(ReportNames::FilteredNames(db, NameKind::Class, ReportNames::kChangedToday, today),
             QStringList({"初一(1)班", "初一(5)班"}));
    QCOMPARE(ReportNames::FilteredNames(db, NameKind::Teacher, ReportNames::kChangedToday, today),
             QStringList({"张"}));
    // Month and day are zero-padded, so 5 March gives "20270305" and not "202735".
    QCOMPARE(ReportNames::ChangeStampPrefix(QDate(2027, 3, 5)), "20270305");
}

void TestReportData::gradeFilterBindsItsText() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    // These names carry the SQL LIKE wildcards % and _ and a single quote. A grade filter that
    // pasted its text into a pattern would match wrongly here or break the query.
    for (const char* c : {"高%(1)班", "高一(1)班", "a_(1)班", "ab(1)班", "O'(1)班", "无括号班"})
        db.exec("insert into bjgl (bjm) values (?)", {c});
    // Each class gets one teacher, so a teacher filter by grade can be checked through that
    // class's teacher.
    test::assignment(db, "张", "高%(1)班", "语文", 5);
    test::assignment(db, "李", "高一(1)班", "语文", 5);
    test::assignment(db, "王", "a_(1)班", "数学", 5);
    test::assignment(db, "赵", "ab(1)班", "数学", 5);
    test::assignment(db, "O'Neil", "O'(1)班", "英语", 5);
    test::assignment(db, "钱", "无括号班", "英语", 5);
    QCOMPARE(ReportNames::GradeEntries(db),
             QStringList({"所有年级", "今日改动", "高一", "高%", "a_", "ab", "O'"})); // in the classes' name order; 无括号班 has none
    const QDate day(2027, 1, 1);
    // "高%" must match only the literal grade, not "高一(1)班". Likewise "a_" must not take "ab".
    QCOMPARE(ReportNames::FilteredNames(db, NameKind::Class, "高%", day), QStringList({"高%(1)班"}));
    QCOMPARE(ReportNames::FilteredNames(db, NameKind::Teacher, "a_", day), QStringList({"王"}));
    // The quote inside the grade text must neither end the query early nor drop the match.
    QCOMPARE(ReportNames::FilteredNames(db, NameKind::Teacher, "O'", day), QStringList({"O'Neil"}));
    // The empty grade of a name without brackets selects every name.
    QCOMPARE(ReportNames::FilteredNames(db, NameKind::Class, "", day).size(), 6);
    QCOMPARE(ReportNames::FilteredNames(db, NameKind::Class, ReportNames::kAllGrades, day).size(), 6);
}

void TestReportData::navigatorWalksNamesInNameOrder() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    // The navigator writes into this shared state: currentName for the name shown and navLast for
    // its position.
    NavigatorState state;
    NameNavigator nav(NameKind::Teacher, state);
    // An empty list draws nothing and changes nothing.
    state.currentName = "旧";
    // showAt returns an empty optional when the position has no name. The state then keeps its old
    // values.
    QVERIFY(!nav.showAt(db, 0));
    QCOMPARE(state.currentName, "旧");

    // 周 is assigned twice but listed once. The list below has exactly three positions, 0 to 2.
    for (const char* t : {"周", "王", "周", "安"})
        test::assignment(db, t, "初一(1)班", "语文", 1);
    // By pinyin, not in the order the assignments were entered.
    QCOMPARE(nav.showAt(db, 0).value_or(""), "安");
    QCOMPARE(nav.showAt(db, nav.nextPosition()).value_or(""), "王");
    QCOMPARE(nav.showAt(db, nav.nextPosition()).value_or(""), "周");
    // nextPosition does not run past the last position, and previousPosition does not go below 0.
    // Position 3 is refused and leaves 周 as the current name.
    QCOMPARE(state.navLast, 2);
    QCOMPARE(nav.nextPosition(), 2);
    QVERIFY(!nav.showAt(db, 3));
    QCOMPARE(state.currentName, "周");
    QCOMPARE(nav.showAt(db, nav.previousPosition()).value_or(""), "王");
    QCOMPARE(nav.showAt(db, nav.firstPosition()).value_or(""), "安");
    QCOMPARE(nav.previousPosition(), 0);
}

void TestReportData::teachingLoadTexts() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    test::assignment(db, "张", "初一(1)班", "数学", 5);
    test::assignment(db, "李", "初一(1)班", "语文", 6);
    test::assignment(db, "张", "初一(2)班", "数学", 4);
    test::assignment(db, "李", "二年级", "语文", 2);
    // There is one entry per teacher, and total sums that teacher's counts: 张 has 5 + 4 = 9.
    const QList<TeacherLoad> loads = ReadTeachingLoads(db);
    QCOMPARE(loads.size(), 2);
    QCOMPARE(loads[1].jsm, "张"); // by pinyin: 李 first
    QCOMPARE(loads[1].total, 9);
    // In Screen form each entry is class, course and count, with spaces between the entries and at
    // both ends.
    QCOMPARE(TeachingLoadText(loads[1], LoadTextForm::Screen), " 初一(1)班数学5 初一(2)班数学4 ");
    // In Sheet form each class loses its last character, for example "初一(1)班" becomes "初一(1)".
    QCOMPARE(TeachingLoadText(loads[1], LoadTextForm::Sheet), " 初一(1)数学5 初一(2)数学4 ");
    // Whatever the last character is, the sheet drops it.
    QCOMPARE(TeachingLoadText(loads[0], LoadTextForm::Sheet), " 初一(1)语文6 二年语文2 ");

    // A course of another script stands apart from its class and its count;
    // a class ending in a character beyond the basic plane loses it whole.
    const QString ji = QString::fromUcs4(U"\U00020BB7");
    // A class outside the basic plane loses its whole last character, not half of it.
    test::assignment(db, "Smith", "9年级(88)班", "Communicative English", 6);
    test::assignment(db, "Smith", "一年级(7)班", "الوطنية", 2);
    test::assignment(db, "Smith", "实验" + ji, "Mathematics", 7);
    const QList<TeacherLoad> more = ReadTeachingLoads(db);
    // Smith is the last of the teachers read.
    QCOMPARE(more.last().jsm, "Smith");
    // Spaces separate a course written in Latin or Arabic script from its class and its count.
    // Chinese courses stay joined to them.
    QCOMPARE(TeachingLoadText(more.last(), LoadTextForm::Screen),
             " 9年级(88)班 Communicative English 6 一年级(7)班 الوطنية 2 实验" + ji + " Mathematics 7 ");
    QCOMPARE(TeachingLoadText(more.last(), LoadTextForm::Sheet),
             " 9年级(88) Communicative English 6 一年级(7) الوطنية 2 实验 Mathematics 7 ");
}

QTEST_MAIN(TestReportData)
#include "test_report_data.moc"
