// A list's current row drives its window however it changes, once per change.
#include "tests/support/TestPrelude.h"
#include "platform/CurrentRowDrive.h"
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

using namespace orv;

namespace {

// A list of five names whose choices are recorded.
struct Driven {
    QListWidget list;
    QList<int> chosen;
    explicit Driven(ListMouse mouse = ListMouse::Clicks) {
        list.addItems({"甲", "乙", "丙", "丁", "戊"});
        list.resize(200, 200);
        DriveByCurrentRow(&list, [this](int row) { chosen << row; }, mouse);
        list.show();
        list.setFocus();
    }
    QPoint centre(int row) { return list.visualItemRect(list.item(row)).center(); }
};

} // namespace

class TestCurrentRowDrive : public QObject {
    Q_OBJECT
private slots:
    void keysAndTypingChooseTheRowTheyReach() {
        Driven d;
        ChooseRow(&d.list, 0);
        QTest::keyClick(&d.list, Qt::Key_Down);
        QTest::keyClick(&d.list, Qt::Key_End);
        QTest::keyClick(&d.list, Qt::Key_Up);
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("乙"));
        QApplication::sendEvent(&d.list, &typed);
        QCOMPARE(d.chosen, (QList<int>{0, 1, 4, 3, 1}));
        QCOMPARE(d.list.currentItem()->text(), QString("乙"));
        QVERIFY(d.list.currentItem()->isSelected()); // chosen only once it is selected as well
    }

    void aClickChoosesOnceAlsoOnTheCurrentRow() {
        Driven d;
        QTest::mouseClick(d.list.viewport(), Qt::LeftButton, {}, d.centre(2));
        QCOMPARE(d.chosen, QList<int>{2});
        QTest::mouseClick(d.list.viewport(), Qt::LeftButton, {}, d.centre(2));
        QCOMPARE(d.chosen, (QList<int>{2, 2}));
        // A press made current by dragging onto another row is chosen when the button is let go.
        QTest::mousePress(d.list.viewport(), Qt::LeftButton, {}, d.centre(0));
        QMouseEvent move(QEvent::MouseMove, d.centre(3), d.list.viewport()->mapToGlobal(d.centre(3)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.list.viewport(), &move);
        QTest::mouseRelease(d.list.viewport(), Qt::LeftButton, {}, d.centre(3));
        QTRY_COMPARE(d.chosen, (QList<int>{2, 2, 3}));
        QCOMPARE(d.list.currentRow(), 3);
    }

    void programmaticChangesChooseOnceOrNotAtAll() {
        Driven d;
        ChooseRow(&d.list, 1);
        ChooseRow(&d.list, 1);
        {
            const QSignalBlocker quiet(&d.list);
            d.list.setCurrentRow(3);
        }
        d.list.clear(); // no row is current: nothing to choose
        QCOMPARE(d.chosen, (QList<int>{1, 1}));
    }

    void aWindowThatHandlesPressesHearsOnlyTheKeys() {
        Driven d(ListMouse::Window);
        QTest::mouseClick(d.list.viewport(), Qt::LeftButton, {}, d.centre(2));
        QVERIFY(d.chosen.isEmpty());
        QTest::keyClick(&d.list, Qt::Key_Down);
        QCOMPARE(d.chosen, QList<int>{3});
    }
};

QTEST_MAIN(TestCurrentRowDrive)
#include "test_current_row_drive.moc"
