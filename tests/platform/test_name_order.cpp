/*
 * Checks that compareNames puts class and person names in a school's expected order and that this
 * order is strict and total. The data-driven test takes rows already in the expected order and
 * checks each pair both ways round. The random test builds names from fixed pieces with a fixed
 * seed, stores the sign of every comparison in a matrix, then checks equality, antisymmetry and
 * transitivity on it.
 */
#include "tests/support/TestPrelude.h"
#include "platform/NameOrder.h"
#include <QRandomGenerator>
#include <QTest>
#include <vector>

using namespace orv;

class TestNameOrder : public QObject {
    Q_OBJECT
private slots:
    // Each row lists names in the order a school expects; every pair of them
    // must compare so, both ways round.
    void namesFollowTheSchoolsOrder_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("primary grades") << QStringList{"一年级1班", "二年级1班", "三年级1班", "四年级1班", "五年级1班",
                                                       "六年级1班", "十年级1班", "十二年级1班"};
        QTest::newRow("senior grades") << QStringList{"高一1班", "高一2班", "高一10班", "高二1班", "高三1班"};
        QTest::newRow("junior grades") << QStringList{"七年级1班", "七年级2班", "八年级1班", "九年级1班"};
        QTest::newRow("bracketed class numbers")
            << QStringList{"初一(1)班", "初一(2)班", "初一(10)班", "初二(1)班", "初三(2)班", "初十一(1)班", "高一(1)班"};
        QTest::newRow("grade names") << QStringList{"一", "二", "九", "十", "初一", "初二", "高一", "高一理", "高一文", "高二"};
        QTest::newRow("written-out class numbers") << QStringList{"一年级一班", "一年级二班", "一年级十班", "二年级一班"};
        QTest::newRow("digit widths and brackets")
            << QStringList{"1班", "2班", "３班", "１0班", "11班", "初一(2)班", "初一10班", "初一（11）班"};
        QTest::newRow("people by pinyin") << QStringList{"李二", "孙六", "吴八", "张三", "张一", "周七", "Abc", "abd"};
        QTest::newRow("letter case decides last") << QStringList{"A2a", "a2b", "A2b", "a10"};
        QTest::newRow("long numbers") << QStringList{"一(1)班", "九(1)班", "九九九九九九九九九(1)班", "九九九九九九九九九九九九九(1)班"};
        // Both runs are longer than an unsigned 64-bit value holds; the 21-digit value, behind a
        // full-width zero, must still come later.
        QTest::newRow("long digit runs") << QStringList{"99999999999999999999班", "０100000000000000000000班"};
    }
    void namesFollowTheSchoolsOrder() {
        QFETCH(QStringList, names);
        // Only pairs with i before j are visited, since the check covers both directions at once.
        for (qsizetype i = 0; i < names.size(); ++i)
            for (qsizetype j = i + 1; j < names.size(); ++j)
                QVERIFY2(compareNames(names[i], names[j]) < 0 && compareNames(names[j], names[i]) > 0,
                         qPrintable(names[i] + " / " + names[j]));
    }

    // Random names of the pieces class and person names are made of: the order
    // must be strict and total on all of them, so sorting and SQL's ORDER BY
    // can rely on it.
    void theOrderIsStrictAndTotal() {
        const QStringList parts{"一", "二", "三", "九", "十", "〇", "零", "年级", "班", "高", "初", "0", "1", "2", "9",
                                "０", "１", "９", "(", ")", "（", "）", "a", "B", "z", "张", "李", "伟", "中",
                                "九九九九九"};
        // A fixed seed gives the same 300 names on every run, so a failure can be reproduced.
        QRandomGenerator random(20260315);
        QStringList names;
        for (int n = 0; n < 300; ++n) {
            QString name;
            // bounded's upper limit is exclusive, so each name has one to six pieces.
            for (int k = random.bounded(1, 7); k > 0; --k)
                name += parts[random.bounded(int(parts.size()))];
            names << name;
        }
        const qsizetype count = names.size();
        // Comparing once into a 300 by 300 table keeps the cubic transitivity loop from calling
        // compareNames again.
        std::vector<int> sign(count * count);
        for (qsizetype i = 0; i < count; ++i)
            for (qsizetype j = 0; j < count; ++j) {
                const int c = compareNames(names[i], names[j]);
                // Reducing each result to -1, 0 or 1 lets antisymmetry be checked as exact
                // negation.
                sign[i * count + j] = (c > 0) - (c < 0);
            }
        const auto less = [&](qsizetype i, qsizetype j) { return sign[i * count + j] < 0; };
        for (qsizetype i = 0; i < count; ++i)
            for (qsizetype j = 0; j < count; ++j) {
                const QString pair = names[i] + " / " + names[j];
                // Zero only for identical strings, so distinct names never tie.
                QVERIFY2((sign[i * count + j] == 0) == (names[i] == names[j]), qPrintable(pair));
                QVERIFY2(sign[i * count + j] == -sign[j * count + i], qPrintable(pair));
                if (!less(i, j))
                    continue;
                // Transitivity: i before j and j before k must put i before k.
                for (qsizetype k = 0; k < count; ++k)
                    if (less(j, k) && !less(i, k))
                        QFAIL(qPrintable(pair + " / " + names[k]));
            }
    }
};

QTEST_MAIN(TestNameOrder)
#include "test_name_order.moc"
