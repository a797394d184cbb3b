/*
 * Unit checks of the block-grid helpers and slot ratings: day numerals, half-to-even rounding,
 * setting up, toggling, filling and fitting a TimetableGrid, and the colours and refusal texts of
 * the nine swap ratings. Each test builds its own grid. Expected sizes are computed in twips and
 * passed through shown(), because the grid keeps its sizes in pixels and the round trip can shift
 * a value.
 */
#include "tests/support/TestPrelude.h"
#include "netclient/BlockGrid.h"
#include "netclient/SlotRatings.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QTest>

using namespace orv;
using net::SwapStatus;

namespace {
// Twips a row of `twips` shows as, after the grid's conversion to pixels.
int shown(int twips) { return pixelsToTwips(twipsToPixels(twips)); }

// Cells of a payload, as many as it holds whole.
QList<net::TimetableCell> cells(const QString& payload) {
    // A trailing comma leaves an empty last item, and leftover items are dropped. For example,
    // "语文,甲,1,,,0,数学,乙," gives 9 items and so three cells: (语文,甲,1), ("","",0) and (数学,乙,"").
    const QStringList items = payload.split(u',');
    QList<net::TimetableCell> out;
    for (qsizetype i = 0; i + 2 < items.size(); i += 3)
        out.append({items[i], items[i + 1], items[i + 2]});
    return out;
}
} // namespace

class TestClientGrids : public QObject {
    Q_OBJECT
private slots:
    void dayNumerals() {
        const QStringList expected = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十",
                                      "十一", "十二", "十三", "十四", ""};
        // Days 1 to 14 have numerals; 0, 15 and −1 give empty text.
        for (int day = 0; day <= 15; ++day)
            QCOMPARE(DayNumeral(day), expected[day]);
        QCOMPARE(DayNumeral(-1), QString());
    }

    void halfGoesToTheEvenNeighbour() {
        // Halves go to the even neighbour (236.5 → 236, 237.5 → 238, −0.5 → 0), while other
        // fractions round to the nearest value.
        QCOMPARE(roundHalfEven(236.5), 236);
        QCOMPARE(roundHalfEven(237.5), 238);
        QCOMPARE(roundHalfEven(237.4), 237);
        QCOMPARE(roundHalfEven(-0.5), 0);
    }

    void setUpGivesBlocksAndDayColumns() {
        TimetableGrid g;
        g.resize(600, 400); // 9000 x 6000 twips
        SetupBlockGrid(g, 4, 5, ClassGridMargins);
        // Four periods of three rows plus a head row give 13 rows; five days plus a head column
        // give 6 columns.
        QCOMPARE(g.rows(), 13);
        QCOMPARE(g.cols(), 6);
        for (int r = 1; r <= 12; ++r) {
            // (r + 2) / 3 numbers rows 1–3 as period 1 and rows 4–6 as period 2; only each
            // period's first row (r % 3 == 1) is shown.
            QCOMPARE(g.textMatrix(r, 0), QString::number((r + 2) / 3));
            QCOMPARE(g.isRowHidden(r), r % 3 != 1);
        }
        QVERIFY(ShowsCourseRows(g));
        // With ClassGridMargins the 6000-twip height minus 700 split over 4 periods gives 1325
        // twips, and the 9000-twip width minus 750 split over 5 days gives 1650 twips.
        QCOMPARE(g.rowHeightTwips(1), shown(roundHalfEven((6000 - 700) / 4.0)));
        QCOMPARE(g.rowHeightTwips(0), shown(600));
        QCOMPARE(g.colWidthTwips(0), shown(600));
        QCOMPARE(g.colWidthTwips(3), shown(roundHalfEven((9000 - 750) / 5.0)));
        QCOMPARE(g.textMatrix(0, 5), QString("五"));

        // No periods or days: only the heads remain, and nothing fails.
        SetupBlockGrid(g, 0, 0, SideGridMargins);
        QCOMPARE(g.rows(), 1);
        QCOMPARE(g.cols(), 1);
    }

    void toggleSwitchesRowsAndReadsTheHeightEachTime() {
        TimetableGrid g;
        g.resize(400, 300);
        SetupBlockGrid(g, 2, 3, SideGridMargins);
        // With two periods, the toggle shows rows 2 and 5 (each period's second row) and sizes
        // them from the current 4500-twip height: (4500 − 400) / 2 = 2050.
        ToggleBlockRows(g, 2, SideGridMargins);
        QVERIFY(!ShowsCourseRows(g));
        QVERIFY(g.isRowHidden(1) && !g.isRowHidden(2) && g.isRowHidden(3) && g.isRowHidden(4) && !g.isRowHidden(5));
        QCOMPARE(g.rowHeightTwips(2), shown(roundHalfEven((4500 - 400) / 2.0)));
        g.resize(400, 500);
        // At 500 px (7500 twips) the toggle back sizes the first rows anew: (7500 − 400) / 2 =
        // 3550, so the height is read at each switch.
        ToggleBlockRows(g, 2, SideGridMargins);
        QVERIFY(ShowsCourseRows(g));
        QVERIFY(!g.isRowHidden(1) && g.isRowHidden(2) && !g.isRowHidden(4));
        QCOMPARE(g.rowHeightTwips(4), shown(roundHalfEven((7500 - 400) / 2.0)));
        // Without the school's shape a switch changes nothing.
        ToggleBlockRows(g, 0, SideGridMargins);
        QVERIFY(ShowsCourseRows(g));
    }

    void fillWritesTriplesAndAShortPayloadWhatItHolds() {
        TimetableGrid g;
        SetupBlockGrid(g, 2, 2, ClassGridMargins);
        // The three cells land in period 1 day 1, period 1 day 2 and period 2 day 1; the empty
        // third field leaves row 6 empty and period 2 day 2 untouched.
        FillBlockGrid(g, cells("语文,甲,1,,,0,数学,乙,"), 2, 2, true);
        QCOMPARE(g.textMatrix(1, 1), QString("语文"));
        QCOMPARE(g.textMatrix(2, 1), QString("甲"));
        QCOMPARE(g.textMatrix(3, 1), QString("1"));
        QCOMPARE(g.textMatrix(3, 2), QString("0"));
        QCOMPARE(g.textMatrix(4, 1), QString("数学"));
        QCOMPARE(g.textMatrix(5, 1), QString("乙"));
        QCOMPARE(g.textMatrix(6, 1), QString());
        QCOMPARE(g.textMatrix(4, 2), QString());
        QCOMPARE(g.cellForeColor(1, 1), QColor(0, 0, 255));
        // Cells beyond the shape are left out; no shape fills nothing.
        FillBlockGrid(g, cells("a,b,0,c,d,0,e,f,0,g,h,0,i,j,0,"), 2, 2, false);
        QCOMPARE(g.textMatrix(4, 2), QString("g"));
        // A shape of zero periods writes nothing, so row 1 keeps the "a" from the previous fill.
        FillBlockGrid(g, cells("x,y,0,"), 0, 2, false);
        QCOMPARE(g.textMatrix(1, 1), QString("a"));
    }

    void cellsGrowWithTheGridAndKeepALineOrTheHeadAtLeast() {
        TimetableGrid g;
        g.resize(600, 400); // 9000 x 6000 twips
        SetupBlockGrid(g, 4, 5, ClassGridMargins);
        g.resize(1200, 800);
        // 1200 × 800 px is 18000 × 12000 twips: (12000 − 700) / 4 = 2825 and (18000 − 750) / 5 =
        // 3450.
        FitBlockGrid(g, 4, 5, ClassGridMargins);
        QCOMPARE(g.rowHeightTwips(1), shown(roundHalfEven((12000 - 700) / 4.0)));
        QCOMPARE(g.colWidthTwips(5), shown(roundHalfEven((18000 - 750) / 5.0)));
        QCOMPARE(g.rowHeightTwips(0), shown(600));
        // The second rows, when shown, are the ones that grow.
        ToggleBlockRows(g, 4, ClassGridMargins);
        g.resize(600, 400);
        FitBlockGrid(g, 4, 5, ClassGridMargins);
        QCOMPARE(g.rowHeightTwips(2), shown(roundHalfEven((6000 - 700) / 4.0)));
        // Too small to share out: rows keep a line of the smallest course size,
        // columns the head size, and the grid scrolls.
        g.resize(60, 40);
        // At 60 × 40 px the margins exceed the room, so rows fall back to a line of the smallest
        // course font plus 2 px and columns to the 600-twip head width.
        FitBlockGrid(g, 4, 5, ClassGridMargins);
        QFont smallest = g.font();
        smallest.setPointSizeF(SmallestCoursePoints);
        QCOMPARE(g.rowHeightTwips(2), shown(pixelsToTwips(QFontMetrics(smallest).height() + 2)));
        QCOMPARE(g.colWidthTwips(1), shown(600));
    }

    void ratingsColourAndRefuse_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Vren") << "Vren" << QColor(255, 255, 255) << "";
        QTest::newRow("VDsuo") << "VDsuo" << QColor(180, 180, 180) << "此课被锁定，不能对调！";
        QTest::newRow("VDyou") << "VDyou" << QColor(200, 200, 200) << "本人在其他班有课，不能对调！";
        QTest::newRow("Vsyou") << "Vsyou" << QColor(255, 231, 200) << "对方在其他班有课，不能对调！";
        QTest::newRow("VDkong") << "VDkong" << QColor(200, 231, 255) << "此处是空课，不能对调！";
        QTest::newRow("VDtj") << "VDtj" << QColor(200, 120, 255) << "本人将违反约束条件，不能对调！";
        QTest::newRow("Vtj") << "Vtj" << QColor(255, 120, 200) << "对方将违反约束条件，不能对调！";
        QTest::newRow("Vlu") << "Vlu" << QColor(0, 255, 0) << "";
        QTest::newRow("Vlulu") << "Vlulu" << QColor(255, 0, 0) << "";
    }
    void ratingsColourAndRefuse() {
        QFETCH(QString, word);
        QFETCH(QColor, colour);
        QFETCH(QString, refusal);
        TimetableGrid g;
        SetupBlockGrid(g, 2, 3, ClassGridMargins);
        FillBlockGrid(g, cells("语文,甲,0,"), 2, 3, true);
        SlotRatings ratings;
        // Period 2's course row is row 4, so painting slot (2, 3) colours cell (4, 3) only; period
        // 1 has no rating and no refusal.
        QVERIFY(ratings.rate(2, 3, word));
        ratings.paint(g, 2, 3);
        QCOMPARE(g.cellBackColor(4, 3), colour);
        QCOMPARE(ratings.refusal(2, 3), refusal);
        QCOMPARE(ratings.refusal(1, 3), QString());
        // A word outside the nine leaves the slot's rating as it was.
        QVERIFY(!ratings.rate(2, 3, "vlu"));
        QCOMPARE(ratings.refusal(2, 3), refusal);
    }
};

QTEST_MAIN(TestClientGrids)
#include "test_client_grids.moc"
