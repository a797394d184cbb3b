#include "exchange/MasterImport.h"
#include "core/ErrorReport.h"
#include "core/GradeList.h"
#include "core/Schema.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "exchange/AssignmentImport.h"
#include "exchange/ImportMessages.h"
#include "platform/DbError.h"
#include "platform/JetDb.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include <QSet>
#include <algorithm>
#include <set>

namespace orv {

namespace {

const QString kInsertSlot = QStringLiteral("insert into %1 (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,?,?,?,?,0)");

bool isTeacher(const QString& jsm) { return jsm != SlotMarkers::kFree && jsm != SlotMarkers::kEmptyLessonTeacher; }

void writeShape(JetDb& db, const LessonCells& cells) {
    int days = 0, periods = 0;
    for (const LessonCell& l : cells) {
        days = std::max(days, l.xq);
        periods = std::max(periods, l.jc);
    }
    db.exec(QStringLiteral("update xxxx set zskts=?,swkss=?,xwkss=?,wskss=0"), {days, periods / 2, periods - periods / 2});
}

// rkqk, rktmp and kktmp from the class timetable just written.
void writeAssignmentsFromTimetable(JetDb& db) {
    Schema::recreateTable(db, QStringLiteral("rkqk"));
    db.exec(QStringLiteral("insert into rkqk(kss,jsm,bjm,kcm) select count(*) as kss,jsm,bjm,kcm from bjkb "
                           "where jsm<>" ORV_FREE_SLOT_SQL " and jsm<>'' group by bjm,jsm,kcm order by bjm,count(*),jsm,kcm;"));
    Schema::recreateTable(db, QStringLiteral("rktmp"));
    db.exec(QStringLiteral("insert into rktmp(kss,jsm,bjm,kcm,id) select 0,jsm,bjm,kcm,id from rkqk;"));
    if (db.tableExists(QStringLiteral("kktmp")))
        db.exec(QStringLiteral("Drop table kktmp"));
    db.exec(QStringLiteral("select count(bjm) as kss,bjm into kktmp from bjkb where jsm<>" ORV_FREE_SLOT_SQL " group by bjm order by bjm;"));
}

ImportRows readAssignments(JetDb& db) {
    ImportRows out;
    const Recordset rs = db.query(QStringLiteral("select jsm,bjm,kcm,kss from rkqk order by Id"));
    for (const QVariantList& r : rs.rows())
        out.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt()});
    return out;
}

void writeCourses(JetDb& db, const ImportRows& rows) {
    Schema::recreateTable(db, QStringLiteral("kcgl"));
    std::set<std::tuple<QString, QString, int>> seen;
    std::vector<std::tuple<QString, QString, int>> triples;
    for (const ImportRow& a : rows) {
        if (a.kcm.isEmpty())
            continue;
        const QString grade = GradeOfClass(a.bjm);
        if (seen.insert({textKey(grade), textKey(a.kcm), a.kss}).second)
            triples.push_back({grade, a.kcm, a.kss});
    }
    std::stable_sort(triples.begin(), triples.end(), [](const auto& x, const auto& y) {
        if (int c = compareText(std::get<0>(x), std::get<0>(y)))
            return c < 0;
        if (int c = compareText(std::get<1>(x), std::get<1>(y)))
            return c < 0;
        return std::get<2>(x) < std::get<2>(y);
    });
    for (const auto& [grade, course, count] : triples)
        db.exec(QStringLiteral("insert into kcgl (njm,kcm,kss) values (?,?,?)"), {grade, course, count});
}

// Every lesson, and a free row for each teacher at each day and period of the
// imported shape where the teacher has no lesson.
void writeTeacherTimetable(JetDb& db, const LessonCells& cells, const QStringList& teachers,
                           const std::function<int()>& rom, const ExportProgress& view) {
    Schema::recreateTable(db, QStringLiteral("jskb"));
    int days = 0, periods = 0;
    QSet<QString> busy; // teacher key, day, period
    auto key = [](const QString& t, int xq, int jc) { return textKey(t) + QChar(0) + QString::number(xq * 100000 + jc); };
    for (const LessonCell& l : cells) {
        days = std::max(days, l.xq);
        periods = std::max(periods, l.jc);
        busy.insert(key(l.jsm, l.xq, l.jc));
    }
    const QString insert = kInsertSlot.arg(QStringLiteral("jskb"));
    for (const LessonCell& l : cells)
        if (isTeacher(l.jsm))
            db.exec(insert, {l.jsm, l.bjm, l.xq, l.jc, l.kcm, l.rom});
    view.showStatus(QStringLiteral("正在导入教师课程表……"));
    view.setBarRange(0, int(teachers.size()));
    for (int t = 0; t < teachers.size(); ++t) {
        view.setBarValue(t + 1);
        for (int xq = 1; xq <= days; ++xq)
            for (int jc = 1; jc <= periods; ++jc)
                if (!busy.contains(key(teachers[t], xq, jc)))
                    db.exec(insert, {teachers[t], SlotMarkers::kFree, xq, jc, SlotMarkers::kBlankCourse, rom()});
    }
}

} // namespace

void writeMasterTimetable(JetDb& db, const LessonCells& cells, const std::function<int()>& rom,
                          const ExportProgress& view) {
    Transaction tx(db);
    view.showBar(true);
    view.showStatus(QStringLiteral("正在导入班级课程表……"));
    Schema::recreateTable(db, QStringLiteral("bjkb"));
    const QString insert = kInsertSlot.arg(QStringLiteral("bjkb"));
    for (const LessonCell& l : cells)
        db.exec(insert, {l.jsm, l.bjm, l.xq, l.jc, l.kcm, l.rom});
    writeShape(db, cells);
    writeAssignmentsFromTimetable(db);
    const ImportRows rows = readAssignments(db);
    const QStringList teachers = distinctInOrder(rows, &ImportRow::jsm);
    rebuildTeachersAndClasses(db, teachers, distinctInOrder(rows, &ImportRow::bjm), view);
    writeCourses(db, rows);
    writeTeacherTimetable(db, cells, teachers, rom, view);
    view.showStatus(QStringLiteral("课程信息导入成功……"));
    view.showBar(false);
    tx.commit();
}

bool ImportMasterTimetable(JetDb& db, const QString& workbookPath, const QStringList& sheets, const RomSource& roms,
                           const ExportProgress& view) {
    view.showHint(false);
    view.showStatus(QStringLiteral("准备检查数据……"));
    if (sheets.isEmpty()) {
        Prompt::message(QStringLiteral("至少选择一张表！"), PromptIcon::Information, QStringLiteral("orvane"));
        return false;
    }
    LessonCells cells;
    try {
        Workbook book = Workbook::load(workbookPath);
        for (const QString& name : sheets) {
            auto parsed = parseMasterSheet(book.sheet(name), roms(), view);
            if (const ImportFailure* f = std::get_if<ImportFailure>(&parsed)) {
                showImportFailure(*f);
                return false;
            }
            const LessonCells& read = std::get<LessonCells>(parsed);
            cells.insert(cells.end(), read.begin(), read.end());
        }
    } catch (const WorkbookError& e) {
        reportWorkbookError(e);
        return false;
    }
    if (std::none_of(cells.begin(), cells.end(), [](const LessonCell& l) { return l.jsm != SlotMarkers::kFree; })) {
        showImportFailure({noDataText(), true});
        return false;
    }
    const DoubleBookings doubles = findDoubleBookings(cells);
    if (doubles.teachers > 0 && Prompt::question(doubles.report, PromptIcon::Information, QStringLiteral("orvane")))
        return false;
    try {
        writeMasterTimetable(db, cells, roms(), view);
    } catch (const DbError& e) {
        showImportFailure({e.message() + QStringLiteral("\n没有导入任何数据。")});
        return false;
    }
    // Lessons kept despite a conflict stand as combined classes; the clerk
    // is told how many, so he knows to look.
    QString done = QStringLiteral("总课表导入成功！");
    if (doubles.teachers > 0)
        done += QStringLiteral("其中%1位老师的%2节课有冲突，已按合班课保存，请检查。").arg(doubles.teachers).arg(doubles.lessons);
    Prompt::message(done, PromptIcon::Information, QStringLiteral("orvane"));
    return true;
}

} // namespace orv
