/*
 * Checks the random assignment of invigilators to exam rooms. Each test builds a plan of empty
 * room cells and a fresh teacher list with planOf, then runs assignAtRandom on a seeded
 * std::mt19937 so that a failure repeats. It then checks the grid and the list against each other:
 * no name twice in one exam column, each entry's count equal to the cells it holds, counts no more
 * than one apart, and the message the result yields. Some tests run the same plan twice, so the
 * second run starts from a grid the first one filled.
 */
#include "tests/support/TestPrelude.h"
#include "invigilation/InvigilationPlan.h"
#include "invigilation/RandomAssignment.h"
#include "tests/invigilation/PlanFixture.h"
#include <QSet>
#include <algorithm>

using namespace orv;

namespace {

// A plan of `rooms` rooms and `exams` exams whose list holds `entries` teachers.
InvigilationPlan planOf(int rooms, int exams, int entries) {
    // Each room row holds the room's name in column 0, then one empty cell per exam.
    QVector<QStringList> roomRows;
    for (int r = 0; r < rooms; ++r) {
        QStringList row{QString("考场%1").arg(r + 1)};
        for (int e = 0; e < exams; ++e)
            row << QString();
        roomRows << row;
    }
    InvigilationPlan p;
    // savedRecords puts its three header records first, so the first room lands in row 3; exams +
    // 1 counts the room-name column with the exams.
    p.reload(test::savedRecords(exams, roomRows), exams + 1);
    // The list is emptied and refilled whatever reload read, so each run starts from the names
    // 老师1, 老师2, ... with a count of 0 each.
    p.list().clear();
    for (int i = 0; i < entries; ++i)
        p.list().append({QString("老师%1").arg(i + 1), 0});
    p.invigilatorCount = entries;
    return p;
}

// Scans each exam column over the room rows only, from kFirstRoomRow through roomCount + 2. Empty
// cells are skipped, so rooms left unfilled never count as a repeat.
bool noEntryTwiceInAnExam(const InvigilationPlan& p) {
    for (int c = 1; c <= p.examCount; ++c) {
        QSet<QString> seen;
        for (int r = InvigilationPlan::kFirstRoomRow; r <= p.roomCount + 2; ++r) {
            const QString t = p.text(r, c);
            if (t.isEmpty())
                continue;
            if (seen.contains(t))
                return false;
            seen.insert(t);
        }
    }
    return true;
}

int emptyCells(const InvigilationPlan& p) {
    int n = 0;
    for (int r = InvigilationPlan::kFirstRoomRow; r <= p.roomCount + 2; ++r)
        for (int c = 1; c <= p.examCount; ++c)
            n += p.text(r, c).isEmpty();
    return n;
}

// How many numbers the generator gave since `before`, or -1 past `most`.
long drawsSince(std::mt19937 before, const std::mt19937& now, long most) {
    // Steps a copy of the earlier state one draw at a time and compares it with the current state,
    // so an answer costs up to most + 1 steps; callers bound most for that reason.
    for (long n = 0; n <= most; ++n, before()) {
        if (before == now)
            return n;
    }
    return -1;
}

// Each entry stands in at most cap + 1 exams, never twice in one, and the
// counts are the cells it holds.
void holdsTheRules(const InvigilationPlan& p) {
    QVERIFY(noEntryTwiceInAnExam(p));
    QVERIFY(test::countsMatchCells(p));
    // Integer division: 10 rooms × 10 exams over 15 entries gives a cap of 6, so no entry may hold
    // more than 7 cells.
    const int cap = p.roomCount * p.examCount / p.invigilatorCount;
    for (const Invigilator& e : p.list())
        QVERIFY2(e.count <= cap + 1, qPrintable(e.name));
}

// The most exams of an entry less the fewest.
int spread(const InvigilationPlan& p) {
    // Entries are compared by count only; their names play no part.
    const auto [fewest, most] = std::minmax_element(p.list().cbegin(), p.list().cend(),
                                                    [](const Invigilator& a, const Invigilator& b) { return a.count < b.count; });
    return most->count - fewest->count;
}

} // namespace

class TestInvigilationAssignment : public QObject {
    Q_OBJECT
private slots:
    void everyShapeEnds_data() {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("exams");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("runs");
        QTest::newRow("4 x 3 x 5") << 4 << 3 << 5 << 1;
        QTest::newRow("rooms = entries, second run") << 5 << 3 << 5 << 2;
        QTest::newRow("10 x 10 x 15") << 10 << 10 << 15 << 3;
        QTest::newRow("more rooms than entries") << 6 << 2 << 4 << 2;
        QTest::newRow("no entries") << 3 << 2 << 0 << 1;
        QTest::newRow("150 entries") << 60 << 20 << 150 << 2;
    }
    void everyShapeEnds() {
        QFETCH(int, rooms);
        QFETCH(int, exams);
        QFETCH(int, entries);
        QFETCH(int, runs);
        InvigilationPlan p = planOf(rooms, exams, entries);
        std::mt19937 random(7);
        for (int run = 0; run < runs; ++run) {
            const AssignmentResult result = assignAtRandom(p, random);
            QVERIFY(noEntryTwiceInAnExam(p));
            QVERIFY(test::countsMatchCells(p));
            // A name may appear once per exam column, so rooms beyond the number of entries stay
            // empty. For example, 6 rooms, 2 exams and 4 entries leave (6 − 4) × 2 = 4 empty
            // cells.
            const int short_ = std::max(0, rooms - entries) * exams;
            if (entries == 0) {
                QVERIFY(result.emptyList);
                QCOMPARE(assignmentMessage(result), QString("监考老师名单是空的，无法安排监考！请先添加监考老师。"));
            } else {
                QCOMPARE(result.emptyCells, short_);
                QCOMPARE(emptyCells(p), short_);
                // The message must be empty exactly when every cell was filled.
                QCOMPARE(assignmentMessage(result).isEmpty(), short_ == 0);
            }
        }
    }

    void messageNamesTheEmptyCells() {
        // Three rooms and two teachers leave one room per exam unstaffed: (3 − 2) × 2 = 2 cells,
        // the number the message names.
        InvigilationPlan p = planOf(3, 2, 2);
        std::mt19937 random(1);
        const AssignmentResult result = assignAtRandom(p, random);
        QCOMPARE(assignmentMessage(result),
                 QString("监考老师不够，有2个场次没有安排监考老师，请添加监考老师或手工安排！"));
    }

    void entriesPast99AreDrawn() {
        // 1200 cells are shared over 150 entries, and the entries from index 99 on must receive
        // some of them.
        InvigilationPlan p = planOf(60, 20, 150);
        std::mt19937 random(3);
        assignAtRandom(p, random);
        int late = 0;
        for (int i = 99; i < p.list().size(); ++i)
            late += p.list()[i].count;
        QVERIFY(late > 0);
    }

    void aRunStartsFromZeroAndRespectsTheOldCellsWhenItCan() {
        InvigilationPlan p = planOf(1, 1, 2);
        // Row 3 is the only room's row. An old name and an inflated count are planted there before
        // the run.
        p.setText(3, 1, "老师1");
        p.list()[0].count = 9;
        std::mt19937 random(5);
        assignAtRandom(p, random);
        // The cell's old name is refused while another entry is admissible.
        QCOMPARE(p.text(3, 1), QString("老师2"));
        QCOMPARE(p.list()[0].count, 0);
        QCOMPARE(p.list()[1].count, 1);
    }

    void widthsAndColumnsFollowTheExams() {
        InvigilationPlan p = planOf(2, 2, 4);
        // After the run, the columns are the room-name column plus the two exams, whatever the
        // grid held before.
        p.setCols(5); // a spare column right of the exams goes
        std::mt19937 random(2);
        assignAtRandom(p, random);
        QCOMPARE(p.cols(), 3);
        QCOMPARE(p.colWidth(1), 980);
        // A second run with doubleSupervision set widens the exam columns from 980 to 1400.
        p.doubleSupervision = true;
        assignAtRandom(p, random);
        QCOMPARE(p.colWidth(2), 1400);

        // With no exams, the run still resets every count and reports noExams but not noRooms.
        InvigilationPlan none = planOf(2, 0, 3);
        none.list()[0].count = 4;
        const AssignmentResult result = assignAtRandom(none, random);
        QCOMPARE(none.cols(), 2);
        QCOMPARE(none.list()[0].count, 0);
        QVERIFY(result.noExams && !result.noRooms);
    }

    // A pick costs a few draws whatever the list's length, so a plan grows
    // with its cells; the rules hold on a mid-size plan, run twice (the second
    // run meets the first run's names in the cells), and at the program's limits.
    void theWorkGrowsWithTheCellsAndTheRulesHold_data() {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("exams");
        QTest::addColumn<int>("entries");
        QTest::newRow("mid-size") << 200 << 12 << 500;
        QTest::newRow("tight: as many entries as rooms") << 150 << 6 << 150;
        QTest::newRow("limits") << 1000 << 32 << 3000;
    }
    void theWorkGrowsWithTheCellsAndTheRulesHold() {
        QFETCH(int, rooms);
        QFETCH(int, exams);
        QFETCH(int, entries);
        InvigilationPlan p = planOf(rooms, exams, entries);
        std::mt19937 random(13);
        for (int run = 0; run < 2; ++run) {
            const std::mt19937 before = random;
            const AssignmentResult result = assignAtRandom(p, random);
            // The draws are walked only up to 2400 cells. The mid-size row's 200 × 12 cells allow
            // at most 96000 steps, while the limits row's 32000 cells skip the check.
            if (rooms * exams <= 2400) {
                const long most = 40L * rooms * exams;
                QVERIFY2(drawsSince(before, random, most) >= 0, "more than 40 draws a cell");
            }
            QCOMPARE(result.emptyCells, 0);
            QCOMPARE(emptyCells(p), 0);
            holdsTheRules(p);
            // After either run, no entry may hold more than one exam beyond any other.
            QVERIFY(spread(p) <= 1);
        }
    }

    // The exams are spread evenly: every entry ends with the whole part of
    // cells / entries or one more, on a first run and on a second one that
    // meets the first run's names, whatever the seed.
    void theExamsAreSpreadEvenly_data() {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("exams");
        QTest::addColumn<int>("entries");
        QTest::newRow("10 x 10 x 15") << 10 << 10 << 15;
        QTest::newRow("30 x 8 x 90") << 30 << 8 << 90;
        QTest::newRow("cells a multiple of the entries") << 12 << 5 << 20;
        QTest::newRow("as many entries as rooms") << 9 << 4 << 9;
    }
    void theExamsAreSpreadEvenly() {
        QFETCH(int, rooms);
        QFETCH(int, exams);
        QFETCH(int, entries);
        for (unsigned seed = 1; seed <= 20; ++seed) {
            InvigilationPlan p = planOf(rooms, exams, entries);
            std::mt19937 random(seed);
            for (int run = 0; run < 2; ++run) {
                assignAtRandom(p, random);
                holdsTheRules(p);
                // For 10 × 10 cells over 15 entries, fewest is 6 with a remainder of 10, so each
                // count is 6 or 7. For 12 × 5 over 20, every count must be exactly 3, and 4 is
                // refused.
                const int fewest = rooms * exams / entries;
                const bool whole = rooms * exams % entries == 0;
                for (const Invigilator& e : p.list())
                    QVERIFY2(e.count == fewest || (!whole && e.count == fewest + 1),
                             qPrintable(QString("seed %1 run %2: %3 has %4").arg(seed).arg(run).arg(e.name).arg(e.count)));
            }
        }
    }

    // Every entry admissible for a cell is as likely as any other.
    void aPickIsUniform() {
        InvigilationPlan p = planOf(1, 1, 4);
        std::mt19937 random(17);
        QHash<QString, int> picked;
        // With four entries and one cell, each entry should come up about 1000 times in 4000 runs;
        // the bounds 850 and 1150 leave room for chance.
        for (int run = 0; run < 4000; ++run) {
            p.setText(3, 1, QString()); // nothing left from the run before
            assignAtRandom(p, random);
            ++picked[p.text(3, 1)];
        }
        // All four entries must have been picked at least once.
        QCOMPARE(picked.size(), 4);
        for (auto it = picked.cbegin(); it != picked.cend(); ++it)
            QVERIFY2(it.value() > 850 && it.value() < 1150, qPrintable(it.key()));
    }

    void sameSeedSamePlan() {
        InvigilationPlan a = planOf(10, 10, 15), b = planOf(10, 10, 15);
        std::mt19937 ra(11), rb(11);
        assignAtRandom(a, ra);
        assignAtRandom(b, rb);
        // Equal seeds must give identical saved rows, which holds the assignment to drawing only
        // from the generator it is handed.
        QCOMPARE(a.rowsToSave(), b.rowsToSave());
    }
};

QTEST_MAIN(TestInvigilationAssignment)
#include "test_invigilation_assignment.moc"
