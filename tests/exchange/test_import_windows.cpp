#include "app/Windows.h"
#include "app/imports/AssignmentImportWindow.h"
#include "app/imports/ImportPage.h"
#include "app/imports/frmdrdc.h"
#include "app/imports/frmdrzkb1.h"
#include "app/orvane.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/Workbook.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {
const QString kSchool = QStringLiteral("当前数据库：本校课表");
const QString kDemo = QStringLiteral("当前数据库：演示课表");
} // namespace

class TestImportWindows : public QObject {
    Q_OBJECT
private slots:
    void init() {
        registerWindows();
        WindowRegistry::registerWindow("frmxxxx", [] { return new QDialog; }); // the settings editor stands in
    }
    void cleanup() { test::closeAllWindowsQuietly(); }

    // Page -> school database -> import window; "是" sets panel 2 before the
    // settings editor on Frmdr1, after it on frmdr; the window always closes.
    void assignmentWindowsRunTheSequence_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("panelDuringSettings");
        QTest::newRow("list") << "Frmff2" << "frmdr" << kDemo;
        QTest::newRow("matrix") << "Frmff1" << "Frmdr1" << kSchool;
    }
    void assignmentWindowsRunTheSequence() {
        QFETCH(QString, page);
        QFETCH(QString, window);
        QFETCH(QString, panelDuringSettings);
        TestFolder folder;
        folder.makeWorkbooks();
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* p = qobject_cast<ImportPage*>(WindowRegistry::show(page));
        QVERIFY(p);
        QCOMPARE(p->Label1->text(), ImportPage::rulesText());
        QTest::mouseClick(p->Command2, Qt::LeftButton);
        QVERIFY(!Session::isDemoDatabase());
        QCOMPARE(main.panelText(2), kDemo);
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded(page));
        auto* w = WindowRegistry::get<AssignmentImportWindow>(window);
        QVERIFY(w);
        QCOMPARE(w->Label1->text(), AssignmentImportWindow::noticeText());
        QString during;
        prompt->onDialog([&](QDialog*) {
            during = main.panelText(2);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(during, panelDuringSettings);
        QCOMPARE(main.panelText(2), kSchool);
        QCOMPARE(prompt->texts().last(), QString("Excel表格中还没有数据！请认真填写好后，再导入！"));
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded(window));
    }

    // The sheets offered: reserved ones left out, more than ten all there.
    void masterWindowOffersEverySheetAndNeedsOne() {
        TestFolder folder;
        Workbook book;
        QStringList names{"输入方法一", "总课表"};
        for (int i = 1; i <= 11; ++i)
            names << QString("表%1").arg(i);
        for (const QString& n : names)
            book.addSheet(n);
        book.saveAs(folder.file("zkb.xlsx"));
        ScriptedPrompt::Scope prompt;
        orvane main;
        auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
        QVERIFY(w);
        QStringList offered;
        for (const QCheckBox* b : w->Check1)
            offered << b->text();
        QCOMPARE(offered, names.mid(1));
        prompt->onDialog([](QDialog*) { return int(QDialog::Accepted); });
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(w->Frame1->isVisibleTo(w) && w->Command3->isVisibleTo(w));
        QCOMPARE(main.panelText(2), kSchool);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(prompt->texts().last(), QString("至少选择一张表！"));
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmdrzkb1"));
    }

    // A workbook that cannot be opened: a message naming it, no boxes.
    void masterWindowWithoutWorkbook() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
        QVERIFY(w && w->Check1.isEmpty());
        QVERIFY(prompt->lastText().contains("zkb.xlsx"));
    }

    // Export mode: a fresh BackupName, the copy listed afterwards.
    void copyWindowExports() {
        TestFolder folder;
        ScriptedPrompt::Scope prompt;
        orvane main;
        main.drdc = -1;
        Session::useSchoolDatabase();
        frmdrdc w;
        QCOMPARE(w.windowTitle(), QString("课表导出"));
        QVERIFY(w.Command1->isVisibleTo(&w) && !w.Command3->isVisibleTo(&w));
        QVERIFY(QRegularExpression("^\\d{9,14}\\.bak$").match(w.Text1->text()).hasMatch());
        QCOMPARE(w.folder(), QDir(folder.path()).canonicalPath());
        w.Text1->setText("copy.bak");
        prompt->answerYes();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("课表导出成功！"));
        QVERIFY(!w.File1->findItems("copy.bak", Qt::MatchExactly).isEmpty());
    }
};

QTEST_MAIN(TestImportWindows)
#include "test_import_windows.moc"
