/*
 * Drives the frmxxxx editor through its text boxes, TimetableGrid and buttons against a scratch
 * school database, with message boxes recorded and answered by a ScriptedPrompt. Helpers seed
 * xxxx, bjgl, jsgl and rkqk, run SlotTables::PrepareSlots, and place lessons with placeLesson.
 * They read bjkb and jskb back as sorted strings or counts, so a save can be compared with the
 * state before it. Each test sets up a TestFolder, points Session at the school database, opens a
 * prompt scope and then the editor, and cleanup closes whatever stays open. The checks cover input
 * limits, the sample grid and layout, and which database is written. They also cover the question
 * asked before the week changes, and how lessons and xztj bans are removed, moved or kept.
 */
#include "tests/support/TestPrelude.h"
#include "app/editors/EditorWindows.h"
#include "app/editors/SchoolSettings.h"
#include "app/editors/frmxxxx.h"
#include "core/Session.h"
#include "scheduling/LessonPlacement.h"
#include "scheduling/RunProgress.h"
#include "scheduling/SlotTables.h"
#include "scheduling/TimetableAudit.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using test::settleDeletes;

namespace {
// Compared character for character with what the prompt records, so the editor's refusal text and
// this constant must change together.
const QString kRefused = QStringLiteral("只能输入小于15的数字！");

// Registers the editor windows before every lookup, so WindowRegistry::get can resolve "frmxxxx"
// in any test, whatever ran before it.
frmxxxx* openEditor() {
    registerEditorWindows();
    return WindowRegistry::get<frmxxxx>(QStringLiteral("frmxxxx"));
}
// Returns null when no QLineEdit has that object name, and callers use the result unchecked, so
// every name passed here must exist in the editor.
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
// QTest::mouseClick without a position clicks the button's centre, so the click goes through the
// button's normal clicked path.
void click(QWidget* w, const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }

// One lesson of 一(1)班: the teacher and course written to rkqk, and the xq, jc slot handed to
// placeLesson.
struct Placed {
    const char* jsm;
    const char* kcm;
    int xq, jc;
};

// Sets the week up for 一(1)班 and places the lessons, each one of its assignment.
void scheduleSchool(JetDb& db, const char* shape, const QList<Placed>& lessons) {
    // The shape is spliced in raw as the four numbers for zskts, swkss, xwkss, wskss, for example
    // "2,4,3,1". The insert is unconditional, so call this once per database.
    db.exec(QString("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('小学校',%1)").arg(shape));
    // The insert-select adds the class only when it is missing, so repeated calls leave one bjgl
    // row.
    db.exec("insert into bjgl (bjm) select '一(1)班' where not exists (select 1 from bjgl where bjm='一(1)班')");
    // The same guard keeps one jsgl row per teacher when a teacher has several lessons, as 张 does.
    for (const Placed& l : lessons)
        db.exec("insert into jsgl (jsm) select ? where not exists (select 1 from jsgl where jsm=?)", {l.jsm, l.jsm});
    // exec returns the rows changed, so 0 means the pair is new and gets a row with kss 1. Each
    // further lesson of the pair raises kss by one. In scheduleSmallSchool the row inserted first
    // starts 张 语文 at 1, and the two placed lessons raise it to 3.
    for (const Placed& l : lessons)
        if (db.exec("update rkqk set kss=kss+1 where jsm=? and kcm=?", {l.jsm, l.kcm}) == 0)
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,'一(1)班',?,1)", {l.jsm, l.kcm});
    // A progress sink PrepareSlots needs; nothing here reads it.
    RunProgress quiet;
    // Runs after all rkqk rows are written and before the loop below, which looks each pair up in
    // rktmp.
    SlotTables::PrepareSlots(db, quiet, 1);
    for (const Placed& l : lessons) {
        // Uses the first rktmp row of the pair unchecked. Two lessons of the same pair, like 张's
        // two 语文, are placed from the same row with the same rowid and kss.
        const Recordset a = db.query("select rowid, kss from rktmp where jsm=? and kcm=?", {l.jsm, l.kcm});
        // Every placement must be accepted. A slot that is already taken, or that lies outside the
        // shape, fails here before the test proper begins.
        QVERIFY(placeLesson(db, Assignment{a.row(0).value(0).toLongLong(), "一(1)班", l.jsm, l.kcm, a.row(0).value(1).toInt()},
                            l.xq, l.jc));
    }
}

// Two days of two periods (one in the morning, one in the afternoon), 张 with
// two 语文 in 一(1)班 placed on day 2 (and a third left) and 李's 数学 on day 1.
void scheduleSmallSchool(JetDb& db) {
    // Starts 张 语文 at kss 1, so after the two placed lessons raise it, 张 holds three with one left
    // unplaced.
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张','一(1)班','语文',1)");
    scheduleSchool(db, "2,1,1,0", {{"张", "语文", 2, 1}, {"张", "语文", 2, 2}, {"李", "数学", 1, 2}});
}

// The lessons of both tables, "class teacher course day period" in order.
QStringList lessonsOf(JetDb& db) {
    // Rows from bjkb start with "b" and rows from jskb with "j", so equal rows from the two tables
    // stay apart. A bjkb row whose jsm, or a jskb row whose bjm, is 'null' or ' ' is skipped.
    // Sorting the whole text makes the list independent of storage order, for example "b 一(1)班 张
    // 语文 1 5".
    QStringList out;
    for (Recordset rs = db.query("select t from (select 'b '||bjm||' '||jsm||' '||kcm||' '||xq||' '||jc as t from bjkb"
                                 " where jsm not in ('null',' ') union all select 'j '||bjm||' '||jsm||' '||kcm||' '||xq"
                                 "||' '||jc from jskb where bjm not in ('null',' ')) order by t");
         !rs.eof(); rs.moveNext())
        out << rs.value(0).toString();
    return out;
}

// Every class and teacher has one row at each slot of a week of `days` × `periods`, and none outside it.
void checkWholeWeeks(JetDb& db, int days, int periods) {
    // Two counts together prove a full grid. The total rows must equal owners × days × periods,
    // and so must the distinct owner, xq, jc triples inside the range. Equal totals then rule out
    // duplicates and slots outside the week. For one class over 2 days of 8 periods, bjkb must
    // hold 16 rows.
    for (auto [table, owner] : {std::pair{"bjkb", "bjm"}, {"jskb", "jsm"}}) {
        // Owners are counted from the table itself, so an owner with no rows at all is not
        // expected to have any.
        const int owners = db.scalar(QString("select count(distinct %1) from %2").arg(owner, table)).toInt();
        QCOMPARE(db.scalar(QString("select count(*) from %1").arg(table)).toInt(), owners * days * periods);
        QCOMPARE(db.scalar(QString("select count(*) from (select distinct %1, xq, jc from %2 where xq between 1 and ?"
                                   " and jc between 1 and ?)")
                               .arg(owner, table),
                           {days, periods})
                     .toInt(),
                 owners * days * periods);
    }
}
} // namespace

class TestEditorSchool : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, so a window left open by a failing test is
    // closed before the next one opens the editor.
    void cleanup() {
        test::closeAllWindowsQuietly(); // whatever closing still says is not this test's
    }

    // Columns: the text typed, whether the refusal prompt appears, and what the box holds
    // afterwards. Refused input falls back to "0", and cleared or blank text reads as "0" with no
    // prompt. Full-width digits come back as ASCII and are judged after conversion, so "1５" counts
    // as 15 and is refused. "5a" is kept as typed, while " 5" is refused.
    void numberBoxesTakeWholeNumbersBelow15_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("result");
        QTest::newRow("cleared") << "" << false << "0";
        QTest::newRow("blank") << "  " << false << "0";
        QTest::newRow("14") << "14" << false << "14";
        QTest::newRow("15") << "15" << true << "0";
        QTest::newRow("99") << "99" << true << "0";
        QTest::newRow("minus") << "-1" << true << "0";
        QTest::newRow("leading blank") << " 5" << true << "0";
        QTest::newRow("letter") << "a" << true << "0";
        QTest::newRow("5 and a letter") << "5a" << false << "5a";
        QTest::newRow("full-width 5") << "５" << false << "5";
        QTest::newRow("full-width 1 and 4") << "１４" << false << "14";
        QTest::newRow("1 and full-width 4") << "1４" << false << "14";
        QTest::newRow("1 and full-width 5") << "1５" << true << "0";
        QTest::newRow("1 blank 5") << "1 5" << true << "0";
        QTest::newRow("overflowing exponent") << "1e400" << true << "0";
    }
    // Each row opens a fresh database and editor and tries the four boxes in turn. The prompt
    // record is cleared before each box, so the expected list covers that box alone. The icon and
    // title are checked only when a refusal is expected.
    void numberBoxesTakeWholeNumbersBelow15() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, result);
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        for (const char* name : {"z", "s", "x", "w"}) {
            prompt->clear();
            box(w, name)->setText(typed);
            QCOMPARE(box(w, name)->text(), result);
            QCOMPARE(prompt->texts(), refused ? QStringList{kRefused} : QStringList{});
            if (refused) {
                QCOMPARE(prompt->shown().first().icon, PromptIcon::Information);
                QCOMPARE(prompt->shown().first().title, QString("orvane"));
            }
        }
    }

    // NumericValue reads the number a text starts with. Blanks inside are skipped, so "1 5" gives
    // 15. Trailing text ends the number, so "2.5x" gives 2.5. Both E and D mark an exponent. Text
    // that does not begin with a number, or is empty, gives 0.
    void numericValueReadsLikeANumericLiteral() {
        QCOMPARE(NumericValue("1 5"), 15.0);
        QCOMPARE(NumericValue("2.5x"), 2.5);
        QCOMPARE(NumericValue("1e1"), 10.0);
        QCOMPARE(NumericValue("1D1"), 10.0);
        QCOMPARE(NumericValue("x1"), 0.0);
        QCOMPARE(NumericValue(""), 0.0);
    }

    // With no xxxx row the boxes show 0, the name box is empty and the grid is a single cell, with
    // no prompt. The name mixes a quote, a percent sign and full-width brackets, and the checks
    // below require it to come back exactly as typed.
    void anEmptyTableOpensOnANewRowThatSaveInserts() {
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        for (const char* name : {"z", "s", "x", "w"})
            QCOMPARE(box(w, name)->text(), QString("0"));
        QCOMPARE(box(w, "txtFields")->text(), QString());
        auto* grid = w->findChild<TimetableGrid*>("Mg");
        QCOMPARE(grid->rows(), 1);
        QCOMPARE(grid->cols(), 1);
        QVERIFY(prompt->shown().isEmpty());

        box(w, "txtFields")->setText("O'Brien 100% 学校（一）");
        // Label2 already shows the name before any save.
        QCOMPARE(w->findChild<QLabel*>("Label2")->text(), QString("O'Brien 100% 学校（一）"));
        box(w, "z")->setText("5");
        click(w, "Command2");
        // Opened after the Command2 click, so the reads see what the save wrote.
        JetDb db = folder.school();
        Recordset rs = db.query("select * from xxxx");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("xxm"), QString("O'Brien 100% 学校（一）"));
        QCOMPARE(rs.number("zskts"), 5);
        QCOMPARE(rs.number("swkss"), 0);

        // "确定" updates the same row and closes.
        box(w, "s")->setText("4");
        // Command1 writes to the same row, so the count stays 1 and swkss becomes 4, and then the
        // window is gone. settleDeletes runs before isLoaded is asked, as after every closing
        // click in these tests.
        click(w, "Command1");
        settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmxxxx"));
        rs = db.query("select * from xxxx");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.number("swkss"), 4);
        QVERIFY(prompt->shown().isEmpty());
    }

    // A 5,4,4,0 row gives a 9 × 6 grid: a header row over 8 rows numbered 1 to 8, and a header
    // column beside 5 columns headed 一 to 五.
    void theSampleTakesTheSchoolsShape() {
        TestFolder folder;
        Session::useSchoolDatabase();
        folder.school().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('实验学校',5,4,4,0)");
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        QCOMPARE(box(w, "txtFields")->text(), QString("实验学校"));
        QCOMPARE(w->findChild<QLabel*>("Label2")->text(), QString("实验学校"));
        auto* grid = w->findChild<TimetableGrid*>("Mg");
        auto checkShape = [&] {
            QCOMPARE(grid->rows(), 9);
            QCOMPARE(grid->cols(), 6);
            for (int p = 1; p <= 8; ++p) {
                QCOMPARE(grid->textMatrix(p, 0), QString::number(p));
                // The sizes are compared after a twips-to-pixels-to-twips round trip, so rounding
                // to whole pixels does not break the equality with 442 and 1296.
                QCOMPARE(grid->rowHeightTwips(p), pixelsToTwips(twipsToPixels(442)));
            }
            const QStringList days = {"一", "二", "三", "四", "五"};
            for (int d = 1; d <= 5; ++d) {
                QCOMPARE(grid->textMatrix(0, d), days[d - 1]);
                QCOMPARE(grid->colWidthTwips(d), pixelsToTwips(twipsToPixels(1296)));
            }
        };
        checkShape();
        // Redrawn from the boxes as they change.
        box(w, "w")->setText("2");
        QCOMPARE(grid->rows(), 11);
        box(w, "w")->setText("0");
        checkShape();
        for (const char* name : {"z", "s", "x"})
            box(w, name)->setText("0");
        QCOMPARE(grid->rows(), 1);
        QCOMPARE(grid->cols(), 1);
        QVERIFY(prompt->shown().isEmpty());
    }

    // The sample grid shrinks and grows with the typed numbers; the boxes and
    // buttons beside it stay where they are, so a click aimed at 确定 lands
    // there. The window takes the width the sample needs, narrower as well as
    // wider: the school's week typed back leaves it as wide as it opened.
    void typingKeepsTheBoxesInPlaceAndTheWindowFitsTheSample() {
        TestFolder folder;
        Session::useSchoolDatabase();
        folder.school().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('实验学校',5,4,4,0)");
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Collects the two buttons and five boxes as rectangles in window coordinates, so any move
        // or resize of them shows up as a difference from the opening list.
        const auto geometry = [&] {
            QList<QRect> out;
            for (const char* name : {"Command1", "Command2"})
                out << QRect(w->findChild<QPushButton*>(name)->mapTo(w, QPoint()),
                             w->findChild<QPushButton*>(name)->size());
            for (const char* name : {"txtFields", "z", "s", "x", "w"})
                out << QRect(box(w, name)->mapTo(w, QPoint()), box(w, name)->size());
            return out;
        };
        auto* grid = w->findChild<TimetableGrid*>("Mg");
        const QList<QRect> opened = geometry();
        const int openedWidth = w->width();
        // Starts by setting z to 0 to see the window narrow, then grows to 12 and 14 and ends by
        // typing back 5, 4, 4. That returns the row to its opening 5,4,4,0, so the width must
        // match again.
        for (auto [name, typed] : {std::pair{"z", "0"}, {"z", "7"}, {"s", "0"}, {"x", "0"}, {"z", "12"}, {"s", "14"},
                                   {"z", "5"}, {"s", "4"}, {"x", "4"}}) {
            // selectAll followed by keyClicks replaces the text one key at a time, as a user
            // would, so the editor reacts to every intermediate value and not only the final one.
            box(w, name)->selectAll();
            QTest::keyClicks(box(w, name), typed);
            // Both calls let the posted layout and resize events run before anything is measured.
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            QCOMPARE(geometry(), opened);
            QVERIFY(w->rect().contains(QRect(grid->mapTo(w, QPoint()), grid->size())));
            // Only the first step, z set to 0, must make the window narrower than it opened.
            if (QString(name) == "z" && QString(typed) == "0")
                QVERIFY(w->width() < openedWidth);
        }
        QCOMPARE(w->width(), openedWidth);
        QVERIFY(prompt->shown().isEmpty());
    }

    // The editor keeps the connection it was opened on. Switching Session to the demonstration
    // database after opening still sends Command2's insert to the school database and leaves every
    // demo row as it was.
    void saveWritesTheDatabaseTheWindowWasOpenedOn() {
        TestFolder folder;
        Session::useSchoolDatabase();
        // The name and the four counts run together, so "新学校5000" is the name followed by 5, 0, 0,
        // 0.
        const QString demoRow = "select xxm||zskts||swkss||xwkss||wskss from xxxx";
        // Read before the editor opens, so any later write to the demo database shows as a
        // difference.
        const QStringList demoBefore = [&] {
            QStringList out;
            for (Recordset rs = folder.demo().query(demoRow); !rs.eof(); rs.moveNext())
                out << rs.value(0).toString();
            return out;
        }();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        box(w, "txtFields")->setText("新学校");
        box(w, "z")->setText("5");
        Session::setConn(Session::demoConn()); // switched to the demonstration school meanwhile
        click(w, "Command2");
        Recordset school = folder.school().query(demoRow);
        QCOMPARE(school.recordCount(), 1);
        QCOMPARE(school.value(0).toString(), QString("新学校5000"));
        QStringList demoAfter;
        for (Recordset rs = folder.demo().query(demoRow); !rs.eof(); rs.moveNext())
            demoAfter << rs.value(0).toString();
        QCOMPARE(demoAfter, demoBefore);
    }

    void aFailedSaveIsShownAndTheWindowStaysOpen() {
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        // Dropping xxxx after the editor has loaded makes the Command1 save fail.
        folder.school().exec("drop table xxxx");
        click(w, "Command1");
        settleDeletes();
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->shown().first().icon, PromptIcon::Critical);
        QVERIFY(prompt->lastText().contains("xxxx"));
        QVERIFY(WindowRegistry::isLoaded("frmxxxx"));
        // The box keeps its text after the failure, so nothing typed is lost.
        QCOMPARE(box(w, "z")->text(), QString("0"));
    }

    // Two days of two periods, 张 with two 语文 in 一(1)班 placed on day 2 and
    // 李's 数学 on day 1: a week of one day leaves two lessons outside.
    void shrinkingTheWeekAsksAndGivesTheLessonsOutsideBack_data() {
        // The same setup is answered No in one row and Yes in the other.
        QTest::addColumn<bool>("yes");
        QTest::newRow("no saves nothing") << false;
        QTest::newRow("yes returns the lessons and removes their rows") << true;
    }
    // Typing 1 into z and pressing Command1 must ask first, with the same text either way. No
    // leaves zskts at 2, the window open and the timetable string unchanged. Yes saves 1, closes
    // the window and removes every row with xq above 1. 李 stays at xq 1, jc 2, rktmp still shows
    // kss 3 for 张, and the audit still balances.
    void shrinkingTheWeekAsksAndGivesTheLessonsOutsideBack() {
        QFETCH(bool, yes);
        TestFolder folder;
        JetDb db = folder.school();
        scheduleSmallSchool(db);
        // All rows of both tables joined in one sorted string, so any change at all makes a
        // difference.
        const QString timetable = "select group_concat(t) from (select 'b'||bjm||jsm||xq||jc as t from bjkb"
                                  " union all select 'j'||jsm||bjm||xq||jc from jskb order by t)";
        const QString before = db.scalar(timetable).toString();
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        box(w, "z")->setText("1");
        // The answer is queued before the click, because the question comes up during it.
        yes ? prompt->answerYes() : prompt->answerNo();
        click(w, "Command1");
        settleDeletes();
        QCOMPARE(prompt->texts(), QStringList{"周上课天数由2天减为1天，去掉第2天。\n课表中有2节课排在去掉的课时中，保存后这些课"
                                              "将从课表中取下，重新成为待排的课。\n是否保存？"});
        QCOMPARE(db.scalar("select zskts from xxxx").toInt(), yes ? 1 : 2);
        QCOMPARE(WindowRegistry::isLoaded("frmxxxx"), !yes);
        if (!yes) {
            QCOMPARE(db.scalar(timetable).toString(), before);
            return;
        }
        QCOMPARE(db.scalar("select count(*) from bjkb where xq>1").toInt()
                     + db.scalar("select count(*) from jskb where xq>1").toInt(), 0);
        QCOMPARE(db.scalar("select kss from rktmp where jsm='张'").toInt(), 3);
        QCOMPARE(db.scalar("select jsm from bjkb where xq=1 and jc=2").toString(), QString("李"));
        const TimetableAudit audit = TimetableAudit::of(db);
        QCOMPARE(audit.lessonsPlaced + audit.lessonsLeft, audit.lessonsAssigned);
    }

    // A teacher named "NULL" reads as the free cell's marker: a week that
    // would take his lessons off or move them is refused as a hand write
    // is, and nothing is saved; one that only grows at its end is saved.
    void aWeekThatWouldTakeOffLessonsIsRefusedWhileANameReadsAsAMarker() {
        TestFolder folder;
        JetDb db = folder.school();
        scheduleSmallSchool(db);
        // Renames 李 to NULL in every table that holds the lesson, so the placement stays
        // consistent and only the name differs.
        for (const char* table : {"rkqk", "rktmp", "bjkb", "jskb"})
            db.exec(QString("update %1 set jsm='NULL' where jsm='李'").arg(table));
        db.exec("insert into jsgl (jsm) values ('NULL')");
        const QString timetable = "select group_concat(t) from (select 'b'||bjm||jsm||xq||jc as t from bjkb"
                                  " union all select 'j'||jsm||bjm||xq||jc from jskb"
                                  " union all select 'w'||jsm||kss from rktmp order by t)";
        const QString before = db.scalar(timetable).toString();
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        box(w, "x")->setText("0"); // the afternoon goes, with NULL's 数学 on day 1
        click(w, "Command1");
        settleDeletes();
        // Only the marker message appears, with no question about the week. The timetable and
        // rktmp string stays the same, xwkss keeps 1, and the window stays open.
        QCOMPARE(prompt->texts(),
                 QStringList{"下边的名称是课表中的标记，用这些名称的课与空节次或空课分不清，改名以前不能排课：\n"
                             "教师名“NULL”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称，"
                             "请在教师信息管理中改名。"});
        QCOMPARE(db.scalar("select xwkss from xxxx").toInt(), 1);
        QCOMPARE(db.scalar(timetable).toString(), before);
        QVERIFY(WindowRegistry::isLoaded("frmxxxx"));

        // Cleared so the next check sees only what the second save shows.
        prompt->clear();
        box(w, "x")->setText("1");
        box(w, "z")->setText("3"); // a day more at the end: nothing of the timetable moves
        click(w, "Command1");
        settleDeletes();
        // No prompt at all: a week that only grows at its end is saved even though the NULL name
        // is still there.
        QCOMPARE(prompt->texts(), QStringList());
        QCOMPARE(db.scalar("select zskts from xxxx").toInt(), 3);
    }

    // The afternoon taken away and given back, then a third day: every class
    // and teacher is free at each slot the week gains, and nothing else moves.
    void growingTheWeekGivesEveryoneFreeRowsAtTheNewSlots() {
        TestFolder folder;
        JetDb db = folder.school();
        scheduleSmallSchool(db);
        // Called directly with no prompt: 2,1,0,0 drops the slots at jc 2, taking 李's 数学 off. The
        // strings captured next record that state.
        SaveSchoolSettings(db, "小学校", 2, 1, 0, 0);
        const QString rows = "select group_concat(t, ';') from (select 'b'||bjm||'/'||jsm||'/'||kcm||'/'||xq||'/'||jc"
                             "||'/'||zt||'/'||rom as t from bjkb union all select 'j'||jsm||'/'||bjm||'/'||kcm||'/'||xq"
                             "||'/'||jc||'/'||zt||'/'||rom from jskb order by t)";
        const QString assigned = "select group_concat(jsm||bjm||kcm||kss) from (select * from rktmp order by rowid)";
        const QString shrunk = db.scalar(rows).toString(), left = db.scalar(assigned).toString();
        const auto freeRows = [&](const char* table, const char* owner, const char* other, const QString& name, int xq,
                                  int jc) {
            // Counts rows that look free at one owner and slot: the other party 'null', kcm ' ',
            // zt 0 and rom between 0 and 9999. Each owner must have exactly one at every new slot.
            return db.scalar(QString("select count(*) from %1 where %2=? and xq=? and jc=? and %3='null' and kcm=' '"
                                     " and zt=0 and rom between 0 and 9999")
                                 .arg(table, owner, other),
                             {name, xq, jc})
                .toInt();
        };
        const auto freeEverywhere = [&](const QList<std::pair<int, int>>& newSlots) {
            for (auto [xq, jc] : newSlots) {
                QCOMPARE(freeRows("bjkb", "bjm", "jsm", "一(1)班", xq, jc), 1);
                for (const char* teacher : {"张", "李"})
                    QCOMPARE(freeRows("jskb", "jsm", "bjm", teacher, xq, jc), 1);
            }
        };
        // Giving back x = 1 adds slots (1,2) and (2,2). The tables hold 1 class and 2 teachers, so
        // 3 owners × 2 days × 2 periods = 12 rows.
        SaveSchoolSettings(db, "小学校", 2, 1, 1, 0);
        freeEverywhere({{1, 2}, {2, 2}});
        QCOMPARE(db.scalar("select count(*) from bjkb").toInt() + db.scalar("select count(*) from jskb").toInt(), 12);
        // A third day makes it 3 × 3 × 2 = 18 rows, with all of day 3 free.
        SaveSchoolSettings(db, "小学校", 3, 1, 1, 0);
        freeEverywhere({{1, 2}, {2, 2}, {3, 1}, {3, 2}});
        QCOMPARE(db.scalar("select count(*) from bjkb").toInt() + db.scalar("select count(*) from jskb").toInt(), 18);
        // The rows of the first period stay as the shrinking left them, and so do the lessons left.
        const QString firstPeriod = db.scalar(QString(rows).replace("from bjkb", "from bjkb where jc=1 and xq<=2")
                                                  .replace("from jskb", "from jskb where jc=1 and xq<=2"))
                                        .toString();
        // Restricted to jc 1 and xq up to 2, the rows must equal the whole tables as the shrink
        // left them.
        QCOMPARE(firstPeriod, shrunk);
        QCOMPARE(db.scalar(assigned).toString(), left);
        const TimetableAudit audit = TimetableAudit::of(db);
        QCOMPARE(audit.mirrorMismatches, 0);
        QCOMPARE(audit.lessonsPlaced + audit.lessonsLeft, audit.lessonsAssigned);
        // Saving the same week again adds nothing.
        SaveSchoolSettings(db, "小学校", 3, 1, 1, 0);
        QCOMPARE(db.scalar("select count(*) from bjkb").toInt() + db.scalar("select count(*) from jskb").toInt(), 18);
    }

    // A day that goes with many bans: the question names the lock on it and
    // counts the bans of each class and day, naming a ban that stands alone.
    void aDayThatGoesCountsItsBansByClassAndDay() {
        TestFolder folder;
        JetDb db = folder.school();
        scheduleSmallSchool(db);
        // Locks the lesson at xq 2, jc 1 in both bjkb and jskb, so the question names it as a
        // lock.
        db.exec("update bjkb set zt=1 where bjm='一(1)班' and xq=2 and jc=1");
        db.exec("update jskb set zt=1 where jsm='张' and xq=2 and jc=1");
        // Five xztj bans: three for the class on xq 2, one for 所有班 at (2,2), and one at (1,1) that
        // stays. The question counts 5 items: the lock, the class's three bans grouped as one
        // line, and the 所有班 ban on its own line.
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('一(1)班',2,1,'体育'), ('一(1)班',2,2,'体育'),"
                " ('一(1)班',2,0,'美术'), ('所有班',2,2,'音乐'), ('一(1)班',1,1,'体育')");
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        box(w, "z")->setText("1");
        // Answered No with Command2, so only the question text is checked and nothing is saved.
        prompt->answerNo();
        click(w, "Command2");
        QCOMPARE(prompt->texts(), QStringList{"周上课天数由2天减为1天，去掉第2天。\n"
                                              "课表中有2节课排在去掉的课时中，保存后这些课将从课表中取下，重新成为待排的课。\n"
                                              "下边5项排在去掉的课时中，保存后不再保留：\n"
                                              "一(1)班星期二第1节锁定的张的语文\n"
                                              "一(1)班星期二的不排课条件3项\n"
                                              "所有班星期二第2节不排音乐\n"
                                              "是否保存？"});
    }

    // Two days of 4 + 3 + 1 periods with lessons in every part, and course
    // bans on the last two periods, on a whole day and on a period of the
    // second day. A part of the day that shrinks loses its last periods; the
    // later parts keep their lessons and bans and move up; a part that grows
    // gains free periods at its end; a day that goes loses its lessons and bans.
    void aPartOfTheDayChangesAndTheLaterPartsMoveWithTheirLessons_data() {
        // Columns: the box and the text typed, the period total after saving, the question, the
        // class lessons as "teacher xq jc", the bans as "xq jc", and the day count after saving.
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("lessons");
        QTest::addColumn<QStringList>("bans");
        QTest::addColumn<int>("days");
        const QString returned = "课表中有%1节课排在去掉的课时中，保存后这些课将从课表中取下，重新成为待排的课。\n";
        const QString banGoes = "下边1项排在去掉的课时中，保存后不再保留：\n所有班%1不排体育\n";
        // 4+3+1 becomes 4+1+1 = 6. Periods 6 and 7 go, with 李's two lessons (2 returned), and
        // period 8 moves to 6, so 王's lessons and the (0,8) ban land on 6. The (0,7) ban goes.
        QTest::newRow("the afternoon shrinks")
            << "x" << "1" << 6
            << "下午课时数由3节减为1节，去掉第6、7节。\n晚上第8节的课移到第6节。\n" + returned.arg(2)
                   + banGoes.arg("每天第7节") + "是否保存？"
            << QStringList{"张 1 5", "王 1 6", "王 2 6", "赵 1 1", "赵 2 4"}
            << QStringList{"0 6", "1 0", "2 3"} << 2;
        // Period 4 goes with 赵's lesson at (2,4). Periods 5–8 move to 4–7, so the bans at 7 and 8
        // become 6 and 7, and (2,3) stays.
        QTest::newRow("the morning shrinks")
            << "s" << "3" << 7
            << "上午课时数由4节减为3节，去掉第4节。\n下午第5、6、7节的课移到第4、5、6节，晚上第8节的课移到第7节。\n"
                   + returned.arg(1) + "是否保存？"
            << QStringList{"张 1 4", "李 1 5", "李 2 6", "王 1 7", "王 2 7", "赵 1 1"}
            << QStringList{"0 6", "0 7", "1 0", "2 3"} << 2;
        QTest::newRow("the evening goes")
            << "w" << "0" << 7
            << "晚上课时数由1节减为0节，去掉第8节。\n" + returned.arg(2) + banGoes.arg("每天第8节") + "是否保存？"
            << QStringList{"张 1 5", "李 1 6", "李 2 7", "赵 1 1", "赵 2 4"} << QStringList{"0 7", "1 0", "2 3"} << 2;
        // A new period 5 pushes 5–8 to 6–9, so 9 periods in all. Nothing is removed, and the
        // question has no lesson or ban line.
        QTest::newRow("the morning grows")
            << "s" << "5" << 9
            << "上午课时数由4节增为5节，新加第5节。\n下午第5、6、7节的课移到第6、7、8节，晚上第8节的课移到第9节。\n是否保存？"
            << QStringList{"张 1 6", "李 1 7", "李 2 8", "王 1 9", "王 2 9", "赵 1 1", "赵 2 4"}
            << QStringList{"0 8", "0 9", "1 0", "2 3"} << 2;
        // A day that goes takes its lessons and its bans with it, as a period does.
        QTest::newRow("the second day goes")
            << "z" << "1" << 8
            << "周上课天数由2天减为1天，去掉第2天。\n" + returned.arg(3) + banGoes.arg("星期二第3节") + "是否保存？"
            << QStringList{"张 1 5", "李 1 6", "王 1 8", "赵 1 1"} << QStringList{"0 7", "0 8", "1 0"} << 1;
    }
    // Each row is saved twice. Command2 answered No must keep the lessons and the 8-period total.
    // Command1 answered Yes then shows the same question once more and applies it. After that the
    // class lessons and bans match the row, both tables fill the new week exactly, the mirror
    // check finds nothing, and the placed count equals the lessons listed.
    void aPartOfTheDayChangesAndTheLaterPartsMoveWithTheirLessons() {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(int, periods);
        QFETCH(QString, question);
        QFETCH(QStringList, lessons);
        QFETCH(QStringList, bans);
        QFETCH(int, days);
        TestFolder folder;
        JetDb db = folder.school();
        // 赵 sits in the first four periods, 张 and 李 in 5–7, and 王 at 8 on both days, so every part
        // of the day holds a lesson.
        scheduleSchool(db, "2,4,3,1",
                       {{"赵", "英语", 1, 1}, {"赵", "英语", 2, 4}, {"张", "语文", 1, 5}, {"李", "数学", 1, 6},
                        {"李", "数学", 2, 7}, {"王", "自习", 1, 8}, {"王", "自习", 2, 8}});
        // The bans at (0,7) and (0,8) cover the last two periods, (1,0) a whole day and (2,3) one
        // period of the second day.
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,7,'体育'), ('所有班',0,8,'体育'),"
                " ('所有班',1,0,'体育'), ('所有班',2,3,'体育')");
        const QStringList before = lessonsOf(db);
        const auto classLessons = [&] {
            QStringList out;
            for (Recordset rs = db.query("select jsm||' '||xq||' '||jc from bjkb where jsm not in ('null',' ') order by 1");
                 !rs.eof(); rs.moveNext())
                out << rs.value(0).toString();
            return out;
        };
        const auto bansNow = [&] {
            QStringList out;
            for (Recordset rs = db.query("select xq||' '||jc from xztj order by xq, jc"); !rs.eof(); rs.moveNext())
                out << rs.value(0).toString();
            return out;
        };
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        box(w, qPrintable(boxName))->setText(typed);
        prompt->answerNo();
        click(w, "Command2");
        QCOMPARE(prompt->texts(), QStringList{question});
        QCOMPARE(lessonsOf(db), before);
        // 4 + 3 + 1 = 8, unchanged after No.
        QCOMPARE(db.scalar("select swkss+xwkss+wskss from xxxx").toInt(), 8);

        prompt->clear();
        prompt->answerYes();
        click(w, "Command1");
        settleDeletes();
        QCOMPARE(prompt->texts(), QStringList{question});
        QCOMPARE(db.scalar("select swkss+xwkss+wskss from xxxx").toInt(), periods);
        QCOMPARE(classLessons(), lessons);
        QCOMPARE(bansNow(), bans);
        checkWholeWeeks(db, days, periods);
        const TimetableAudit audit = TimetableAudit::of(db);
        QCOMPARE(audit.mirrorMismatches, 0);
        QCOMPARE(audit.lessonsPlaced, int(lessons.size()));
        QCOMPARE(audit.lessonsPlaced + audit.lessonsLeft, audit.lessonsAssigned);
    }

    // The afternoon taken away and given back: the evening's lessons return
    // to the evening and the afternoon's new periods are free.
    void aPartGivenBackMovesTheLaterPartsBack() {
        // The direct save to 2,4,1,1 cuts the afternoon to period 5 and moves 王's lessons from 8
        // to 6. Typing 3 into x gives back 6 and 7 and moves them from 6 to 8, so the lessons end
        // where they were first placed and the new periods are free.
        TestFolder folder;
        JetDb db = folder.school();
        scheduleSchool(db, "2,4,3,1", {{"张", "语文", 1, 5}, {"王", "自习", 1, 8}, {"王", "自习", 2, 8}});
        SaveSchoolSettings(db, "小学校", 2, 4, 1, 1);
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        box(w, "x")->setText("3");
        prompt->answerYes();
        click(w, "Command1");
        settleDeletes();
        QCOMPARE(prompt->texts(), QStringList{"下午课时数由1节增为3节，新加第6、7节。\n晚上第6节的课移到第8节。\n是否保存？"});
        QCOMPARE(lessonsOf(db), QStringList({"b 一(1)班 张 语文 1 5", "b 一(1)班 王 自习 1 8", "b 一(1)班 王 自习 2 8",
                                             "j 一(1)班 张 语文 1 5", "j 一(1)班 王 自习 1 8", "j 一(1)班 王 自习 2 8"}));
        checkWholeWeeks(db, 2, 8);
    }

    // A smaller week takes away the slots outside it, free rows included,
    // without a question when no lesson stands there.
    void aSmallerWeekTakesItsFreeSlotsAway() {
        // Day 3 holds only free rows. With 2 typed into z nothing is asked, the counts read
        // "2210", both tables shrink to 2 days × 3 periods, and the lessons on days 1 and 2 stay
        // unchanged.
        TestFolder folder;
        JetDb db = folder.school();
        scheduleSchool(db, "3,2,1,0", {{"张", "语文", 1, 1}, {"李", "数学", 2, 3}});
        const QStringList before = lessonsOf(db);
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        box(w, "z")->setText("2");
        click(w, "Command1");
        settleDeletes();
        QCOMPARE(prompt->texts(), QStringList{});
        QCOMPARE(db.scalar("select zskts||swkss||xwkss||wskss from xxxx").toString(), QString("2210"));
        checkWholeWeeks(db, 2, 3);
        QCOMPARE(lessonsOf(db), before);
    }
};

// QTEST_MAIN creates the application object the editor windows need and runs every private slot in
// order. The moc include supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestEditorSchool)
#include "test_editor_school.moc"
