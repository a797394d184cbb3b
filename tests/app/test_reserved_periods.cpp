// A free cell the clerk locked is a reserved period: every window that places
// or moves lessons draws it so before any pick, and its key says what the
// drawing means.
#include "tests/support/TestPrelude.h"
#include "adjust/AdjustWindows.h"
#include "adjust/frmsdtz.h"
#include "manual/Frmrsdpk.h"
#include "manual/frmsdpk.h"
#include "platform/CurrentRowDrive.h"
#include "postmgmt/PostmgmtWindows.h"
#include "postmgmt/frmkc.h"
#include "scheduling/rules/RuleWindows.h"
#include "scheduling/run/frmjdt.h"
#include "tests/adjust/AdjustFixture.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>

using namespace orv;
using namespace orv::test;

namespace {

// 一(1)班's free cell 星期二第3节, locked by the clerk; 星期二第2节 stays free.
constexpr int kReservedRow = 3, kFreeRow = 2, kTuesday = 2;

void reserveTuesdayThird(JetDb& db) { db.exec("update bjkb set zt=1 where bjm=? and xq=2 and jc=3", {C1}); }

// Whether a label of `w` explains the drawing (and the colours of the rules with `ruleColours`).
QString keyFault(QWidget* w, bool ruleColours) {
    QString all;
    for (const QLabel* l : w->findChildren<QLabel*>())
        all += l->text();
    // A key of coloured squares says "锁定的空节（预留）" in every window; a tip in words says what "预留" marks.
    if (!all.contains(QStringLiteral("锁定的空节（预留）")) && !all.contains(QStringLiteral("标有“预留”的是锁定的空节")))
        return QStringLiteral("the key does not explain the reserved drawing");
    if (ruleColours && !(all.contains(QStringLiteral("调来违反约束")) && all.contains(QStringLiteral("调去违反约束"))))
        return QStringLiteral("the key does not explain the colours of the rules");
    return {};
}

struct OnScreen {
    QWidget* window;
    TimetableGrid* grid; // 一(1)班's week
};

struct WindowCase {
    const char* name;
    std::function<OnScreen()> open;
    bool key;         // the window has a key of the grid's colours
    bool ruleColours; // its picks are judged with the rules
};

template <class W> W* shownWindow(const char* name) {
    auto* w = WindowRegistry::get<W>(name);
    w->show();
    return w;
}

const WindowCase kWindows[] = {
    {"按班手动排课",
     [] {
         auto* w = shownWindow<frmsdpk>("frmsdpk");
         ChooseRow(w->List2, listTexts(w->List2).indexOf(C1));
         return OnScreen{w, w->Mg};
     },
     true, true},
    {"按人手动排课 (the class preview)",
     [] {
         auto* w = shownWindow<Frmrsdpk>("Frmrsdpk");
         ChooseRow(w->List2, listTexts(w->List2).indexOf("张"));
         // 张's lesson at 星期一第1节 is 一(1)班's: a click previews that class.
         w->Mg->setCell(1, 1);
         QTest::mouseClick(w->Mg->viewport(), Qt::LeftButton, {}, centre(w->Mg, 1, 1));
         w->Command9->click();
         return OnScreen{w, w->Mg1};
     },
     true, false},
    {"排后管理", [] { auto* w = shownWindow<frmkc>("frmkc"); return OnScreen{w, w->Mg}; }, true, true},
    {"按班调整", [] { auto* w = openByClassWindow(); return OnScreen{w, w->Mg}; }, false, true},
    {"按人调整", [] { auto* w = shownWindow<frmsdtz>("frmsdtz"); return OnScreen{w, w->Mg}; }, true, true},
};

} // namespace

class TestReservedPeriods : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerManualWindows();
        registerSchedulingWindows();
        registerRuleWindows();
        registerPostmgmtWindows();
        registerAdjustWindows();
    }
    void cleanup() {
        closeAllWindowsQuietly();
        WindowRegistry::state<FrmsdtzState>("frmsdtz") = {};
        WindowRegistry::state<FrmzdtzState>("frmzdtz") = {};
    }

    void everyWindowDrawsTheReservedPeriodBeforeAPick() {
        for (const WindowCase& c : kWindows) {
            AdjustFixture f;
            reserveTuesdayThird(f.db);
            ScriptedPrompt::Scope prompt;
            const OnScreen s = c.open();
            const QString where = QString::fromUtf8(c.name);
            QVERIFY2(s.window->isVisible(), qPrintable(where));
            QVERIFY2(s.grid->cellReserved(kReservedRow, kTuesday), qPrintable(where));
            QCOMPARE(s.grid->model()->index(kReservedRow, kTuesday).data(Qt::ToolTipRole).toString(), kReservedMeaning);
            // A free cell without a lock, and a locked lesson, are no reserved periods.
            QVERIFY2(!s.grid->cellReserved(kFreeRow, kTuesday), qPrintable(where));
            QVERIFY2(!s.grid->cellReserved(4, 1), qPrintable(where));
            QVERIFY2(s.grid->model()->index(kFreeRow, kTuesday).data(Qt::ToolTipRole).isNull(), qPrintable(where));
            if (c.key)
                QVERIFY2(keyFault(s.window, c.ruleColours).isEmpty(), qPrintable(where + ": " + keyFault(s.window, c.ruleColours)));
            QVERIFY2(prompt->shown().isEmpty(), qPrintable(where + ": " + prompt->lastText()));
            closeAllWindowsQuietly();
        }
    }

    // The clerk's CTRL+click on a free cell shows the reservation at once,
    // and unlocking it takes the drawing away; a pick keeps it, over the locked grey.
    void aLockOnAFreeCellShowsAtOnceAndStaysThroughAPick() {
        AdjustFixture f;
        ScriptedPrompt::Scope prompt;
        auto* w = shownWindow<frmkc>("frmkc");
        QVERIFY(!w->Mg->cellReserved(kFreeRow, kTuesday));
        bool markedWhileTold = false;
        prompt->whileNextMessageShown([&] { markedWhileTold = w->Mg->cellReserved(kFreeRow, kTuesday); });
        click(w->Mg, kFreeRow, kTuesday, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("一(1)班的这一节没有课，已被锁定，这一节将不能排课和参加调整！"));
        QCOMPARE(f.classCell(C1, 2, 2, "zt"), QString("1"));
        QVERIFY(markedWhileTold);
        QVERIFY(w->Mg->cellReserved(kFreeRow, kTuesday));
        doubleClick(w->Mg, 1, 1);
        QVERIFY(w->engine().pickActive());
        QVERIFY(w->Mg->cellReserved(kFreeRow, kTuesday));
        QCOMPARE(backColour(w->Mg, kFreeRow, kTuesday), SwapColours::kLocked);
        w->Command5->click(); // 刷新 ends the pick
        QVERIFY(!w->engine().pickActive());
        QVERIFY(w->Mg->cellReserved(kFreeRow, kTuesday));
        click(w->Mg, kFreeRow, kTuesday, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QString("一(1)班的星期二第2节没有课，已被解锁，这一节将能够排课和参加调整！"));
        QCOMPARE(f.classCell(C1, 2, 2, "zt"), QString("0"));
        QVERIFY(!w->Mg->cellReserved(kFreeRow, kTuesday));
    }
};

QTEST_MAIN(TestReservedPeriods)
#include "test_reserved_periods.moc"
