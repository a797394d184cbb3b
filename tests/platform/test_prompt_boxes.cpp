#include "tests/support/TestPrelude.h"
#include "platform/Prompt.h"
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace orv;

namespace {
// Runs `act` on the first prompt box that opens, from within its own loop.
void onNextBox(std::function<void(QMessageBox*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                poll->deleteLater();
                poll->stop();
                act(box);
                return;
            }
    });
    poll->start(1);
}
} // namespace

// The program's own boxes, as a person sees them (no scripted answers).
class TestPromptBoxes : public QObject {
    Q_OBJECT
private slots:
    // A window asks, the clerk answers, the window works and then tells its
    // result. On X the window under a closed box is active again only once
    // the display says so, which may come after the result is told: the
    // result's box still stands over the window that asked, not over the
    // middle of the screen.
    void theResultStandsOverTheWindowThatAsked() {
        QWidget window;
        window.setWindowTitle("总课表导入");
        window.setGeometry(10, 10, 300, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        onNextBox([](QMessageBox* box) { box->done(QMessageBox::Yes); });
        QVERIFY(Prompt::question("是否导入？", PromptIcon::Question, "orvane"));
        QApplication::setActiveWindow(nullptr); // the display has not handed the window back yet
        QWidget* owner = nullptr;
        QPoint centre;
        onNextBox([&](QMessageBox* box) {
            owner = box->parentWidget();
            centre = box->frameGeometry().center();
            box->done(QMessageBox::Ok);
        });
        Prompt::message("导入成功！", PromptIcon::Information, "orvane");
        QCOMPARE(owner, &window);
        QVERIFY2(window.frameGeometry().contains(centre),
                 qPrintable(QString("box centred at %1,%2").arg(centre.x()).arg(centre.y())));
    }
};

QTEST_MAIN(TestPromptBoxes)
#include "test_prompt_boxes.moc"
