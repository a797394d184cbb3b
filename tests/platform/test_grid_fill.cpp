// Grids that share their view among their rows and columns: every cell of a
// fitting grid shows its text whole or in its shorter form, never cut.
#include "tests/support/TestPrelude.h"
#include "platform/FittingText.h"
#include "platform/GridFill.h"
#include "platform/TimetableGrid.h"
#include <QTest>

using namespace orv;

namespace {
// The cells of `g` whose text the grid draws with its end cut off.
QStringList cutCells(TimetableGrid& g) {
    QStringList cut;
    const auto* fitting = dynamic_cast<const FittingTextDelegate*>(g.itemDelegate());
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        for (int c = g.fixedCols(); c < g.cols(); ++c) {
            const QModelIndex index = g.model()->index(r, c);
            const FittedText shown = fitting->fittedIn(g, index, QSize(g.columnWidth(c), g.rowHeight(r)));
            if (shown.cut)
                cut << QStringLiteral("(%1,%2) %3x%5 px: %4").arg(r).arg(c).arg(g.columnWidth(c)).arg(shown.text).arg(g.rowHeight(r));
        }
    return cut;
}
} // namespace

class TestGridFill : public QObject {
    Q_OBJECT
private slots:
    // A week of seven days and eight periods, its rows sharing the height: a
    // course of several words in one day, short ones in the others. The
    // columns share the width by their texts, and the long course's day is
    // wide enough for it to wrap within its row.
    void sharedRowsCutNoText() {
        TimetableGrid g;
        g.setItemDelegate(new FittingTextDelegate({}, kReadablePoints, &g));
        g.setRows(9);
        g.setCols(8);
        const QStringList courses = {"English Language and Literature", "Mathematics Advanced", "Physical Education",
                                     "History", "Chemistry", "Biology", "Geography", "Music"};
        for (int r = 1; r < 9; ++r)
            for (int c = 1; c < 8; ++c)
                g.setTextMatrix(r, c, courses[(r + c) % courses.size()]);
        g.resize(620, 330);
        FillLevelGridViews({&g}, GridRows::Share, GridCols::ByTexts);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTRY_VERIFY2(cutCells(g).isEmpty(), qPrintable(cutCells(g).join("; ")));
    }
};

QTEST_MAIN(TestGridFill)
#include "test_grid_fill.moc"
