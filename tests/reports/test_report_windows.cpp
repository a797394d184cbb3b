// The report windows' frame, headless: opening, grade box, name list,
// navigation, and the teacher-class table opened on a lesson's teacher.
#include "tests/support/TestPrelude.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/SheetPrinter.h"
#include "reports/ReportWindows.h"
#include "reports/TeacherTimetableOpener.h"
#include "reports/TimetableReports.h"
#include "reports/frmrkb.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
const QString kNoSettings = "还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！";

// Five classes entered out of name order, each taught by its own teacher
// and one shared teacher; one lesson each at day 1, period 1.
JetDb fiveClasses(TestFolder& folder) {
    JetDb db = test::reportSchool(folder, 5, 4, 3, 0);
    const QStringList classes{"初二(2)班", "初一(2)班", "初二(1)班", "初一(1)班", "初一(3)班"};
    const QStringList teachers{"孙", "钱", "李", "赵", "周"};
    for (int i = 0; i < classes.size(); ++i) {
        db.exec("insert into bjgl (bjm) values (?)", {classes[i]});
        test::assignment(db, teachers[i], classes[i], "语文", 5);
        test::assignment(db, "吴", classes[i], "体育", 2);
        test::classRow(db, classes[i], 1, 1, "语文", teachers[i]);
        test::teacherRow(db, teachers[i], 1, 1, "语文", classes[i]);
    }
    return db;
}

void pressEntry(QListWidget* list, int row, Qt::MouseButton button = Qt::LeftButton) {
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mousePress(list->viewport(), button, {}, r.center() + QPoint(r.width() / 4, 0));
    QTest::mouseRelease(list->viewport(), button, {}, r.center() + QPoint(r.width() / 4, 0));
}
} // namespace

class TestReportWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerReportWindows(); }
    void cleanup() { test::closeAllWindowsQuietly(); }

    void demonstrationSchoolThroughTheMenuNames();
    void openingWithoutSettings();
    void openingShowsTheFirstName();
    void gradeChoiceRefillsOnlyTheList();
    void pressThenDownShowsTheSecondName();
    void navigationStopsAtTheEnds();
    void escapeClosesAndStateOutlivesTheWindow();
    void databaseFailureShownOnce();
    void xsjskbShowsAnyName();
    void openerShowsTheTeacherModally();
    void teachingLoadShowsEveryColumnAtOpening();
};

void TestReportWindows::demonstrationSchoolThroughTheMenuNames() {
    TestFolder folder;
    Session::setConn(Session::demoConn());
    ScriptedPrompt::Scope prompt;
    for (const char* name : {"frmbjkb", "frmgrkb", "frmbjjs", "frmjsbj"}) {
        auto* w = qobject_cast<ReportFrame*>(WindowRegistry::show(name));
        QVERIFY(w);
        QVERIFY(!w->CurrentName().isEmpty());
        QVERIFY(w->Label1->text().startsWith("青岚初级中学" + w->CurrentName()));
        int filled = 0;
        for (int r = 1; r < w->Mg->rows(); ++r)
            for (int c = 1; c < w->Mg->cols(); ++c)
                filled += !w->Mg->textMatrix(r, c).isEmpty();
        QVERIFY2(filled > 10, name);
        QVERIFY(w->List1->count() > 10);
    }
    auto* stats = qobject_cast<frmrkb*>(WindowRegistry::show("frmrkb"));
    QVERIFY(stats);
    QVERIFY(prompt->shown().isEmpty());
    // Every name and total of the statistics, heading 课时 included, fits its
    // column whole (课程 wraps where the screen is too narrow for it).
    const QFontMetrics m(stats->mg->font());
    for (int r = 0; r < stats->mg->rows(); ++r)
        for (int c : {0, 2})
            QVERIFY2(m.horizontalAdvance(stats->mg->textMatrix(r, c)) < stats->mg->columnWidth(c),
                     qPrintable(stats->mg->textMatrix(r, c)));
}

void TestReportWindows::openingWithoutSettings() {
    TestFolder folder;
    Session::useSchoolDatabase();
    for (const char* name : {"frmbjkb", "frmgrkb", "frmbjjs", "frmjsbj"}) {
        ScriptedPrompt::Scope prompt;
        auto* w = WindowRegistry::get<ReportFrame>(name);
        QCOMPARE(prompt->texts(), QStringList{kNoSettings});
        QCOMPARE(prompt->shown().first().title, "orvane");
        QCOMPARE(prompt->shown().first().icon, PromptIcon::Information);
        QCOMPARE(w->Combo1->count(), 0);
        QCOMPARE(w->List1->count(), 0);
        WindowRegistry::unload(name);
    }
}

void TestReportWindows::openingShowsTheFirstName() {
    TestFolder folder;
    fiveClasses(folder);
    ScriptedPrompt::Scope prompt;
    auto* c = WindowRegistry::get<ReportFrame>("frmbjkb");
    QCOMPARE(c->windowTitle(), "班级课表");
    QCOMPARE(c->Combo1->currentText(), "所有年级");
    QStringList grades;
    for (int i = 0; i < c->Combo1->count(); ++i)
        grades << c->Combo1->itemText(i);
    // Each grade once, although the classes were entered with the grades mixed.
    QCOMPARE(grades, QStringList({"所有年级", "今日改动", "初一", "初二"}));
    QCOMPARE(test::listTexts(c->List1),
             QStringList({"全部选择", "初一(1)班", "初一(2)班", "初一(3)班", "初二(1)班", "初二(2)班"}));
    // The navigation walks the names in the list's order, not the order they were entered.
    QCOMPARE(c->CurrentName(), "初一(1)班");
    QCOMPARE(c->Label1->text(), "青山中学初一(1)班课程表");
    QCOMPARE(c->Mg->textMatrix(1, 1), "语文");
    QCOMPARE(c->Command6->toolTip(), "按住CTRL点击一次打印，可以打印列表中的所选课表！");

    auto* t = WindowRegistry::get<ReportFrame>("frmjsbj");
    QCOMPARE(t->windowTitle(), "教师班级表");
    QCOMPARE(t->CurrentName(), "李"); // teachers by pinyin: 李 钱 孙 吴 赵 周
    QCOMPARE(t->Mg->textMatrix(1, 1), "语文");
    QCOMPARE(t->Mg->textMatrix(2, 1), "初二(1)班");
    QCOMPARE(test::listTexts(t->List1).size(), 7);
    QVERIFY(prompt->shown().isEmpty());
}

void TestReportWindows::gradeChoiceRefillsOnlyTheList() {
    TestFolder folder;
    fiveClasses(folder);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<ReportFrame>("frmgrkb");
    w->List1->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(w->List1->item(3)->checkState(), Qt::Checked);
    w->Combo1->setCurrentIndex(2); // set by the program: nothing refilled
    QCOMPARE(w->List1->count(), 7);
    emit w->Combo1->activated(2); // the user's choice of 初一
    QCOMPARE(test::listTexts(w->List1), QStringList({"全部选择", "钱", "吴", "赵", "周"}));
    for (int i = 0; i < w->List1->count(); ++i)
        QCOMPARE(w->List1->item(i)->checkState(), Qt::Unchecked);
    QCOMPARE(w->CurrentName(), "李");
    // Ticking 全部选择 ticks only the new list's names.
    w->List1->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(w->List1->item(4)->checkState(), Qt::Checked);
}

void TestReportWindows::pressThenDownShowsTheSecondName() {
    TestFolder folder;
    fiveClasses(folder);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<ReportFrame>("frmbjjs");
    w->show();
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QCOMPARE(w->NavPosition(), 4);
    pressEntry(w->List1, 3); // 初一(3)班
    QCOMPARE(w->CurrentName(), "初一(3)班");
    QCOMPARE(w->NavPosition(), 0);
    QCOMPARE(w->Mg->textMatrix(2, 1), "周");
    // A right press draws the entry that is current, not the one under the mouse.
    pressEntry(w->List1, 2, Qt::RightButton);
    QCOMPARE(w->CurrentName(), "初一(3)班");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(w->CurrentName(), "初一(2)班");
    QCOMPARE(w->Label1->text(), "青山中学初一(2)班课程表");
    QCOMPARE(w->Combo1->currentText(), "所有年级");
    // A press on 全部选择 draws nothing.
    pressEntry(w->List1, 0);
    QCOMPARE(w->CurrentName(), "初一(2)班");
}

void TestReportWindows::navigationStopsAtTheEnds() {
    TestFolder folder;
    fiveClasses(folder);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<ReportFrame>("frmgrkb");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(w->CurrentName(), "李");
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QCOMPARE(w->CurrentName(), "周");
    QCOMPARE(w->NavLast(), 5);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(w->CurrentName(), "周");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(w->CurrentName(), "赵");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(w->CurrentName(), "李");
}

void TestReportWindows::escapeClosesAndStateOutlivesTheWindow() {
    TestFolder folder;
    JetDb db = fiveClasses(folder);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<ReportFrame>("frmbjkb");
    w->show();
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_Escape);
    test::settleDeletes();
    QVERIFY(!WindowRegistry::isLoaded("frmbjkb"));
    // With the assignments gone the opening draws nothing: the last name stays.
    db.exec("delete from rkqk");
    auto* again = WindowRegistry::get<ReportFrame>("frmbjkb");
    QCOMPARE(again->CurrentName(), "初二(2)班");
    QCOMPARE(again->NavPosition(), 4);
    QVERIFY(prompt->shown().isEmpty());
}

void TestReportWindows::databaseFailureShownOnce() {
    TestFolder folder;
    JetDb db = fiveClasses(folder);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<ReportFrame>("frmbjkb");
    w->List1->item(0)->setCheckState(Qt::Checked);
    db.exec("drop table bjkb");
    // A printer (a PDF file here), so the names are printed one by one.
    SheetPrinter::setPrintTarget(folder.path() + "/ticked.pdf");
    const auto noTarget = qScopeGuard([] { SheetPrinter::setPrintTarget(QString()); });
    // Five ticked names, one failure: the loop ends at the first.
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    QCOMPARE(prompt->shown().size(), 1);
    QVERIFY(prompt->lastText().contains("bjkb"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(prompt->shown().size(), 2);
    QVERIFY(w->isVisible() || WindowRegistry::isLoaded("frmbjkb"));
    // The lists still work.
    w->Combo1->setCurrentIndex(3);
    emit w->Combo1->activated(3); // 初二
    QCOMPARE(w->List1->count(), 3);
    QCOMPARE(prompt->shown().size(), 2);
}

void TestReportWindows::xsjskbShowsAnyName() {
    TestFolder folder;
    JetDb db = fiveClasses(folder);
    ScriptedPrompt::Scope prompt;
    auto* w = WindowRegistry::get<frmjsbj>("frmjsbj");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    w->xsjskb("孙");
    QCOMPARE(w->CurrentName(), "孙");
    QCOMPARE(w->NavPosition(), 0);
    QCOMPARE(w->List1->currentItem()->text(), "孙");
    QCOMPARE(w->Mg->textMatrix(2, 1), "初二(2)班");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(w->CurrentName(), "钱"); // the second of the navigation list

    // The heading sets a name of another script apart from the Chinese by a blank.
    const QList<std::pair<QString, QString>> outsiders = {
        {"null", "青山中学 null 课程表"},
        {" ", "青山中学 课程表"},
        {"O'Brien%", "青山中学 O'Brien%课程表"},
        {"Alice Smith", "青山中学 Alice Smith 课程表"},
        {"سارة", "青山中学 سارة 课程表"},
    };
    for (const auto& [outside, heading] : outsiders) {
        w->xsjskb(outside);
        QCOMPARE(w->CurrentName(), outside);
        QCOMPARE(w->List1->currentRow(), -1);
        QCOMPARE(w->Label1->text(), heading);
        QCOMPARE(w->Mg->textMatrix(1, 1), QString());
        QCOMPARE(w->Mg->textMatrix(0, 1), "一");
    }
}

void TestReportWindows::openerShowsTheTeacherModally() {
    TestFolder folder;
    fiveClasses(folder);
    ScriptedPrompt::Scope prompt;
    QString seen;
    bool modal = false;
    auto look = [&](QDialog* d) {
        auto* w = qobject_cast<frmjsbj*>(d);
        seen = w->CurrentName();
        modal = w->isVisible();
        return int(QDialog::Rejected);
    };
    prompt->onDialog(look);
    OpenTeacherTimetable("李");
    QCOMPARE(seen, "李");
    QVERIFY(modal);
    test::settleDeletes();
    QVERIFY(!WindowRegistry::isLoaded("frmjsbj"));

    // Open from the menu: the same window is shown modally for the call.
    WindowRegistry::show("frmjsbj");
    QTest::mouseClick(WindowRegistry::get<frmjsbj>("frmjsbj")->Command4, Qt::LeftButton);
    prompt->onDialog(look);
    OpenTeacherTimetable("赵");
    QCOMPARE(seen, "赵");
    QCOMPARE(prompt->shown().size(), 2);
    QVERIFY(prompt->scriptUsedUp());
    QCOMPARE(prompt->unanswered(), 0);
}

QTEST_MAIN(TestReportWindows)
#include "test_report_windows.moc"

// A teacher of sixty classes: the window opens with 姓名, 课程 and 课时 in view,
// the long line wrapped between classes at the grid's own size, and the window
// on its screen.
void TestReportWindows::teachingLoadShowsEveryColumnAtOpening() {
    TestFolder folder;
    JetDb db = test::reportSchool(folder, 5, 4, 4, 0);
    for (int n = 1; n <= 60; ++n)
        test::assignment(db, "王老师", QString("初一(%1)班").arg(n), "地理", 1);
    test::assignment(db, "李", "初一(1)班", "语文", 5);
    ScriptedPrompt::Scope prompt;
    auto* w = qobject_cast<frmrkb*>(WindowRegistry::show("frmrkb"));
    QVERIFY(w && QTest::qWaitForWindowExposed(w));
    TimetableGrid* mg = w->mg;
    QCOMPARE(mg->horizontalScrollBar()->maximum(), 0);
    QVERIFY(mg->columnViewportPosition(2) + mg->columnWidth(2) <= mg->viewport()->width());
    QVERIFY(w->frameGeometry().width() <= w->screen()->availableGeometry().width());
    QVERIFY(mg->rowHeight(2) > 2 * mg->rowHeight(1)); // 王老师 after 李, by name
    auto* delegate = dynamic_cast<FittingTextDelegate*>(mg->itemDelegateForColumn(1));
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    option.initFrom(mg->viewport());
    option.font = mg->font();
    option.widget = mg;
    option.features |= QStyleOptionViewItem::WrapText;
    const QModelIndex index = mg->model()->index(2, 1);
    option.rect = mg->visualRect(index);
    const FittedText shown = delegate->fitted(option, index);
    QVERIFY(shown.whole && shown.namesWhole);
}
