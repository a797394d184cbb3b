#include "tests/support/TestPrelude.h"
#include "platform/NameBoxes.h"
#include <QTest>

using namespace orv;

class TestNameBoxes : public QObject {
    Q_OBJECT
private slots:
    // The names a list or box is sized for: those of the commonest length or
    // one character longer; a longer name is left to wrap.
    void ordinaryNamesAreThoseOfTheCommonestLength_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ordinary");
        QTest::newRow("long names among ordinary ones")
            << QStringList{"初一(1)班", "初一(2)班(国际部)", "初一(3)班", "初一(4)班(国际部中外合作数学)", "初一(5)班"}
            << QStringList{"初一(1)班", "初一(3)班", "初一(5)班"};
        QTest::newRow("a class number of one digit more")
            << QStringList{"7年级(1)班", "7年级(2)班", "7年级(10)班", "8年级(1)班"}
            << QStringList{"7年级(1)班", "7年级(2)班", "7年级(10)班", "8年级(1)班"};
        QTest::newRow("shorter names stay ordinary") << QStringList{"一班", "初一(1)班", "初一(2)班", "初一(1)班(国际部)"}
                                                     << QStringList{"一班", "初一(1)班", "初一(2)班"};
        QTest::newRow("every name as long") << QStringList{"初一(1)班(国际部)", "初一(2)班(国际部)"}
                                            << QStringList{"初一(1)班(国际部)", "初一(2)班(国际部)"};
        QTest::newRow("no names") << QStringList{} << QStringList{};
        // A character beyond the basic plane is one character, though stored in two units.
        const QString wide = QString::fromUcs4(U"\U00020BB7");
        QTest::newRow("wide characters count once") << QStringList{"王小明", "李小华", "张" + wide + wide + "明"}
                                                    << QStringList{"王小明", "李小华", "张" + wide + wide + "明"};
    }
    void ordinaryNamesAreThoseOfTheCommonestLength() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, ordinary);
        QCOMPARE(OrdinaryNames(names), ordinary);
    }
};

QTEST_MAIN(TestNameBoxes)
#include "test_name_boxes.moc"
