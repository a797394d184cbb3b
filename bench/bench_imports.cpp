// Benchmark of the three Excel imports and the database copy on the
// generated school of 60 classes scheduled with a fixed seed (5 days of 8
// periods). Each sheet is written by the program's own export, then read back
// by its import (workbook read, parsed, checked, every table rebuilt); the
// copy is the copy window's export of the database to a backup file and its
// import back. Per step: rows, seconds (wall and processor), peak memory of
// the step, and whether the round trip gave back what was exported.
// Then hostile workbooks (each refused or read within the reader's bounds),
// crafted master timetables (refused within a second or two),
// the matrix scan of a wide sheet (as many classes as a school may hold, and
// a sheet of 100 000 refused), the list import of as many classes and
// teachers as a school may hold against one of a tenth of them (processor
// time at most 12 times; and through the import window, as the clerk waits
// for it), the question of the classes a list of one class drops from
// those, the list import of many grades and the assignment
// completeness check of 100 000 rows.
#include "app/Windows.h"
#include "app/editors/Assignments.h"
#include "app/editors/MatrixTables.h"
#include "app/exports/AssignmentListExport.h"
#include "app/exports/AssignmentMatrixExport.h"
#include "app/imports/AssignmentImportWindow.h"
#include "bench/BenchPrompt.h"
#include "bench/BenchSchool.h"
#include "bench/BenchTargets.h"
#include "core/DesktopShell.h"
#include "core/ExchangeWorkbook.h"
#include "core/SchoolLimits.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "exchange/AssignmentImport.h"
#include "exchange/AssignmentSheets.h"
#include "exchange/DatabaseCopy.h"
#include "exchange/ImportFailure.h"
#include "exchange/MasterImport.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/ZipPackage.h"
#include "reports/MasterTimetableOutputs.h"
#include "tools/makedb/WorkbookFiles.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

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

// Prints the step's figures; `cpuOut`, when given, takes its processor seconds.
bool report(const Step& s, double* cpuOut = nullptr) {
    resetPeak();
    QElapsedTimer t;
    t.start();
    const std::clock_t cpu = std::clock();
    const bool ran = s.run();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    if (cpuOut)
        *cpuOut = cpuSeconds;
    const bool held = ran && s.held();
    // The target holds for processor time, which a busy machine does not inflate.
    std::printf("%-16s rows=%5d seconds=%.3f cpu_seconds=%.3f (target %.1f, %s) peak_mb=%.1f round_trip=%s\n", s.name,
                s.rows, seconds, cpuSeconds, s.target,
                bench::targets().withinTime(std::string(s.name) + " cpu seconds", cpuSeconds, s.target), peakMegabytes(),
                held ? "held" : "FAILED");
    return held;
}

using bench::queryRows;

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// What a master timetable carries: lessons of both tables and the assignments.
QStringList masterContent(JetDb& db) {
    return queryRows(db, "select jsm,bjm,xq,jc,kcm from bjkb where jsm<>" ORV_FREE_SLOT_SQL " order by 1,2,3,4,5")
           + queryRows(db, "select jsm,bjm,xq,jc,kcm from jskb where bjm<>" ORV_FREE_SLOT_SQL " order by 1,2,3,4,5")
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

const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook whose book lists `sheets` sheets of the parts `target(i)`, with
// the part "xl/worksheets/sheet1.xml" of `sheet` and styles of two entries
// (the second draws a border). Written as a patched copy of a new workbook.
QString hostileBook(const QString& folder, const QString& name, int sheets, const std::function<QByteArray(int)>& target,
                    const QByteArray& sheet) {
    const QString base = folder + "/base.xlsx", path = folder + "/" + name + ".xlsx";
    Workbook fresh;
    fresh.addSheet("表");
    fresh.saveAs(base);
    QByteArray book = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><sheets>";
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rS\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/>";
    for (int i = 1; i <= sheets; ++i) {
        const QByteArray n = QByteArray::number(i);
        book += "<sheet name=\"s" + n + "\" sheetId=\"" + n + "\" r:id=\"r" + n + "\"/>";
        rels += "<Relationship Id=\"r" + n + "\" Type=\"" + kRel + "/worksheet\" Target=\"" + target(i) + "\"/>";
    }
    const QByteArray styles = "<styleSheet xmlns=\"" + kMain + "\"><fonts><font><sz val=\"11\"/></font></fonts>"
                              "<borders><border/><border><left style=\"thin\"/></border></borders>"
                              "<cellXfs><xf fontId=\"0\" borderId=\"0\"/><xf fontId=\"0\" borderId=\"1\"/></cellXfs></styleSheet>";
    ZipPackage::writePatched(base, path,
                             {{"xl/workbook.xml", book + "</sheets></workbook>"},
                              {"xl/_rels/workbook.xml.rels", rels + "</Relationships>"},
                              {"xl/styles.xml", styles},
                              {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\">" + sheet + "</worksheet>"}},
                             {});
    return path;
}

QByteArray sheetRows(int cells, const std::function<QByteArray(int row, int column)>& cell) {
    QByteArray out = "<sheetData>";
    for (int r = 1; r <= cells / 1000; ++r) {
        out += "<row>";
        for (int c = 1; c <= 1000; ++c)
            out += cell(r, c);
        out += "</row>";
    }
    return out + "</sheetData>";
}

// Reading the file ends as `expected`: "read", "too large" or "invalid".
bool loads(const QString& path, const QString& expected) {
    QString got = "read";
    try {
        Workbook::load(path);
    } catch (const WorkbookError& e) {
        got = e.message() == WorkbookError::tooLargeFileText(path) ? "too large" : "invalid";
    }
    std::printf("  %s: %s (%lld KB)\n", qPrintable(QFileInfo(path).fileName()), qPrintable(got),
                QFileInfo(path).size() / 1024);
    return got == expected;
}

// 100 grades of 100 classes, 10 courses each: 100 000 assignments.
ImportRows manyAssignments() {
    ImportRows rows;
    for (int g = 1; g <= 100; ++g)
        for (int c = 1; c <= 100; ++c)
            for (int k = 1; k <= 10; ++k)
                rows.push_back({QStringLiteral("师%1").arg((g * 100 + c) % 997), QStringLiteral("%1级(%2)班").arg(g).arg(c),
                                QStringLiteral("课%1").arg(k), 1 + k % 5});
    return rows;
}

void runHostileWorkbooks(const QString& folder, bool& ok) {
    const auto one = [](int) { return QByteArray("worksheets/sheet1.xml"); };
    const int compact = 3'000'000;
    const QString styled = hostileBook(folder, "styled", 1, one, sheetRows(compact, [](int, int) { return "<c s=\"1\"/>"; }));
    ok &= report({"styled cells", 5.0, compact, [&] { return loads(styled, "too large"); }, [] { return true; }});
    const int addressed = 100'000;
    const QString quarter = hostileBook(folder, "addressed", 1, one, sheetRows(addressed, [](int r, int c) {
        return "<c r=\"" + cellName(r, c).toLatin1() + "\" s=\"1\"/>";
    }));
    ok &= report({"styled addressed", 5.0, addressed, [&] { return loads(quarter, "read"); }, [] { return true; }});
    const QString sheets = hostileBook(folder, "sheets", 80'000, [](int i) { return "worksheets/missing" + QByteArray::number(i) + ".xml"; }, "");
    ok &= report({"80000 sheets", 2.0, 80'000, [&] { return loads(sheets, "read"); }, [] { return true; }});
    const QString twice = hostileBook(folder, "twice", 400, one, sheetRows(62'000, [](int, int) { return "<c><v>1</v></c>"; }));
    ok &= report({"one part 400x", 2.0, 400, [&] { return loads(twice, "invalid"); }, [] { return true; }});
    const QString bomb = hostileBook(folder, "bomb", 1, one, "<sheetData>" + QByteArray(ZipPackage::kMaxPartSize - 200, ' ') + "</sheetData>");
    ok &= report({"deflate bomb", 2.0, 1, [&] { return loads(bomb, "read"); }, [] { return true; }});
}

// Crafted master timetables, each refused within a second or two: blanks
// across row 3 with one text a million rows down, as many class names as
// a row holds over a quarter of a million period numbers, and a full grid
// under a wrong heading. The grid's reach is read
// from the cells written, not the rows they span.
void runCraftedMasterSheets(JetDb& db, const QString& folder, bench::AnsweringPrompt& prompt, bool& ok) {
    const auto crafted = [&](const QString& name, const std::function<void(Worksheet&)>& fill) {
        Workbook book;
        Worksheet& s = book.addSheet(QStringLiteral("总课表"));
        s.setValue(2, 1, QStringLiteral("星期"));
        s.setValue(3, 1, QStringLiteral("班级"));
        fill(s);
        const QString path = folder + "/" + name + ".xlsx";
        book.saveAs(path);
        return path;
    };
    const auto refused = [&](const QString& path) {
        return [&db, &prompt, path] {
            return !ImportMasterTimetable(db, path, {QStringLiteral("总课表")}, clockRoms(), {})
                   && prompt.last.contains(QStringLiteral("没有导入任何数据"));
        };
    };
    const QString blanks = crafted("blanks", [](Worksheet& s) {
        for (int c = 2; c < 2002; ++c)
            s.setValue(3, c, QStringLiteral(" "));
        s.setValue(1'000'000, 1, QStringLiteral("x"));
    });
    ok &= report({"master blanks", 2.0, 2001, refused(blanks), [] { return true; }});
    std::printf("  %s\n", qPrintable(prompt.last));
    const QString wide = crafted("wide", [](Worksheet& s) {
        for (int c = 2; c <= 16384; ++c)
            s.setValue(3, c, QStringLiteral("班%1").arg(c));
        for (int n = 1; n <= 250'000; ++n)
            s.setValue(2 * n + 2, 1, n);
    });
    ok &= report({"master wide", 2.0, 16383 + 250'000, refused(wide), [] { return true; }});
    std::printf("  %s\n", qPrintable(prompt.last));
    // A full grid of 540 000 cells under a wrong heading: refused on the top
    // rows, before the sheet is read whole, within a second.
    const QString heading = crafted("heading", [](Worksheet& s) {
        s.setValue(2, 1, QStringLiteral("日期"));
        for (int c = 2; c <= 1001; ++c)
            s.setValue(3, c, QStringLiteral("班%1").arg(c));
        for (int r = 4; r < 4 + 540; ++r)
            for (int c = 1; c <= 1000; ++c)
                s.setValue(r, c, c == 1 ? QVariant((r - 2) / 2) : QVariant(QStringLiteral("师%1").arg(c)));
    });
    ok &= report({"master heading", 1.0, 540'000, refused(heading), [] { return true; }});
    std::printf("  %s\n", qPrintable(prompt.last));
    // A full grid of 2 250 class columns (450 classes, 5 days) and 240 rows
    // under the right heading, 540 000 cells: the import window lists its
    // sheets from their names alone, and 开始导入 refuses it from the first
    // value past the largest timetable, not reading the rest, each within a
    // second.
    const QString hostile = crafted("hostile", [](Worksheet& s) {
        for (int c = 2; c <= 2251; ++c)
            s.setValue(3, c, QStringLiteral("初一(%1)班").arg((c - 2) % 450 + 1));
        for (int r = 4; r < 4 + 240; ++r)
            for (int c = 1; c <= 2251; ++c)
                s.setValue(r, c, c == 1 ? (r % 2 == 0 ? QVariant((r - 2) / 2) : QVariant())
                                        : QVariant(r % 2 == 0 ? QStringLiteral("语文") : QStringLiteral("语文教师%1").arg(c % 100)));
    });
    ok &= report({"hostile listed", 1.0, 540'000,
                  [&] { return ImportableSheetsOf(hostile) == QStringList{QStringLiteral("总课表")}; },
                  [] { return true; }});
    ok &= report({"hostile refused", 1.0, 540'000, refused(hostile), [] { return true; }});
    std::printf("  %s\n", qPrintable(prompt.last));
}

// A list sheet of `classes` classes with three courses each, every
// assignment its own teacher, saved as its own workbook in `folder`.
QString classList(const QString& folder, int classes) {
    Workbook book;
    Worksheet& s = book.addSheet(QStringLiteral("输入方法二"));
    const QStringList heads{CellWhat::kTeacher, CellWhat::kClass, CellWhat::kCourse, CellWhat::kCount};
    for (int h = 0; h < heads.size(); ++h)
        s.setValue(1, h + 1, heads[h]);
    const QStringList courses{QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语")};
    int row = 2;
    for (int c = 0; c < classes; ++c)
        for (const QString& course : courses) {
            s.setValue(row, 1, QStringLiteral("教师%1").arg(row - 1));
            s.setValue(row, 2, QStringLiteral("%1年级(%2)班").arg(1 + c / 100).arg(c % 100 + 1));
            s.setValue(row, 3, course);
            s.setValue(row++, 4, 5);
        }
    const QString path = QStringLiteral("%1/list%2.xlsx").arg(folder).arg(classes);
    book.saveAs(path);
    return path;
}

// The list of as many classes and teachers as a school may hold, imported
// into empty lists as a new school does, against one of a tenth of them:
// the larger at most 12 times the processor time (the best of five runs each).
void runListGrowth(JetDb& db, const QString& folder, bool& ok) {
    const int most = SchoolLimits::kMaxClasses;
    static_assert(3 * SchoolLimits::kMaxClasses <= SchoolLimits::kMaxTeachers);
    double cpu[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const int classes = i == 0 ? most / 10 : most;
        const QString book = classList(folder, classes);
        const std::string name = "list " + std::to_string(classes) + " classes";
        cpu[i] = 1e9;
        for (int run = 0; run < 5; ++run) {
            db.exec("delete from jsgl");
            db.exec("delete from bjgl");
            double seconds = 0;
            ok &= report({name.c_str(), i == 0 ? 0.2 : 1.0, 3 * classes, [&] { return ImportAssignments(db, book, AssignmentLayout::List, {}); },
                          [&] { return db.scalar("select count(*) from jsgl").toInt() == 3 * classes; }},
                         &seconds);
            cpu[i] = std::min(cpu[i], seconds);
        }
    }
    const double ratio = cpu[1] / std::max(cpu[0], 1e-3);
    std::printf("list growth      x10 rows: cpu %.3f / %.3f = x%.1f (target x12, %s)\n", cpu[1], cpu[0], ratio,
                bench::targets().atMost("list growth ratio", ratio, 12.0));
}

// The same two lists imported as the clerk imports them: the list import
// window's "是" (the settings dialog, the import with its bar and status line)
// until the assignment editor has opened and checked the new assignments
// (declining the trial run it then offers). Median of five runs each,
// processor time.
void runListGrowthInWindow(JetDb& db, const QString& folder, bench::AnsweringPrompt& prompt, bool& ok) {
    const int most = SchoolLimits::kMaxClasses;
    double median[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const int classes = i == 0 ? most / 10 : most;
        QFile::remove(ExchangeWorkbook::path());
        QFile::copy(classList(folder, classes), ExchangeWorkbook::path());
        std::vector<double> cpu;
        for (int run = 0; run < 5; ++run) {
            db.exec("delete from jsgl");
            db.exec("delete from bjgl");
            auto* w = qobject_cast<AssignmentImportWindow*>(WindowRegistry::show(QStringLiteral("frmdr")));
            const std::clock_t start = std::clock();
            prompt.yes = false;
            w->Command1->click();
            prompt.yes = true;
            cpu.push_back(double(std::clock() - start) / CLOCKS_PER_SEC);
            const bool held = WindowRegistry::isLoaded(QStringLiteral("frmrkqk"))
                              && db.scalar("select count(*) from jsgl").toInt() == 3 * classes;
            ok &= held;
            WindowRegistry::unloadAll();
            QCoreApplication::processEvents();
            if (!held)
                std::printf("list window %d classes: FAILED\n", classes);
        }
        std::sort(cpu.begin(), cpu.end());
        median[i] = cpu[cpu.size() / 2];
        std::printf("list window      %4d classes: cpu median %.3f, range %.3f-%.3f over %zu runs\n", classes, median[i],
                    cpu.front(), cpu.back(), cpu.size());
    }
    std::printf("list window growth x10 rows: cpu %.3f / %.3f = x%.1f\n", median[1], median[0],
                median[1] / std::max(median[0], 1e-3));
}

// The list of one class imported over lists of as many classes as a school
// may hold (the window's import above left them): the trial and the question
// that names every class dropped with its assignments, declined.
void runClassesDropped(JetDb& db, const QString& folder, bench::AnsweringPrompt& prompt, bool& ok) {
    const int dropped = SchoolLimits::kMaxClasses - 1;
    const QString one = classList(folder, 1);
    const int assignments = db.scalar("select count(*) from rkqk").toInt();
    ok &= report({"question of 999 classes dropped", 0.2, dropped,
                  [&] {
                      prompt.yes = false;
                      const bool declined = !ImportAssignments(db, one, AssignmentLayout::List, {});
                      prompt.yes = true;
                      return declined;
                  },
                  [&] {
                      return prompt.last.contains(QStringLiteral("个班级不再保留：\n"))
                             && prompt.last.count(QStringLiteral("条任课信息")) >= dropped
                             && db.scalar("select count(*) from rkqk").toInt() == assignments;
                  }});
}

void runLargeLists(JetDb& db, bool& ok) {
    // Course headings in 8 192 columns and class rows with one count each: as
    // many classes as a school may hold are read, 100 000 are refused at the first too many.
    const auto wideSheet = [](Workbook& book, int classes) -> const Worksheet& {
        Worksheet& wide = book.addSheet("输入方法一");
        for (int c = 2; c <= 16384; c += 2)
            wide.setValue(1, c, QStringLiteral("课%1").arg(c));
        for (int r = 3; r < classes + 3; ++r) {
            wide.setValue(r, 1, QStringLiteral("%1级(%2)班").arg(r / 100).arg(r % 100));
            wide.setValue(r, 2, QStringLiteral("师%1").arg(r % 300));
            wide.setValue(r, 3, 2);
        }
        return wide;
    };
    Workbook largest, hostile;
    const Worksheet& most = wideSheet(largest, SchoolLimits::kMaxClasses);
    ok &= report({"matrix 8192 wide", 1.0, SchoolLimits::kMaxClasses, [&] {
                      const auto parsed = parseAssignmentMatrix(most, {});
                      const ImportRows* rows = std::get_if<ImportRows>(&parsed);
                      return rows && int(rows->size()) == SchoolLimits::kMaxClasses;
                  }, [] { return true; }});
    const Worksheet& tooLong = wideSheet(hostile, 100'000);
    const int firstTooMany = 3 + SchoolLimits::kMaxClasses;
    const QString refusal = tooMany("输入方法一", firstTooMany, 1, tooLong.text(firstTooMany, 1), "班级数",
                                    SchoolLimits::kMaxClasses).text;
    ok &= report({"matrix 100000", 1.0, 100'000, [&] {
                      const auto parsed = parseAssignmentMatrix(tooLong, {});
                      const ImportFailure* failure = std::get_if<ImportFailure>(&parsed);
                      return failure && failure->text == refusal;
                  }, [] { return true; }});

    ImportRows ownGrades;
    for (int c = 1; c <= 30'000; ++c)
        ownGrades.push_back({"师", QStringLiteral("%1级(1)班").arg(c), "语文", 5});
    ok &= report({"30000 grades", 2.0, 30'000, [&] {
                      writeAssignments(db, ownGrades, AssignmentOrder::Sheet, {});
                      // Each new grade has its row; the rows of the earlier grades that no
                      // class ever taught are the clerk's and stay.
                      return db.scalar("select count(*) from kcgl where kcm='语文' and kss=5 and njm not like '%年级'")
                                 .toInt()
                             == 30'000;
                  }, [] { return true; }});

    writeAssignments(db, manyAssignments(), AssignmentOrder::Sheet, {});
    ok &= report({"completeness", 1.0, 100'000,
                  [&] { return Assignments::CheckAssignmentCompleteness(db).gaps.isEmpty(); }, [] { return true; }});
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto* prompt = new bench::AnsweringPrompt(true);
    Prompt::setBackend(std::unique_ptr<PromptBackend>(prompt));
    DesktopShell::setOpenHandler([](const QUrl&) { return true; });
    registerWindows();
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
            return ImportAssignments(db, book, layout, {}) && prompt->last.startsWith(QStringLiteral("排课信息导入成功！共"));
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
        // The long list names none of the timetable's assignments: the first
        // import takes every standing lesson off (trial, question, write); the
        // second finds a timetable without lessons and fills the lists alone.
        ok &= report({"list of 2000, every standing lesson taken off", 1.0, int(longList.size()),
                      [&] { return imported(AssignmentLayout::List); }, [&] { return rkqk() == longList; }});
        ok &= report({"list of 2000", 0.5, int(longList.size()), [&] { return imported(AssignmentLayout::List); },
                      [&] { return rkqk() == longList; }});
        runHostileWorkbooks(dir.path(), ok);
        runCraftedMasterSheets(db, dir.path(), *prompt, ok);
        runListGrowth(db, dir.path(), ok);
        runListGrowthInWindow(db, dir.path(), *prompt, ok);
        runClassesDropped(db, dir.path(), *prompt, ok);
        runLargeLists(db, ok);
    } catch (const DbError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.message()));
        return 1;
    }
    return bench::targets().exitCode(ok ? 0 : 1);
}
