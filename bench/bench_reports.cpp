// Benchmark of the report windows on a generated school of 60 classes with
// its timetable scheduled: each window opened and its first name drawn,
// then every class timetable ticked and printed to a PDF file.
//
//   bench_reports [--classes N] [--pdf FILE]   (FILE keeps the last class printed)
#include "bench/BenchSchool.h"
#include "core/Session.h"
#include "platform/workbook/SheetPrinter.h"
#include "tools/makedb/WorkbookFiles.h"
#include "platform/WindowRegistry.h"
#include "reports/ReportWindows.h"
#include "reports/TimetableReports.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>

using namespace orv;

namespace {
double seconds(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int classes = args.size() >= 2 && args[0] == "--classes" ? args[1].toInt() : 60;
    QTemporaryDir dir;
    try {
        bench::useScheduledSchool(dir.path(), classes);
        registerReportWindows();

        for (const char* name : {"frmbjkb", "frmgrkb", "frmbjjs", "frmjsbj", "frmrkb"}) {
            QElapsedTimer t;
            t.start();
            QWidget* w = WindowRegistry::show(name);
            app.processEvents();
            std::printf("classes=%d window=%s open_and_draw_seconds=%.4f\n", classes, name, seconds(t));
            w->close();
        }

        // Every class ticked and printed, each a whole output of its own.
        WorkbookFiles::createMissing(dir.path());
        const QString pdf = args.contains("--pdf") ? args.value(args.indexOf("--pdf") + 1) : dir.filePath("print.pdf");
        SheetPrinter::setPrintTarget(pdf);
        auto* w = WindowRegistry::get<ReportFrame>("frmbjkb");
        w->List1->item(0)->setCheckState(Qt::Checked);
        QElapsedTimer t;
        t.start();
        w->PrintTickedTimetables();
        std::printf("classes=%d print_ticked=%d pdf_seconds=%.3f\n", classes, w->List1->count() - 1, seconds(t));
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
