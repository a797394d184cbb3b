#include "app/editors/EditorWindows.h"
#include "app/editors/SchoolSettings.h"
#include "app/editors/frmxxxx.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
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
};

QTEST_MAIN(TestEditorSchool)
#include "test_editor_school.moc"
