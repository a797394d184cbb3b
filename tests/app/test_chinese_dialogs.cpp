// The standard buttons speak Chinese once the program's application object
// is made, as both programs make it at start.
#include "tests/support/TestPrelude.h"
#include "app/Application.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

class TestChineseDialogs : public QObject {
    Q_OBJECT
private slots:
    void questionBoxesAnswerInChinese() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("ORVANE"), QStringLiteral("是否继续？"),
                        QMessageBox::Yes | QMessageBox::No);
        // The ampersand marks the mnemonic letter, so the Yes button also answers to Alt+Y and No
        // to Alt+N.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        // Title and text stay empty here, since only the Ok and Cancel button labels are checked.
        QMessageBox ok(QMessageBox::Information, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(ok.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(ok.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    }
};

int main(int argc, char** argv) {
    // The application is made by hand instead of through QTEST_MAIN, so the test runs under
    // orv::Application rather than a plain QApplication.
    orv::Application app(argc, argv);
    TestChineseDialogs test;
    // qExec returns the number of failed checks, so any wrong label makes the process exit
    // nonzero.
    return QTest::qExec(&test, argc, argv);
}
#include "test_chinese_dialogs.moc"
