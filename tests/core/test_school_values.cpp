/*
 * Checks the value rules the editors and imports share: how a lesson-count text is classified,
 * when a name fits the length limit counted in characters rather than UTF-16 units, how long
 * values are cut with an ellipsis, that names holding %1 or %2 pass through every message builder
 * unchanged, and how a long problem list is capped to one screen. Each slot calls the routine
 * directly and compares it with fixed expected texts, so any change to a wording or a limit must
 * be made here as well.
 */
#include "tests/support/TestPrelude.h"
#include "core/SchoolLimits.h"
#include "core/SchoolValues.h"
#include "core/TextRoutines.h"
#include "exchange/ImportFailure.h"
#include "exchange/MasterSheets.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/rules/RuleTables.h"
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
        // The kinds are kept as ints so the data rows stay plain, and the slot casts got.kind to
        // int before comparing; value is 0 for every kind but Count.
        const int count = LessonCount::Count, zero = LessonCount::Zero, out = LessonCount::OutOfRange,
                  nan = LessonCount::NotANumber, empty = LessonCount::Empty;
        QTest::newRow("plain") << "4" << count << 4;
        QTest::newRow("blanks") << "  5 " << count << 5;
        // A full-width digit reads as its ASCII value, so text typed with a CJK input method is
        // accepted.
        QTest::newRow("full-width") << "４" << count << 4;
        // A fraction whose part after the point is zero counts as that whole number; 2.5 and every
        // exponent form, even one equal to a whole number such as 1e1 = 10 or .5e1 = 5, are
        // OutOfRange, not NotANumber.
        QTest::newRow("whole written as a fraction") << "3.0" << count << 3;
        QTest::newRow("the most") << "99" << count << 99;
        QTest::newRow("zero") << "0" << zero << 0;
        QTest::newRow("zero as a fraction") << "0.0" << zero << 0;
        // 99 is the highest count accepted, so 100 is already out of range, and 32767 below is out
        // of range too.
        QTest::newRow("one past the most") << "100" << out << 0;
        QTest::newRow("fraction") << "2.5" << out << 0;
        QTest::newRow("small fraction") << "0.6" << out << 0;
        QTest::newRow("negative") << "-5" << out << 0;
        QTest::newRow("exponent") << "1e4" << out << 0;
        QTest::newRow("ten as an exponent") << "1e1" << out << 0;
        QTest::newRow("five as an exponent") << ".5e1" << out << 0;
        QTest::newRow("capital exponent") << "5E0" << out << 0;
        QTest::newRow("16-bit top") << "32767" << out << 0;
        // "nan" and "inf" are NotANumber, although a floating-point parser would accept both.
        QTest::newRow("not a number") << "nan" << nan << 0;
        QTest::newRow("infinite") << "inf" << nan << 0;
        QTest::newRow("word") << "三" << nan << 0;
        // A text of blanks only is Empty, the same kind as "", not NotANumber.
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
        // A name of exactly kMaxNameLength characters fits and one more does not.
        QVERIFY(SchoolValues::nameFits(QString(SchoolLimits::kMaxNameLength, u'名')));
        QVERIFY(!SchoolValues::nameFits(QString(SchoolLimits::kMaxNameLength + 1, u'名')));
        // Characters outside the basic plane count once each, though they take two UTF-16 units.
        const auto extensionB = [](int n) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += QString::fromUcs4(U"\U00020000");
            return s;
        };
        // 18 such characters take 36 UTF-16 units, more than the 32 the messages name, yet still
        // fit, so the limit counts characters and not units.
        QVERIFY(SchoolValues::nameFits(extensionB(18)));
        QVERIFY(SchoolValues::nameFits(extensionB(SchoolLimits::kMaxNameLength)));
        QVERIFY(!SchoolValues::nameFits(extensionB(SchoolLimits::kMaxNameLength + 1)));
        // A name of a million characters is cut to 20 characters and an ellipsis inside the
        // message, so the message length does not grow with the name.
        QCOMPARE(SchoolValues::longNameText(QString(1'000'000, u'x')),
                 "名称“xxxxxxxxxxxxxxxxxxxx…”太长：班级、教师、年级和课程的名称最多32个字符，无法保存。");
    }

    // A name holding "%1" or "%2" is shown as it is, and the limit beside it.
    void messagesShowNamesAsTheyAre() {
        // If a builder ran arg() over a text that already held the name, a %1 inside the name
        // would be replaced; these rows require the name to appear as written, with the limit (32,
        // 3000, 1000) in its own place.
        QCOMPARE(SchoolValues::longNameText("%1班"), QString("名称“%1班”太长：班级、教师、年级和课程的名称最多32个字符，无法保存。"));
        QCOMPARE(SchoolValues::tooManyText("王%1%2", "教师数", 3000), QString("“王%1%2”超出了允许的教师数（最多3000），无法保存。"));
        // A 33-character name (32 characters and "%2") is cut to its first 20 characters in the
        // import message; the 1 given as the column is shown as A.
        QCOMPARE(checkName("表%1", 2, 1, QString(32, u'名') + "%2", "教师名")->text,
                 QString("工作表“表%1”第2行A列的教师名“名名名名名名名名名名名名名名名名名名名名…”太长（最多32个字符），没有导入任何数据。"));
        QCOMPARE(badCell("表%2", 3, 4, "%1", "课时数").text, QString("工作表“表%2”第3行D列的“%1”不是有效的课时数，没有导入任何数据。"));
        QCOMPARE(tooMany("%3", 5, 2, "%1", "班级数", 1000).text,
                 QString("工作表“%3”第5行B列的“%1”超出了允许的班级数（最多1000），没有导入任何数据。"));
        // Two classes given the same teacher on day 1, period 2 make one double booking, reported
        // with both cells on lines ended by CRLF.
        LessonCells cells;
        for (const char* cls : {"一(1)班", "一(2)班"})
            cells.push_back({"王%1", QString::fromUtf8(cls), 1, 2, "%3课", 0});
        QCOMPARE(findDoubleBookings(cells).report, QString("下边1位老师课务有冲突：\r\n王%1在星期一第2节安排了一(1)班的%3课\r\n"
                                                     "王%1在星期一第2节安排了一(2)班的%3课\r\n是否修改后重新导入？"));
        RunOutcome run;
        // A TimeBan rule break is listed in completeMessage with its class, day, period, course
        // and the rule's label.
        run.ruleBreaks.push_back({"初一(%2)班", "张", "%1", 2, 3, RuleKind::TimeBan});
        QVERIFY(run.completeMessage().contains("初一(%2)班 星期二 第3节 %1（尽量不排）\n"));
        RuleSet rules;
        rules.dailyLimits.append({"张", "班级不限", "%1"});
        // A daily limit count of "%1" is refused as not a non-negative integer, and the message
        // names row 1 of the limits table.
        QCOMPARE(RuleTables::check(rules, std::nullopt), QString("“节数限制”第1行：节数“%1”不对，请填一个不小于0的整数！"));
    }

    // Cut values keep whole characters, also those of two code units, and
    // count them as one.
    void shortenedValues() {
        // A value of exactly the limit is returned unchanged; one character more is cut to the
        // limit and an ellipsis.
        QCOMPARE(SchoolValues::shortened("一二三", 3), QString("一二三"));
        QCOMPARE(SchoolValues::shortened("一二三四", 3), QString("一二三…"));
        const QString wide = QString::fromUcs4(U"\U00020000");
        // The wide character counts as one, so 一二 and it make three; the cut comes after the whole
        // pair, never between its two units.
        QCOMPARE(SchoolValues::shortened("一二" + wide + "四", 3), "一二" + wide + "…");
        QCOMPARE(SchoolValues::shortened("一二" + wide, 3), "一二" + wide);
        // A letter the library's boundary finder splits the next pair after.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        // With a limit of 2, the Devanagari letter and the emoji are kept whole; the cut may not
        // fall inside the emoji's surrogate pair, even where the library's boundary finder puts a
        // break there.
        QCOMPARE(SchoolValues::shortened("क" + emoji + "क", 2), "क" + emoji + "…");
    }

    void aLongListIsOneScreenful() {
        QStringList lines;
        // Twenty lines pass unchanged; with 22, the first 20 are kept and one more line names the
        // 2 left out.
        for (int i = 1; i <= 22; ++i)
            lines << QString::number(i);
        QCOMPARE(screenfulOf(lines.mid(0, 20)), lines.mid(0, 20));
        QCOMPARE(screenfulOf(lines), lines.mid(0, 20) + QStringList("……另有2个问题。"));
    }
};

// QTEST_MAIN builds the main() that runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSchoolValues)
#include "test_school_values.moc"
