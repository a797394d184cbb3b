#include "core/SchoolLimits.h"
#include "core/SchoolValues.h"
#include "core/TextRoutines.h"
#include <QTest>

using namespace orv;
using SchoolValues::LessonCount;

class TestSchoolValues : public QObject {
    Q_OBJECT
private slots:
    // The one rule every editor and import applies to a lesson count.
    void lessonCounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        const int count = LessonCount::Count, zero = LessonCount::Zero, out = LessonCount::OutOfRange,
                  nan = LessonCount::NotANumber, empty = LessonCount::Empty;
        QTest::newRow("plain") << "4" << count << 4;
        QTest::newRow("blanks") << "  5 " << count << 5;
        QTest::newRow("full-width") << "４" << count << 4;
        QTest::newRow("whole written as a fraction") << "3.0" << count << 3;
        QTest::newRow("the most") << "99" << count << 99;
        QTest::newRow("zero") << "0" << zero << 0;
        QTest::newRow("zero as a fraction") << "0.0" << zero << 0;
        QTest::newRow("one past the most") << "100" << out << 0;
        QTest::newRow("fraction") << "2.5" << out << 0;
        QTest::newRow("small fraction") << "0.6" << out << 0;
        QTest::newRow("negative") << "-5" << out << 0;
        QTest::newRow("exponent") << "1e4" << out << 0;
        QTest::newRow("16-bit top") << "32767" << out << 0;
        QTest::newRow("not a number") << "nan" << nan << 0;
        QTest::newRow("infinite") << "inf" << nan << 0;
        QTest::newRow("word") << "三" << nan << 0;
        QTest::newRow("blanks only") << "   " << empty << 0;
        QTest::newRow("nothing") << "" << empty << 0;
    }
    void lessonCounts() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, value);
        const LessonCount got = SchoolValues::readLessonCount(text);
        QCOMPARE(int(got.kind), kind);
        QCOMPARE(got.value, value);
    }

    void namesUpToTheLimitFit() {
        QVERIFY(SchoolValues::nameFits(QString(SchoolLimits::kMaxNameLength, u'名')));
        QVERIFY(!SchoolValues::nameFits(QString(SchoolLimits::kMaxNameLength + 1, u'名')));
        QCOMPARE(SchoolValues::longNameText(QString(1'000'000, u'x')),
                 "名称“xxxxxxxxxxxxxxxxxxxx…”太长：班级、教师、年级和课程的名称最多32个字符，无法保存。");
    }

    // Cut values keep whole characters, also those of two code units.
    void shortenedValues() {
        QCOMPARE(SchoolValues::shortened("一二三", 3), QString("一二三"));
        QCOMPARE(SchoolValues::shortened("一二三四", 3), QString("一二三…"));
        const QString wide = QString::fromUcs4(U"\U00020000");
        QCOMPARE(SchoolValues::shortened("一二" + wide + "四", 3), QString("一二…"));
    }

    void aLongListIsOneScreenful() {
        QStringList lines;
        for (int i = 1; i <= 22; ++i)
            lines << QString::number(i);
        QCOMPARE(screenfulOf(lines.mid(0, 20)), lines.mid(0, 20));
        QCOMPARE(screenfulOf(lines), lines.mid(0, 20) + QStringList("……另有2个问题。"));
    }
};

QTEST_MAIN(TestSchoolValues)
#include "test_school_values.moc"
