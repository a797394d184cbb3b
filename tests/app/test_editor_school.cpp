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
const QString kRefused = QStringLiteral("只能输入小于15的数字！");

frmxxxx* openEditor() {
    registerEditorWindows();
    return WindowRegistry::get<frmxxxx>(QStringLiteral("frmxxxx"));
}
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
void click(QWidget* w, const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }

// Two days of two periods (one in the morning, one in the afternoon), 张 with
// two 语文 in 一(1)班 placed on day 2 and 李's 数学 on day 1.
void scheduleSmallSchool(JetDb& db) {
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('小学校',2,1,1,0)");
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张','一(1)班','语文',3), ('李','一(1)班','数学',1)");
    RunProgress quiet;
    SlotTables::PrepareSlots(db, quiet, 1);
    const auto place = [&](const char* jsm, const char* kcm, int xq, int jc) {
        const Recordset a = db.query("select rowid, kss from rktmp where jsm=? and kcm=?", {jsm, kcm});
        QVERIFY(placeLesson(db, Assignment{a.row(0).value(0).toLongLong(), "一(1)班", jsm, kcm, a.row(0).value(1).toInt()},
                            xq, jc));
    };
    place("张", "语文", 2, 1);
    place("张", "语文", 2, 2);
    place("李", "数学", 1, 2);
}
} // namespace

class TestEditorSchool : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        test::closeAllWindowsQuietly(); // whatever closing still says is not this test's
    }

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
        QTest::newRow("full-width first") << "１" << true << "0";
        QTest::newRow("1 and full-width 4") << "1４" << false << "14";
        QTest::newRow("1 and full-width 5") << "1５" << true << "0";
        QTest::newRow("1 blank 5") << "1 5" << true << "0";
        QTest::newRow("overflowing exponent") << "1e400" << true << "0";
    }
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

    void numericValueReadsLikeANumericLiteral() {
        QCOMPARE(NumericValue("1 5"), 15.0);
        QCOMPARE(NumericValue("2.5x"), 2.5);
        QCOMPARE(NumericValue("1e1"), 10.0);
        QCOMPARE(NumericValue("1D1"), 10.0);
        QCOMPARE(NumericValue("x1"), 0.0);
        QCOMPARE(NumericValue(""), 0.0);
    }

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
        QCOMPARE(w->findChild<QLabel*>("Label2")->text(), QString("O'Brien 100% 学校（一）"));
        box(w, "z")->setText("5");
        click(w, "Command2");
        JetDb db = folder.school();
        Recordset rs = db.query("select * from xxxx");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("xxm"), QString("O'Brien 100% 学校（一）"));
        QCOMPARE(rs.number("zskts"), 5);
        QCOMPARE(rs.number("swkss"), 0);

        // "确定" updates the same row and closes.
        box(w, "s")->setText("4");
        click(w, "Command1");
        settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmxxxx"));
        rs = db.query("select * from xxxx");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.number("swkss"), 4);
        QVERIFY(prompt->shown().isEmpty());
    }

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
    // buttons beside it stay where they are, so a click aimed at 确定 lands there.
    void typingKeepsTheBoxesAndButtonsInPlace() {
        TestFolder folder;
        Session::useSchoolDatabase();
        folder.school().exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('实验学校',5,4,4,0)");
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto geometry = [&] {
            QList<QRect> out;
            for (const char* name : {"Command1", "Command2"})
                out << QRect(w->findChild<QPushButton*>(name)->mapTo(w, QPoint()),
                             w->findChild<QPushButton*>(name)->size());
            for (const char* name : {"txtFields", "z", "s", "x", "w"})
                out << QRect(box(w, name)->mapTo(w, QPoint()), box(w, name)->size());
            return out;
        };
        const QList<QRect> opened = geometry();
        for (auto [name, typed] : {std::pair{"z", "0"}, {"z", "7"}, {"s", "0"}, {"x", "0"}, {"z", "12"}, {"s", "14"},
                                   {"z", "5"}, {"s", "4"}, {"x", "4"}}) {
            box(w, name)->setText(typed);
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            QCOMPARE(geometry(), opened);
        }
        QVERIFY(prompt->shown().isEmpty());
    }

    void saveWritesTheDatabaseTheWindowWasOpenedOn() {
        TestFolder folder;
        Session::useSchoolDatabase();
        const QString demoRow = "select xxm||zskts||swkss||xwkss||wskss from xxxx";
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
        folder.school().exec("drop table xxxx");
        click(w, "Command1");
        settleDeletes();
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->shown().first().icon, PromptIcon::Critical);
        QVERIFY(prompt->lastText().contains("xxxx"));
        QVERIFY(WindowRegistry::isLoaded("frmxxxx"));
        QCOMPARE(box(w, "z")->text(), QString("0"));
    }

    // Two days of two periods, 张 with two 语文 in 一(1)班 placed on day 2 and
    // 李's 数学 on day 1: a week of one day leaves two lessons outside.
    void shrinkingTheWeekAsksAndGivesTheLessonsOutsideBack_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no saves nothing") << false;
        QTest::newRow("yes returns the lessons and removes their rows") << true;
    }
    void shrinkingTheWeekAsksAndGivesTheLessonsOutsideBack() {
        QFETCH(bool, yes);
        TestFolder folder;
        JetDb db = folder.school();
        scheduleSmallSchool(db);
        const QString timetable = "select group_concat(t) from (select 'b'||bjm||jsm||xq||jc as t from bjkb"
                                  " union all select 'j'||jsm||bjm||xq||jc from jskb order by t)";
        const QString before = db.scalar(timetable).toString();
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        frmxxxx* w = openEditor();
        w->show();
        box(w, "z")->setText("1");
        yes ? prompt->answerYes() : prompt->answerNo();
        click(w, "Command1");
        settleDeletes();
        QCOMPARE(prompt->texts(),
                 QStringList{"课表中有2节课排在新设置的课时之外。保存后这些课将从课表中取下，重新成为待排的课。是否保存？"});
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

    // The afternoon taken away and given back, then a third day: every class
    // and teacher is free at each slot the week gains, and nothing else moves.
    void growingTheWeekGivesEveryoneFreeRowsAtTheNewSlots() {
        TestFolder folder;
        JetDb db = folder.school();
        scheduleSmallSchool(db);
        SaveSchoolSettings(db, "小学校", 2, 1, 0, 0);
        const QString rows = "select group_concat(t, ';') from (select 'b'||bjm||'/'||jsm||'/'||kcm||'/'||xq||'/'||jc"
                             "||'/'||zt||'/'||rom as t from bjkb union all select 'j'||jsm||'/'||bjm||'/'||kcm||'/'||xq"
                             "||'/'||jc||'/'||zt||'/'||rom from jskb order by t)";
        const QString assigned = "select group_concat(jsm||bjm||kcm||kss) from (select * from rktmp order by rowid)";
        const QString shrunk = db.scalar(rows).toString(), left = db.scalar(assigned).toString();
        const auto freeRows = [&](const char* table, const char* owner, const char* other, const QString& name, int xq,
                                  int jc) {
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
        SaveSchoolSettings(db, "小学校", 2, 1, 1, 0);
        freeEverywhere({{1, 2}, {2, 2}});
        QCOMPARE(db.scalar("select count(*) from bjkb").toInt() + db.scalar("select count(*) from jskb").toInt(), 12);
        SaveSchoolSettings(db, "小学校", 3, 1, 1, 0);
        freeEverywhere({{1, 2}, {2, 2}, {3, 1}, {3, 2}});
        QCOMPARE(db.scalar("select count(*) from bjkb").toInt() + db.scalar("select count(*) from jskb").toInt(), 18);
        // The rows of the first period stay as the shrinking left them, and so do the lessons left.
        const QString firstPeriod = db.scalar(QString(rows).replace("from bjkb", "from bjkb where jc=1 and xq<=2")
                                                  .replace("from jskb", "from jskb where jc=1 and xq<=2"))
                                        .toString();
        QCOMPARE(firstPeriod, shrunk);
        QCOMPARE(db.scalar(assigned).toString(), left);
        const TimetableAudit audit = TimetableAudit::of(db);
        QCOMPARE(audit.mirrorMismatches, 0);
        QCOMPARE(audit.lessonsPlaced + audit.lessonsLeft, audit.lessonsAssigned);
        // Saving the same week again adds nothing.
        SaveSchoolSettings(db, "小学校", 3, 1, 1, 0);
        QCOMPARE(db.scalar("select count(*) from bjkb").toInt() + db.scalar("select count(*) from jskb").toInt(), 18);
    }
};

QTEST_MAIN(TestEditorSchool)
#include "test_editor_school.moc"
