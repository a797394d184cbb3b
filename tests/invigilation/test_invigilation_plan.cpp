/*
 * Tests InvigilationPlan without any window. Each plan is either opened on teachers and classes
 * written into a fresh school database, or rebuilt from saved records with reload. It is then
 * driven through add, remove, edit, move, highlight and supervision-switch calls, and its grid
 * text, counts, list and summary line are compared afterwards. Prompts the plan raises go to
 * ScriptedPrompt: its queued Yes/No answers decide confirmations, and its record of texts, titles
 * and icons is checked. chooseOption comes before add or remove, because those calls act on the
 * chosen option.
 */
#include "tests/support/TestPrelude.h"
#include "core/Session.h"
#include "invigilation/InvigilationPlan.h"
#include "tests/invigilation/PlanFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
// Title of the information prompts, both duplicate refusals and delete confirmations; delete
// refusals carry kUpper instead.
const QString kTitle = "orvane";
const QString kUpper = "ORVANE";
// Fixed day handed to open and chooseOption, so the entry text checked after opening does not
// depend on the clock.
const QDate kToday(2026, 6, 8);

// A planner opened on rooms 初一(1)班, 初一(2)班 and teachers 甲, 乙, 丙.
InvigilationPlan openedPlan(const QStringList& teachers = {"甲", "乙", "丙"},
                            const QStringList& classes = {"初一(1)班", "初一(2)班"}) {
    TestFolder folder;
    // The school's teachers and classes are written as assignments, which open turns into the
    // rooms and the invigilator list.
    test::addAssignments(folder.school(), teachers, classes);
    Session::useSchoolDatabase();
    JetDb db = Session::db();
    InvigilationPlan p;
    p.open(db, kToday);
    return p;
}

// The option is chosen first because add places the text by the chosen option: room, teacher,
// date, subject or time.
void addAs(InvigilationPlan& p, PlanOption o, const QString& text) {
    p.chooseOption(o, kToday);
    p.add(text);
}
} // namespace

class TestInvigilationPlan : public QObject {
    Q_OBJECT
private slots:
    void openingLaysOutRoomsListAndOpeningSummary() {
        InvigilationPlan p = openedPlan();
        QCOMPARE(p.rows(), 6); // rooms in rows 3 and 4, one empty row below
        QCOMPARE(test::column(p, 0), QStringList({"考试日期", "考试科目", "考试时间", "初一(1)班", "初一(2)班", ""}));
        QCOMPARE(test::names(p), QStringList({"丙", "甲", "乙"})); // by name, to pick from
        // The opening summary stops after the subject count; the sessions-and-average tail only
        // appears once rebuildSummary runs, as after the first add below.
        QCOMPARE(p.summary, QString("共有2个考场,3个监考老师和0门考试科目。"));
        QCOMPARE(p.entryText, QString("6月8日"));

        InvigilationPlan empty = openedPlan({}, {});
        // With no teachers or classes the grid keeps its design size.
        QCOMPARE(empty.rows(), InvigilationPlan::kDesignRows);
        QCOMPARE(empty.list().size(), 0);
        QCOMPARE(empty.summary, QString("共有0个考场,0个监考老师和0门考试科目。"));
    }

    void summaryLine_data() {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("exams");
        QTest::addColumn<int>("teachers");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("tail");
        // Sessions are rooms times exams, divided by teachers: 10 × 3 = 30, and 30 / 4 = 7.5.
        QTest::newRow("half") << 10 << 3 << 4 << false << "共30个场次，平均每人监考7.5场！";
        // A whole average keeps the point with no digit (6 / 3 gives 2.), unless fixed is set,
        // which writes one decimal (2.0).
        QTest::newRow("whole ends in a point") << 2 << 3 << 3 << false << "共6个场次，平均每人监考2.场！";
        QTest::newRow("after a subject deletion") << 2 << 3 << 3 << true << "共6个场次，平均每人监考2.0场！";
        QTest::newRow("no teachers divides by 1") << 2 << 3 << 0 << false << "共6个场次，平均每人监考6.场！";
        // Halves round away from zero: 1 / 4 = 0.25 gives 0.3 and 1 / 20 = 0.05 gives 0.1, while 1
        // / 25 = 0.04 gives 0.
        QTest::newRow("tie 0.25 away from zero") << 1 << 1 << 4 << false << "共1个场次，平均每人监考0.3场！";
        QTest::newRow("tie 0.05 away from zero") << 1 << 1 << 20 << false << "共1个场次，平均每人监考0.1场！";
        QTest::newRow("0.04 rounds to zero") << 1 << 1 << 25 << false << "共1个场次，平均每人监考0.场！";
        QTest::newRow("2/3") << 1 << 2 << 3 << false << "共2个场次，平均每人监考0.7场！";
    }
    void summaryLine() {
        QFETCH(int, rooms);
        QFETCH(int, exams);
        QFETCH(int, teachers);
        QFETCH(bool, fixed);
        QFETCH(QString, tail);
        InvigilationPlan p;
        p.roomCount = rooms;
        p.examCount = exams;
        p.invigilatorCount = teachers;
        p.rebuildSummary(fixed);
        QCOMPARE(p.summary, QString("共有%1个考场,%2个监考老师和%3门考试科目。").arg(rooms).arg(teachers).arg(exams) + tail);
    }

    void subjectDeletionWritesOneDecimal() {
        InvigilationPlan p = openedPlan();
        for (const char* s : {"语文", "数学", "英语", "物理"})
            addAs(p, PlanOption::Subject, s);
        // 4 subjects × 2 rooms = 8 sessions over 3 teachers is 2.67, shown as 2.7.
        QCOMPARE(p.summary, QString("共有2个考场,3个监考老师和4门考试科目。共8个场次，平均每人监考2.7场！"));
        p.chooseOption(PlanOption::Subject, kToday);
        // Removing column 2 of the subject row drops 数学; 3 × 2 = 6 over 3 teachers is written as
        // 2.0 because a subject deletion asks for one decimal.
        p.remove(1, 2);
        QCOMPARE(p.summary, QString("共有2个考场,3个监考老师和3门考试科目。共6个场次，平均每人监考2.0场！"));
        // Only the subject row moves left.
        QCOMPARE(p.text(1, 2), QString("英语"));
        QCOMPARE(p.text(1, 3), QString("物理"));
        QCOMPARE(p.text(1, p.cols() - 1), QString());
        QCOMPARE(p.text(0, 2), QString());
        QCOMPARE(p.text(3, 0), QString("初一(1)班"));
    }

    void addRefusesDuplicatesWithTheirTexts() {
        InvigilationPlan p = openedPlan();
        ScriptedPrompt::Scope prompt;
        addAs(p, PlanOption::Room, "初一(2)班");
        addAs(p, PlanOption::Room, ""); // matches the empty row below the last room
        addAs(p, PlanOption::Teacher, "乙");
        // Room refusals quote the room text, so the empty room gives a message that starts
        // straight with 已经.
        QCOMPARE(prompt->texts(), QStringList({"初一(2)班已经设为考场，请重新添加其他考场！",
                                               "已经设为考场，请重新添加其他考场！", "乙老师已经有了，请重新添加其他老师！"}));
        for (const test::Shown& s : prompt->shown()) {
            QCOMPARE(s.title, kTitle);
            QCOMPARE(s.icon, PromptIcon::Information);
        }
        QCOMPARE(p.roomCount, 2);
        QCOMPARE(p.list().size(), 3);
        QCOMPARE(p.cols(), InvigilationPlan::kDesignCols); // a refusal skips the date-row tidying
    }

    void addPutsNewRoomsAndTeachersFirst() {
        InvigilationPlan p = openedPlan();
        addAs(p, PlanOption::Room, "实验楼101");
        // A new room goes to row 3, above the existing rooms, and the empty row stays at the
        // bottom.
        QCOMPARE(test::column(p, 0).mid(3), QStringList({"实验楼101", "初一(1)班", "初一(2)班", ""}));
        // Three rooms and no exams make 0 sessions, so the average is written as "0.".
        QCOMPARE(p.summary, QString("共有3个考场,3个监考老师和0门考试科目。共0个场次，平均每人监考0.场！"));
        addAs(p, PlanOption::Teacher, "丁");
        // A new teacher also goes to the front of the list, ahead of the sorted names.
        QCOMPARE(test::names(p), QStringList({"丁", "丙", "甲", "乙"}));
        QCOMPARE(p.invigilatorCount, 4);
    }

    void datesTimesAndSubjectsFillTheFirstGap() {
        InvigilationPlan p = openedPlan();
        for (int i = 1; i <= 3; ++i)
            addAs(p, PlanOption::Date, QString("6月%1日").arg(i));
        // Three dates fill columns 1 to 3 and the grid stays at 7 columns.
        QCOMPARE(p.cols(), 7);
        addAs(p, PlanOption::Date, "6月4日");
        QCOMPARE(p.text(0, 4), QString("6月4日"));
        addAs(p, PlanOption::Date, "6月5日");
        QCOMPARE(p.cols(), 7);
        addAs(p, PlanOption::Date, "6月6日"); // the last date column filled: one more, empty column
        QCOMPARE(p.cols(), 8);
        QCOMPARE(p.text(0, 7), QString());

        addAs(p, PlanOption::Subject, ""); // an empty subject still counts
        QCOMPARE(p.examCount, 1);
        QVERIFY(p.summary.contains("1门考试科目"));

        // A width set by hand on column 2 survives the time adds, while column 1 is given
        // kTimeColWidth.
        p.setColWidth(2, 1500);
        addAs(p, PlanOption::Time, "08:00-10:00");
        addAs(p, PlanOption::Time, "10:30-12:00");
        QCOMPARE(p.colWidth(1), InvigilationPlan::kTimeColWidth);
        QCOMPARE(p.colWidth(2), 1500);
    }

    void tidyDateRowStopsAtAGap() {
        InvigilationPlan p;
        // tidyDateRow grows the grid only when the date row is filled without a gap up to the last
        // column: with column 2 empty nothing changes, and once columns 1 to 3 are filled a fifth
        // column is added.
        p.setCols(4);
        p.setText(0, 1, "6月1日");
        p.setText(0, 3, "6月3日");
        p.tidyDateRow();
        QCOMPARE(p.cols(), 4);
        p.setText(0, 2, "6月2日");
        p.tidyDateRow();
        QCOMPARE(p.cols(), 5);
    }

    void deleteRefusals_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("text");
        // chosen counts list rows from 1: 0 means nothing is chosen, and 4 is past the three
        // entries.
        QTest::newRow("teacher, nothing chosen") << int(PlanOption::Teacher) << 3 << 1 << 0 << "请先单击选择要删除的老师！";
        QTest::newRow("teacher, chosen row past the list") << int(PlanOption::Teacher) << 3 << 1 << 4 << "请先单击选择要删除的老师！";
        // Room deletion needs a row from 3 to the last room: row 2 is a header, row 5 is the empty
        // row, and -1 means there is no current cell.
        QTest::newRow("room on a header row") << int(PlanOption::Room) << 2 << 0 << 0 << "请先单击选择要删除的考场！";
        QTest::newRow("room on the row below the last room") << int(PlanOption::Room) << 5 << 0 << 0 << "请先单击选择要删除的考场！";
        QTest::newRow("room without a current cell") << int(PlanOption::Room) << -1 << -1 << 0 << "请先单击选择要删除的考场！";
        // Subject, time and date deletions refuse column 0, the label column.
        QTest::newRow("subject on column 0") << int(PlanOption::Subject) << 1 << 0 << 0 << "请先单击选择要删除的科目！";
        QTest::newRow("time on column 0") << int(PlanOption::Time) << 2 << 0 << 0 << "请先单击选择要删除的时间！";
        QTest::newRow("date on column 0") << int(PlanOption::Date) << 0 << 0 << 0 << "请先单击选择要删除的日期！";
    }
    void deleteRefusals() {
        QFETCH(int, option);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, chosen);
        QFETCH(QString, text);
        InvigilationPlan p = openedPlan();
        // An exam count is set so the test can show that a refusal leaves it unchanged as well.
        p.examCount = 1;
        p.chooseOption(PlanOption(option), kToday);
        p.chosenListRow = chosen;
        const QString before = p.summary;
        ScriptedPrompt::Scope prompt;
        p.remove(row, col);
        QCOMPARE(prompt->texts(), QStringList{text});
        // Refusals carry the upper-case title kUpper, unlike the confirmations.
        QCOMPARE(prompt->shown().first().title, kUpper);
        QCOMPARE(p.roomCount, 2);
        QCOMPARE(p.examCount, 1);
        QCOMPARE(p.list().size(), 3);
        QCOMPARE(p.summary, before);
    }

    void deleteTeacherAsksAndClearsOnlyCountedExams() {
        InvigilationPlan p = openedPlan();
        p.examCount = 1;
        p.setText(3, 1, "甲");
        p.setText(4, 2, "甲"); // beyond ExamCount
        p.chooseOption(PlanOption::Teacher, kToday);
        // List row 2 is 甲, because the list reads 丙, 甲, 乙.
        p.chosenListRow = 2;
        ScriptedPrompt::Scope prompt;
        // The first attempt is answered No and leaves the list whole; the second is answered Yes.
        prompt->answerNo();
        p.remove(3, 1);
        QCOMPARE(p.list().size(), 3);
        prompt->answerYes();
        p.remove(3, 1);
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除甲老师？", "是否真的删除甲老师？"}));
        QCOMPARE(prompt->shown().first().title, kTitle);
        QCOMPARE(prompt->shown().first().icon, PromptIcon::Information);
        QCOMPARE(test::names(p), QStringList({"丙", "乙"}));
        // Only cells within the examCount columns are cleared: column 1 loses 甲, column 2 keeps
        // it.
        QCOMPARE(p.text(3, 1), QString());
        QCOMPARE(p.text(4, 2), QString("甲"));
        QCOMPARE(p.chosenListRow, 2); // now names the entry that moved up
        // 2 rooms × 1 exam = 2 sessions over 2 teachers, written as "1.".
        QCOMPARE(p.summary, QString("共有2个考场,2个监考老师和1门考试科目。共2个场次，平均每人监考1.场！"));
    }

    void deleteRoomRemovesTheRow() {
        InvigilationPlan p = openedPlan();
        p.chooseOption(PlanOption::Room, kToday);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        // Under the Room option the row decides and the column does not; row 3 is the first room.
        p.remove(3, 2);
        QCOMPARE(prompt->texts(), QStringList{"是否真的删除初一(1)班考场？"});
        QCOMPARE(test::column(p, 0).mid(3), QStringList({"初一(2)班", ""}));
        QCOMPARE(p.roomCount, 1);
    }

    void addRoomRestoresMissingHeaderRows() {
        InvigilationPlan p;
        p.reload({}, 1);
        QCOMPARE(p.rows(), 3);
        QCOMPARE(p.roomCount, 0);
        // The grid is cut to a single row; adding a room writes the missing header labels back
        // above the room.
        p.setRows(1);
        addAs(p, PlanOption::Room, "实验楼101");
        QCOMPARE(test::column(p, 0), QStringList({"考试日期", "考试科目", "考试时间", "实验楼101"}));
        QCOMPARE(p.roomCount, 1);
    }

    void reloadRebuildsListInFirstAppearance() {
        InvigilationPlan p;
        p.exchangePending = true;
        p.reload(test::savedRecords(2, {{"A室", "乙", "甲"}, {"B室", "甲", ""}}), 3);
        QCOMPARE(p.roomCount, 2);
        QCOMPARE(p.examCount, 2);
        QCOMPARE(p.rows(), 5);
        QCOMPARE(p.cols(), 3);
        QVERIFY(!p.exchangePending);
        // The list follows first appearance: 乙 and 甲 from A室, then the empty name from B室.
        QCOMPARE(test::names(p), QStringList({"乙", "甲", ""}));
        QCOMPARE(p.list()[1].count, 2);
        QCOMPARE(p.list()[2].count, 1); // the empty cell counts for the nameless entry
        // 2 rooms × 2 exams = 4 sessions over the 3 entries is 1.33, shown as 1.3.
        QCOMPARE(p.summary, QString("共有2个考场,3个监考老师和2门考试科目。共4个场次，平均每人监考1.3场！"));
    }

    void reloadOfAShortTableGivesHeaderRowsAlone() {
        InvigilationPlan p;
        // A table holding only a date row gives one exam, from its one date column, and no rooms.
        p.reload({{"考试日期", "6月1日"}}, 2);
        QCOMPARE(p.roomCount, 0);
        QCOMPARE(p.examCount, 1);
        QCOMPARE(test::column(p, 0), QStringList({"考试日期", "考试科目", "考试时间"}));
        QCOMPARE(p.text(0, 1), QString("6月1日"));
        QCOMPARE(p.list().size(), 0);
    }

    // Pairs are formed of the list on screen and switching back gives it
    // again; the summary counts the people of the pairs.
    void toggleFormsPairsAndBack() {
        InvigilationPlan p = openedPlan({"A", "B", "C", "D", "E"});
        const QStringList others{"X", "Y"}; // what the teacher table would give instead
        // The list already has entries, so others is ignored; names pair in order, A with B and C
        // with D, and E forms no pair.
        p.toggleSupervision(others);
        QCOMPARE(test::names(p), QStringList({" A B", " C D"}));
        // invigilatorCount counts the pairs, while the summary counts their four people.
        QCOMPARE(p.invigilatorCount, 2);
        QCOMPARE(p.listNameWidth, 1500);
        QVERIFY(p.doubleSupervision);
        QCOMPARE(p.summary, QString("共有2个考场,4个监考老师和0门考试科目。共0个场次，平均每人监考0.场！"));
        p.toggleSupervision(others);
        // Switching back restores the five single names with their counts reset to 0.
        QCOMPARE(test::names(p), QStringList({"A", "B", "C", "D", "E"}));
        for (const Invigilator& e : p.list())
            QCOMPARE(e.count, 0);
        QCOMPARE(p.listNameWidth, 980);
        QCOMPARE(p.summary, QString("共有2个考场,5个监考老师和0门考试科目。共0个场次，平均每人监考0.场！"));

        // An empty list takes the teacher table's teachers.
        InvigilationPlan empty;
        // An empty list takes the names given, forming " 甲 乙"; switching back splits that pair
        // even though the names given are now empty.
        empty.toggleSupervision({"甲", "乙"});
        QCOMPARE(test::names(empty), QStringList{" 甲 乙"});
        empty.toggleSupervision({});
        QCOMPARE(test::names(empty), QStringList({"甲", "乙"}));
    }

    // An imported table's invigilators are paired, not the teacher table's;
    // a pair added by hand counts two people, a single name one, and the
    // name stays in the list after the switch back.
    void doubleSupervisionKeepsTheImportedInvigilators() {
        InvigilationPlan p = openedPlan({"甲", "乙"});
        // The reload replaces the opened teachers with the four names from the records, and these
        // are the ones paired.
        p.reload(test::savedRecords(2, {{"A室", "张一", "王三"}, {"B室", "李二", "赵四"}}), 3);
        p.toggleSupervision({"甲", "乙"});
        QCOMPARE(test::names(p), QStringList({" 张一 王三", " 李二 赵四"}));
        // The average divides by list entries, not people: 4 sessions over 2 pairs gives 2., while
        // the summary names 4 teachers.
        QCOMPARE(p.summary, QString("共有2个考场,4个监考老师和2门考试科目。共4个场次，平均每人监考2.场！"));
        addAs(p, PlanOption::Teacher, "钱五");
        // A single name counts as one person: that makes 5 people, and 4 sessions over 3 entries
        // gives 1.3.
        QCOMPARE(p.summary, QString("共有2个考场,5个监考老师和2门考试科目。共4个场次，平均每人监考1.3场！"));
        p.toggleSupervision({"甲", "乙"}); // the name added by hand stays
        // The hand-added name comes first, followed by the pairs split back in order.
        QCOMPARE(test::names(p), QStringList({"钱五", "张一", "王三", "李二", "赵四"}));
    }

    void roomMovesTakeTheirHighlightAlong() {
        InvigilationPlan p;
        p.reload(test::savedRecords(1, {{"A室", "甲"}, {"B室", "乙"}, {"C室", "丙"}}), 2);
        p.highlight("甲");
        // pickedRow is the picked room's grid row; row 3 holds A室.
        p.pickedRow = 3;
        p.moveRoomUp(); // the first room stays
        QCOMPARE(p.text(3, 0), QString("A室"));
        p.moveRoomDown();
        p.moveRoomDown();
        QCOMPARE(test::column(p, 0).mid(3), QStringList({"B室", "C室", "A室"}));
        // Two moves down carry A室 from row 3 to row 5, and pickedRow follows it.
        QCOMPARE(p.pickedRow, 5);
        p.moveRoomDown(); // the last room stays
        QCOMPARE(p.pickedRow, 5);
        // The highlight goes with the teacher, not with the row number.
        QCOMPARE(p.text(5, 1), QString("甲"));
        QCOMPARE(p.color(5, 1), CellShade::Red);
        QCOMPARE(p.color(3, 1) == CellShade::Red, false);
        p.moveRoomUp();
        QCOMPARE(test::column(p, 0).mid(3), QStringList({"B室", "A室", "C室"}));
    }

    void refreshWhitensEveryMarkedCell() {
        InvigilationPlan p;
        p.reload(test::savedRecords(2, {{"A室", "甲", "乙"}, {"B室", "乙", "甲"}}), 3);
        p.highlight("甲");
        QCOMPARE(p.color(3, 1), CellShade::Red);
        p.highlight("乙"); // the earlier highlight turns white
        QCOMPARE(p.color(3, 1), CellShade::White);
        QCOMPARE(p.color(3, 2), CellShade::Red);
        p.exchangePending = true;
        // refreshHighlights cancels a pending exchange and whitens red cells, but leaves them
        // marked.
        p.refreshHighlights();
        QVERIFY(!p.exchangePending);
        QCOMPARE(p.color(3, 2), CellShade::White);
        QCOMPARE(p.mark(3, 2), CellShade::White);
        p.refreshHighlights(); // a mark of white is still a mark
        QCOMPARE(p.mark(3, 2), CellShade::White);
        // A cell that was never highlighted has no mark at all.
        QCOMPARE(p.mark(3, 1), CellShade::None);
    }
    // Room and exam counts stay extents of the named rooms and exams.
    void editedNamesKeepTheCountsAsExtents_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("exams");
        // The records fill rooms in rows 3 to 5 and exams in columns 1 and 2; the counts track the
        // last named row or column, so emptying an inner name keeps the count while emptying the
        // last one lowers it.
        QTest::newRow("inner room emptied keeps the count") << 3 << 0 << " " << 3 << 2;
        QTest::newRow("last room emptied lowers to the last named") << 5 << 0 << " " << 2 << 2;
        QTest::newRow("row just past the rooms named raises") << 6 << 0 << "D室" << 4 << 2;
        QTest::newRow("room renamed changes nothing") << 4 << 0 << "X室" << 3 << 2;
        QTest::newRow("inner subject emptied keeps the count") << 1 << 1 << " " << 3 << 2;
        QTest::newRow("last subject emptied lowers") << 1 << 2 << " " << 3 << 1;
        QTest::newRow("subject past the exams raises") << 1 << 3 << "历史" << 3 << 3;
        QTest::newRow("date edit changes no count") << 0 << 3 << "6月9日" << 3 << 2;
    }
    void editedNamesKeepTheCountsAsExtents() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(int, rooms);
        QFETCH(int, exams);
        ScriptedPrompt::Scope prompt;
        InvigilationPlan p;
        p.reload(test::savedRecords(2, {{"A室", "甲", "乙"}, {"B室", "乙", "甲"}, {"C室", "丙", "丙"}}), 3);
        // The extra row 6 and column 3 let a name be typed just past the named rooms and exams.
        p.setRows(p.rows() + 1);
        p.setCols(p.cols() + 1);
        // Both calls must report success, so the typed text reaches the cell before the counts are
        // read.
        QVERIFY(p.doubleClick(row, col));
        QVERIFY(p.commitEditor(typed));
        QCOMPARE(p.roomCount, rooms);
        QCOMPARE(p.examCount, exams);
        QCOMPARE(p.summary.startsWith(QString("共有%1个考场,3个监考老师和%2门考试科目。").arg(rooms).arg(exams)), true);
        // With the first room emptied, emptying the last lowers to B室 and never counts A室's row past it.
        if (row == 3 && col == 0) {
            QVERIFY(p.doubleClick(5, 0));
            QVERIFY(p.commitEditor("  ")); // another blank text: " " already names row 3
            QCOMPARE(p.roomCount, 2);
            QVERIFY(p.doubleClick(4, 0));
            QVERIFY(p.commitEditor("   "));
            // Row 3 holds only a blank, so once rows 4 and 5 are emptied no named room remains and
            // the count falls to 0.
            QCOMPARE(p.roomCount, 0);
        }
    }

    void countsBelowZeroAfterAModeSwitchAreKept() {
        ScriptedPrompt::Scope prompt;
        InvigilationPlan p;
        p.reload(test::savedRecords(1, {{"A室", "甲"}}), 2);
        // Two switches reset every count to 0, although 甲 still sits in cell (3,1).
        p.toggleSupervision({"甲", "乙"});
        p.toggleSupervision({"甲", "乙"});
        QCOMPARE(p.list()[p.findEntry("甲")].count, 0);
        QVERIFY(p.doubleClick(3, 1));
        // Replacing 甲 by 乙 takes one from 甲 and adds one to 乙, so 甲's count goes to -1 and is kept
        // there.
        QVERIFY(p.commitEditor("乙"));
        QCOMPARE(p.list()[p.findEntry("甲")].count, -1);
        QCOMPARE(p.list()[p.findEntry("乙")].count, 1);
    }

    void labelCellArmsTheExchangeWithoutEditor() {
        InvigilationPlan p;
        p.reload(test::savedRecords(1, {{"A室", "甲"}}), 2);
        // Double-clicking a label cell opens no editor and returns false; it arms an exchange
        // instead.
        QVERIFY(!p.doubleClick(0, 0));
        QVERIFY(p.exchangePending);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        // The next click names the other cell; on Yes the two texts swap and the exchange is
        // disarmed.
        p.click(3, 1);
        QCOMPARE(prompt->texts(), QStringList{"是否真的将甲和考试日期对调？"});
        QCOMPARE(p.text(0, 0), QString("甲"));
        QCOMPARE(p.text(3, 1), QString("考试日期"));
        QVERIFY(!p.exchangePending);
    }
};

QTEST_MAIN(TestInvigilationPlan)
#include "test_invigilation_plan.moc"
