// A font's size fitted over half points by halving picks the size a walk down
// from the top picks: for every threshold of a plain rule, for labels of
// many heights, and for texts wrapped in rooms as the grids measure them.
#include "tests/support/TestPrelude.h"
#include "platform/FontFit.h"
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace orv;

namespace {

// The walk down: the first size from the top that fits.
std::optional<double> walkedDown(double from, double floor, const std::function<bool(double)>& fits) {
    for (double size = from; size >= floor; size -= 0.5)
        if (fits(size))
            return size;
    return std::nullopt;
}

QFont boldSerif(double points) {
    QFont f;
    f.setFamilies({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

} // namespace

class TestFontFit : public QObject {
    Q_OBJECT
private slots:
    // Every place where the rule starts to hold, in runs of every length,
    // from half and quarter points; and none where it never holds.
    void theHalvesFindTheFirstSizeThatFits() {
        for (const double from : {36.0, 9.0, 9.75, 8.0, 7.5})
            for (const double floor : {8.0, 7.0, 9.0})
                for (double threshold = from + 1; threshold >= floor - 1; threshold -= 0.25) {
                    int tries = 0;
                    const auto fits = [&](double size) { return ++tries, size <= threshold; };
                    const auto want = walkedDown(from, floor, [&](double s) { return s <= threshold; });
                    const auto got = LargestFittingHalfPoints(from, floor, fits);
                    QVERIFY2(got == want, qPrintable(QStringLiteral("from %1 to %2, fits at %3: %4 against %5")
                                                         .arg(from).arg(floor).arg(threshold)
                                                         .arg(got.value_or(-1)).arg(want.value_or(-1))));
                    QVERIFY(tries <= 7);
                }
    }

    // A numeral or a word in a label of each height gets the size the label
    // got when its font was walked down half a point at a time.
    void aLabelGetsTheSizeOfTheWalkDown() {
        QWidget parent;
        QStringList faults;
        for (const QString& text : {QStringLiteral("①"), QStringLiteral("⑥"), QStringLiteral("全选"), QStringLiteral("8")})
            for (const double points : {36.0, 15.75})
                for (int height = 6; height <= 80; height += 3) {
                    QLabel walked(text, &parent), halved(text, &parent);
                    walked.resize(60, height);
                    halved.resize(60, height);
                    QFont font = boldSerif(points);
                    walked.setFont(font);
                    while (walked.sizeHint().height() > walked.height() && font.pointSizeF() > 8) {
                        font.setPointSizeF(font.pointSizeF() - 0.5);
                        walked.setFont(font);
                    }
                    SetFontWithinHeight(&halved, boldSerif(points), 8);
                    if (halved.font().pointSizeF() != walked.font().pointSizeF())
                        faults << QStringLiteral("%1 from %2 in %3 px: %4 against %5")
                                      .arg(text).arg(points).arg(height)
                                      .arg(halved.font().pointSizeF()).arg(walked.font().pointSizeF());
                }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // Texts wrapped in rooms, measured as the grids measure a cell's text.
    void aWrappedTextGetsTheSizeOfTheWalkDown() {
        QStringList faults;
        const QStringList texts{QStringLiteral("信息技术"), QStringLiteral("初一(1)班 语文 张老师"),
                                QStringLiteral("Information Technology"), QStringLiteral("体育与健康 李")};
        for (const QString& text : texts)
            for (const QSize room : {QSize(20, 60), QSize(40, 30), QSize(60, 14), QSize(90, 40), QSize(30, 100)}) {
                QFont font = boldSerif(12);
                const auto fits = [&](double size) {
                    font.setPointSizeF(size);
                    const QRect need = QFontMetrics(font).boundingRect(
                        QRect(QPoint(0, 0), room), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
                    return need.width() <= room.width() && need.height() <= room.height();
                };
                const auto want = walkedDown(12, 4, fits), got = LargestFittingHalfPoints(12, 4, fits);
                if (got != want)
                    faults << QStringLiteral("%1 in %2x%3: %4 against %5")
                                  .arg(text).arg(room.width()).arg(room.height())
                                  .arg(got.value_or(-1)).arg(want.value_or(-1));
            }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }
};

QTEST_MAIN(TestFontFit)
#include "test_font_fit.moc"
