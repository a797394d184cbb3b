// Benchmark of the two matrix editors: opening the course-hours matrix and
// the assignment matrix (loading, building and showing the grid) on the
// generated school of 120 classes, or of N classes. One line per window: the
// best and the median of several openings.
//
//   bench_matrix                 the 120-class school
//   bench_matrix --classes N     a school of N classes
#include "app/editors/Frmkcxx.h"
#include "app/editors/Frmrkxx.h"
#include "bench/BenchSchool.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orv;

namespace {

constexpr int kOpenings = 7;

template <class Window> void measure(const char* name, int classes) {
    std::vector<double> seconds;
    int rows = 0, cols = 0;
    for (int i = 0; i < kOpenings; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto w = std::make_unique<Window>();
        w->show();
        QCoreApplication::processEvents(); // the first paint
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        rows = w->Mg->rows();
        cols = w->Mg->cols();
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("window=%s classes=%d grid=%dx%d best_seconds=%.4f median_seconds=%.4f\n", name, classes, rows, cols,
                seconds.front(), seconds[seconds.size() / 2]);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int classes = args.size() == 2 && args[0] == "--classes" ? args[1].toInt() : 120;
    QTemporaryDir dir;
    try {
        const QString path = dir.filePath("pk.mdb");
        QFile(path).open(QIODevice::WriteOnly);
        {
            JetDb db(path);
            Schema::createMissing(db, false);
            bench::makeSchool(db, classes);
        }
        Session::setProgramFolder(dir.path());
        Session::useSchoolDatabase();
        measure<Frmkcxx>("Frmkcxx", classes);
        measure<Frmrkxx>("Frmrkxx", classes);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_matrix: %s\n", e.what());
        return 1;
    }
    return 0;
}
