#include "exchange/AssignmentImport.h"
#include "core/ErrorReport.h"
#include "core/GradeList.h"
#include "core/Schema.h"
#include "core/TextRoutines.h"
#include "exchange/ImportMessages.h"
#include "exchange/KeptNameList.h"
#include "platform/DbError.h"
#include "platform/JetDb.h"
#include "platform/TextCompare.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace orv {

QStringList distinctInOrder(const ImportRows& rows, QString ImportRow::*field) {
    QStringList out;
    QSet<QString> seen; // the same name as the database compares names
    for (const ImportRow& a : rows)
        if (!seen.contains(textKey(a.*field))) {
            seen.insert(textKey(a.*field));
            out << a.*field;
        }
    return out;
}

QStringList rebuildTeachersAndClasses(JetDb& db, const QStringList& teachers, const QStringList& classes,
                                      const ExportProgress& view) {
    view.showStatus(QStringLiteral("正在导入教师信息……"));
    rebuildKeptNameList(db, QStringLiteral("jsgl"), QStringLiteral("jsm"), {QStringLiteral("xb"), QStringLiteral("riqi")},
                        teachers, view);
    view.showStatus(QStringLiteral("正在导入班级信息……"));
    return rebuildKeptNameList(db, QStringLiteral("bjgl"), QStringLiteral("bjm"),
                               {QStringLiteral("bzr"), QStringLiteral("riqi")}, classes, view);
}

void RebuildMasterLists(JetDb& db, const ImportRows& rows, const ExportProgress& view) {
    const QStringList classes = rebuildTeachersAndClasses(db, distinctInOrder(rows, &ImportRow::jsm),
                                                          distinctInOrder(rows, &ImportRow::bjm), view);

    Schema::recreateTable(db, QStringLiteral("kcgl"));
    const QStringList grades = DistinctGrades(classes);
    view.setBarRange(0, int(grades.size()));
    view.showStatus(QStringLiteral("正在导入课程信息……"));
    // One pass each: a grade's first class, and the rows of every class.
    QHash<QString, QString> firstClass;
    for (const QString& c : classes) {
        const QString g = GradeOfClass(c);
        if (!firstClass.contains(g))
            firstClass.insert(g, c);
    }
    QHash<QString, std::vector<const ImportRow*>> rowsOfClass; // by textKey
    for (const ImportRow& a : rows)
        rowsOfClass[textKey(a.bjm)].push_back(&a);
    for (int g = 0; g < grades.size(); ++g) {
        for (const ImportRow* a : rowsOfClass.value(textKey(firstClass.value(grades[g])))) {
            view.setBarValue(g);
            db.exec(QStringLiteral("insert into kcgl (njm,kcm,kss) values (?,?,?)"), {grades[g], a->kcm, a->kss});
        }
    }
    view.showStatus(QStringLiteral("课程信息导入成功……"));
    view.showBar(false);
}

void writeAssignments(JetDb& db, const ImportRows& rows, const ExportProgress& view) {
    Transaction tx(db);
    view.showBar(true);
    view.showStatus(QStringLiteral("正在导入任课信息……"));
    Schema::recreateTable(db, QStringLiteral("rkqk"));
    view.setBarRange(1, int(rows.size()) + 1);
    int i = 1;
    for (const ImportRow& a : rows) {
        view.setBarValue(i++);
        db.exec(QStringLiteral("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)"), {a.jsm, a.bjm, a.kcm, a.kss});
    }
    RebuildMasterLists(db, rows, view);
    tx.commit();
}

bool ImportAssignments(JetDb& db, const QString& workbookPath, AssignmentLayout layout, const ExportProgress& view) {
    view.showHint(false);
    const bool list = layout == AssignmentLayout::List;
    std::variant<ImportRows, ImportFailure> parsed;
    try {
        Workbook book = Workbook::load(workbookPath);
        const Worksheet& sheet = book.sheet(list ? QStringLiteral("输入方法二") : QStringLiteral("输入方法一"));
        parsed = list ? parseAssignmentList(sheet, view) : parseAssignmentMatrix(sheet, view);
    } catch (const WorkbookError& e) {
        reportWorkbookError(e);
        return false;
    }
    if (const ImportFailure* f = std::get_if<ImportFailure>(&parsed)) {
        showImportFailure(*f);
        return false;
    }
    try {
        writeAssignments(db, std::get<ImportRows>(parsed), view);
    } catch (const DbError& e) {
        showImportFailure({e.message() + QStringLiteral("\n没有导入任何数据。")});
        return false;
    }
    const ImportRows& rows = std::get<ImportRows>(parsed);
    int lessons = 0;
    for (const ImportRow& a : rows)
        lessons += a.kss;
    showImportSuccess(int(distinctInOrder(rows, &ImportRow::bjm).size()), int(rows.size()), lessons);
    return true;
}

} // namespace orv
