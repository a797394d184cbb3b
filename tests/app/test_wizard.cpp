#include "tests/support/TestPrelude.h"
#include "app/Windows.h"
#include "app/editors/BoundListEditor.h"
#include "app/editors/Frmkcxx.h"
#include "app/frmpkxd.h"
#include "app/orvane.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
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
using test::Shown;
using test::TestFolder;

namespace {

// The explanation shown before any step; expected(-1, ...) pairs it with an empty label.
const QString kWelcome = QStringLiteral("欢迎你使用排课向导，排课向导将陪伴你完成所有的排课过程。");
// Indexed by step 0 to 5, in the order of the wizard's labels in expected().
const QStringList kExplanations = {
    "填写学校的名称、每周上课天数、上午课时数、下午课时数、晚上课时数。",
    "填写班级信息。班主任可以不填。添加班级时可以输入年级和班数，系统将批量添加。",
    "填写教师姓名，性别可以不填。",
    "填写年级、课程、课时。",
    "输入各老师的任课情况。先选中班级、课程，再双击教师名，可自动添加。关闭对话框时，系统将检查你的数据是否准确。",
    "信息搜集完闭，系统将自动排课。这可能要好几分钟的时间。",
};
// The editors that steps 0 to 4 show, in order; step 5 shows frmjdt instead, which is not listed
// here.
const QStringList kStepWindows = {"frmxxxx", "frmbjgl", "frmjsgl", "frmkcgl", "frmrkqk"};

// The wizard's state as a line: step, bold label, explanation, whether "完成" is usable.
QString state(frmpkxd* w) {
    // Only the bold labels are collected; in the welcome state none is bold, matching the empty
    // label of expected(-1, ...).
    QStringList bold;
    for (QLabel* l : w->Label1)
        if (l->font().bold())
            bold << l->text();
    // For example, step 2 before finishing reads "2 教师信息 填写教师姓名，性别可以不填。 -".
    return QString("%1 %2 %3 %4")
        .arg(w->currentStep())
        .arg(bold.join(','), w->Label2->text(), w->Command1[3]->isEnabled() ? "完成" : "-");
}
QString expected(int step, bool done) {
    // Kept in step order so labels[step] lines up with kExplanations[step].
    const QStringList labels{"学校信息", "班级信息", "教师信息", "课程信息", "任课信息", "自动排课"};
    return QString("%1 %2 %3 %4")
        .arg(step)
        .arg(step < 0 ? "" : labels[step], step < 0 ? kWelcome : kExplanations[step], done ? "完成" : "-");
}

frmpkxd* openWizard() {
    // The cast yields null if the registry shows something that is not a frmpkxd; callers QVERIFY
    // it.
    return qobject_cast<frmpkxd*>(WindowRegistry::show("frmpkxd"));
}

// Stands in for a step's editor or the scheduling window.
void standIn(const QString& name) {
    // Replaces the window's factory, so the wizard opens an empty dialog whose result comes only
    // from the scripted answer.
    WindowRegistry::registerWindow(name, [] { return new QDialog; });
}

// The wizard with the steps before `step` walked through stand-ins, so its
// next "下一步" shows the real editor of `step`.
frmpkxd* wizardBefore(ScriptedPrompt& prompt, int step) {
    for (int before = 0; before < step; ++before)
        standIn(kStepWindows[before]);
    frmpkxd* w = openWizard();
    for (int before = 0; w && before < step; ++before) {
        prompt.onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1[2], Qt::LeftButton);
    }
    return w;
}

} // namespace

class TestWizard : public QObject {
    Q_OBJECT
private slots:
    void init() { registerWindows(); }
    void cleanup() { test::closeAllWindowsQuietly(); }

    void theWizardWalksTheEditorsToTheSchedulingWindow() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        // The main window is needed so its status panel can be read after the wizard switches
        // database.
        orvane main;
        QVERIFY(Session::isDemoDatabase());
        for (const QString& name : kStepWindows + QStringList{"frmjdt"})
            standIn(name);
        frmpkxd* w = openWizard();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("ORVANE排课向导"));
        // Opening the wizard moves the session off the demonstration database onto the school's
        // own.
        QVERIFY(!Session::isDemoDatabase());
        QCOMPARE(main.panelText(2), QString("当前数据库：本校课表"));
        QCOMPARE(state(w), expected(-1, false));
        QTest::mouseClick(w->Command1[1], Qt::LeftButton); // 上一步 in the welcome state shows nothing
        QCOMPARE(state(w), expected(-1, false));

        // Each step's editor is shown modally while the wizard shows its step.
        QStringList during;
        // Records the wizard's state while each editor is still open, proving the step is shown
        // before the editor returns.
        auto record = [&](QDialog*) {
            during << state(w);
            return int(QDialog::Accepted);
        };
        for (int step = 0; step < 5; ++step) {
            prompt->onDialog(record);
            QTest::mouseClick(w->Command1[2], Qt::LeftButton);
        }
        QStringList steps;
        for (int step = 0; step < 5; ++step)
            steps << expected(step, false);
        QCOMPARE(during, steps);
        QStringList shown;
        for (const Shown& s : prompt->shown())
            shown << s.text;
        QCOMPARE(shown, kStepWindows);

        // Step 5 shows the scheduling window beside the wizard; again stays there.
        for (int twice = 0; twice < 2; ++twice) {
            // A second click at step 5 stays at step 5, keeps frmjdt shown without modality and
            // prompts no new dialog, so shown() stays at five.
            QTest::mouseClick(w->Command1[2], Qt::LeftButton);
            QCOMPARE(state(w), expected(5, true));
            QWidget* run = WindowRegistry::loaded("frmjdt");
            QVERIFY(run && run->isVisible());
            QCOMPARE(run->windowModality(), Qt::NonModal);
            QCOMPARE(prompt->shown().size(), 5);
        }

        // Back down to step 0, which opens the school settings again.
        for (int step = 4; step >= 0; --step) {
            // Going back from step 5, each click reopens the previous step's editor, and "完成"
            // stays enabled once reached.
            prompt->onDialog(record);
            QTest::mouseClick(w->Command1[1], Qt::LeftButton);
            QCOMPARE(during.last(), expected(step, true));
        }
        prompt->onDialog(record);
        // At step 0, going back once more reopens frmxxxx rather than returning to the welcome
        // state.
        QTest::mouseClick(w->Command1[1], Qt::LeftButton);
        QCOMPARE(during.last(), expected(0, true));
        QCOMPARE(prompt->shown().last().text, QString("frmxxxx"));

        // Cancelling deletes the wizard but leaves the scheduling window loaded; a wizard opened
        // again starts from the welcome state.
        QTest::mouseClick(w->Command1[0], Qt::LeftButton); // 取消
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmpkxd"));
        QVERIFY(WindowRegistry::isLoaded("frmjdt"));
        w = openWizard();
        QCOMPARE(state(w), expected(-1, false));
        // Every scripted answer was consumed and no dialog went unanswered.
        QVERIFY(prompt->scriptUsedUp());
        QCOMPARE(prompt->unanswered(), 0);
    }

    // The wizard's teacher step on a new school: the first name typed is kept.
    void theFirstTeacherTypedInTheWizardIsStored() {
        TestFolder folder;
        // A fresh school database, so the teacher table starts empty.
        JetDb db = folder.school();
        ScriptedPrompt::Scope prompt;
        frmpkxd* w = wizardBefore(*prompt, 2);
        QVERIFY(w);
        prompt->onDialog([](QDialog* step) {
            step->findChild<QLineEdit*>("Text1")->setText("张伟");
            QTest::mouseClick(step->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(w->Command1[2], Qt::LeftButton);
        QCOMPARE(prompt->shown().last().text, QString("frmjsgl"));
        // Exactly one row, holding the name typed before the dialog was accepted.
        QCOMPARE(db.query("select jsm from jsgl").columnTexts(), QStringList{"张伟"});
    }

    // The wizard's class step: three classes, then a class name of three
    // blanks with a head teacher. "添加(&A)" refuses it, naming the row and
    // how to leave it, and the step stays open until the name is typed.
    void aClassOfBlanksIsRefusedInTheWizard() {
        TestFolder folder;
        JetDb db = folder.school();
        ScriptedPrompt::Scope prompt;
        frmpkxd* w = wizardBefore(*prompt, 1);
        QVERIFY(w);
        // The refusal the test expects when a new row's class name is blank.
        const QString refused = "新添加的一行的班级名不能为空，请输入班级名，无法保存。";
        QStringList said;
        bool stayedOpen = false;
        prompt->onDialog([&](QDialog* step) {
            const auto click = [step](const char* name) {
                QTest::mouseClick(step->findChild<QPushButton*>(name), Qt::LeftButton);
            };
            for (const char* name : {"初一(1)班", "初一(2)班", "初一(3)班"}) {
                // Command4 adds a row, whose name is then typed into Text1; the next Command4
                // stores it.
                click("Command4");
                step->findChild<QLineEdit*>("Text1")->setText(QString::fromUtf8(name));
            }
            click("Command4");
            step->findChild<QLineEdit*>("Text1")->setText("   ");
            step->findChild<QLineEdit*>("Text2")->setText("王明");
            // This Command4 tries to store the row of blanks and is refused.
            click("Command4");
            // The texts are captured at this point: the two windows shown so far, then the refusal
            // joined with kLetGoNewRow.
            said = prompt->texts();
            stayedOpen = WindowRegistry::isLoaded("frmbjgl") && step->isVisible();
            // With the name typed, Command1 stores the fourth class together with its head
            // teacher.
            step->findChild<QLineEdit*>("Text1")->setText("初一(4)班");
            click("Command1");
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(w->Command1[2], Qt::LeftButton);
        QCOMPARE(said, QStringList({"frmxxxx", "frmbjgl", refused + "\n" + kLetGoNewRow}));
        QVERIFY(stayedOpen);
        QCOMPARE(db.query("select bjm from bjgl order by Id").columnTexts(),
                 QStringList({"初一(1)班", "初一(2)班", "初一(3)班", "初一(4)班"}));
        QCOMPARE(db.scalar("select bzr from bjgl where bjm='初一(4)班'").toString(), QString("王明"));
        test::settleDeletes();
        // The step's window is deleted once the wizard's step closes.
        QVERIFY(!WindowRegistry::isLoaded("frmbjgl"));
    }

    // frmkcgl shown modally as step 3 opens the course-hours matrix, which must
    // take input while the step is open and stay when the step closes.
    void aMatrixOpenedFromAModalStepTakesInput() {
        TestFolder folder;
        JetDb db = folder.school();
        // A school row and one course of 5 hours for grade 七, so the matrix has a cell (1,1) to
        // edit.
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('s',5,8,0,0)");
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','语文',5)");
        ScriptedPrompt::Scope prompt;
        frmpkxd* w = wizardBefore(*prompt, 3);
        QVERIFY(w);
        bool editorOpened = false;
        prompt->onDialog([&](QDialog* step) {
            // Shown modally, as exec() shows it.
            step->hide();
            step->setWindowModality(Qt::ApplicationModal);
            step->show();
            // Without modality in place the answer rejects, leaving editorOpened false and failing
            // the test.
            if (QApplication::activeModalWidget() != step)
                return int(QDialog::Rejected);
            QTest::mouseClick(step->findChild<QPushButton*>("Command9"), Qt::LeftButton); // 查看课时表
            auto* matrix = qobject_cast<Frmkcxx*>(WindowRegistry::loaded("Frmkcxx"));
            if (!matrix || !QTest::qWaitForWindowExposed(matrix))
                return int(QDialog::Rejected);
            // Through the window system, where modality blocks what it blocks.
            const QRect cell = matrix->Mg->visualRect(matrix->Mg->model()->index(1, 1));
            const QPoint at = matrix->Mg->viewport()->mapTo(matrix, cell.center());
            // Sent to the native window, so a modal step would block the click if the matrix were
            // not allowed input.
            QTest::mouseDClick(matrix->windowHandle(), Qt::LeftButton, {}, at);
            editorOpened = matrix->Text1->isVisible();
            matrix->Text1->setText("6");
            // The yes answer is scripted before Return, which asks to confirm the new hour count.
            prompt->answerYes();
            QTest::keyClick(matrix->Text1, Qt::Key_Return);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(w->Command1[2], Qt::LeftButton);
        QVERIFY(editorOpened);
        QCOMPARE(prompt->lastText(), QString("是否真的将七年级语文设为6节？"));
        QCOMPARE(db.scalar("select kss from kcgl").toInt(), 6);
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmkcgl"));
        QWidget* matrix = WindowRegistry::loaded("Frmkcxx");
        // The matrix outlives the modal step, as a top-level window with no parent.
        QVERIFY(matrix && matrix->isVisible() && !matrix->parentWidget());
        QVERIFY(prompt->scriptUsedUp());
        QCOMPARE(prompt->unanswered(), 0);
    }
};

QTEST_MAIN(TestWizard)
#include "test_wizard.moc"
