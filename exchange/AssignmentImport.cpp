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
#include <limits>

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
    // A grade's courses keep the order the grade held them in.
    const QHash<QString, qint64> heldCourses = heldIds(db, QStringLiteral("kcgl"), QStringLiteral("njm,kcm"));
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
        std::vector<const ImportRow*> courses = rowsOfClass.value(textKey(firstClass.value(grades[g])));
        const auto rank = [&](const ImportRow* a) {
            return heldCourses.value(heldKey({grades[g], a->kcm}), std::numeric_limits<qint64>::max());
        };
        std::stable_sort(courses.begin(), courses.end(),
                         [&rank](const ImportRow* x, const ImportRow* y) { return rank(x) < rank(y); });
        for (const ImportRow* a : courses) {
            view.setBarValue(g);
            db.exec(QStringLiteral("insert into kcgl (njm,kcm,kss) values (?,?,?)"), {grades[g], a->kcm, a->kss});
        }
    }
    view.showStatus(QStringLiteral("课程信息导入成功……"));
    view.showBar(false);
}

void writeAssignmentTable(JetDb& db, const ImportRows& rows, AssignmentOrder order, const ExportProgress& view) {
    std::vector<std::pair<qint64, const ImportRow*>> kept;
    std::vector<const ImportRow*> added;
    qint64 lastId = 0;
    if (order == AssignmentOrder::Held) {
        QHash<QString, qint64> held = heldIds(db, QStringLiteral("rkqk"), QStringLiteral("bjm,jsm,kcm"));
        if (db.tableExists(QStringLiteral("rkqk")))
            lastId = db.scalar(QStringLiteral("select max(Id) from rkqk")).toLongLong();
        for (const ImportRow& a : rows) {
            const auto it = held.find(heldKey({a.bjm, a.jsm, a.kcm}));
            if (it == held.end()) {
                added.push_back(&a);
            } else {
                kept.push_back({*it, &a});
                held.erase(it);
            }
        }
        std::sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    } else {
        for (const ImportRow& a : rows)
            added.push_back(&a);
    }
    Schema::recreateTable(db, QStringLiteral("rkqk"));
    view.setBarRange(1, int(rows.size()) + 1);
    int i = 1;
    const QString insert = QStringLiteral("insert into rkqk (Id,jsm,bjm,kcm,kss) values (?,?,?,?,?)");
    for (const auto& [id, a] : kept) {
        view.setBarValue(i++);
        db.exec(insert, {id, a->jsm, a->bjm, a->kcm, a->kss});
    }
    for (const ImportRow* a : added) {
        view.setBarValue(i++);
        const QVariant id = order == AssignmentOrder::Held ? QVariant(++lastId) : QVariant(QMetaType::fromType<qint64>());
        db.exec(insert, {id, a->jsm, a->bjm, a->kcm, a->kss});
    }
}

void writeAssignments(JetDb& db, const ImportRows& rows, AssignmentOrder order, const ExportProgress& view) {
    Transaction tx(db);
    view.showBar(true);
    view.showStatus(QStringLiteral("正在导入任课信息……"));
    writeAssignmentTable(db, rows, order, view);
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
        writeAssignments(db, std::get<ImportRows>(parsed), list ? AssignmentOrder::Sheet : AssignmentOrder::Held, view);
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
