// The grid's drawing of a reserved period, and how a cell whose floor lies
// below the readable size fits a long name.
#include "tests/support/TestPrelude.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

using namespace orv;

namespace {

struct Pixels {
    int plain = 0;  // the cell's own colour
    int hatch = 0;  // lighter than the mark, darker than the cell
    int mark = 0;   // the mark's dark text
};

// The pixels inside a cell of the grid as drawn, by kind, against its back colour.
Pixels pixelsOf(TimetableGrid& g, int r, int c, const QColor& back) {
    const QImage image = g.grab().toImage();
    const QRect cell = g.visualRect(g.model()->index(r, c))
                           .translated(g.viewport()->geometry().topLeft())
                           .adjusted(1, 1, -2, -2);
    Pixels p;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor px = image.pixelColor(x, y);
            if (px == back)
                ++p.plain;
            else if (qGray(px.rgb()) < 100)
                ++p.mark;
            else if (qGray(px.rgb()) < qGray(back.rgb()))
                ++p.hatch;
        }
    return p;
}

QString toolTipAt(TimetableGrid& g, int r, int c) {
    const QPoint at = g.visualRect(g.model()->index(r, c)).center();
    QHelpEvent help(QEvent::ToolTip, at, g.viewport()->mapToGlobal(at));
    QApplication::sendEvent(g.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestGridMarks : public QObject {
    Q_OBJECT
private slots:
    // Hatched with its mark over whatever colour the cell has; a plain cell
    // stays plain; the tip says what the drawing means; a cleared grid has none.
    void aReservedCellIsHatchedAndMarkedOverItsColour() {
        TimetableGrid g;
        g.setItemDelegate(new FittingTextDelegate({}, kReadablePoints, &g));
        g.setRows(3);
        g.setCols(3);
        for (int c = 0; c < 3; ++c)
            g.setColumnWidth(c, 90);
        for (int r = 0; r < 3; ++r)
            g.setRowHeight(r, 40);
        g.resize(300, 150);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QColor white = g.palette().color(QPalette::Base);
        const QColor grey(200, 200, 200); // a pick's locked grey
        g.setCellReserved(1, 1, true);
        g.setCellReserved(2, 1, true);
        g.setCellBackColor(2, 1, grey);

        const Pixels plain = pixelsOf(g, 1, 2, white);
        QCOMPARE(plain.hatch + plain.mark, 0);
        for (const auto& [row, back] : {std::pair{1, white}, std::pair{2, grey}}) {
            const Pixels p = pixelsOf(g, row, 1, back);
            QVERIFY2(p.plain > p.hatch && p.hatch > 50 && p.mark > 10,
                     qPrintable(QString("row %1: %2 plain, %3 hatch, %4 mark").arg(row).arg(p.plain).arg(p.hatch).arg(p.mark)));
        }
        QCOMPARE(toolTipAt(g, 1, 1), kReservedMeaning);
        QVERIFY(g.model()->index(1, 2).data(Qt::ToolTipRole).isNull());
        g.setTextMatrix(1, 2, "数学");
        QCOMPARE(toolTipAt(g, 1, 2), QString("数学")); // a plain cell's tip is its text, as before

        g.clearTexts();
        QVERIFY(!g.cellReserved(1, 1) && !g.cellReserved(2, 1));
        QCOMPARE(pixelsOf(g, 1, 1, white).hatch, 0);
        QVERIFY(g.model()->index(1, 1).data(Qt::ToolTipRole).isNull());
    }

    // Where a cell may draw below the readable size, a name of four
    // characters breaks evenly over two lines at a readable size rather than
    // shrink below it on one; a name of two never leaves a character alone on
    // a line.
    void aLongNameBreaksEvenlyBeforeItShrinksBelowReadable() {
        QFont font = QApplication::font();
        font.setPointSizeF(15);
        QFont readable = font;
        readable.setPointSizeF(kReadablePoints);
        QFont smallest = font;
        smallest.setPointSizeF(7);
        const QFontMetrics r(readable), s(smallest);
        // Too narrow for the name on one line at the readable size, wide
        // enough for its half and, at the smallest size, for all of it.
        const int width = std::max(r.horizontalAdvance("信息") + 2, s.horizontalAdvance("信息技术") + 2);
        QVERIFY2(width < r.horizontalAdvance("信息技术"), "the fonts leave no room between the sizes");
        const QSize room(width, 2 * r.lineSpacing() + 4);

        const FittedText four = FitTextInto("信息技术", font, room, 7);
        QCOMPARE(four.text, QString("信息技术"));
        QVERIFY2(four.font.pointSizeF() >= kReadablePoints, qPrintable(QString::number(four.font.pointSizeF())));
        QCOMPARE(four.shown().remove(QChar(0x2060)), QString("信息\n技术"));

        // Two characters shrink on one line, as before.
        const int narrow = s.horizontalAdvance("语文") + 2;
        QVERIFY(narrow < r.horizontalAdvance("语文"));
        const FittedText two = FitTextInto("语文", font, {narrow, room.height()}, 7);
        QVERIFY(two.font.pointSizeF() < kReadablePoints);
        QVERIFY(!two.shown().contains(u'\n'));
    }
};

QTEST_MAIN(TestGridMarks)
#include "test_grid_marks.moc"
