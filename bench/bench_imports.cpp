// Benchmark of the three Excel imports and the database copy on the
// generated school of 60 classes scheduled with a fixed seed (5 days of 8
// periods). Each sheet is written by the program's own export, then read back
// by its import (workbook read, parsed, checked, every table rebuilt); the
// copy is the copy window's export of the database to a backup file and its
// import back. Per step: rows, seconds (wall and processor), peak memory of
// the step, and whether the round trip gave back what was exported.
#include "app/editors/MatrixTables.h"
#include "app/exports/AssignmentListExport.h"
#include "app/exports/AssignmentMatrixExport.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchSchool.h"
#include "core/DesktopShell.h"
#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "exchange/AssignmentImport.h"
#include "exchange/DatabaseCopy.h"
#include "exchange/MasterImport.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "reports/MasterTimetableOutputs.h"
#include "tools/makedb/WorkbookFiles.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace orv;

namespace {

// Peak resident memory since the last reset, in MB (Linux).
void resetPeak() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
double peakMegabytes() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Step {
    const char* name;
    double target;
    int rows;
    std::function<bool()> run; // true when the step itself succeeded
    std::function<bool()> held;
};

bool report(const Step& s) {
    resetPeak();
    QElapsedTimer t;
    t.start();
    const std::clock_t cpu = std::clock();
    const bool ran = s.run();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    const bool held = ran && s.held();
    std::printf("%-16s rows=%5d seconds=%.3f cpu_seconds=%.3f target=%.1f peak_mb=%.1f round_trip=%s\n", s.name,
                s.rows, seconds, cpuSeconds, s.target, peakMegabytes(), held ? "held" : "FAILED");
    return held;
}

using bench::queryRows;

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// What a master timetable carries: lessons of both tables and the assignments.
QStringList masterContent(JetDb& db) {
    return queryRows(db, "select jsm,bjm,xq,jc,kcm from bjkb where jsm<>'null' order by 1,2,3,4,5")
           + queryRows(db, "select jsm,bjm,xq,jc,kcm from jskb where bjm<>'null' order by 1,2,3,4,5")
           + queryRows(db, "select bjm,jsm,kcm,kss from rkqk order by 1,2,3,4");
}

// Every lasting table the copy must give back.
QStringList everything(JetDb db) {
    QStringList out;
    for (const char* t : {"xxxx", "bjgl", "jsgl", "kcgl", "rkqk", "rktmp", "bjkb", "jskb", "xztj", "xztjjs", "xztjhc"})
        out << queryRows(db, QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(t)));
    return out;
}

// 2 000 assignments: 200 classes of four grades, 10 courses, 100 teachers.
void fillLongList(JetDb& db) {
    Transaction tx(db);
    db.exec("delete from rkqk");
    for (int c = 0; c < 200; ++c)
        for (int k = 0; k < 10; ++k)
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)",
                    {QStringLiteral("教师%1").arg((c * 10 + k) % 100 + 1), QStringLiteral("%1年级(%2)班").arg(7 + c / 50).arg(c + 1),
                     QStringLiteral("课程%1").arg(k + 1), 1 + (c + k) % 6});
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto* prompt = new bench::AnsweringPrompt(true);
    Prompt::setBackend(std::unique_ptr<PromptBackend>(prompt));
    DesktopShell::setOpenHandler([](const QUrl&) { return true; });
    QTemporaryDir dir;
    bool ok = true;
    try {
        bench::useScheduledSchool(dir.path(), 60);
        WorkbookFiles::createMissing(dir.path());
        JetDb db = Session::db();
        const QString book = ExchangeWorkbook::path();
        const QString assignments = "select jsm,bjm,kcm,kss from rkqk order by Id";
        const auto rkqk = [&] { return queryRows(db, assignments); };
        const auto imported = [&](AssignmentLayout layout) {
            return ImportAssignments(db, book, layout, {}) && prompt->last == QStringLiteral("排课信息导入成功！");
        };

        const QStringList school = rkqk();
        ok &= ExportAssignmentList(db, book, {});
        ok &= report({"list", 0.5, int(school.size()), [&] { return imported(AssignmentLayout::List); },
                      [&] { return rkqk() == school; }});

        ok &= ExportAssignmentMatrix(ExportedMatrix::of(AssignmentMatrix::load(db)), book, {});
        ok &= report({"matrix", 0.5, int(school.size()), [&] { return imported(AssignmentLayout::Matrix); },
                      [&] { return sorted(rkqk()) == sorted(school); }});

        const QStringList timetable = masterContent(db);
        const int cells = db.scalar("select count(*) from bjkb").toInt();
        ok &= ExportMasterTimetable({}, nullptr);
        ok &= report({"master timetable", 1.0, cells,
                      [&] { return ImportMasterTimetable(db, book, {QStringLiteral("总课表")}, clockRoms(), {}); },
                      [&] { return masterContent(db) == timetable; }});

        const QString backup = dir.filePath("copy.bak");
        const QStringList whole = everything(db);
        ok &= report({"copy export", 0.5, int(whole.size()), [&] { return DatabaseCopy::exportTo(backup); },
                      [&] { return everything(JetDb(backup)) == whole; }});
        db.exec("delete from bjkb");
        db.exec("delete from rkqk");
        ok &= report({"copy import", 0.5, int(whole.size()), [&] { return DatabaseCopy::importFrom(backup); },
                      [&] { return everything(Session::db()) == whole; }});

        fillLongList(db);
        const QStringList longList = rkqk();
        ok &= ExportAssignmentList(db, book, {});
        ok &= report({"list of 2000", 0.5, int(longList.size()), [&] { return imported(AssignmentLayout::List); },
                      [&] { return rkqk() == longList; }});
    } catch (const DbError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.message()));
        return 1;
    }
    return ok ? 0 : 1;
}
