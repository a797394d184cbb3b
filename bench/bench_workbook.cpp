// Benchmark of the workbook layer: fills the master timetable sheet "总课表" of
// a 60-class school (5 days, 8 periods: about 5 500 cells with merges and
// borders) into a copy of the exchange workbook and saves it in place; then
// prints a 20-page sheet to PDF. One line each.
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "core/TextRoutines.h"
#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/Workbook.h"
#include "tools/makedb/WorkbookFiles.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace orv;

namespace {

// The sheet is kDays × kClasses = 300 class columns wide after the label column, and 2 × kPeriods
// + 3 = 19 rows deep.
constexpr int kClasses = 60, kDays = 5, kPeriods = 8;

// Returns how many setValue calls were made; merges and borders are not counted. For 5 days, 60
// classes and 8 periods that is 2 + 5 + 5 × 60 × (1 + 2 × 8) + 8 = 5115. Row 2 holds the weekdays,
// row 3 the classes, and rows 4 to 19 two rows per period.
int fillMasterTimetable(Worksheet& s) {
    int cells = 0;
    auto put = [&](int r, int c, const QVariant& v) {
        s.setValue(r, c, v);
        ++cells;
    };
    // Clearing the used range first means values already in the exchange workbook's sheet are not
    // left among the new ones.
    s.clear(s.usedRange());
    put(2, 1, QStringLiteral("星期"));
    put(3, 1, QStringLiteral("班级"));
    for (int d = 1; d <= kDays; ++d) {
        // Day d's header sits in its first class column and is merged across its 60 columns. For d
        // = 2 that is column 62, merged through column 121.
        put(2, (d - 1) * kClasses + 2, WeekdayName(d));
        s.merge(CellRange(2, (d - 1) * kClasses + 2, 2, d * kClasses + 1));
        for (int k = 1; k <= kClasses; ++k) {
            // Column 1 holds the period labels, so day 1 class 1 is column 2 and day 2 class 1 is
            // column 62.
            const int c = (d - 1) * kClasses + k + 1;
            put(3, c, QStringLiteral("初%1(%2)班").arg(k % 3 + 1).arg(k));
            for (int p = 1; p <= kPeriods; ++p) {
                // Period p takes rows 2p+2 and 2p+3, so p = 1 uses rows 4 and 5 and p = 8 uses
                // rows 18 and 19. The teacher number for k = 1, p = 1 is (7 + 1) % 90 = 8.
                put(2 * p + 2, c, QStringLiteral("语文"));
                put(2 * p + 3, c, QStringLiteral("教师%1").arg((k * 7 + p) % 90));
            }
        }
    }
    // Each period number goes on its lower row, and the two rows are merged into one label cell.
    for (int p = 1; p <= kPeriods; ++p) {
        put(2 * p + 3, 1, p);
        s.merge(CellRange(2 * p + 2, 1, 2 * p + 3, 1));
    }
    // The border box spans rows 2 to 19 and columns 1 to 301, which is exactly the filled area.
    s.setBorders(CellRange(2, 1, 2 * kPeriods + 3, kClasses * kDays + 1));
    return cells;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is forced only when neither a display nor an explicit platform is
    // set.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zkb.xlsx"));
    WorkbookFiles::createExchangeWorkbook(path);

    QElapsedTimer t;
    t.start();
    double cpu = bench::cpuSeconds();
    // The timed span covers loading, filling and saving the workbook.
    Workbook book = Workbook::load(path);
    const int cells = fillMasterTimetable(book.sheet(QStringLiteral("总课表")));
    book.save();
    const double fillSeconds = double(t.nsecsElapsed()) / 1e9, fillCpu = bench::cpuSeconds() - cpu;
    // The saved file's size is printed in KiB by integer division.
    const qint64 bytes = QFileInfo(path).size();
    std::printf("fill_and_save classes=%d cells=%d seconds=%.3f cpu_seconds=%.3f file_kb=%lld (target 0.5, %s)\n",
                kClasses, cells, fillSeconds, fillCpu, bytes / 1024,
                bench::targets().withinTime("fill_and_save cpu seconds", fillCpu, 0.5));

    Workbook pages;
    Worksheet& s = pages.addSheet(QStringLiteral("kb"));
    // The sheet has 960 rows of 8 columns. Column 1 holds the row number and the rest hold text.
    for (int r = 1; r <= 960; ++r)
        for (int c = 1; c <= 8; ++c)
            s.setValue(r, c, c == 1 ? QVariant(r) : QVariant(QStringLiteral("数学%1").arg(r)));
    s.setBorders(CellRange(1, 1, 960, 8));
    PageSetup page;
    page.fitToPage = true;
    page.fitHeight = 0;
    s.setPageSetup(page);
    // The page count is taken once from this page setup. It is reused for the two mended prints
    // below, whose page setup does not change.
    const int pageCount = SheetPainter(s).pageCount();
    SheetPrinter::setPrintTarget(dir.filePath(QStringLiteral("kb.pdf")));
    t.restart();
    cpu = bench::cpuSeconds();
    SheetPrinter::print(s);
    const double paintSeconds = double(t.nsecsElapsed()) / 1e9, paintCpu = bench::cpuSeconds() - cpu;
    std::printf("paint_to_pdf pages=%d seconds=%.3f cpu_seconds=%.3f (target 2.0, %s)\n", pageCount, paintSeconds,
                paintCpu, bench::targets().withinTime("paint_to_pdf cpu seconds", paintCpu, 2.0));

    // The same pages with names beyond U+FFFF (100 characters apart) and in
    // Arabic letters, whose PDF text is mended after the print: the first
    // such print of the run learns each character's glyph, a later one knows it.
    for (int r = 1; r <= 960; ++r) {
        // r % 100 cycles through 100 code points from U+20000: r = 1 gives U+20001 and r = 100
        // gives U+20000. fromUcs4 turns each into a surrogate pair.
        const char32_t wide = 0x20000 + char32_t(r % 100);
        s.setValue(r, 2, QString::fromUcs4(&wide, 1) + QStringLiteral("祥%1").arg(r));
        s.setValue(r, 3, QStringLiteral("سارة %1").arg(r));
    }
    // Each of the two prints is timed and checked against its own target line, under the label it
    // prints.
    for (const char* name : {"paint_to_pdf_mended", "paint_to_pdf_mended_again"}) {
        t.restart();
        cpu = bench::cpuSeconds();
        SheetPrinter::print(s);
        const double mendSeconds = double(t.nsecsElapsed()) / 1e9, mendCpu = bench::cpuSeconds() - cpu;
        std::printf("%s pages=%d rare_characters=100 seconds=%.3f cpu_seconds=%.3f (target 2.0, %s)\n", name,
                    pageCount, mendSeconds, mendCpu,
                    bench::targets().withinTime(std::string(name) + " cpu seconds", mendCpu, 2.0));
    }
    return bench::targets().exitCode();
}
