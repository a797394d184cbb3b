#include "tests/support/TestPrelude.h"
#include "adjust/LessonDistribution.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "tests/timetable/TimetableFixture.h"
#include <QApplication>
#include <QStyle>
#include <QTest>

using namespace orv;
using namespace orv::test;

class TestLessonDistribution : public QObject {
    Q_OBJECT
private slots:
    void modelCountsOnlyTheGradesCoursesInsideTheWeek() {
        const QStringList courses{"语文", "数学", "语文", " 英语 "};
        const std::vector<CourseCount> counts{
            {"语文", 1, 2},  // two lessons: repeated
            {"数学", 2, 1},  // one lesson
            {"英语", 3, 3},  // found with its blanks trimmed
            {"体育", 1, 2},  // not a course of the grade: nowhere
            {" ", 2, 4},     // free cells: nowhere
            {"数学", 6, 2},  // beyond the week: skipped
            {"数学", 0, 1},
        };
        const LessonDistribution m = BuildDistribution(courses, counts, 5);
        struct Cell { int row, column, count; bool repeated; };
        for (const Cell& c : {Cell{1, 1, 2, true}, {2, 2, 1, false}, {3, 4, 3, true}, {1, 3, 0, false}, {2, 1, 0, false},
                              {5, 2, 0, false}})
            QVERIFY2(m.at(c.row, c.column) == c.count && m.repeated(c.row, c.column) == c.repeated,
                     qPrintable(QString("%1,%2").arg(c.row).arg(c.column)));
        int total = 0;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 4; ++c)
                total += m.at(r, c);
        QCOMPARE(total, 6);
    }

    void readsTheClassInEitherOrderAndPaintsMarks() {
        TimetableFixture f;
        for (const auto& [kcm, kss] : {std::pair{"语文", 2}, {"英语", 1}, {"数学", 1}})
            f.db.exec("insert into kcgl (njm,kcm,kss) values ('一',?,?)", {kcm, kss});
        f.db.exec("insert into kcgl (njm,kcm,kss) values ('二','美术',9)");
        const LessonDistribution down = ReadDistribution(f.db, C1, DistributionAxis::Day, 2, true);
        QCOMPARE(down.courses, QStringList({"语文", "数学", "英语"}));
        QCOMPARE(down.at(1, 1), 2);
        const LessonDistribution up = ReadDistribution(f.db, C1, DistributionAxis::Period, 5, false);
        QCOMPARE(up.courses, QStringList({"数学", "英语", "语文"}));
        QCOMPARE(up.at(1, 3), 1); // 语文 at period 1 once, at period 2 once
        QCOMPARE(ReadDistribution(f.db, "无年级", DistributionAxis::Day, 2, true).courses, QStringList());

        TimetableGrid grid;
        PaintDistribution(grid, down, DistributionAxis::Day, 360);
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.cols(), 4);
        QCOMPARE(grid.textMatrix(1, 0), QString("一"));
        QCOMPARE(grid.textMatrix(1, 1), QString("★★"));
        QCOMPARE(rgbLong(grid.cellBackColor(1, 1)), rgbLong(255, 255, 0));
        QCOMPARE(grid.textMatrix(1, 2), QString("★"));
        QVERIFY(rgbLong(grid.cellBackColor(1, 2)) != rgbLong(255, 255, 0));
        QVERIFY(grid.colWidthTwips(1) >= 360); // or as wide as its course name needs
        QVERIFY(grid.columnWidth(1) > grid.fontMetrics().horizontalAdvance(QString("语文")));
        PaintDistribution(grid, up, DistributionAxis::Period, 360);
        QCOMPARE(grid.textMatrix(3, 0), QString("3"));
        QCOMPARE(grid.textMatrix(3, 1), QString("●"));
    }

    // The grade's course list spells a course "Music", the class's week
    // "music": the database reads one course, and its lesson is counted in
    // the course's column instead of dropped.
    void aCourseSpelledInAnotherLetterCaseIsCounted() {
        TimetableFixture f;
        f.db.exec("insert into kcgl (njm,kcm,kss) values ('一','Music',1)");
        f.db.exec("update bjkb set kcm='music' where kcm='音乐'");
        const LessonDistribution m = ReadDistribution(f.db, C1, DistributionAxis::Day, 2, true);
        QCOMPARE(m.courses, QStringList{"Music"});
        QCOMPARE(m.at(1, 1), 1);
    }

    // A grade's courses in a grid too narrow for their names at the grid's
    // own size but wide enough for each on one line at the readable size:
    // every heading stands on one line, a course of two words ("G K",
    // "Communicative English") as well as those of one.
    void everyCourseStandsOnOneLineWhereTheReadableSizeHoldsThem() {
        const QStringList courses{"Mathematics", "G K", "Chemistry", "Communicative English", "Biology"};
        TimetableGrid grid;
        QFont own = grid.font(); // larger than the readable size, as the program's is
        own.setPointSizeF(kReadablePoints + 2);
        grid.setFont(own);
        PaintDistribution(grid, BuildDistribution(courses, {{"G K", 1, 2}, {"Biology", 2, 1}}, 5),
                          DistributionAxis::Day, 360);
        FitDistributionGrid(grid);
        // The room between the names on one line at the readable size and at
        // the grid's own, measured in the grid's font.
        QFont readable = grid.font();
        readable.setPointSizeF(kReadablePoints);
        const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 2) + 2;
        int line = 0, full = 0;
        for (const QString& c : courses) {
            line += QFontMetrics(readable).horizontalAdvance(c) + margin + 1;
            full += grid.fontMetrics().horizontalAdvance(c) + margin;
        }
        QVERIFY(line < full);
        grid.resize(grid.columnWidth(0) + (line + full) / 2 + 2 * grid.frameWidth(), grid.height());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const auto* fitting = dynamic_cast<const FittingTextDelegate*>(grid.itemDelegate());
        const int oneLine = fitting->heightAt(grid, grid.model()->index(0, 1), 1000);
        for (int c = 1; c < grid.cols(); ++c)
            QTRY_VERIFY2(fitting->heightAt(grid, grid.model()->index(0, c), grid.columnWidth(c)) == oneLine,
                         qPrintable(QString("%1 in %2 px").arg(grid.textMatrix(0, c)).arg(grid.columnWidth(c))));
        QCOMPARE(grid.rowHeight(0), grid.rowHeight(1));
    }
};

QTEST_MAIN(TestLessonDistribution)
#include "test_lesson_distribution.moc"
